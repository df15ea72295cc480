// The run commands on the example catchment: progress, stop, refusals,
// failures, the log and the history entry of every run.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>

#include "app/MessageForm.h"
#include "app/RunForm.h"
#include "support/OpenFixture.h"

using formstest::Fakes;
using formstest::ExampleFile;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The run window's heading is expected to show this text, and the main window's caption to start
// with it after "OSKO: ".
constexpr const char* kDescription = "Allt Mor example catchment";

class RunCalibrationTest : public formstest::MainWindowTest {
 protected:
  // The example is opened before each test, and the message boxes shown while opening are cleared,
  // so each test counts only the boxes its own runs raise.
  void SetUp() override {
    MainWindowTest::SetUp();
    OpenExample();
    messages().shown.clear();
  }
  // The run window is reached through the workspace's forms and not held in the fixture, because
  // the tests that run it expect it to stay in place across runs.
  TRunForm& runForm() { return *ws().forms.RunForm; }

  // Presses "Stop Run!" from inside a progress step of the run.
  void StopFromInsideTheRun(MsgAnswer answer) {
    // The queued answer is for the "Stop Model Run" question that the Stop click raises.
    messages().Answer(answer);
    // The connection handle is shared with the lambda, so the lambda can disconnect itself; the
    // shared pointer keeps the handle alive as long as the lambda is.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(runForm().pbTotal, &QProgressBar::valueChanged, [this, connection](int value) {
      // The click waits until the total bar reaches 100 of its 7301 steps, so some of the run has
      // happened and most of it is still to come.
      if (value < 100) return;
      // Disconnecting on the first qualifying value means Stop is clicked once, even though the
      // bar keeps changing after the answer is No.
      QObject::disconnect(*connection);
      // The run window is up, modal to the whole program, and takes input.
      stopPressedDuringRun = main->runInProgress && runForm().isVisible() && runForm().isEnabled() &&
                             QApplication::activeModalWidget() == &runForm();
      // The click happens inside the signal handler, so the stop question is asked while the run's
      // progress steps are still on the stack.
      runForm().RunCancelBtn->click();
    });
  }
  // It stays false when the bar never reaches 100, so a run that ends early makes the tests that
  // check it fail.
  bool stopPressedDuringRun = false;
};

TEST_F(RunCalibrationTest, CalibrationOfTheExampleCatchment) {
  const CParSet& parSet = *ws().parSet;
  ASSERT_EQ(parSet.timeSteps, 730);
  ASSERT_EQ(parSet.reachCount, 5);
  // The checks that follow read finished results straight after the call, so this test expects the
  // run to complete within it.
  main->RunCalibrationClick();

  // With no earlier calibration there is nothing to lose, so no question is asked.
  EXPECT_TRUE(messages().shown.empty());
  // The fake dialogs record the "please wait" form being shown and then hidden around the model's
  // start.
  EXPECT_TRUE(Fakes().dialogs.waits.contains("show MessageForm"));
  EXPECT_TRUE(Fakes().dialogs.waits.contains("hide MessageForm"));
  EXPECT_EQ(ws().forms.MessageForm->Label1->text(), "Initialising model ...");

  // Every bar at its maximum: one land and one in-stream step per day and reach.
  EXPECT_EQ(runForm().LandProgBar->maximum(), 731);
  EXPECT_EQ(runForm().pbHydro->maximum(), 731);
  // 730 steps × 2 steps each × 5 reaches + 1 gives a maximum of 7301.
  EXPECT_EQ(runForm().pbTotal->maximum(), 730 * 2 * 5 + 1);
  for (QProgressBar* bar : {runForm().LandProgBar, runForm().pbHydro, runForm().pbTotal})
    EXPECT_EQ(bar->value(), bar->maximum()) << bar->objectName().toStdString();
  EXPECT_EQ(runForm().RunFormLabel->text(), kDescription);
  EXPECT_FALSE(runForm().isVisible());

  ASSERT_TRUE(ws().calibrationResults);
  EXPECT_TRUE(ws().calibrationResults->resultsAvailable);
  EXPECT_EQ(main->calibrationRunCount, 1);
  // The status bar's fourth panel (index 3) carries the count of successful runs.
  EXPECT_EQ(main->StatusPanel(3), "Run 1");
  EXPECT_TRUE(main->windowTitle().startsWith(QString("OSKO: ") + kDescription + " ["));
  EXPECT_TRUE(main->windowTitle().endsWith(" secs]")) << main->windowTitle().toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  const QStringList log = Log();
  // The history line is expected on the line directly after the success line, so its position is
  // found first.
  const qsizetype success = log.indexOf("** Calibration run 1 successful **");
  ASSERT_GE(success, 0);
  EXPECT_EQ(log.value(success + 1), "Parameter set stored in parameter history list as 'Version 1'");
  EXPECT_EQ(ws().parHistory.Size(), 1u);
  EXPECT_EQ(ws().parHistory.CurrentRunType(), "Calibration");
  EXPECT_TRUE(ws().parHistory.CurrentSucceeded());

  // Observed data are loaded, so the fit is computed.
  const CResultsSet& outlet = *ws().calibrationResults->sets.at("103");
  // The outlet reach's set, keyed "103", must hold a computed Nash–Sutcliffe fit rather than -999.
  EXPECT_NE(outlet.fitNashSutcliffe[0], -999.0);
  for (QAction* item : {main->ViewCharts->menuAction(), main->TSeriesBtn, main->ProfileBtn, main->SurfaceBtn,
                        main->DistBtn, main->ProcLoadBtn, main->DailyLoadBtn, main->LandLoadBtn, main->DirectBtn,
                        main->SoilWaterBtn, main->GroundBtn, main->Statistics1, main->Coefficients1, main->SaveRes,
                        main->ResSaveBtn, main->RunScenario, main->Parameterhistory1})
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  // What no run enables is still disabled, the submenus included.
  for (QAction* item : {main->SaveScen, main->Spatial1, main->Massbalance1->menuAction(), main->ViewTables,
                        main->Savespatialtimeseriesfile1})
    EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();

  // The second run asks first; No leaves the results alone.
  const std::shared_ptr<CResultsGroup> first = ws().calibrationResults;
  // No is queued for the "Current calibration will be lost" question, so this second run must not
  // start.
  messages().Answer(MsgAnswer::No);
  main->RunCalibrationClick();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Calibration Run");
  EXPECT_EQ(messages().shown[0].text, "Current calibration will be lost.  Are you sure?");
  EXPECT_EQ(messages().shown[0].icon, MsgIcon::Warning);
  // Comparing the shared pointers shows the results group was kept as it was, not rebuilt.
  EXPECT_EQ(ws().calibrationResults, first);
  EXPECT_EQ(ws().parHistory.Size(), 1u);
}

TEST_F(RunCalibrationTest, StopAnsweredYesEndsTheRunAsAborted) {
  StopFromInsideTheRun(MsgAnswer::Yes);
  main->RunCalibrationClick();
  EXPECT_TRUE(stopPressedDuringRun);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Stop Model Run");
  EXPECT_EQ(messages().shown[0].text, "All run results will be lost!  Are you sure?");
  EXPECT_EQ(messages().shown[0].icon, MsgIcon::None);
  EXPECT_EQ(messages().shown[0].buttons, MsgButtons::YesNo);

  // The aborted line carries the count of successful runs so far, which is 0 here.
  EXPECT_TRUE(Logged("** Calibration run 0 aborted **"));
  // A stopped run still adds an entry to the parameter history, but that entry is marked as not
  // succeeded.
  EXPECT_TRUE(Logged("Parameter set stored in parameter history list as 'Version 1'"));
  EXPECT_FALSE(ws().parHistory.CurrentSucceeded());
  EXPECT_EQ(main->calibrationRunCount, 0);
  // The total bar stopping short of 7301 shows the run ended early.
  EXPECT_LT(runForm().pbTotal->value(), runForm().pbTotal->maximum());
  // The caption has no " [... secs]" suffix after an aborted run.
  EXPECT_EQ(main->windowTitle(), QString("OSKO: ") + kDescription);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(main->RunScenario->isEnabled());
  EXPECT_FALSE(main->ViewCharts->menuAction()->isEnabled());

  // The stop ended that run only: the next one runs to its end.
  main->RunCalibrationClick();
  EXPECT_TRUE(Logged("** Calibration run 1 successful **"));
  EXPECT_EQ(main->calibrationRunCount, 1);
  EXPECT_TRUE(ws().parHistory.CurrentSucceeded());
}

TEST_F(RunCalibrationTest, StopAnsweredNoLetsTheRunFinish) {
  StopFromInsideTheRun(MsgAnswer::No);
  main->RunCalibrationClick();
  EXPECT_TRUE(stopPressedDuringRun);
  EXPECT_TRUE(Logged("** Calibration run 1 successful **"));
  // After No, the stop flag is left false, so the run goes on to its end.
  EXPECT_FALSE(ws().stopRun);
}

TEST_F(RunCalibrationTest, EscapeInTheRunWindowAsksTheStopQuestion) {
  // Escape is sent straight to the run window with no run in progress; the No answer leaves the
  // stop flag unset.
  messages().Answer(MsgAnswer::No);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&runForm(), &escape);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Stop Model Run");
  EXPECT_FALSE(ws().stopRun);
}

TEST_F(RunCalibrationTest, RunRefusedByTheEngineKeepsTheOldResults) {
  main->RunCalibrationClick();
  const std::shared_ptr<CResultsGroup> first = ws().calibrationResults;
  ASSERT_TRUE(first);

  // More landscape units than blocks: the engine refuses the set.
  ws().parSet->landscapeUnitCount = 4;
  // Yes answers the overwrite question, so the second box can only come from the engine's refusal.
  messages().Answer(MsgAnswer::Yes);
  main->RunCalibrationClick();
  ASSERT_EQ(messages().shown.size(), 2u);
  const platform::fakes::ShownMessage& box = messages().shown[1];
  EXPECT_EQ(box.caption, "Run refused");
  EXPECT_EQ(box.icon, MsgIcon::Warning);
  EXPECT_TRUE(box.text.contains("landscape-unit")) << box.text.toStdString();
  // A refused run leaves the first run's group in place, and its results stay available.
  EXPECT_EQ(ws().calibrationResults, first);
  EXPECT_TRUE(first->resultsAvailable);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(main->windowTitle(), QString("OSKO: ") + kDescription);
  // The views of the kept results stay usable.
  for (QAction* item : {main->ViewCharts->menuAction(), main->TSeriesBtn, main->Statistics1, main->Coefficients1})
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  // The count is still 1 from the first run, which is why the refused run is logged as run 1.
  EXPECT_TRUE(Logged("** Calibration run 1 aborted **"));
  // The refused attempt still stores its parameter set as a second history version.
  EXPECT_TRUE(Logged("Parameter set stored in parameter history list as 'Version 2'"));
}

TEST_F(RunCalibrationTest, RefusalsOfSeveralDrivingSeriesComeBeforeAnythingIsDestroyed) {
  main->RunCalibrationClick();
  const std::shared_ptr<CResultsGroup> first = ws().calibrationResults;

  struct Case {
    const char* what;
    std::string file;
    MsgAnswer answer;  // to the add question
    const char* caption;
    const char* text;
  };
  const Case cases[] = {
      // A further series of another length.
      {"short series", formstest::DrivingFile("X1", 700), MsgAnswer::Yes, "Time step mis-match",
       "Input time series count does not match parameter file time steps.\r\nModel cannot be run."},
      // Two series named by no reach and assigned to none.
      {"unassigned", formstest::DrivingFile("X2", 730), MsgAnswer::No, "Reaches unassigned",
       "You must assign all reaches to one input time series.\r\nModel cannot be run."},
  };
  // The loop starts at 1 because of the earlier run; each refused run adds one history version, so
  // the cases expect Versions 2 and 3.
  int run = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages().Answer(c.answer);
    Open(Write(QString(c.what) + ".dat", c.file));
    // Answering No to the add question leaves only one series, so a further series is opened with
    // Yes to reach two.
    if (c.answer == MsgAnswer::No) {
      messages().Answer(MsgAnswer::Yes);
      Open(Write("other.dat", formstest::DrivingFile("X3", 730)));
    }
    // Both refusals concern more than one driving series, so at least two must be loaded.
    ASSERT_GT(ws().inputSeries.series.size(), 1u);
    messages().shown.clear();
    Fakes().dialogs.waits.clear();
    messages().Answer(MsgAnswer::Yes);
    main->RunCalibrationClick();
    ++run;
    // The two boxes are the overwrite question and then the refusal.
    ASSERT_EQ(messages().shown.size(), 2u);
    EXPECT_EQ(messages().shown[1].caption, c.caption);
    EXPECT_EQ(messages().shown[1].text, c.text);
    EXPECT_EQ(messages().shown[1].icon, MsgIcon::Error);
    // The exact show/hide pair shows the refusal comes after the "please wait" form closes and
    // before the run window opens.
    EXPECT_EQ(Fakes().dialogs.waits, (QStringList{"show MessageForm", "hide MessageForm"}));
    EXPECT_FALSE(runForm().isVisible());
    EXPECT_EQ(ws().calibrationResults, first);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Logged(QString("Parameter set stored in parameter history list as 'Version %1'").arg(run)));
  }
}

TEST_F(RunCalibrationTest, FailingEquationShowsTheFloatingPointBoxAndLogsWhere) {
  // A value of 1e307 in the second cell's organic SOC-to-DOC parameter makes an equation fail on
  // the first day.
  ws().parSet->cellPars[1].parameters.Value(CCellPar::Param::OrganicSOCtoDOC) = 1e307;
  main->RunCalibrationClick();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Floating-point error");
  EXPECT_EQ(messages().shown[0].text, "OSKO encountered a floating-point error.  Please check your parameters.");
  EXPECT_EQ(messages().shown[0].icon, MsgIcon::Error);
  const QStringList log = Log();
  const qsizetype line = log.indexOf(QRegularExpression("^Equation error: .*"));
  ASSERT_GE(line, 0) << log.join("\n").toStdString();
  EXPECT_TRUE(log[line].contains("SOC in the organic layer")) << log[line].toStdString();
  EXPECT_TRUE(log[line].contains("day 1")) << log[line].toStdString();
  // The word after "at reach " is taken as the reach name and must be a key of the parameter set's
  // reaches.
  const QString reach = log[line].section("at reach ", 1).section(' ', 0, 0);
  EXPECT_TRUE(ws().parSet->reachPars.count(reach.toStdString())) << log[line].toStdString();
  // No run has succeeded yet, so the failed run is logged as run 0.
  EXPECT_TRUE(Logged("** Calibration run 0 aborted **"));

  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(runForm().isVisible());
  EXPECT_EQ(main->windowTitle(), QString("OSKO: ") + kDescription);
  // After the failure the run-in-progress flag is cleared, so a later run is accepted.
  EXPECT_FALSE(main->runInProgress);
  // The window goes on working: a sound run succeeds afterwards.
  ws().parSet->cellPars[1].parameters.Value(CCellPar::Param::OrganicSOCtoDOC) = 0.001;
  main->RunCalibrationClick();
  EXPECT_TRUE(Logged("** Calibration run 1 successful **"));
}

TEST_F(RunCalibrationTest, ScenarioRunsIntoItsOwnGroup) {
  main->RunCalibrationClick();
  const std::shared_ptr<CResultsGroup> calibration = ws().calibrationResults;
  Fakes().dialogs.waits.clear();
  main->ScenarioClick();
  // A scenario run is expected to show no "please wait" form, so the waits list stays empty.
  EXPECT_TRUE(Fakes().dialogs.waits.isEmpty());  // no "Please wait"
  ASSERT_TRUE(ws().scenarioResults);
  // The scenario gets a group of its own, and the calibration group is left untouched.
  EXPECT_NE(ws().scenarioResults, calibration);
  EXPECT_EQ(ws().calibrationResults, calibration);
  EXPECT_TRUE(main->SaveScen->isEnabled());
  EXPECT_TRUE(Logged("** Scenario run **"));
  EXPECT_EQ(ws().parHistory.CurrentRunType(), "Scenario");
  EXPECT_EQ(main->calibrationRunCount, 1);
  // The fit is computed on the scenario's own group.
  EXPECT_NE(ws().scenarioResults->sets.at("103")->fitNashSutcliffe[0], -999.0);

  // No answers "Current scenario will be lost", so the existing scenario group stays.
  messages().Answer(MsgAnswer::No);
  const std::shared_ptr<CResultsGroup> scenario = ws().scenarioResults;
  main->ScenarioClick();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Scenario Run");
  EXPECT_EQ(messages().shown[0].text, "Current scenario will be lost.  Are you sure?");
  EXPECT_EQ(ws().scenarioResults, scenario);
}

}  // namespace
