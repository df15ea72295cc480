// Results read back through File, Open: the question about unsaved results,
// the scenario's replace question, and the fit computed when observed data
// arrive after a run.
#include <gtest/gtest.h>

#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "app/UpdatingForm.h"
#include "charts/ReachSelector.h"
#include "charts/TimeSeries.h"
#include "platform/ChartView.h"
#include "support/OpenFixture.h"

using formstest::ExampleFile;
using formstest::Fakes;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

using OpenResultsTest = formstest::CalibratedMainWindowTest;

TEST_F(OpenResultsTest, UnsavedResultsAreOfferedForSavingBeforeTheyAreReplaced) {
  const std::shared_ptr<CResultsGroup> run = ws().calibrationResults;
  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  run->saved = false;

  messages().Answer(MsgAnswer::Cancel);
  Open(Path("saved.dsd"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Unsaved Results");
  EXPECT_EQ(messages().shown[0].text, "Model results have not been saved.  Save results?");
  EXPECT_EQ(messages().shown[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(ws().calibrationResults, run);

  // Yes saves first (here into a second file), then loads.
  messages().Answer(MsgAnswer::Yes);
  Fakes().fileDialogs.Choose({Path("saved.dsd")});  // the open dialog
  Fakes().fileDialogs.Choose({Path("again.dsd")});  // then the save dialog
  main->FileOpenClick();
  EXPECT_TRUE(QFile::exists(Path("again.dsd")));
  EXPECT_NE(ws().calibrationResults, run);
  EXPECT_EQ(main->calibrationRunCount, 1);

  // A file that cannot be read keeps the results loaded.
  const std::shared_ptr<CResultsGroup> loaded = ws().calibrationResults;
  loaded->saved = true;
  messages().shown.clear();
  Open(Write("broken.dsd", "not a results file\r\n"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].icon, MsgIcon::Error);
  EXPECT_TRUE(messages().shown[0].text.contains("broken.dsd")) << messages().shown[0].text.toStdString();
  EXPECT_EQ(ws().calibrationResults, loaded);
}

// As at exit: Yes to the question, then a save that is cancelled or fails,
// keeps the results and loads nothing.
TEST_F(OpenResultsTest, CancelledOrFailedSaveBeforeAResultsLoadKeepsTheResults) {
  const std::shared_ptr<CResultsGroup> run = ws().calibrationResults;
  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  run->saved = false;
  const QString nowhere = Path("no/such/folder/x.dsd");
  for (const bool cancelled : {true, false}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "failed");
    messages().shown.clear();
    messages().Answer(MsgAnswer::Yes);
    Fakes().fileDialogs.Choose({Path("saved.dsd")});  // the open dialog
    if (cancelled)
      Fakes().fileDialogs.Cancel();  // then the save dialog
    else
      Fakes().fileDialogs.Choose({nowhere});
    main->FileOpenClick();
    EXPECT_EQ(ws().calibrationResults, run);
    EXPECT_FALSE(run->saved);
    EXPECT_FALSE(Logged("Results data file '" + Path("saved.dsd") + "' loaded"));
    ASSERT_FALSE(messages().shown.empty());
    EXPECT_EQ(messages().shown[0].caption, "Unsaved Results");
  }
}

// What a stopped run left is no results to save: a results load replaces it
// without asking.
TEST_F(OpenResultsTest, IncompleteResultsAreReplacedWithoutTheSaveQuestion) {
  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  StopNextRun();
  messages().Answer(MsgAnswer::Yes);  // "Current calibration will be lost."
  main->RunCalibrationClick();
  ASSERT_FALSE(ws().calibrationResults->resultsAvailable);
  ASSERT_FALSE(ws().calibrationResults->saved);

  messages().shown.clear();
  Open(Path("saved.dsd"));
  EXPECT_TRUE(messages().shown.empty()) << messages().shown[0].caption.toStdString();
  EXPECT_TRUE(Logged("Results data file '" + Path("saved.dsd") + "' loaded"));
  EXPECT_TRUE(ws().calibrationResults->resultsAvailable);
}

TEST_F(OpenResultsTest, ScenarioFileReplacesTheScenarioAfterAskingAndEnablesNothing) {
  main->ScenarioClick();
  Fakes().fileDialogs.Choose({Path("scen.dsd")});
  ASSERT_TRUE(main->SaveScenClick());
  const std::shared_ptr<CResultsGroup> scenario = ws().scenarioResults;
  main->SaveScen->setEnabled(false);

  messages().Answer(MsgAnswer::No);
  Open(Path("scen.dr1"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Load Scenario Data");
  EXPECT_EQ(messages().shown[0].text, "Current data will be lost.  Are you sure?");
  EXPECT_EQ(ws().scenarioResults, scenario);

  messages().Answer(MsgAnswer::Yes);
  Open(Path("scen.dr1"));
  EXPECT_NE(ws().scenarioResults, scenario);
  EXPECT_TRUE(Logged("Scenario data file '" + Path("scen.dr1") + "' loaded"));
  EXPECT_FALSE(main->SaveScen->isEnabled());
}

TEST_F(OpenResultsTest, ObservedDataAfterARunGetTheirFit) {
  EXPECT_FALSE(main->Coefficients1->isEnabled());
  const CResultsSet& outlet = *ws().calibrationResults->sets.at("103");
  EXPECT_EQ(outlet.fitNashSutcliffe[0], -999.0);
  Open(ExampleFile(".obs"));
  EXPECT_TRUE(main->Coefficients1->isEnabled());
  EXPECT_NE(outlet.fitNashSutcliffe[0], -999.0);
  EXPECT_TRUE(Logged("Observed data file '" + ExampleFile(".obs") + "' loaded"));
}

// A reach-following window that counts the main window's redraw calls.
class RedrawSpy : public TUpdatingForm {
 public:
  using TUpdatingForm::TUpdatingForm;
  void Redraw() override { ++redraws; }
  int redraws = 0;
};

// Charts are rebuilt after a run or a load, not on the next paint: a window
// that is hidden or minimised shows the new results when it comes back.
TEST_F(OpenResultsTest, RunsAndLoadsRedrawTheOpenReachFollowingWindows) {
  auto* spy = new RedrawSpy(ws());
  main->AddChildWindow(spy);
  main->ChartsTimeClick();
  TTimeSeriesForm* series = main->timeSeriesForm;
  ASSERT_NE(series, nullptr);
  auto shownOutflow = [&] {
    std::vector<double> y;
    for (const QPointF& p : series->Chart1->Description().series.at(0).points) y.push_back(p.y());
    return y;
  };
  auto resultsOutflow = [&] {
    const auto& row = ws().calibrationResults->sets.at(series->selector->Reach().id)->reachDaily[0].values[0];
    return std::vector<double>(row.begin(), row.end());
  };

  messages().Answer(MsgAnswer::Yes);  // the calibration will be lost
  main->RunCalibrationClick();
  EXPECT_EQ(spy->redraws, 1);
  EXPECT_EQ(shownOutflow(), resultsOutflow());

  Open(ExampleFile(".obs"));
  EXPECT_EQ(spy->redraws, 2);
  EXPECT_EQ(series->Chart1->Description().series.size(), 3u);  // the observation set's series

  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  ws().calibrationResults->sets.begin()->second->reachDaily[0].values[0][0] = -1.0;  // differs from the file
  Open(Path("saved.dsd"));
  EXPECT_EQ(spy->redraws, 3);
  EXPECT_EQ(shownOutflow(), resultsOutflow());

  main->ScenarioClick();
  EXPECT_EQ(spy->redraws, 4);
  EXPECT_FALSE(series->Chart1->Description().series.at(1).points.isEmpty());
  Fakes().fileDialogs.Choose({Path("scen.dsd")});
  ASSERT_TRUE(main->SaveScenClick());
  messages().Answer(MsgAnswer::Yes);
  Open(Path("scen.dr1"));
  EXPECT_EQ(spy->redraws, 5);
}

}  // namespace
