// The three loads windows on the example calibration: the bars are the run
// totals and the lines the daily fluxes of every landscape unit, read back
// from the chart descriptions and checked against sums taken here from the
// daily tables; colours, legends, missing results and narrow windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <numeric>
#include <set>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "app/Workspace.h"
#include "charts/ChartStack.h"
#include "charts/ChartValueLog.h"
#include "charts/ReachSelector.h"
#include "dialogs/Options.h"
#include "land/LandscapeLegend.h"
#include "loads/AnnualLoads1.h"
#include "loads/AnnualLoads2.h"
#include "loads/DailyLoads.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"

namespace {

using platform::AxisSide;
using platform::ChartView;
using platform::SeriesDescription;

constexpr int kFluxes = 21;

struct LoadsFixture : formstest::ExampleWindowTest<> {
  std::unique_ptr<TChartValueLog> valueLog;

  void SetUp() override {
    ExampleWindowTest::SetUp();
    valueLog = std::make_unique<TChartValueLog>(workspace);
    workspace.forms.ChartValueLog = valueLog.get();
  }

  template <class Form>
  std::unique_ptr<Form> Open() {
    auto form = std::make_unique<Form>(workspace);
    form->show();
    return form;
  }

  const CResultsSet& Set(const std::string& id) const { return *workspace.calibrationResults->sets.at(id); }
  std::vector<std::string> ReachIds() const {
    std::vector<std::string> ids;
    for (const auto& [id, set] : workspace.calibrationResults->sets) ids.push_back(id);
    return ids;
  }
  int Units() const { return workspace.parSet->landscapeUnitCount; }

  // The run total of a flux, summed here from its daily values.
  static double SummedTotal(const CResultsSet& set, int unit, int flux) {
    const auto& row = set.landDailyFluxes.at(static_cast<std::size_t>(unit)).values.at(static_cast<std::size_t>(flux));
    return std::accumulate(row.begin(), row.end(), 0.0);
  }
  static void ExpectTotal(double shown, double expected) {
    EXPECT_NEAR(shown, expected, 1e-9 * std::max(1.0, std::fabs(expected)));
  }
  static const SeriesDescription& Bars(const ChartView* chart) { return chart->Description().series.at(0); }
};

TEST_F(LoadsFixture, LoadsByProcessAreEachUnitsRunTotalsInTheUnitsColour) {
  auto form = Open<TAnnualLoads1Form>();
  ASSERT_EQ(Units(), 3);
  const std::vector<QColor> colours = landlegend::UnitColours(Units());
  for (const std::string& id : ReachIds()) {
    SCOPED_TRACE(id);
    form->UpdateReach(CReach(id, ""));
    EXPECT_EQ(form->Title2->text(), QString::fromStdString("Results for Reach " + id));
    for (int t = 0; t < TAnnualLoads1Form::kChartCount; ++t) {
      SCOPED_TRACE(t);
      const platform::ChartDescription& chart = form->Chart(t)->Description();
      EXPECT_EQ(chart.title.value(0), loads::LandFluxNames()[t]);
      // Loads in kg per ha; the PDC store summed over the days in kg x days per ha.
      EXPECT_EQ(chart.left.title, t == 1 ? QString::fromUtf8("kg C × days / ha") : QString("kg C / ha"));
      EXPECT_EQ(chart.left.minimum, 0.0);
      ASSERT_EQ(chart.series.size(), 1u);
      const SeriesDescription& bars = chart.series[0];
      EXPECT_EQ(bars.kind, platform::SeriesKind::Bar);
      ASSERT_EQ(bars.points.size(), Units());
      for (int u = 0; u < Units(); ++u) {
        ExpectTotal(bars.points[u].y(), SummedTotal(Set(id), u, t));
        EXPECT_EQ(bars.points[u].y(), Set(id).landTotals.values[u][t + 3]);
        EXPECT_EQ(bars.labels.value(u), QString::fromStdString(workspace.parSet->landscapeLongNames[u]));
        EXPECT_EQ(bars.pointColours.at(u), colours[u]);
      }
    }
  }
  // The legend: one square per unit in the bars' colour, the short names.
  for (int u = 0; u < Units(); ++u) {
    EXPECT_EQ(form->LandLegend->Swatch(u)->palette().color(QPalette::Window), colours[u]);
    EXPECT_EQ(form->LandLegend->Label(u)->text(), QString::fromStdString(workspace.parSet->landscapeShortNames[u]));
  }
  // Flux 20 is on no chart of this window.
  for (int t = 0; t < TAnnualLoads1Form::kChartCount; ++t)
    EXPECT_NE(form->Chart(t)->Description().title.value(0), loads::LandFluxNames()[20]);
}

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
  workspace.parSet->landscapeShortNames.push_back("Urban");
  workspace.parSet->landscapeLongNames.push_back("Urban area");
  workspace.calibrationResults->sets.erase("102");
  auto form = Open<TAnnualLoads1Form>();
  EXPECT_EQ(form->LandLegend->Count(), 4);
  form->UpdateReach(CReach("103", ""));
  EXPECT_EQ(Bars(form->Chart(0)).points.size(), 3);
  form->UpdateReach(CReach("102", ""));
  EXPECT_EQ(form->Title2->text(), "No results for Reach 102");
  EXPECT_TRUE(Bars(form->Chart(0)).points.isEmpty());
}

// A window whose minimum size is lifted can be narrower than one legend item.
TEST_F(LoadsFixture, NarrowWindowsWithoutAMinimumSizeKeepOneLegendColumn) {
  auto byProcess = Open<TAnnualLoads1Form>();
  auto daily = Open<TDailyLoadsForm>();
  for (LoadsWindow* form : std::initializer_list<LoadsWindow*>{byProcess.get(), daily.get()}) {
    LandscapeLegend* legend = form->findChild<LandscapeLegend*>();
    ASSERT_NE(legend, nullptr);
    form->setMinimumSize(0, 0);
    for (const QSize& size : {QSize(30, 30), QSize(1, 1), QSize(0, 0)}) {
      form->resize(size);
      QApplication::processEvents();
      form->Redraw();
      EXPECT_GE(legend->Grid().columns, 1);
      // The layout keeps the panel wider than this; narrower still, one column.
      legend->resize(size.width(), 40);
      EXPECT_EQ(legend->Grid().columns, 1);
      EXPECT_EQ(legend->heightForWidth(size.width()), Units() * legend->RowStep() + 30);
    }
    form->resize(900, 700);
    QApplication::processEvents();
    EXPECT_GE(legend->Grid().columns, 3);
  }
}

// The long name a legend key's short caption stands for.
QString Spelled(QString caption) {
  caption.replace(QRegularExpression("^OL "), "Organic layer ");
  caption.replace(QRegularExpression("^ML "), "Mineral layer ");
  caption.replace(QRegularExpression(" in$"), " input");
  caption.replace(QRegularExpression(" out$"), " output");
  return caption;
}

// The PDC store summed over days (tens of thousands) shared a linear axis
// with loads of a few hundred at most, which drew at half a pixel, and three
// bars had no key. The store is left out; every bar drawn has a colour of its
// own and the key of its flux.
TEST_F(LoadsFixture, LoadsByLandscapeShowEveryLoadButTheStoreAndKeyEveryBar) {
  auto form = Open<TAnnualLoads2Form>();
  ASSERT_EQ(form->ChartCount(), Units());
  const int bars = kFluxes - 1;
  for (const std::string& id : ReachIds()) {
    SCOPED_TRACE(id);
    form->UpdateReach(CReach(id, ""));
    EXPECT_EQ(form->Title2->text(), QString::fromStdString("Results for Reach " + id));
    for (int u = 0; u < Units(); ++u) {
      SCOPED_TRACE(u);
      const platform::ChartDescription& chart = form->Chart(u)->Description();
      EXPECT_EQ(chart.title.value(0), QString::fromStdString(workspace.parSet->landscapeLongNames[u]));
      EXPECT_EQ(chart.left.title, "kg C / ha");
      ASSERT_EQ(chart.series.size(), 1u);
      const SeriesDescription& shown = chart.series[0];
      ASSERT_EQ(shown.points.size(), bars);
      double tallest = 0;
      for (int i = 0; i < bars; ++i) {
        const int k = i < 1 ? i : i + 1;  // every flux but the store, in order
        EXPECT_EQ(shown.labels.value(i), loads::LandFluxNames()[k]);
        ExpectTotal(shown.points[i].y(), SummedTotal(Set(id), u, k));
        EXPECT_EQ(shown.points[i].y(), Set(id).landTotals.values[u][k + 3]);
        tallest = std::max(tallest, shown.points[i].y());
      }
      // The axis is the loads': the tallest bar takes most of its height
      // (a unit with no share of the sub-catchment has none).
      if (tallest > 0) {
        EXPECT_GT(tallest, 0.5 * form->Chart(u)->AxisRange(AxisSide::Left).second);
      }
      std::set<QRgb> colours;
      for (const QColor& c : shown.pointColours) colours.insert(c.rgb());
      EXPECT_EQ(colours.size(), static_cast<std::size_t>(bars));
    }
  }
  // A key per bar, in the bar's colour, its caption short for the bar's flux.
  const SeriesDescription& shown = Bars(form->Chart(0));
  const auto* keys = static_cast<QGridLayout*>(form->Legend->layout());
  ASSERT_EQ(keys->count(), bars);
  for (int i = 0; i < bars; ++i) {
    SCOPED_TRACE(i);
    const QLabel* caption = form->Legend->findChild<QLabel*>(QStringLiteral("FluxLabel%1").arg(i));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(Spelled(caption->text()), shown.labels.value(i));
    const int columns = TAnnualLoads2Form::kLegendColumns;
    const QFrame* swatch =
        qobject_cast<QFrame*>(keys->itemAtPosition(i / columns, i % columns)->layout()->itemAt(0)->widget());
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->palette().color(QPalette::Window), shown.pointColours.at(i));
  }
  // The store stays in the other two windows: flux 1 is its running total.
  EXPECT_EQ(loads::LandFluxNames()[1], "PDC store over time");

  // A click: the unit, the flux and the value.
  emit form->Chart(2)->SeriesClicked(0, 4);
  EXPECT_EQ(valueLog->ChartLabel->text(), "Arable land");
  EXPECT_EQ(valueLog->ValueLabelLabel->text(), "Organic layer PDC to DOC");
  EXPECT_EQ(valueLog->ValueLabel->text(), Bars(form->Chart(2)).ValueText(Set(ReachIds().back()).landTotals.values[2][8]));
}

// Three units in a grid of three rows left the lower half of the window
// empty: the rows are those the units fill, and a last row that is not full
// gives its charts the whole width.
TEST_F(LoadsFixture, LoadsByLandscapeChartsFillTheWindowsRoom) {
  struct Case {
    int units, rows, columns;
  };
  // More units than the results hold get charts without bars.
  for (const Case& c :
       {Case{1, 1, 2}, Case{3, 2, 2}, Case{6, 3, 2}, Case{7, 3, 3}, Case{8, 3, 3}, Case{12, 4, 3}, Case{22, 8, 3}}) {
    SCOPED_TRACE(c.units);
    workspace.parSet->landscapeUnitCount = c.units;
    workspace.parSet->landscapeLongNames.resize(static_cast<std::size_t>(c.units), "Other");
    auto form = Open<TAnnualLoads2Form>();
    form->resize(900, 1000);
    QApplication::processEvents();
    ASSERT_EQ(form->ChartCount(), c.units);
    EXPECT_EQ(form->GridRows(), c.rows);
    EXPECT_EQ(form->GridColumns(), c.columns);
    const QWidget* area = form->findChild<QWidget*>("ChartArea");
    const QRect first = form->Chart(0)->geometry();
    const int inLastRow = c.units - (c.rows - 1) * c.columns;
    for (int u = 0; u < c.units; ++u) {
      SCOPED_TRACE(u);
      const QRect g = form->Chart(u)->geometry();
      const bool lastRow = u / c.columns == c.rows - 1;
      // Full rows in equal cells; the last row's charts share its width.
      const int across = lastRow ? inLastRow : c.columns;
      EXPECT_NEAR(g.width(), (area->width() - 7 * (across - 1)) / across, 2);
      EXPECT_NEAR(g.height(), first.height(), 1);
      EXPECT_EQ(g.top() > first.top(), u >= c.columns);
      if (u % c.columns == across - 1) {
        EXPECT_NEAR(g.right(), area->width() - 1, 2);
      }
      if (lastRow) {
        EXPECT_NEAR(g.bottom(), area->height() - 1, 2);
      }
    }
    EXPECT_EQ(Bars(form->Chart(c.units - 1)).points.size(), c.units <= 3 ? kFluxes - 1 : 0);
  }
}

TEST_F(LoadsFixture, DailyLoadsAreEachUnitsDailyFluxesOverTheRunsDays) {
  auto form = Open<TDailyLoadsForm>();
  const std::vector<QColor> colours = landlegend::UnitColours(Units());
  const int days = workspace.calibrationResults->days;
  const double start = platform::ChartDay(workspace.parSet->startDate);
  for (const std::string& id : {std::string("101"), std::string("103"), std::string("202")}) {
    SCOPED_TRACE(id);
    form->UpdateReach(CReach(id, ""));
    for (int t = 0; t < TDailyLoadsForm::kChartCount; ++t) {
      SCOPED_TRACE(t);
      const platform::ChartDescription& chart = form->Chart(t)->Description();
      EXPECT_EQ(chart.title.value(0), loads::LandFluxNames()[t]);
      // Loads per day; a day's part of the store summed over days is that day's store.
      EXPECT_EQ(chart.left.title, t == 1 ? QString("kg C / ha") : QString("kg C / ha / day"));
      EXPECT_EQ(chart.bottom.minimum, start);
      EXPECT_EQ(chart.bottom.maximum, start + days);
      EXPECT_TRUE(chart.bottom.dateLabels);
      ASSERT_EQ(chart.series.size(), static_cast<std::size_t>(Units()));
      for (int u = 0; u < Units(); ++u) {
        const SeriesDescription& line = chart.series[u];
        EXPECT_EQ(line.title, QString::fromStdString(workspace.parSet->landscapeShortNames[u]));
        EXPECT_EQ(line.colour, colours[u]);
        EXPECT_TRUE(line.visible);
        const auto& daily = Set(id).landDailyFluxes[u].values[t];
        ASSERT_EQ(line.points.size(), days);
        double sum = 0;
        for (int d = 0; d < days; ++d) {
          EXPECT_EQ(line.points[d], QPointF(start + d, daily[d]));
          sum += line.points[d].y();
        }
        // The lines add up to the run totals the other two windows show.
        ExpectTotal(sum, Set(id).landTotals.values[u][t + 3]);
      }
    }
  }
  for (int u = 0; u < Units(); ++u)
    EXPECT_EQ(form->LandLegend->Box(u)->palette().color(QPalette::WindowText), colours[u]);

  // Day numbers: from 1 to the run's length.
  options->DateCheck->setChecked(false);
  form->Redraw();
  const platform::ChartDescription& chart = form->Chart(4)->Description();
  EXPECT_FALSE(chart.bottom.dateLabels);
  EXPECT_EQ(chart.bottom.minimum, 1.0);
  EXPECT_EQ(chart.bottom.maximum, static_cast<double>(days));
  EXPECT_EQ(chart.series[0].points.front().x(), 1.0);
  EXPECT_EQ(chart.series[0].points.back().x(), static_cast<double>(days));
}

TEST_F(LoadsFixture, AUnitSwitchedOffInTheLegendStaysHiddenOnEveryChartUntilSwitchedOn) {
  auto form = Open<TDailyLoadsForm>();
  form->UpdateReach(CReach("101", ""));
  form->LandLegend->Box(1)->click();
  form->UpdateReach(CReach("202", ""));
  form->Charts->ToggleEnlarged(form->Chart(3));
  form->Charts->ToggleEnlarged(form->Chart(3));
  for (int t = 0; t < TDailyLoadsForm::kChartCount; ++t) {
    const auto& series = form->Chart(t)->Description().series;
    EXPECT_TRUE(series[0].visible);
    EXPECT_FALSE(series[1].visible);
    EXPECT_TRUE(series[2].visible);
    // Still filled, with the reach shown now.
    EXPECT_EQ(series[1].points.at(10).y(), Set("202").landDailyFluxes[1].values[t][10]);
  }
  form->LandLegend->Box(1)->click();
  for (int t = 0; t < TDailyLoadsForm::kChartCount; ++t) EXPECT_TRUE(form->Chart(t)->Description().series[1].visible);
}

TEST_F(LoadsFixture, DailyChartsZoomTogetherOnTheBandsPixelsEnlargeAndShowTheReadout) {
  auto form = Open<TDailyLoadsForm>();
  form->resize(1000, 800);
  QApplication::processEvents();
  ChartStack* stack = form->Charts;
  // The 5 x 4 grid: the five totals in the first row.
  const QRect first = form->Chart(0)->geometry();
  EXPECT_EQ(form->Chart(4)->geometry().top(), first.top());
  EXPECT_GT(form->Chart(4)->geometry().left(), form->Chart(3)->geometry().right());
  EXPECT_EQ(form->Chart(5)->geometry().left(), first.left());
  EXPECT_GT(form->Chart(5)->geometry().top(), first.bottom());
  EXPECT_EQ(form->Chart(19)->geometry().size(), first.size());

  ChartView* chart = form->Chart(5);
  const QPoint p = chart->PlotRect().topLeft() + QPoint(5, 5);
  const QPoint q = p + QPoint(40, 25);
  std::vector<std::pair<double, double>> expected;
  for (ChartView* c : stack->Charts())
    expected.emplace_back(c->PixelToValue(AxisSide::Left, q.y()), c->PixelToValue(AxisSide::Left, p.y()));
  stack->ZoomBand(chart, p, p + QPoint(20, 25));  // too narrow
  EXPECT_FALSE(chart->IsZoomed());
  stack->ZoomBand(chart, p, q);
  for (int t = 0; t < TDailyLoadsForm::kChartCount; ++t) {
    SCOPED_TRACE(t);
    ChartView* c = form->Chart(t);
    ASSERT_TRUE(c->IsZoomed());
    // Each chart's own values under the band's pixels.
    EXPECT_NEAR(c->AxisRange(AxisSide::Left).first, expected[t].first, 1e-9 + 1e-6 * std::fabs(expected[t].first));
    EXPECT_NEAR(c->AxisRange(AxisSide::Left).second, expected[t].second, 1e-6 * std::fabs(expected[t].second));
  }
  stack->ZoomBand(chart, q, p);  // up and left: every chart back
  for (ChartView* c : stack->Charts()) EXPECT_FALSE(c->IsZoomed());

  // Enlarged: alone in the whole area; again: the grid as it was.
  EXPECT_EQ(chart->Description().bottom.tickCount, 3);
  stack->ToggleEnlarged(chart);
  EXPECT_TRUE(chart->isVisible());
  EXPECT_FALSE(form->Chart(0)->isVisible());
  EXPECT_EQ(chart->Description().bottom.tickCount, 0);  // room for the usual labels
  EXPECT_EQ(form->Chart(0)->Description().bottom.tickCount, 3);
  EXPECT_GT(chart->width(), 3 * first.width());
  EXPECT_GT(chart->height(), 4 * first.height());
  stack->ShowReadout(chart, chart->PlotRect().center());
  EXPECT_TRUE(form->windowTitle().startsWith("Time Series [x: "));
  stack->ShowReadout(chart, QPoint(1, 1));
  EXPECT_EQ(form->windowTitle(), "Daily loads");
  stack->ToggleEnlarged(chart);
  EXPECT_EQ(chart->Description().bottom.tickCount, 3);
  for (ChartView* c : stack->Charts()) EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(form->Chart(0)->geometry(), first);
}

// The charts are rebuilt when what they show changes, not on every paint: a
// rebuild would drop the user's zoom.
TEST_F(LoadsFixture, PaintKeepsTheDailyZoomUntilResultsOrOptionsChange) {
  auto form = Open<TDailyLoadsForm>();
  QApplication::processEvents();
  ChartView* chart = form->Chart(0);
  auto zoom = [&] { chart->ZoomTo(QRect(chart->PlotRect().center(), chart->PlotRect().bottomRight())); };
  zoom();
  ASSERT_TRUE(chart->IsZoomed());
  form->repaint();
  EXPECT_TRUE(chart->IsZoomed());

  options->GridCheck->setChecked(false);
  form->repaint();
  EXPECT_FALSE(chart->IsZoomed());
  EXPECT_FALSE(chart->Description().left.grid);

  zoom();
  workspace.calibrationResults = formstest::RunExample(workspace);
  workspace.calibrationResults->sets.at("101")->landDailyFluxes[0].values[0][0] = 1234.5;
  form->UpdateReach(CReach("101", ""));
  form->repaint();
  EXPECT_FALSE(chart->IsZoomed());
  EXPECT_EQ(chart->Description().series[0].points[0].y(), 1234.5);
}

// "Zoom all" of the daily loads takes the band's pixels to every chart; the
// time series takes its x values. Told apart on charts of different x ranges.
TEST(ChartStackZoomAll, OtherChartsTakeTheBandsPixelsOrItsValues) {
  for (ChartStack::ZoomAllRange mode : {ChartStack::ZoomAllRange::SamePixels, ChartStack::ZoomAllRange::SameValues}) {
    SCOPED_TRACE(static_cast<int>(mode));
    QWidget window;
    auto* stack = new ChartStack({}, 2, &window, "Charts");
    stack->SetColumns(2);
    stack->SetZoomAllRange(mode);
    for (int k = 0; k < 2; ++k) {
      platform::ChartDescription d;
      d.bottom.minimum = k * 1000.0;
      d.bottom.maximum = k * 1000.0 + (k + 1) * 100.0;
      d.left.minimum = 0.0;
      d.left.maximum = 10.0;
      stack->Chart(k)->SetDescription(d);
    }
    window.resize(800, 400);
    stack->resize(800, 400);
    window.show();
    QApplication::processEvents();
    ChartView* first = stack->Chart(0);
    ChartView* second = stack->Chart(1);
    const QPoint p = first->PlotRect().topLeft() + QPoint(20, 20), q = p + QPoint(60, 40);
    const double x1 = first->PixelToValue(AxisSide::Bottom, p.x()), x2 = first->PixelToValue(AxisSide::Bottom, q.x());
    const double own1 = second->PixelToValue(AxisSide::Bottom, p.x()), own2 = second->PixelToValue(AxisSide::Bottom, q.x());
    stack->ZoomBand(first, p, q);
    ASSERT_TRUE(second->IsZoomed());
    const auto [lo, hi] = second->AxisRange(AxisSide::Bottom);
    if (mode == ChartStack::ZoomAllRange::SamePixels) {
      EXPECT_NEAR(lo, own1, 1e-6);
      EXPECT_NEAR(hi, own2, 1e-6);
    } else {
      EXPECT_NEAR(lo, x1, 1.0);
      EXPECT_NEAR(hi, x2, 1.0);
    }
  }
}

// The options window listed no charts of the loads windows, so their y-axis
// limits could not be set: each lists its charts and takes the limit at the
// next paint.
TEST_F(LoadsFixture, UserAxisLimitReachesEveryLoadsWindowsChart) {
  struct WindowCase {
    std::function<QWidget*()> make;
    QString chart;  // a chart's title
  };
  const QString flux = "Total DOC input";
  const WindowCase windows[] = {
      {[this] { return new TAnnualLoads1Form(workspace); }, flux},
      {[this] { return new TAnnualLoads2Form(workspace); }, QString::fromStdString(workspace.parSet->landscapeLongNames.at(1))},
      {[this] { return new TDailyLoadsForm(workspace); }, flux},
  };
  for (const WindowCase& w : windows) {
    QMdiArea area;
    QWidget* window = w.make();  // the area owns it
    ShowWithOptions(area, window);
    const QString item = window->windowTitle() + ": " + w.chart;
    SCOPED_TRACE(item.toStdString());
    ASSERT_TRUE(SetUserLimit(item, "75"));
    int limited = 0;
    for (ChartView* chart : window->findChildren<ChartView*>()) {
      const bool chosen = chart->Description().title.value(0) == w.chart;
      EXPECT_EQ(chart->Description().left.maximum, chosen ? std::optional<double>(75.0) : std::nullopt);
      limited += chosen;
    }
    EXPECT_EQ(limited, 1);
  }
}

// Daily loads: the charts of each column put one day at one x.
TEST_F(LoadsFixture, DailyChartsOfAColumnPutEachDayAtTheSameX) {
  auto form = Open<TDailyLoadsForm>();
  for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
  const int columns = TDailyLoadsForm::kGridColumns;
  const double day = form->Chart(0)->Description().bottom.minimum.value() + 100;
  for (int t = columns; t < TDailyLoadsForm::kChartCount; ++t) {
    const ChartView* top = form->Chart(t % columns);
    EXPECT_EQ(form->Chart(t)->PlotRect().left(), top->PlotRect().left()) << t;
    EXPECT_EQ(form->Chart(t)->PlotRect().width(), top->PlotRect().width()) << t;
    EXPECT_NEAR(form->Chart(t)->ValueToPixel(AxisSide::Bottom, day), top->ValueToPixel(AxisSide::Bottom, day), 1.0) << t;
  }
}

}  // namespace
