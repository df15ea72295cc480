// The distributions window: histogram bins over the whole range, the charts
// and statistics grid it builds from a calibration, and reaches the results
// do not hold.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QTabBar>
#include <QTableWidget>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <memory>
#include <vector>

#include <QHeaderView>

#include "CResultsGroup.h"
#include "charts/ChartValueLog.h"
#include "CResultsSet.h"
#include "loads/Distributions.h"
#include "loads/Histogram.h"
#include "charts/ReachSelector.h"
#include "app/Workspace.h"
#include "platform/ChartView.h"
#include "platform/NumberFormat.h"
#include "platform/Printer.h"
#include "charts/ChartConventions.h"
#include "charts/ChartPageLayout.h"
#include "support/PrintedPage.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"
#include "support/ExampleCatchment.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct HistogramCase {
  const char* name;
  std::vector<double> values;
  double width;
  std::map<int, double> shares;  // bins not listed hold nothing
  double total;                  // the last cumulative value
};

TEST(Histogram, BinsCoverTheWholeRangeMaximumInLastBin) {
  const std::vector<HistogramCase> cases = {
      {"0 to 20: the last bin holds 19 up to the maximum 20", {0, 1, 19, 19.5, 20, 20}, 1.0,
       {{0, 1 / 6.0}, {1, 1 / 6.0}, {19, 4 / 6.0}}, 1.0},
      {"a single day at the maximum", {1, 3, 3, 3, 11}, 0.5, {{0, 0.2}, {4, 0.6}, {19, 0.2}}, 1.0},
      {"unsorted, negative", {-4, 6, -4, 1}, 0.5, {{0, 0.5}, {10, 0.25}, {19, 0.25}}, 1.0},
      {"constant: one full bin", {5, 5, 5, 5}, 0.0, {{0, 1.0}}, 1.0},
      {"one day", {7}, 0.0, {{0, 1.0}}, 1.0},
      {"a missing value still counts as a day", {0, kNaN, 10}, 0.5, {{0, 1 / 3.0}, {19, 1 / 3.0}}, 2 / 3.0},
      {"no days", {}, 0.0, {}, 0.0},
  };
  for (const HistogramCase& c : cases) {
    SCOPED_TRACE(c.name);
    const histogram::Histogram h = histogram::Distribution(c.values);
    ASSERT_EQ(h.shares.size(), 20u);
    ASSERT_EQ(h.cumulative.size(), 20u);
    EXPECT_DOUBLE_EQ(h.width, c.width);
    double running = 0;
    for (int k = 0; k < 20; ++k) {
      const auto listed = c.shares.find(k);
      EXPECT_NEAR(h.shares[k], listed == c.shares.end() ? 0.0 : listed->second, 1e-12) << "bin " << k;
      running += h.shares[k];
      EXPECT_NEAR(h.cumulative[k], running, 1e-12) << "bin " << k;
    }
    EXPECT_NEAR(h.cumulative.back(), c.total, 1e-12);
  }
}

TEST(Histogram, RoundingNeverLosesTheEnds) {
  // Widths that are not exact in binary: every value still lands in a bin.
  std::vector<double> values;
  for (int i = 0; i <= 300; ++i) values.push_back(0.1 + i * 0.0037);
  const histogram::Histogram h = histogram::Distribution(values);
  EXPECT_NEAR(h.cumulative.back(), 1.0, 1e-12);
  EXPECT_GT(h.shares.front(), 0.0);
  EXPECT_GT(h.shares.back(), 0.0);
}

// A workspace holding the example catchment's calibration.
struct ExampleWorkspace {
  ExampleWorkspace() {
    const shots::ExampleCatchment& example = shots::ExampleCatchment::Shared();
    workspace.systemStructure = example.network;
    workspace.calibrationResults = example.results;
  }
  Workspace workspace;
};

const char* const kStatRows[] = {"Mean",  "Maximum",  "Minimum",            "Median",         "Range",
                                 "Variance", "Standard Deviation", "Standard Error", "95%"};

TEST(DistributionsWindow, ChartsAndGridOfTheExampleCalibration) {
  ExampleWorkspace example;
  TDistForm form(example.workspace);
  ASSERT_TRUE(form.selector->HasReach());
  const std::string reach = form.selector->Reach().id;
  EXPECT_EQ(form.DistTitle2->text(), QString::fromStdString("Results for Reach " + reach));
  EXPECT_EQ(form.DistTitle1->text(), form.selector->StreamTitle());
  const CResultsSet& set = *example.workspace.calibrationResults->sets.at(reach);

  struct Expected {
    const char* title;
    const char* foot;
    int variable;
  };
  const Expected tabs[2][3] = {{{"Discharge", "m³ / s", 0}, {"DOC", "mg C / l", 3}, {"DIC", "mg C / l", 4}},
                               {{"Volume", "m³", 1}, {"PDC", "mg C / l", 2}, {"Water temperature", "°C", 5}}};
  for (int tab = 0; tab < 2; ++tab) {
    SCOPED_TRACE(tab);
    form.TabControl1->setCurrentIndex(tab);
    platform::ChartView* charts[3] = {form.Chart1, form.Chart2, form.Chart3};
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(c);
      const Expected& e = tabs[tab][c];
      EXPECT_EQ(form.ChartVariable(c), e.variable);
      const platform::ChartDescription& description = charts[c]->Description();
      EXPECT_EQ(description.title, QStringList{QString::fromUtf8(e.title)});
      EXPECT_EQ(description.foot, QString::fromUtf8(e.foot));
      EXPECT_EQ(description.left.title, "Relative Frequency");
      EXPECT_EQ(description.right.title, "Cumulative Frequency");
      EXPECT_EQ(description.right.minimum, 0.0);
      EXPECT_EQ(description.right.maximum, 1.0);
      EXPECT_FALSE(description.legend);
      ASSERT_EQ(description.series.size(), 2u);
      const platform::SeriesDescription& bars = description.series[0];
      const platform::SeriesDescription& line = description.series[1];
      EXPECT_EQ(bars.kind, platform::SeriesKind::Bar);
      EXPECT_EQ(line.kind, platform::SeriesKind::FastLine);
      EXPECT_EQ(line.verticalAxis, platform::AxisSide::Right);

      // The bars are the histogram of the reach's daily values, bin by bin.
      const auto& days = set.reachDaily[results::kWrittenBlock].values[static_cast<std::size_t>(e.variable)];
      const histogram::Histogram h = histogram::Distribution(days);
      const int bins = h.width > 0 ? 20 : 1;
      ASSERT_EQ(bars.points.size(), bins);
      ASSERT_EQ(line.points.size(), bins + 1);
      double sum = 0;
      for (int k = 0; k < bins; ++k) {
        EXPECT_DOUBLE_EQ(bars.points[k].y(), h.shares[k]);
        sum += bars.points[k].y();
      }
      EXPECT_NEAR(sum, 1.0, 1e-9);
      // The cumulative line runs from (minimum, 0) to (maximum, 1).
      const double minimum = set.statMinimum[results::kWholeRunPeriod][e.variable];
      const double maximum = set.statMaximum[results::kWholeRunPeriod][e.variable];
      EXPECT_NEAR(line.points.front().x(), minimum, 1e-9 * (1 + std::abs(minimum)));
      EXPECT_EQ(line.points.front().y(), 0.0);
      EXPECT_NEAR(line.points.back().x(), maximum, 1e-9 * (1 + std::abs(maximum)));
      EXPECT_NEAR(line.points.back().y(), 1.0, 1e-12);

      // The grid column of this chart.
      EXPECT_EQ(form.StatsTable->item(0, c + 1)->text(), QString::fromUtf8(e.title));
      const CResultsSet::StatTable* tables[9] = {&set.statMean,   &set.statMaximum, &set.statMinimum,
                                                 &set.statMedian, &set.statRange,   &set.statVariance,
                                                 &set.statStdDev, &set.statStdError, &set.statUpper95};
      for (int row = 1; row < 10; ++row)
        EXPECT_EQ(form.StatsTable->item(row, c + 1)->text(),
                  platform::FormatGeneral((*tables[row - 1])[results::kWholeRunPeriod][e.variable], 3))
            << kStatRows[row - 1];
    }
  }
  for (int row = 1; row < 10; ++row) EXPECT_EQ(form.StatsTable->item(row, 0)->text(), kStatRows[row - 1]);
}

// A results group of the example network filled by the test: known daily
// values for one reach, none at all for another.
struct KnownResults {
  KnownResults() {
    const shots::ExampleCatchment& example = shots::ExampleCatchment::Shared();
    const CParSet& p = example.parameters;
    group = std::make_shared<CResultsGroup>(static_cast<unsigned>(p.timeSteps), p.reachCount, p, example.network,
                                            static_cast<unsigned>(p.landscapeUnitCount));
    group->resultsAvailable = true;  // as a completed run leaves it
    workspace.systemStructure = example.network;
    workspace.calibrationResults = group;
  }
  std::shared_ptr<CResultsGroup> group;
  Workspace workspace;
};

TEST(DistributionsWindow, KnownSeriesMaximumInLastBinConstantInOneBar) {
  KnownResults known;
  TDistForm form(known.workspace);
  const std::string reach = form.selector->Reach().id;
  CResultsSet& set = *known.group->sets.at(reach);
  // Discharge 3 on every day but a low day of 1 and a single peak of 11;
  // DOC stays 0 throughout.
  auto& discharge = set.reachDaily[results::kWrittenBlock].values[0];
  const double n = static_cast<double>(discharge.size());
  ASSERT_GT(n, 2);
  std::fill(discharge.begin(), discharge.end(), 3.0);
  discharge[0] = 1.0;
  discharge[1] = 11.0;
  known.group->CalcStatistics();
  form.DrawDistributions();

  const platform::ChartDescription& q = form.Chart1->Description();
  ASSERT_EQ(q.series[0].points.size(), 20);
  // Bins 0.5 wide from 1: bars stand over their bins' middles.
  EXPECT_EQ(q.series[0].points[0], QPointF(1.25, 1 / n));
  EXPECT_EQ(q.series[0].points[4], QPointF(3.25, (n - 2) / n));
  EXPECT_EQ(q.series[0].points[19], QPointF(10.75, 1 / n));
  for (int k : {1, 2, 3, 5, 18}) EXPECT_EQ(q.series[0].points[k].y(), 0.0) << k;
  EXPECT_EQ(q.series[1].points.back().x(), 11.0);
  EXPECT_NEAR(q.series[1].points.back().y(), 1.0, 1e-12);
  EXPECT_EQ(form.StatsTable->item(2, 1)->text(), "11");  // Maximum
  EXPECT_EQ(form.StatsTable->item(3, 1)->text(), "1");   // Minimum
  EXPECT_EQ(form.StatsTable->item(5, 1)->text(), "10");  // Range

  const platform::ChartDescription& doc = form.Chart2->Description();
  ASSERT_EQ(doc.series[0].points.size(), 1);
  EXPECT_EQ(doc.series[0].points[0], QPointF(0.0, 1.0));
  EXPECT_EQ(doc.series[1].points.back(), QPointF(0.0, 1.0));
}

TEST(DistributionsWindow, ReachWithoutResultsShowsNothing) {
  KnownResults known;
  TDistForm form(known.workspace);
  ASSERT_GT(form.selector->ReachCount(), 1);
  const CReach other = form.selector->Stream().reaches[1];
  known.group->sets.erase(other.id);
  form.UpdateReach(other);
  EXPECT_EQ(form.DistTitle2->text(), QString::fromStdString("No results for Reach " + other.id));
  // Empty charts on the frequencies' own range, 0 to 1, and no value scale
  // (both had a made-up 0 to 1.25), for a reach without a set and for a run
  // that did not complete, whose group holds values but no results.
  auto expectEmpty = [&](const char* what) {
    SCOPED_TRACE(what);
    for (platform::ChartView* chart : {form.Chart1, form.Chart2, form.Chart3}) {
      ASSERT_EQ(chart->Description().series.size(), 2u);
      EXPECT_TRUE(chart->Description().series[0].points.isEmpty());
      EXPECT_TRUE(chart->Description().series[1].points.isEmpty());
      EXPECT_EQ(chart->AxisRange(platform::AxisSide::Left), std::pair(0.0, 1.0));
      EXPECT_EQ(chart->AxisRange(platform::AxisSide::Right), std::pair(0.0, 1.0));
      EXPECT_FALSE(chart->Description().bottom.labels);  // no values, no scale of them
    }
    for (int row = 1; row < 10; ++row) EXPECT_TRUE(form.StatsTable->item(row, 1)->text().isEmpty()) << row;
    EXPECT_EQ(form.StatsTable->item(0, 1)->text(), "Discharge");
  };
  expectEmpty("a reach without a set");
  const CReach first = form.selector->Stream().reaches[0];
  known.group->resultsAvailable = false;
  form.UpdateReach(first);
  EXPECT_EQ(form.DistTitle2->text(), QString::fromStdString("No results for Reach " + first.id));
  expectEmpty("a run that did not complete");

  // Without any results the window still opens, empty.
  known.workspace.calibrationResults.reset();
  form.DrawDistributions();
  EXPECT_FALSE(form.selector->HasReach());
  EXPECT_TRUE(form.Chart1->Description().series[0].points.isEmpty());
}

TEST(DistributionsWindow, PrintsChartsAndGridOnOnePageLeavingTheGridAsItWas) {
  ExampleWorkspace example;
  TDistForm form(example.workspace);
  form.resize(730, 552);
  form.show();
  QStringList texts;
  std::vector<int> widths;
  auto capture = [&form](QStringList& t, std::vector<int>& w) {
    t.clear();
    w.clear();
    for (int row = 0; row < 10; ++row)
      for (int column = 0; column < 4; ++column) t << form.StatsTable->item(row, column)->text();
    for (int column = 0; column < 4; ++column) w.push_back(form.StatsTable->columnWidth(column));
    w.push_back(form.StatsTable->width());
    w.push_back(form.StatsTable->height());
  };
  capture(texts, widths);
  form.PrintCharts();
  EXPECT_EQ(formstest::Fakes().printer.Device().docName(), "OSKO Distributions");
  EXPECT_EQ(formstest::PrintedPages(), 1) << "one page";
  QStringList after;
  std::vector<int> widthsAfter;
  capture(after, widthsAfter);
  EXPECT_EQ(after, texts);
  EXPECT_EQ(widthsAfter, widths);
}

// The printed grid gave each column a fixed width and cut its texts short:
// "0054" for 0.0054, "49E3" for 1.49E3, "Standard Deviat" in portrait,
// "er temperature" in landscape, in a font half a row high. On either page
// and either tab, every text of the grid is printed, each whole in its cell,
// in one font of 0.4 of a row, or smaller where the page is too narrow.
TEST(DistributionsWindow, PrintedGridShowsEveryTextWholeInItsCell) {
  ExampleWorkspace example;
  TDistForm form(example.workspace);
  form.resize(730, 552);
  platform::Printer& printer = formstest::Fakes().printer;
  for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    printer.SetOrientation(orientation);
    for (const int tab : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (orientation == QPageLayout::Portrait ? "portrait" : "landscape") << ", tab "
                                      << tab);
      form.TabControl1->setCurrentIndex(tab);
      QStringList shown;
      for (int row = 0; row < form.StatsTable->rowCount(); ++row)
        for (int column = 0; column < form.StatsTable->columnCount(); ++column)
          if (!form.StatsTable->item(row, column)->text().isEmpty()) shown << form.StatsTable->item(row, column)->text();
      ASSERT_TRUE(shown.contains("Standard Deviation"));

      const formstest::DrawnPage page = formstest::RecordPrinted([&] { EXPECT_TRUE(form.PrintCharts()); });
      const QRect paper = printer.PageRect();
      const PageRect grid =
          LayoutChartPage(paper.width(), paper.height(), ReadChartSettings(example.workspace).margins, 2, 2).charts[3];
      const QRectF area(QPointF(grid.left, grid.top), QPointF(grid.right + 1, grid.bottom + 1));
      std::vector<formstest::DrawnText> drawn;
      const QStringList cut = formstest::CutTexts(
          page, [&](const formstest::DrawnText& text) { return area.contains(text.box.center()); }, &drawn);
      EXPECT_EQ(cut, QStringList());
      QStringList printed;
      std::set<int> sizes;
      for (const formstest::DrawnText& text : drawn) printed << text.text, sizes.insert(text.font.pixelSize());
      EXPECT_EQ(printed, shown);
      const int font = static_cast<int>((grid.bottom - grid.top + 1) / 10 * 0.4);
      ASSERT_EQ(sizes.size(), 1u);
      if (orientation == QPageLayout::Landscape)
        EXPECT_EQ(*sizes.begin(), font);
      else
        EXPECT_LE(*sizes.begin(), font);
    }
  }
}

TEST(DistributionsWindow, ClickedBarGoesToTheChartValueLog) {
  ExampleWorkspace example;
  TChartValueLog log(example.workspace);
  example.workspace.forms.ChartValueLog = &log;
  TDistForm form(example.workspace);
  const platform::SeriesDescription& bars = form.Chart2->Description().series.at(0);
  ASSERT_GT(bars.points.size(), 3);
  emit form.Chart2->SeriesClicked(0, 3);
  EXPECT_TRUE(log.isVisible());
  EXPECT_EQ(log.ChartLabel->text(), "DOC");
  EXPECT_EQ(log.ValueLabel->text(), bars.ValueText(bars.points[3].y()));
}

}  // namespace

// The bars are made afresh at each redraw while the cumulative line keeps
// its series object: it went under the bars and its lower half, the median
// among it, could not be read. After a second redraw it is still drawn last.
TEST(DistributionsWindow, CumulativeLineStaysOverTheBarsAfterASecondRedraw) {
  ExampleWorkspace example;
  TDistForm form(example.workspace);
  form.DrawDistributions();
  form.DrawDistributions();
  for (platform::ChartView* chart : {form.Chart1, form.Chart2, form.Chart3}) {
    const QList<QAbstractSeries*> drawn = chart->chart()->series();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(drawn.back()->name(), "Cumulative frequency");
    for (qsizetype k = 0; k + 1 < drawn.size(); ++k) EXPECT_EQ(drawn[k]->name(), "Relative frequency");
  }
}

// The options window listed no distributions chart: the three are listed
// and a limit reaches its chart.
struct DistributionsWithOptions : formstest::ExampleWindowTest<> {};

TEST_F(DistributionsWithOptions, UserAxisLimitReachesItsChart) {
  QMdiArea area;
  auto* window = new TDistForm(workspace);  // the area owns it
  ShowWithOptions(area, window);
  ASSERT_TRUE(SetUserLimit("Distributions: DOC", "0.5"));
  EXPECT_EQ(window->Chart2->Description().left.maximum, 0.5);
  EXPECT_FALSE(window->Chart1->Description().left.maximum.has_value());
  EXPECT_EQ(window->Chart2->AxisRange(platform::AxisSide::Left).second, 0.5);
}
