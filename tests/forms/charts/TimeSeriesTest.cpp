// The time series window on the example calibration: what it hands the
// charts, how it follows reaches, when it rebuilds, zoom, readout, enlarge
// and the printed page.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>

#include <algorithm>
#include <memory>

#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "app/Workspace.h"
#include "charts/ChartPrinting.h"
#include "charts/ChartStack.h"
#include "charts/Profiles.h"
#include "charts/ReachSelector.h"
#include "charts/TimeSeries.h"
#include "dialogs/Options.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"

namespace {

using platform::AxisSide;
using platform::ChartView;

// Fixture over the example workspace; `workspace` and `options` come from the ExampleWindowTest
// base, and the form lives in a unique_ptr so each test opens its own window and a later Open
// replaces the earlier one.
struct TimeSeriesFixture : formstest::ExampleWindowTest<> {
  std::unique_ptr<TTimeSeriesForm> form;

  TTimeSeriesForm& Open() {
    // The fixed size gives the charts a layout to compute pixels from; tests that read PlotRect or
    // ValueToPixel still process events first so the layout has run.
    form = std::make_unique<TTimeSeriesForm>(workspace);
    form->resize(731, 505);
    form->show();
    return *form;
  }

  // at() throws std::out_of_range for a reach with no set, so a wrong id fails the test loudly
  // instead of reading past the map.
  const CResultsSet& Set(const std::string& id) const { return *workspace.calibrationResults->sets.at(id); }
  // Series are read by slot: 0 is Simulated, 1 Scenario, 2 the observation set, as the tests below
  // rely on; at() keeps a missing slot from being read.
  static const platform::SeriesDescription& Series(const ChartView* chart, std::size_t i) { return chart->Description().series.at(i); }
  // Keeps only the y values, in point order, so a chart series can be compared as a whole with a
  // results row.
  static std::vector<double> Ys(const platform::SeriesDescription& s) {
    std::vector<double> y;
    for (const QPointF& p : s.points) y.push_back(p.y());
    return y;
  }
  // Only the id is filled; the name is left empty.
  void ShowReach(const std::string& id) { form->UpdateReach(CReach(id, "")); }
  // A results row as a plain list, whatever the table's allocator.
  template <class Row>
  static std::vector<double> Values(const Row& row) {
    return std::vector<double>(row.begin(), row.end());
  }
};

TEST_F(TimeSeriesFixture, SimulatedSeriesAreTheReachsResultsAndObservationsFollowInTheSetsColour) {
  Open();
  ShowReach("103");
  EXPECT_EQ(form->TimeTitle2->text(), "Results for Reach 103");
  EXPECT_EQ(form->TimeTitle1->text(), "Allt Mor");
  const CResultsSet& results = Set("103");
  // One simulated point per day; with days = 3 the points sit at start, start + 1, start + 2.
  const std::size_t days = static_cast<std::size_t>(workspace.calibrationResults->days);
  const double start = platform::ChartDay(workspace.parSet->startDate);
  const ChartView* charts[] = {form->Chart1, form->Chart2, form->Chart3};
  // One-based variable tags for the three first-page charts; tag - 1 indexes both Variables() and
  // the results rows, so tag 4 reads row 3.
  const int tags[] = {1, 4, 5};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const platform::ChartDescription& description = charts[k]->Description();
    EXPECT_EQ(description.title.value(0), TTimeSeriesForm::Variables()[tags[k] - 1].name);
    ASSERT_EQ(description.series.size(), 3u);  // Simulated, Scenario, one observation set
    const platform::SeriesDescription& simulated = description.series[0];
    EXPECT_EQ(simulated.title, "Simulated");
    EXPECT_EQ(Ys(simulated), Values(results.reachDaily[0].values[static_cast<std::size_t>(tags[k] - 1)]));
    // Asserted before front() and back() so an empty series stops the loop here instead of reading
    // nothing.
    ASSERT_EQ(static_cast<std::size_t>(simulated.points.size()), days);
    EXPECT_EQ(simulated.points.front().x(), start);
    EXPECT_EQ(simulated.points.back().x(), start + static_cast<double>(days - 1));
    EXPECT_TRUE(simulated.showInLegend);
    // No scenario run: empty and out of the legend.
    EXPECT_EQ(description.series[1].title, "Scenario");
    EXPECT_TRUE(description.series[1].points.isEmpty());
    EXPECT_FALSE(description.series[1].showInLegend);
    EXPECT_EQ(description.bottom.minimum, start);
    // The axis ends one day past the last point: with days = 3 the points end at start + 2 and the
    // axis at start + 3.
    EXPECT_EQ(description.bottom.maximum, start + static_cast<double>(days));
    EXPECT_TRUE(description.bottom.dateLabels);
  }
  // The example observed discharge and DOC at reach 103, no DIC.
  const CObsSet& observed = workspace.observedData.sets.begin()->second;
  const platform::SeriesDescription& flow = Series(form->Chart1, 2);
  EXPECT_EQ(flow.title, "catchment.obs");
  EXPECT_EQ(flow.colour, QColor(observed.red, observed.green, observed.blue));
  // Discharge observations are drawn as a line, the DOC ones (tag 4) as point markers.
  EXPECT_EQ(flow.kind, platform::SeriesKind::FastLine);
  // Find gives nullptr when the set has nothing for that tag and reach, so the assertion guards
  // the dereference below.
  const CObsItem* flowItem = observed.Find(1, "103");
  ASSERT_NE(flowItem, nullptr);
  ASSERT_EQ(flow.points.size(), flowItem->GetCount());
  EXPECT_EQ(flow.points[0], QPointF(platform::ChartDay(flowItem->dates[0]), flowItem->values[0]));
  EXPECT_EQ(Series(form->Chart2, 2).kind, platform::SeriesKind::Point);
  EXPECT_EQ(Series(form->Chart2, 2).points.size(), observed.Find(4, "103")->GetCount());
  // Tag 5 has no observations, yet its slot is kept, empty and out of the legend, so slot 2 means
  // observations on every chart.
  EXPECT_TRUE(Series(form->Chart3, 2).points.isEmpty());
  EXPECT_FALSE(Series(form->Chart3, 2).showInLegend);

  // Another reach has no observations.
  ShowReach("201");
  // Reach 201 has no observations, so the slot empties and the simulated series now holds reach
  // 201's row 0 instead.
  EXPECT_TRUE(Series(form->Chart1, 2).points.isEmpty());
  EXPECT_EQ(Ys(Series(form->Chart1, 0)), Values(Set("201").reachDaily[0].values[0]));
}

TEST_F(TimeSeriesFixture, TabPagesChooseTheVariablesAndScenarioAppearsWhenRun) {
  workspace.scenarioResults = formstest::RunExample(workspace);
  // A value no run would give, planted in the scenario's row 1 for reach 102, proves chart 1 on
  // the second page draws the scenario group, not the calibration.
  workspace.scenarioResults->sets.at("102")->reachDaily[0].values[1][0] = 12345.0;
  Open();
  ShowReach("102");
  // Index 1 is the second page, whose charts show rows 1, 2 and 5 (volume, PDC, water
  // temperature).
  form->TabControl1->Tabs()->setCurrentIndex(1);
  const char* names[] = {"Volume", "PDC", "Water temperature"};
  const char* units[] = {"m³", "mg C / l", "°C"};
  const ChartView* charts[] = {form->Chart1, form->Chart2, form->Chart3};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(charts[k]->Description().title.value(0), names[k]);
    EXPECT_EQ(charts[k]->Description().left.title, units[k]);
    // With a scenario run its series joins the legend on every chart.
    EXPECT_TRUE(Series(charts[k], 1).showInLegend);
  }
  EXPECT_EQ(Series(form->Chart1, 1).points[0].y(), 12345.0);
  EXPECT_EQ(Ys(Series(form->Chart3, 1)), Values(workspace.scenarioResults->sets.at("102")->reachDaily[0].values[5]));
}

TEST_F(TimeSeriesFixture, WithoutDatesTheAxisRunsFromOneToTheDays) {
  options->DateCheck->setChecked(false);
  Open();
  ShowReach("101");
  const platform::ChartDescription& description = form->Chart2->Description();
  // Without dates, x is the day number: with days = 3 the points sit at 1, 2, 3 and the axis runs
  // from 1 to 3, with no added day.
  const double days = workspace.calibrationResults->days;
  EXPECT_FALSE(description.bottom.dateLabels);
  EXPECT_EQ(description.bottom.minimum, 1.0);
  EXPECT_EQ(description.bottom.maximum, days);
  EXPECT_EQ(description.series[0].points.front().x(), 1.0);
  EXPECT_EQ(description.series[0].points.back().x(), days);

  // Observations by day number too: the start date is day 1.
  ShowReach("103");
  const CObsSet& observed = workspace.observedData.sets.begin()->second;
  const double start = platform::ChartDay(Set("103").startDate);
  const std::pair<const ChartView*, int> charts[] = {{form->Chart1, 1}, {form->Chart2, 4}};
  for (const auto& [chart, tag] : charts) {
    SCOPED_TRACE(tag);
    const CObsItem* item = observed.Find(tag, "103");
    ASSERT_NE(item, nullptr);
    const platform::SeriesDescription& points = Series(chart, 2);
    ASSERT_EQ(points.points.size(), item->GetCount());
    // An observation two days after the set's start date has ChartDay(date) - start = 2 and plots
    // at day 3.
    EXPECT_EQ(points.points.front().x(), platform::ChartDay(item->dates[0]) - start + 1);
    EXPECT_EQ(points.points.front().y(), item->values[0]);
  }
}

TEST_F(TimeSeriesFixture, AbsoluteMaximumsGiveEveryReachTheLargestValueOfAnyReach) {
  // PDC made negative everywhere: its maximum is 0.
  for (auto& [id, set] : workspace.calibrationResults->sets)
    for (double& v : set->reachDaily[0].values[2]) v = -1.0;
  options->AxisMaxRadio->setChecked(true);
  Open();
  // Built in float, as the form keeps it: comparing against a double maximum would otherwise miss
  // by the rounding.
  float largest = 0;
  for (const auto& [id, set] : workspace.calibrationResults->sets)
    for (double v : set->reachDaily[0].values[0]) largest = std::max(largest, static_cast<float>(v));
  for (const char* id : {"101", "201", "103"}) {
    ShowReach(id);
    EXPECT_EQ(form->Chart1->Description().left.maximum, static_cast<double>(largest)) << id;
    // Absolute maximums fix only the top; the bottom is left to the chart.
    EXPECT_FALSE(form->Chart1->Description().left.minimum.has_value());
  }
  // Page 1 puts PDC on chart 2, as the tab test shows.
  form->SelectPage(1);
  EXPECT_EQ(form->Chart2->Description().left.maximum, 0.0);
}

// With a scenario the top is the larger of the two groups' largest values,
// whichever group holds it, in the time series and the profiles alike.
TEST_F(TimeSeriesFixture, AbsoluteMaximumsAreTheLargerOfTheCalibrationsAndTheScenarios) {
  const std::shared_ptr<CResultsGroup> run = workspace.calibrationResults;
  float largest = 0;
  for (const auto& [id, set] : run->sets)
    for (double v : set->reachDaily[0].values[0]) largest = std::max(largest, static_cast<float>(v));
  // Pins the example's largest discharge, so halving the other group leaves a clear larger side in
  // both cases.
  ASSERT_NEAR(largest, 4.225, 5e-4);
  // The run again, with half its discharge.
  const std::shared_ptr<CResultsGroup> halved = formstest::RunExample(workspace);
  for (auto& [id, set] : halved->sets)
    for (double& v : set->reachDaily[0].values[0]) v /= 2.0;
  options->AxisMaxRadio->setChecked(true);
  const struct {
    const char* name;
    std::shared_ptr<CResultsGroup> calibration, scenario;
  } cases[] = {{"the calibration larger", run, halved}, {"the scenario larger", halved, run}};
  for (const auto& c : cases) {
    workspace.calibrationResults = c.calibration;
    workspace.scenarioResults = c.scenario;
    // Both windows are held through their common base, so one loop checks the same rule for the
    // time series and the profiles.
    const std::unique_ptr<InStreamChartWindow> windows[] = {std::make_unique<TTimeSeriesForm>(workspace),
                                                            std::make_unique<TProfilesForm>(workspace)};
    for (const auto& window : windows) {
      SCOPED_TRACE(std::string(c.name) + ", " + window->windowTitle().toStdString());
      window->show();
      window->UpdateReach(CReach("102", ""));
      EXPECT_EQ(window->Chart1->Description().left.maximum, static_cast<double>(largest));  // discharge
    }
  }
}

// A parameter set or network loaded after the run must not make the window
// read past the results or show reaches the results do not have.
TEST_F(TimeSeriesFixture, ParameterSetOrNetworkLoadedSinceTheRunNeverReadsPastTheResults) {
  Open();
  // A par set now claiming 5000 steps and 9 reaches, and a network with only stream 9 and reach
  // 901, disagree with the results the charts must still follow.
  workspace.parSet->timeSteps = 5000;
  workspace.parSet->reachCount = 9;
  auto other = std::make_shared<CStructure>();
  CStream stream;
  stream.Set("9", 1, "Elsewhere");
  stream.reaches.emplace_back("901", "New reach");
  other->AddStream(stream);
  workspace.SetStructure(other);
  form->Redraw();
  EXPECT_EQ(form->selector->Stream().id, "1");  // still the results' network
  ShowReach("901");                              // not in the results: the stream's first reach
  EXPECT_EQ(form->selector->Reach().id, "101");
  // The point count stays at the results' days, not the par set's 5000 steps.
  EXPECT_EQ(form->Chart1->Description().series[0].points.size(), workspace.calibrationResults->days);

  // Results whose set of a reach is gone and whose table is short.
  workspace.calibrationResults->sets.erase("102");
  // Reach 101's discharge row cut to 10 values, so its chart must stop at 10 points.
  workspace.calibrationResults->sets.at("101")->reachDaily[0].values[0].resize(10);
  ShowReach("102");
  EXPECT_EQ(form->TimeTitle2->text(), "No results for Reach 102");
  EXPECT_TRUE(form->Chart1->Description().series[0].points.isEmpty());
  ShowReach("101");
  EXPECT_EQ(form->Chart1->Description().series[0].points.size(), 10);
}

TEST_F(TimeSeriesFixture, NoResultsShowsEmptyChartsWithoutFailing) {
  // With no calibration group the window still builds its charts, with empty series; Redraw after
  // a run fills them.
  workspace.calibrationResults.reset();
  Open();
  EXPECT_TRUE(form->Chart1->Description().series[0].points.isEmpty());
  ShowReach("101");
  workspace.calibrationResults = formstest::RunExample(workspace);
  form->Redraw();
  EXPECT_FALSE(form->Chart1->Description().series[0].points.isEmpty());
}

// The charts are rebuilt when what they show changes, not on every paint: a
// rebuild would drop the user's zoom.
TEST_F(TimeSeriesFixture, PaintKeepsTheChartsUntilResultsOrOptionsChange) {
  Open();
  // Lets the layout run so PlotRect is the drawn plot; the zoom box covers its lower-right
  // quarter.
  QCoreApplication::processEvents();
  form->Chart1->ZoomTo(QRect(form->Chart1->PlotRect().center(), form->Chart1->PlotRect().bottomRight()));
  ASSERT_TRUE(form->Chart1->IsZoomed());
  form->repaint();
  EXPECT_TRUE(form->Chart1->IsZoomed());

  // A chart setting change must rebuild on the next paint, which drops the zoom and takes the new
  // grid setting.
  options->GridCheck->setChecked(false);
  form->repaint();
  EXPECT_FALSE(form->Chart1->IsZoomed());
  EXPECT_FALSE(form->Chart1->Description().left.grid);

  form->Chart1->ZoomTo(QRect(form->Chart1->PlotRect().center(), form->Chart1->PlotRect().bottomRight()));
  // A new results group also rebuilds and drops the zoom.
  workspace.calibrationResults = formstest::RunExample(workspace);
  form->repaint();
  EXPECT_FALSE(form->Chart1->IsZoomed());
}

// The options window sets a limit and repaints the window: that paint must
// rebuild, though results and chart settings are unchanged.
TEST_F(TimeSeriesFixture, UserAxisLimitRebuildsTheChartsOnTheNextPaint) {
  QMdiArea area;
  auto* window = new TTimeSeriesForm(workspace);  // the area owns it
  // ShowWithOptions and SetUserLimit come from the fixture base; the limit goes to the combo's
  // second entry, DOC, and to nothing else.
  ShowWithOptions(area, window);
  ASSERT_TRUE(SetUserLimit("Time Series: DOC", "75"));
  EXPECT_EQ(options->AxisUserCombo->itemText(1), "Time Series: DOC");
  EXPECT_EQ(window->Chart2->Description().left.maximum, 75.0);
  EXPECT_FALSE(window->Chart1->Description().left.maximum.has_value());
}

TEST_F(TimeSeriesFixture, ReadoutShowsDateAndValueInsideThePlotAndTheCaptionOutside) {
  Open();
  QCoreApplication::processEvents();
  ChartView* chart = form->Chart1;
  const QPoint inside = chart->PlotRect().center();
  // The readout is fed a pixel; the caption must show the chart values that pixel maps to on each
  // axis.
  form->TabControl1->ShowReadout(chart, inside);
  const double x = chart->PixelToValue(AxisSide::Bottom, inside.x());
  const double y = chart->PixelToValue(AxisSide::Left, inside.y());
  EXPECT_EQ(form->windowTitle(), chartconv::ReadoutCaption(true, x, y));
  EXPECT_TRUE(form->windowTitle().startsWith("Time Series [x: "));
  EXPECT_TRUE(form->windowTitle().contains(QRegularExpression(R"(\[x: \d\d/\d\d/\d{4}, y: )")));
  // Two pixels above and left of the plot corner lies outside the plot, so the caption falls back
  // to the bare title.
  form->TabControl1->ShowReadout(chart, chart->PlotRect().topLeft() - QPoint(2, 2));
  EXPECT_EQ(form->windowTitle(), "Time Series");

  options->DateCheck->setChecked(false);
  // Without dates x is shown as the whole day, 12.9 as 12, and y in three digits with an exponent,
  // 1234.5 as 1.23E3.
  EXPECT_EQ(chartconv::ReadoutCaption(false, 12.9, 1234.5), "Time Series [x: 12, y: 1.23E3]");
}

TEST_F(TimeSeriesFixture, RubberBandZoomsAllChartsOnOneRangeAndUndoesThemAll) {
  Open();
  QCoreApplication::processEvents();
  ChartStack* stack = form->TabControl1;
  ChartView* chart = form->Chart2;
  const QPoint p = chart->PlotRect().center() - QPoint(60, 30);
  // The two refused bands show the bounds: 20 px wide or 10 px high is too small, 21 by 11 zooms.
  stack->ZoomBand(chart, p, p + QPoint(20, 50));  // too narrow
  stack->ZoomBand(chart, p, p + QPoint(50, 10));  // too low
  EXPECT_FALSE(chart->IsZoomed());
  stack->ZoomBand(chart, p, p + QPoint(21, 11));
  EXPECT_TRUE(chart->IsZoomed());
  // A second band zooms further; every other chart must take the same bottom range, within a day.
  stack->ZoomBand(chart, p, p + QPoint(80, 40));
  const auto range = chart->AxisRange(AxisSide::Bottom);
  for (ChartView* other : {form->Chart1, form->Chart3}) {
    EXPECT_TRUE(other->IsZoomed());
    EXPECT_NEAR(other->AxisRange(AxisSide::Bottom).first, range.first, 1.0);
    EXPECT_NEAR(other->AxisRange(AxisSide::Bottom).second, range.second, 1.0);
  }
  // A band drawn up and left undoes the zoom on every chart of the stack.
  stack->ZoomBand(chart, p + QPoint(80, 40), p);  // drawn up and left
  for (ChartView* c : stack->Charts()) EXPECT_FALSE(c->IsZoomed());

  // Without "Zoom all" only the chart itself; never while a chart is enlarged.
  options->ZoomCheck->setChecked(false);
  // With "Zoom all" off the band zooms only the chart it was drawn on.
  stack->ZoomBand(chart, p, p + QPoint(80, 40));
  EXPECT_FALSE(form->Chart1->IsZoomed());
  EXPECT_TRUE(chart->IsZoomed());
}

// Labels of different widths ("30,000" over "0.4") must not shift one
// chart's days against another's, nor "Show HER" (chart 1's right axis, its
// plot 11 px shorter): a day is at one x on every chart.
TEST_F(TimeSeriesFixture, StackedChartsPutEachDayAtTheSameXWithHerOnAndOff) {
  Open();
  for (bool her : {false, true}) {
    options->HERCheck->setChecked(her);
    for (int page : {0, 1}) {
      form->SelectPage(page);
      // Several rounds of events let the HER axis and page change relayout all three charts before
      // pixels are compared.
      for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
      SCOPED_TRACE(testing::Message() << "HER " << her << ", page " << page);
      ASSERT_EQ(form->Chart1->Description().right.visible, her);
      const double first = form->Chart1->Description().bottom.minimum.value();
      for (double day : {first + 1, first + 200, first + 700}) {
        // The x of a day on chart 1 is the yardstick; the other charts must place that day within
        // one pixel.
        const double x = form->Chart1->ValueToPixel(AxisSide::Bottom, day);
        for (ChartView* chart : {form->Chart2, form->Chart3})
          EXPECT_NEAR(chart->ValueToPixel(AxisSide::Bottom, day), x, 1.0) << day;  // within the pixel
      }
      for (ChartView* chart : {form->Chart2, form->Chart3}) {
        EXPECT_EQ(chart->PlotRect().left(), form->Chart1->PlotRect().left());
        EXPECT_EQ(chart->PlotRect().width(), form->Chart1->PlotRect().width());
      }
    }
  }
  // Without the added room the volume's labels are the wider.
  EXPECT_GT(form->Chart1->NaturalPlotEdges().value().first, form->Chart2->NaturalPlotEdges().value().first);
}

// Observed points at the top of a chart were cut in half by the plot's
// edge: at the window's opening size every marker lies wholly inside.
TEST_F(TimeSeriesFixture, EveryObservedMarkerLiesWhollyInsideThePlotAtTheOpeningSize) {
  // Left at the constructor's size rather than Open's, since the opening size is what is checked.
  form = std::make_unique<TTimeSeriesForm>(workspace);
  form->show();
  ShowReach("103");  // the observed outlet
  int markers = 0;
  for (int page : {0, 1}) {
    form->SelectPage(page);
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
    for (ChartView* chart : {form->Chart1, form->Chart2, form->Chart3}) {
      const QRectF plot = chart->PlotRect();
      for (const platform::SeriesDescription& s : chart->Description().series) {
        // Only point series have markers; lines cannot be cut this way.
        if (s.kind != platform::SeriesKind::Point) continue;
        for (const QPointF& p : s.points) {
          const QPointF at(chart->ValueToPixel(AxisSide::Bottom, p.x()), chart->ValueToPixel(AxisSide::Left, p.y()));
          // The marker is a square of markerSize centred on the point's pixel, so it must lie
          // wholly inside the plot.
          const double half = s.markerSize / 2;
          EXPECT_TRUE(plot.contains(QRectF(at - QPointF(half, half), QSizeF(s.markerSize, s.markerSize))))
              << s.title.toStdString() << " at " << p.x() << ", " << p.y();
          ++markers;
        }
      }
    }
  }
  // Guards against the loop passing because it found no markers at all.
  EXPECT_GT(markers, 0);
}

TEST_F(TimeSeriesFixture, DoubleClickEnlargesOneChartAndBringsAllBack) {
  Open();
  QCoreApplication::processEvents();
  // Taken after layout so the restored geometry can be compared exactly.
  const QRect first = form->Chart1->geometry(), second = form->Chart2->geometry();
  EXPECT_EQ(first.height(), second.height());
  EXPECT_LT(first.bottom(), second.top());
  form->TabControl1->ToggleEnlarged(form->Chart2);
  EXPECT_TRUE(form->Chart2->isVisible());
  EXPECT_FALSE(form->Chart1->isVisible());
  EXPECT_GT(form->Chart2->height(), 2 * first.height());
  // While a chart is enlarged only it is printed.
  EXPECT_EQ(form->TabControl1->PrintedCharts(), std::vector<ChartView*>{form->Chart2});
  // A second toggle on the same chart brings every chart back at its earlier geometry.
  form->TabControl1->ToggleEnlarged(form->Chart2);
  EXPECT_TRUE(form->Chart1->isVisible());
  EXPECT_EQ(form->Chart1->geometry(), first);
  EXPECT_EQ(form->Chart2->geometry(), second);
}

TEST_F(TimeSeriesFixture, PrintWritesOnePageNamedByTheWindow) {
  Open();
  // A fake printer from the test support, whose device records the document name and pages.
  platform::Printer& printer = formstest::Fakes().printer;
  form->PrintCharts();
  EXPECT_EQ(printer.Device().docName(), "Zudidered OSKO-C Time Series");
  EXPECT_EQ(formstest::PrintedPages(), 1) << "one page";
  // Printing with a chart enlarged marks the name with "(Zoomed)".
  form->TabControl1->ToggleEnlarged(form->Chart1);
  form->PrintCharts();
  EXPECT_EQ(printer.Device().docName(), "Zudidered OSKO-C Time Series (Zoomed)");
}

}  // namespace
