// The fit coefficients window: the grid shows the engine's fit values for
// the reach chosen, and its buttons have the engine recompute them.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "loads/Coefficients.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "TextFile.h"
#include "charts/ReachSelector.h"
#include "app/Workspace.h"
#include "screenshots/support/ExampleCatchment.h"

namespace {

// The example's flow observations of reach 103 twice a day, at half and one
// and a half times the value: their daily means are the example's own.
CObsSet SplitFlowSource() {
  std::vector<std::string> lines{"REACH 103", "Aquatic flow (m3/s)"};
  const char* days[] = {"4/10/2003", "11/10/2003", "18/10/2003", "25/10/2003",
                        "1/11/2003", "8/11/2003",  "15/11/2003", "22/11/2003"};
  const double values[] = {0.3364, 0.2655, 0.1949, 0.41, 0.52, 0.33, 0.27, 0.61};
  for (int i = 0; i < 8; ++i) {
    lines.push_back(std::string(days[i]) + " " + textio::Format("%f", values[i] * 0.5));
    lines.push_back(std::string(days[i]) + " " + textio::Format("%f", values[i] * 1.5 + 0.1 * i));
  }
  CObsSet set("second.obs");
  EXPECT_TRUE(set.Parse(lines));
  return set;
}

struct CoefficientsFixture : testing::Test {
  static std::unique_ptr<shots::ExampleCatchment> example;
  Workspace ws;
  std::unique_ptr<TfrmCoefficients> form;

  static void SetUpTestSuite() { example = std::make_unique<shots::ExampleCatchment>(OSKO_EXAMPLE_DIR); }
  static void TearDownTestSuite() { example.reset(); }

  void SetUp() override {
    ws.parSet = std::make_unique<CParSet>(example->parameters);
    ws.SetStructure(std::make_shared<CStructure>(*example->network));
    ws.observedData.sets = example->observed.sets;
    ws.observedData.reachNames = example->observed.reachNames;
    ws.calibrationResults = example->results;
    // As the main window leaves them: all sources, every observation.
    Engine(-1, false);
  }

  void Open() {
    form = std::make_unique<TfrmCoefficients>(ws);
    form->show();
  }

  void AddSecondSource() {
    CObsSet second = SplitFlowSource();
    ws.observedData.sets["second.obs"] = second;
    ws.observedData.AddReachNames(second);
  }

  void Engine(int source, bool means) {
    ws.calibrationResults->CalcFitStatistics(*ws.parSet, source, means, &ws.observedData);
  }

  // The grid's four value rows, as text.
  std::vector<QString> Cells() const {
    std::vector<QString> cells;
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 5; ++c) cells.push_back(form->sgCoeff->item(r, c)->text());
    return cells;
  }

  // What the grid must show for the reach: its set's fit members.
  std::vector<QString> Expected(const std::string& reachId) const {
    const CResultsSet& set = *ws.calibrationResults->sets.at(reachId);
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

  void Follow(const std::string& reachId) {
    for (const auto& stream : ws.systemStructure->streams)
      for (const auto& reach : stream.second.reaches)
        if (reach.id == reachId) form->UpdateReach(reach);
    ASSERT_EQ(form->selector->Reach().id, reachId);
  }
};

std::unique_ptr<shots::ExampleCatchment> CoefficientsFixture::example;

TEST_F(CoefficientsFixture, EveryReachShowsTheEngineFitValuesOfItsSet) {
  Open();
  EXPECT_EQ(form->sgCoeff->rowCount(), 9);
  EXPECT_EQ(form->sgCoeff->columnCount(), 6);
  // RMSE and RE are percentages.
  const QString heads[] = {"R²", "N-S", "RMSE %", "RE %", "#"};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(form->sgCoeff->item(0, c)->text(), heads[c - 1]);
  const QString rows[] = {"Flow", "PDC", "DOC", "DIC"};
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(form->sgCoeff->item(r, 0)->text(), rows[r - 1]);

  for (const auto& [id, set] : ws.calibrationResults->sets) {
    Follow(id);
    EXPECT_EQ(Cells(), Expected(id)) << "reach " << id;
    EXPECT_EQ(form->MassTitle2->text().toStdString(), "Results for Reach " + id);
  }
  // The observed reach has real values, the others none.
  Follow("103");
  EXPECT_NE(form->sgCoeff->item(1, 5)->text(), "N/A");
  EXPECT_NE(form->sgCoeff->item(3, 1)->text(), "N/A");
  Follow("201");
  for (const QString& cell : Cells()) EXPECT_EQ(cell, "N/A");
}

TEST_F(CoefficientsFixture, OneSourceHidesTheChoicesTwoShowThem) {
  Open();
  EXPECT_FALSE(form->gbSource->isVisible());
  EXPECT_FALSE(form->gbMeans->isVisible());
  form.reset();
  AddSecondSource();
  Open();
  EXPECT_TRUE(form->gbSource->isVisible());
  EXPECT_TRUE(form->gbMeans->isVisible());
  EXPECT_EQ(form->cbSources->count(), 2);
  EXPECT_EQ(form->cbSources->currentIndex(), 0);
  EXPECT_FALSE(form->cbSources->isEnabled());
  EXPECT_EQ(form->sourceIndex, -1);
}

// Each click recomputes with the engine; the grid shows what it computed.
TEST_F(CoefficientsFixture, SourceAndMeansChoicesShowTheEngineRecomputation) {
  AddSecondSource();
  Engine(-1, false);
  Open();
  Follow("103");
  const auto combinedAll = Cells();

  form->rbSingle->click();
  EXPECT_TRUE(form->cbSources->isEnabled());
  form->cbSources->setCurrentIndex(1);
  emit form->cbSources->activated(1);
  EXPECT_EQ(form->sourceIndex, 1);
  const auto singleMeans = Cells();
  Engine(1, true);
  EXPECT_EQ(singleMeans, Expected("103"));
  EXPECT_NE(singleMeans, combinedAll);

  // One source still has its same-day observations averaged when means are asked for.
  form->rbObsAll->click();
  const auto singleAll = Cells();
  Engine(1, false);
  EXPECT_EQ(singleAll, Expected("103"));
  EXPECT_NE(singleAll, singleMeans);

  form->rbCombined->click();
  EXPECT_EQ(form->sourceIndex, -1);
  EXPECT_FALSE(form->cbSources->isEnabled());
  EXPECT_EQ(Cells(), combinedAll);
  form->rbObsMeans->click();
  const auto combinedMeans = Cells();
  Engine(-1, true);
  EXPECT_EQ(combinedMeans, Expected("103"));
}

TEST_F(CoefficientsFixture, AnotherStreamRefillsSourcesButKeepsTheChoice) {
  AddSecondSource();
  Open();
  form->rbSingle->click();
  form->cbSources->setCurrentIndex(1);
  emit form->cbSources->activated(1);
  const auto values = Expected("103");
  Follow("201");
  EXPECT_EQ(form->cbSources->currentIndex(), 0);
  EXPECT_EQ(form->cbSources->count(), 2);
  EXPECT_EQ(form->sourceIndex, 1);
  Follow("103");
  EXPECT_EQ(Cells(), values);
}

// The fault: a redraw (after a run, a load or an OK in the options window)
// put the buttons back at all sources and daily means while the grid kept the
// fit of another choice. A redraw recomputes nothing: the buttons show the
// choice of the fit shown, whoever computed it last, the main window or they.
TEST_F(CoefficientsFixture, AfterARedrawTheButtonsShowTheChoiceOfTheFitShown) {
  struct Case {
    const char* name;
    std::function<void(CoefficientsFixture&)> computeLast;
    int source;  // -1: all sources
    bool means;
  };
  auto chooseSecondSource = [](CoefficientsFixture& f) {
    f.form->rbSingle->click();
    f.form->cbSources->setCurrentIndex(1);
    emit f.form->cbSources->activated(1);
  };
  const Case cases[] = {
      {"the second source chosen here", chooseSecondSource, 1, true},
      {"every observation chosen here", [](CoefficientsFixture& f) { f.form->rbObsAll->click(); }, -1, false},
      {"the main window's with daily means, after a source chosen here",
       [&](CoefficientsFixture& f) {
         chooseSecondSource(f);
         f.Engine(-1, true);
       },
       -1, true},
      {"the main window's with every observation", [](CoefficientsFixture& f) { f.Engine(-1, false); }, -1, false},
  };
  AddSecondSource();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine(-1, true);
    Open();
    Follow("103");
    c.computeLast(*this);
    form->Redraw();
    const auto shown = Cells();
    EXPECT_EQ(shown, Expected("103"));  // the last computation's
    EXPECT_EQ(form->rbSingle->isChecked(), c.source >= 0);
    EXPECT_EQ(form->rbCombined->isChecked(), c.source < 0);
    EXPECT_EQ(form->cbSources->isEnabled(), c.source >= 0);
    if (c.source >= 0) {
      EXPECT_EQ(form->cbSources->currentIndex(), c.source);
    }
    EXPECT_EQ(form->sourceIndex, c.source);
    EXPECT_EQ(form->rbObsMeans->isChecked(), c.means);
    EXPECT_EQ(form->rbObsAll->isChecked(), !c.means);
    // What they show is what the grid holds.
    Engine(c.source, c.means);
    EXPECT_EQ(shown, Expected("103"));
  }
}

TEST_F(CoefficientsFixture, WithoutResultsEveryCellIsNotAvailable) {
  ws.calibrationResults.reset();
  Open();
  for (const QString& cell : Cells()) EXPECT_EQ(cell, "N/A");
  form->rbObsAll->click();  // nothing to recompute
  for (const QString& cell : Cells()) EXPECT_EQ(cell, "N/A");
}

TEST(CoefficientsFormat, StatisticsAndCounts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    const char* statistic;
    const char* count;
  } cases[] = {
      {0.123456, "0.123", "0"}, {7, "7.000", "7"},   {7.9, "7.900", "7"},
      {-999, "N/A", "N/A"},     {nan, "N/A", "N/A"}, {-12.34567, "-12.346", "-12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TfrmCoefficients::FormatStatistic(c.value).toStdString(), c.statistic) << c.value;
    EXPECT_EQ(TfrmCoefficients::FormatCount(c.value).toStdString(), c.count) << c.value;
  }
}

}  // namespace
