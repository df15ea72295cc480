// Results read back through File, Open: the question about unsaved results,
// the scenario's replace question, and the fit computed when observed data
// arrive after a run.
#include <gtest/gtest.h>

#include "OpenFixture.h"

using formstest::ExampleFile;
using formstest::Fakes;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Every test starts with a calibration run in memory. The message log is cleared so that each test
// counts only the boxes it causes itself.
class OpenResultsTest : public formstest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    OpenExample(false);
    main->RunCalibrationClick();
    ASSERT_TRUE(ws().calibrationResults);
    messages().shown.clear();
  }
};

TEST_F(OpenResultsTest, UnsavedResultsAreOfferedForSavingBeforeTheyAreReplaced) {
  // The results are held by pointer so that later checks can tell whether they were replaced or
  // kept.
  const std::shared_ptr<CResultsGroup> run = ws().calibrationResults;
  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  // Marking the run unsaved after a real save gives a file to open and still triggers the unsaved
  // question.
  run->saved = false;

  // Cancel is queued before opening: the question appears once and the results stay the same
  // object.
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
  // A Yes answer takes two dialogs, so both were queued above in the order they are asked.
  main->FileOpenClick();
  EXPECT_TRUE(QFile::exists(Path("again.dsd")));
  EXPECT_NE(ws().calibrationResults, run);
  // Loading results does not add to the count of calibration runs.
  EXPECT_EQ(main->calibrationRunCount, 1);

  // A file that cannot be read keeps the results loaded.
  const std::shared_ptr<CResultsGroup> loaded = ws().calibrationResults;
  // The loaded results are marked saved, so no question precedes the error and the single box
  // checked below is that error.
  loaded->saved = true;
  messages().shown.clear();
  Open(Write("broken.dsd", "not a results file\r\n"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].icon, MsgIcon::Error);
  EXPECT_TRUE(messages().shown[0].text.contains("broken.dsd")) << messages().shown[0].text.toStdString();
  EXPECT_EQ(ws().calibrationResults, loaded);
}

TEST_F(OpenResultsTest, ScenarioFileReplacesTheScenarioAfterAskingAndEnablesNothing) {
  main->ScenarioClick();
  Fakes().fileDialogs.Choose({Path("scen.dsd")});
  ASSERT_TRUE(main->SaveScenClick());
  const std::shared_ptr<CResultsGroup> scenario = ws().scenarioResults;
  // Save Scenario is disabled by hand so that the last check shows that loading a scenario does
  // not enable it again.
  main->SaveScen->setEnabled(false);

  // No leaves the current scenario in place.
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

// The reference to the outlet's set is read again after the observed file loads. The test
// therefore needs the fit written into the existing set, where -999 marks a fit not yet computed.
TEST_F(OpenResultsTest, ObservedDataAfterARunGetTheirFit) {
  EXPECT_FALSE(main->Coefficients1->isEnabled());
  const CResultsSet& outlet = *ws().calibrationResults->sets.at("103");
  EXPECT_EQ(outlet.fitNashSutcliffe[0], -999.0);
  Open(ExampleFile(".obs"));
  EXPECT_TRUE(main->Coefficients1->isEnabled());
  EXPECT_NE(outlet.fitNashSutcliffe[0], -999.0);
  EXPECT_TRUE(Logged("Observed data file '" + ExampleFile(".obs") + "' loaded"));
}

}  // namespace
