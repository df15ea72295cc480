// The main window as the program starts: menu, tool bar, status bar and the
// log window with its header.
#include "app/StartUp.h"
#include "app/mainmenu.h"
#include "support/Shots.h"

REGISTER_SHOT("Tosko98form", [](shots::Context&) -> std::unique_ptr<QWidget> {
  auto main = std::make_unique<Tosko98form>();
  CreateSharedWindows(*main);
  main->resize(1024, 640);
  return main;
});
