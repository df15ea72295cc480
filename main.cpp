// OSKO-C: start-up. Shows the splash picture, makes the main window and the
// shared windows, and runs the program until the main window closes.
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "app/Splash.h"
#include "app/StartUp.h"
#include "app/Workspace.h"
#include "app/mainmenu.h"
#include "dialogs/Options.h"
#include "platform/Application.h"
#include "platform/Services.h"

namespace {

constexpr int kSplashMilliseconds = 3000;

// Waits while keeping the splash picture painted.
void Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  platform::QtServices services(QString::fromStdString(Workspace::versionString),
                                TOptionsForm::StoredSettingNames());
  services.Install();

  auto splash = std::make_unique<TSplashForm>();
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();

  platform::RunGuarded([&] {
    const std::unique_ptr<Tosko98form> main = StartUp(std::move(splash), [] { Wait(kSplashMilliseconds); });
    application.exec();
  });
  return 0;
}
