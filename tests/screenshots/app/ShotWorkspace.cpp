// Windows as they open in the main window on a 1280 x 800 screen, after the
// example project was opened through File, Open and run: beside the log and
// the inputs window, wholly inside the workspace.
//   Tosko98form-1280x800-<window>.png
// Two windows once a second calibration was stopped part way:
//   Tosko98form-1280x800-stopped-run.png
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QProgressBar>

#include "app/RunForm.h"
#include "app/StartUp.h"
#include "charts/TimeSeries.h"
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

// The main window on the small screen, the example project opened and run.
std::unique_ptr<Tosko98form> ProjectRun(shots::Context& c) {
  auto main = std::make_unique<Tosko98form>();
  CreateSharedWindows(*main);
  smallscreen::ShowWithWorkspace(*main, smallscreen::kWorkspace, LayOut);
  platform::fakes::Current().fileDialogs.Choose({QString::fromStdString(c.Example().folder) + "/catchment.prj"});
  main->FileOpenClick();
  main->RunCalibrationClick();
  LayOut();
  return main;
}

shots::ShotFunction AfterProjectLoad(void (Tosko98form::*open)()) {
  return [open](shots::Context& c) -> std::unique_ptr<QWidget> {
    auto main = ProjectRun(c);
    (main.get()->*open)();
    return main;
  };
}

// The time series and statistics windows open when a second calibration is
// stopped a fifth of the way: neither shows a number of it.
std::unique_ptr<QWidget> AfterAStoppedRun(shots::Context& c) {
  auto main = ProjectRun(c);
  // The inputs window shows no results: it makes room for those that do.
  for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
    if (frame->windowTitle() == QLatin1String("Parameters and Input Data")) frame->close();
  main->ChartsTimeClick();
  main->Statistics1Click();
  LayOut();
  Tosko98form* window = main.get();
  auto stop = std::make_shared<QMetaObject::Connection>();
  *stop = QObject::connect(window->workspace.forms.RunForm->pbTotal, &QProgressBar::valueChanged, [window, stop] {
    const QProgressBar* total = window->workspace.forms.RunForm->pbTotal;
    if (total->value() < total->maximum() / 5) return;
    QObject::disconnect(*stop);
    window->workspace.stopRun = true;
  });
  auto& messages = platform::fakes::Current().messages;
  messages.Answer(platform::MsgAnswer::Yes);  // "Current calibration will be lost."
  main->RunCalibrationClick();
  // The outlet, where the observations still stand on the run's dates.
  main->timeSeriesForm->UpdateReach(CReach("103", ""));
  LayOut();
  return main;
}

REGISTER_SHOT("Tosko98form-1280x800-stopped-run", AfterAStoppedRun);

REGISTER_SHOT("Tosko98form-1280x800-coefficients", AfterProjectLoad(&Tosko98form::Coefficients1Click));
REGISTER_SHOT("Tosko98form-1280x800-loads-by-landscape", AfterProjectLoad(&Tosko98form::LandLoadBtnClick));
REGISTER_SHOT("Tosko98form-1280x800-organic-layer", AfterProjectLoad(&Tosko98form::SoilWater1Click));

}  // namespace
