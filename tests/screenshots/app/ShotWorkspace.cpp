// Windows as they open in the main window on a 1280 x 800 screen, after the
// example project was opened through File, Open and run: beside the log and
// the inputs window, wholly inside the workspace.
//   Tosko98form-1280x800-<window>.png
// Two windows once a second calibration was stopped part way, and one each:
//   Tosko98form-1280x800-stopped-run.png
//   Tosko98form-1280x800-stopped-run-<window>.png
// The daily loads window after results saved without them were opened:
//   Tosko98form-1280x800-reopened-without-daily-loads.png
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/RunForm.h"
#include "app/StartUp.h"
#include "charts/TimeSeries.h"
#include "dialogs/Options.h"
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

// Stops the next calibration a fifth of the way, once its first reach is
// done, "Current calibration will be lost." answered Yes.
void StopSecondCalibration(Tosko98form& main) {
  Tosko98form* window = &main;
  auto stop = std::make_shared<QMetaObject::Connection>();
  *stop = QObject::connect(window->workspace.forms.RunForm->pbTotal, &QProgressBar::valueChanged, [window, stop] {
    const QProgressBar* total = window->workspace.forms.RunForm->pbTotal;
    if (total->value() < total->maximum() / 5) return;
    QObject::disconnect(*stop);
    window->workspace.stopRun = true;
  });
  platform::fakes::Current().messages.Answer(platform::MsgAnswer::Yes);
  main.RunCalibrationClick();
}

// The inputs window shows no results: it makes room for those that do.
void CloseInputs(Tosko98form& main) {
  for (QMdiSubWindow* frame : main.mdiArea->subWindowList())
    if (frame->windowTitle() == QLatin1String("Parameters and Input Data")) frame->close();
}

// The time series and statistics windows open when a second calibration is
// stopped a fifth of the way: neither shows a number of it.
std::unique_ptr<QWidget> AfterAStoppedRun(shots::Context& c) {
  auto main = ProjectRun(c);
  CloseInputs(*main);
  main->ChartsTimeClick();
  main->Statistics1Click();
  LayOut();
  StopSecondCalibration(*main);
  // The outlet, where the observations still stand on the run's dates.
  main->timeSeriesForm->UpdateReach(CReach("103", ""));
  LayOut();
  return main;
}

REGISTER_SHOT("Tosko98form-1280x800-stopped-run", AfterAStoppedRun);

// One window open when a second calibration is stopped, at the outlet: no
// series, the axes of the run's days and reaches, and with "Absolute
// maximums" the observations in view. (The surface draws into a window of
// its own, which a grab leaves blank: TSurfaceForm-stopped-run shows it.)
shots::ShotFunction AfterAStoppedRunIn(void (Tosko98form::*open)(), bool absoluteMaximums = false) {
  return [open, absoluteMaximums](shots::Context& c) -> std::unique_ptr<QWidget> {
    auto main = ProjectRun(c);
    CloseInputs(*main);
    if (absoluteMaximums) {
      TOptionsForm& options = *main->workspace.forms.OptionsForm;
      options.AxisMaxRadio->click();
      options.OKBtnClick();
    }
    (main.get()->*open)();
    LayOut();
    StopSecondCalibration(*main);
    for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
      if (auto* following = qobject_cast<TUpdatingForm*>(frame->widget())) following->UpdateReach(CReach("103", ""));
    LayOut();
    return main;
  };
}

REGISTER_SHOT("Tosko98form-1280x800-stopped-run-profiles", AfterAStoppedRunIn(&Tosko98form::ChartsProfileClick));
REGISTER_SHOT("Tosko98form-1280x800-stopped-run-distributions", AfterAStoppedRunIn(&Tosko98form::ChartsDistClick));
REGISTER_SHOT("Tosko98form-1280x800-stopped-run-organic-layer", AfterAStoppedRunIn(&Tosko98form::SoilWater1Click));
REGISTER_SHOT("Tosko98form-1280x800-stopped-run-absolute-maximums",
              AfterAStoppedRunIn(&Tosko98form::ChartsTimeClick, true));

// Results saved as the options come ("Daily loads" unchecked), then opened
// through File, Open: the daily loads window says that there are none for
// the reach, and the log which kinds the files held.
std::unique_ptr<QWidget> ReopenedWithoutDailyLoads(shots::Context& c) {
  auto main = ProjectRun(c);
  QTemporaryDir folder;
  const QString saved = folder.filePath("saved.dsd");
  auto& dialogs = platform::fakes::Current().fileDialogs;
  dialogs.Choose({saved});
  main->ResSaveClick();
  dialogs.Choose({saved});
  main->FileOpenClick();
  main->Dailyloads1Click();
  LayOut();
  return main;
}

REGISTER_SHOT("Tosko98form-1280x800-reopened-without-daily-loads", ReopenedWithoutDailyLoads);

REGISTER_SHOT("Tosko98form-1280x800-coefficients", AfterProjectLoad(&Tosko98form::Coefficients1Click));
REGISTER_SHOT("Tosko98form-1280x800-loads-by-landscape", AfterProjectLoad(&Tosko98form::LandLoadBtnClick));
REGISTER_SHOT("Tosko98form-1280x800-organic-layer", AfterProjectLoad(&Tosko98form::SoilWater1Click));

}  // namespace
