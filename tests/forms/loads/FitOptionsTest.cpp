// The fit the coefficients window shows is the engine's for the choice the
// user made: the options window's daily-means choice after a run or an
// observed-data load, and the window's own source and means buttons.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>

#include <string>
#include <vector>

#include "loads/Coefficients.h"
#include "CResultsSet.h"
#include "TextFile.h"
#include "support/OpenFixture.h"
#include "dialogs/Options.h"
#include "charts/ReachSelector.h"
#include "support/TempDir.h"

using formstest::ButtonLabelled;
using platform::MsgAnswer;

namespace {

// Flow at the outlet twice a day on the days of the example's own
// observations, so that daily means and discrete data give different fits.
std::string TwiceDailyFlow() {
  std::string text = "REACH 103\r\nAquatic flow (m3/s)\r\n";
  const char* days[] = {"4/10/2003", "11/10/2003", "18/10/2003", "25/10/2003",
                        "1/11/2003", "8/11/2003",  "15/11/2003", "22/11/2003"};
  const double values[] = {0.3364, 0.2655, 0.1949, 0.41, 0.52, 0.33, 0.27, 0.61};
  for (int i = 0; i < 8; ++i) {
    text += std::string(days[i]) + " " + textio::Format("%f", values[i] * 0.5) + "\r\n";
    text += std::string(days[i]) + " " + textio::Format("%f", values[i] * 1.5 + 0.1 * i) + "\r\n";
  }
  return text;
}

class FitOptionsTest : public formstest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    OpenExample();
    OpenSecondSource();
    ASSERT_EQ(ws().observedData.sets.size(), 2u);
    messages().shown.clear();
    main->RunCalibration->trigger();
    ASSERT_TRUE(ws().calibrationResults && ws().calibrationResults->resultsAvailable);
    ASSERT_TRUE(messages().shown.empty()) << messages().shown[0].text.toStdString();
  }
  void OpenSecondSource() {
    messages().Answer(MsgAnswer::Yes);  // add to the loaded set
    Open(Write("twice.obs", TwiceDailyFlow()));
  }
  TOptionsForm& options() { return *ws().forms.OptionsForm; }

  // View, Coefficients following the outlet.
  TfrmCoefficients& CoefficientsAtOutlet() {
    main->Coefficients1->trigger();
    TfrmCoefficients& form = *main->coefficientsForm;
    for (const auto& stream : ws().systemStructure->streams)
      for (const auto& reach : stream.second.reaches)
        if (reach.id == "103") form.UpdateReach(reach);
    EXPECT_EQ(form.selector->Reach().id, "103");
    return form;
  }
  static std::vector<QString> Shown(const TfrmCoefficients& form) {
    std::vector<QString> cells;
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 5; ++c) cells.push_back(form.sgCoeff->item(r, c)->text());
    return cells;
  }
  // The engine's fit of the outlet for the choice, as the grid writes it.
  std::vector<QString> Engine(int source, bool dailyMeans) {
    ws().calibrationResults->CalcFitStatistics(*ws().parSet, source, dailyMeans, &ws().observedData);
    const CResultsSet& set = *ws().calibrationResults->sets.at("103");
    std::vector<QString> cells;
    for (int v : {0, 2, 3, 4}) {
      cells.push_back(TfrmCoefficients::FormatStatistic(set.fitR2[v]));
      cells.push_back(TfrmCoefficients::FormatStatistic(set.fitNashSutcliffe[v]));
      cells.push_back(TfrmCoefficients::FormatStatistic(set.fitRmsePercent[v]));
      cells.push_back(TfrmCoefficients::FormatStatistic(set.fitRelativeError[v]));
      cells.push_back(TfrmCoefficients::FormatCount(set.fitPairCount[v]));
    }
    return cells;
  }
};

TEST_F(FitOptionsTest, OptionsDailyMeansChoiceIsTheFitAfterARunAndAnObservedLoad) {
  const struct {
    const char* button;
    bool dailyMeans;
    bool byRun;  // else by opening observed data
  } rows[] = {
      {"Calculate daily means", true, true},
      {"Use all discrete data", false, true},
      {"Calculate daily means", true, false},
      {"Use all discrete data", false, false},
  };
  std::vector<std::vector<QString>> seen;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.button) + (row.byRun ? ", Run, Calibration" : ", File, Open observed data"));
    QAbstractButton* button = ButtonLabelled(options(), row.button);
    ASSERT_TRUE(button);
    button->click();
    if (row.byRun) {
      messages().Answer(MsgAnswer::Yes);  // the current calibration will be lost
      main->RunCalibration->trigger();
    } else {
      // Both sources' observations in one file in place of the loaded ones.
      messages().Answer(MsgAnswer::No);
      Open(Write("both.obs", test::ReadBytes(formstest::ExampleFile(".obs").toStdString()) + TwiceDailyFlow()));
      ASSERT_EQ(ws().observedData.sets.size(), 1u);
    }
    const std::vector<QString> shown = Shown(CoefficientsAtOutlet());
    EXPECT_EQ(shown, Engine(-1, row.dailyMeans));
    seen.push_back(shown);
  }
  // The choice matters for these observations.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[2], seen[3]);
}

TEST_F(FitOptionsTest, WindowSourceAndMeansButtonsShowTheEngineFitOfTheirChoice) {
  TfrmCoefficients& form = CoefficientsAtOutlet();
  const struct {
    int source;  // -1: "All sources"
    bool dailyMeans;
  } rows[] = {{0, true}, {0, false}, {1, true}, {1, false}, {-1, false}, {-1, true}};
  std::vector<std::vector<QString>> seen;
  for (const auto& row : rows) {
    SCOPED_TRACE("source " + std::to_string(row.source) + (row.dailyMeans ? ", daily means" : ", all data"));
    (row.source < 0 ? form.rbCombined : form.rbSingle)->click();
    if (row.source >= 0) {
      form.cbSources->setCurrentIndex(row.source);
      emit form.cbSources->activated(row.source);
    }
    (row.dailyMeans ? form.rbObsMeans : form.rbObsAll)->click();
    const std::vector<QString> shown = Shown(form);
    EXPECT_EQ(shown, Engine(row.source, row.dailyMeans));
    seen.push_back(shown);
  }
  // Both choices matter: the twice-daily source and the combined sources
  // fit differently with and without daily means, and the sources differ.
  EXPECT_NE(seen[2], seen[3]);
  EXPECT_NE(seen[4], seen[5]);
  EXPECT_NE(seen[0], seen[2]);
}

}  // namespace
