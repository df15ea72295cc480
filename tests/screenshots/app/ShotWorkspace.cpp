// Windows as they open in the main window on a 1280 x 800 screen, after the
// example project was opened through File, Open and run: beside the log and
// the inputs window, wholly inside the workspace.
//   Tosko98form-1280x800-<window>.png
#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/StartUp.h"
#include "app/mainmenu.h"
#include "platform/fakes/FakeServices.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"
#include "support/SmallScreen.h"

namespace {

void LayOut() {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

shots::ShotFunction AfterProjectLoad(void (Tosko98form::*open)()) {
  return [open](shots::Context& c) -> std::unique_ptr<QWidget> {
    auto main = std::make_unique<Tosko98form>();
    CreateSharedWindows(*main);
    smallscreen::ShowWithWorkspace(*main, smallscreen::kWorkspace, LayOut);
    platform::fakes::Current().fileDialogs.Choose({QString::fromStdString(c.Example().folder) + "/catchment.prj"});
    main->FileOpenClick();
    main->RunCalibrationClick();
    LayOut();
    (main.get()->*open)();
    return main;
  };
}

REGISTER_SHOT("Tosko98form-1280x800-coefficients", AfterProjectLoad(&Tosko98form::Coefficients1Click));
REGISTER_SHOT("Tosko98form-1280x800-loads-by-landscape", AfterProjectLoad(&Tosko98form::LandLoadBtnClick));
REGISTER_SHOT("Tosko98form-1280x800-organic-layer", AfterProjectLoad(&Tosko98form::SoilWater1Click));

}  // namespace
