// The three loads windows on the example calibration: the bars are the run
// totals and the lines the daily fluxes of every landscape unit, read back
// from the chart descriptions and checked against sums taken here from the
// daily tables; colours, legends, missing results and narrow windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include <cmath>
#include <memory>
#include <numeric>

#include "AnnualLoads1.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "ChartValueLog.h"
#include "LandscapeLegend.h"
#include "Options.h"
#include "ReachSelector.h"
#include "Workspace.h"
#include "platform/ChartView.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"

namespace {

using platform::ChartView;
using platform::SeriesDescription;

constexpr int kFluxes = 21;

// Each test starts from the example already loaded and run, so `calibrationResults` exists before
// any window opens. The options form and value log are owned here and only lent to the workspace
// through the raw pointers in `workspace.forms`.
struct LoadsFixture : testing::Test {
  Workspace workspace;
  std::unique_ptr<TOptionsForm> options;
  std::unique_ptr<TChartValueLog> valueLog;

  void SetUp() override {
    // Loading and running happen before the forms are built, because the windows opened later read
    // the results as they are at that moment.
    formstest::LoadAndRunExample(workspace);
    options = std::make_unique<TOptionsForm>();
    workspace.forms.OptionsForm = options.get();
    valueLog = std::make_unique<TChartValueLog>(workspace);
    workspace.forms.ChartValueLog = valueLog.get();
  }

  // Builds the window on this fixture's workspace and shows it. The caller owns the window, so it
  // closes when the returned pointer goes out of scope.
  template <class Form>
  std::unique_ptr<Form> Open() {
    auto form = std::make_unique<Form>(workspace);
    form->show();
    return form;
  }

  // `at()` throws for an unknown reach id, so asking for a reach that was erased fails the test
  // instead of reading a missing set.
  const CResultsSet& Set(const std::string& id) const { return *workspace.calibrationResults->sets.at(id); }
  // The ids come back in the map's key order, and each reach of the results is visited once.
  std::vector<std::string> ReachIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, set] : workspace.calibrationResults->sets) ids.push_back(id);
    return ids;
  }
  // The unit count comes from the parameter set, not the results; the missing-results test makes
  // the two disagree on purpose.
  int Units() const { return workspace.parSet->landscapeUnitCount; }

  // The run total of a flux, summed here from its daily values.
  static double SummedTotal(const CResultsSet& set, int unit, int flux) {
    // Both indices are checked by `at()`, so a unit or flux beyond the daily tables throws rather
    // than summing past them.
    const auto& row = set.landDailyFluxes.at(static_cast<std::size_t>(unit)).values.at(static_cast<std::size_t>(flux));
    return std::accumulate(row.begin(), row.end(), 0.0);
  }
  static void ExpectTotal(double shown, double expected) {
    // The tolerance is relative with a floor of one: an expected 2500 allows 2.5e-6, while an
    // expected 0.3 still allows 1e-9.
    EXPECT_NEAR(shown, expected, 1e-9 * std::max(1.0, std::fabs(expected)));
  }
  // The bars are the first series; `at(0)` throws when a chart holds no series at all.
  static const SeriesDescription& Bars(const ChartView* chart) { return chart->Description().series.at(0); }
};

TEST_F(LoadsFixture, LoadsByProcessAreEachUnitsRunTotalsInTheUnitsColour) {
  auto form = Open<TAnnualLoads1Form>();
  ASSERT_EQ(Units(), 3);
  const std::vector<QColor> colours = landlegend::UnitColours(Units());
  for (const std::string& id : ReachIds()) {
    SCOPED_TRACE(id);
    // Switching reach redraws every chart and the title for that reach's set.
    form->UpdateReach(CReach(id, ""));
    EXPECT_EQ(form->Title2->text(), QString::fromStdString("Results for Reach " + id));
    for (int t = 0; t < TAnnualLoads1Form::kChartCount; ++t) {
      SCOPED_TRACE(t);
      const platform::ChartDescription& chart = form->Chart(t)->Description();
      EXPECT_EQ(chart.title.value(0), loads::LandFluxNames()[t]);
      EXPECT_EQ(chart.left.title, "kg C / ha");
      EXPECT_EQ(chart.left.minimum, 0.0);
      ASSERT_EQ(chart.series.size(), 1u);
      const SeriesDescription& bars = chart.series[0];
      EXPECT_EQ(bars.kind, platform::SeriesKind::Bar);
      ASSERT_EQ(bars.points.size(), Units());
      for (int u = 0; u < Units(); ++u) {
        ExpectTotal(bars.points[u].y(), SummedTotal(Set(id), u, t));
        // Flux t sits in column t + 3 of the totals table, so chart 3 reads column 6. This check
        // is exact because the bar must show the stored total, while the sum from the daily values
        // above is only near.
        EXPECT_EQ(bars.points[u].y(), Set(id).landTotals.values[u][t + 3]);
        EXPECT_EQ(bars.labels.value(u), QString::fromStdString(workspace.parSet->landscapeLongNames[u]));
        EXPECT_EQ(bars.pointColours.at(u), colours[u]);
      }
    }
  }
  // The legend: one square per unit in the bars' colour, the short names.
  for (int u = 0; u < Units(); ++u) {
    // The swatch's colour is read from its Window palette role, which is where the legend paints
    // the square.
    EXPECT_EQ(form->LandLegend->Swatch(u)->palette().color(QPalette::Window), colours[u]);
    EXPECT_EQ(form->LandLegend->Label(u)->text(), QString::fromStdString(workspace.parSet->landscapeShortNames[u]));
  }
  // Flux 20 is on no chart of this window.
  for (int t = 0; t < TAnnualLoads1Form::kChartCount; ++t)
    EXPECT_NE(form->Chart(t)->Description().title.value(0), loads::LandFluxNames()[20]);
}

// Series 0, point 1 is the bar of the second unit on chart 3. The expected value is therefore
// column 3 + 3 = 6 of unit 1's totals, formatted by the series' own `ValueText`.
TEST_F(LoadsFixture, ClickOnABarShowsFluxUnitAndValueInTheValueLog) {
  auto form = Open<TAnnualLoads1Form>();
  form->UpdateReach(CReach("103", ""));
  emit form->Chart(3)->SeriesClicked(0, 1);
  EXPECT_TRUE(valueLog->isVisible());
  EXPECT_EQ(valueLog->ChartLabel->text(), "Total DOC output");
  EXPECT_EQ(valueLog->ValueLabelLabel->text(), "Heather moorland");
  EXPECT_EQ(valueLog->ValueLabel->text(), Bars(form->Chart(3)).ValueText(Set("103").landTotals.values[1][6]));
}

TEST_F(LoadsFixture, MissingResultsShowNoBarsInsteadOfReadingPastTheResults) {
  // A parameter set of four units over results of three; one reach lost.
  workspace.parSet->landscapeUnitCount = 4;
  // Names are added for the fourth unit, so only its results are missing, not its labels.
  workspace.parSet->landscapeShortNames.push_back("Urban");
  workspace.parSet->landscapeLongNames.push_back("Urban area");
  // Reach 102 is erased so that selecting it later finds no set at all.
  workspace.calibrationResults->sets.erase("102");
  auto form = Open<TAnnualLoads1Form>();
  // The legend follows the parameter set's four units, while the bars below follow the three units
  // that have results.
  EXPECT_EQ(form->LandLegend->Count(), 4);
  form->UpdateReach(CReach("103", ""));
  EXPECT_EQ(Bars(form->Chart(0)).points.size(), 3);
  form->UpdateReach(CReach("102", ""));
  EXPECT_EQ(form->Title2->text(), "No results for Reach 102");
  EXPECT_TRUE(Bars(form->Chart(0)).points.isEmpty());
}

// The minimum size is cleared so that `resize` can really reach 0×0. `processEvents` delivers the
// resize before `Redraw` lays the legend out again.
TEST_F(LoadsFixture, NarrowWindowsWithoutAMinimumSizeKeepOneLegendColumn) {
  auto form = Open<TAnnualLoads1Form>();
  form->setMinimumSize(0, 0);
  for (const QSize& size : {QSize(30, 30), QSize(1, 1), QSize(0, 0)}) {
    form->resize(size);
    QApplication::processEvents();
    form->Redraw();
    EXPECT_GE(form->LandLegend->Grid().columns, 1);
  }
  // At full size the three units are expected to fit side by side in the legend.
  form->resize(900, 700);
  QApplication::processEvents();
  EXPECT_GE(form->LandLegend->Grid().columns, 3);
}

}  // namespace
