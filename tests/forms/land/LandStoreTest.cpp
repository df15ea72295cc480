// The land-store windows (direct runoff, organic layer, mineral layer) on the
// example calibration: the series they hand their charts, the observations
// they draw over them, the legend panel and its boxes, and what a results
// group, parameter set or observed data changed since the window opened does.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "charts/ChartStack.h"
#include "land/GWSeries.h"
#include "dialogs/Options.h"
#include "charts/ReachSelector.h"
#include "app/Workspace.h"
#include "ObsVariables.h"
#include "land/directseries.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "land/soilwaterseries.h"
#include "support/ExampleWorkspace.h"

namespace {

using platform::AxisSide;
using platform::ChartView;
using platform::SeriesDescription;

enum class Window { Direct, Organic, Mineral };

struct WindowCase {
  Window window;
  const char* name;
};

const WindowCase kWindows[] = {{Window::Direct, "direct runoff"},
                               {Window::Organic, "organic layer"},
                               {Window::Mineral, "mineral layer"}};

struct LandStoreFixture : formstest::ExampleWindowTest<> {
  std::unique_ptr<TLandStoreForm> form;

  TLandStoreForm& Open(Window window) {
    form.reset();
    switch (window) {
      case Window::Direct: form = std::make_unique<TDirectSeriesForm>(workspace); break;
      case Window::Organic: form = std::make_unique<TSoilWaterSeriesForm>(workspace); break;
      case Window::Mineral: form = std::make_unique<TGroundSeriesForm>(workspace); break;
    }
    form->resize(655, 546);
    form->show();
    return *form;
  }

  void ShowReach(const std::string& id) { form->UpdateReach(CReach(id, "")); }
  std::vector<ChartView*> Charts() const { return {form->Chart1, form->Chart2, form->Chart3}; }
  int Units() const { return workspace.calibrationResults->landscapeUnitCount; }
  const CBaseSeries& Store(const std::string& reach, int table) const {
    return ((*workspace.calibrationResults->sets.at(reach)).*form->Table().store)[static_cast<std::size_t>(table)];
  }
  dateCl::Date Start() const { return workspace.parSet->startDate; }
  // The observation set of one reach: one block per (code, day offsets from
  // the start), value = code * 1000 + offset, so a drawn point tells where it
  // came from.
  CObsSet ObservationSet(const std::string& name, const std::string& reach, const std::vector<int>& codes,
                         const std::vector<int>& offsets) const {
    std::vector<std::string> lines;
    for (int code : codes) {
      lines.push_back("REACH " + reach);
      for (const auto& keyword : obs::kVariableKeywords)
        if (keyword.code == code) lines.push_back(std::string(keyword.keyword) + " (units)");
      for (int offset : offsets) {
        const dateCl::Date date(static_cast<long>(Start().julianDay) + offset);
        lines.push_back(std::to_string(date.day) + "/" + std::to_string(date.month) + "/" + std::to_string(date.year) +
                        " " + std::to_string(code * 1000 + offset));
      }
    }
    CObsSet set(name);
    set.Parse(lines);
    return set;
  }

  static std::vector<double> Ys(const SeriesDescription& s) {
    std::vector<double> y;
    for (const QPointF& p : s.points) y.push_back(p.y());
    return y;
  }
  template <class Row>
  static std::vector<double> Values(const Row& row) {
    return std::vector<double>(row.begin(), row.end());
  }
  static QColor TextColour(const QCheckBox* box) { return box->palette().color(QPalette::WindowText); }
};

// The example calibration: every unit's line is its row of the store's table
// for the chart's variable, on every page, at two sub-catchments.
TEST_F(LandStoreFixture, ChartSeriesAreTheLandResultsOfEveryUnit) {
  struct PageCase {
    Window window;
    int page;
    std::array<const char*, 3> titles;
    std::array<const char*, 3> units;
  };
  // Stores and flows per km² of landscape unit, carbon as carbon: "m³/s"
  // beside the outlet's m³/s, and "kg" beside "kg C / km²" on one window,
  // read wrong.
  const PageCase pages[] = {
      {Window::Direct, 0, {"Discharge", "Volume", "PDC"}, {"m³/s per km²", "m³ / km²", "kg C / km²"}},
      {Window::Direct, 1, {"Discharge", "Volume", "DOC"}, {"m³/s per km²", "m³ / km²", "kg C / km²"}},
      {Window::Organic, 0, {"Discharge", "DOC", "DIC"}, {"m³/s per km²", "mg / l", "mg / l"}},
      {Window::Organic,
       1,
       {"Discharge", "SOC fast pool", "SOC slow pool"},
       {"m³/s per km²", "kg C / km²", "kg C / km²"}},
      {Window::Mineral, 0, {"Discharge", "DOC", "DIC"}, {"m³/s per km²", "mg / l", "mg / l"}},
      {Window::Mineral,
       1,
       {"Discharge", "SOC fast pool", "SOC slow pool"},
       {"m³/s per km²", "kg C / km²", "kg C / km²"}},
  };
  const std::size_t days = static_cast<std::size_t>(workspace.calibrationResults->days);
  const double start = platform::ChartDay(Start());
  ASSERT_EQ(Units(), 3);
  for (const PageCase& c : pages) {
    Open(c.window);
    form->SelectPage(c.page);
    for (const char* reach : {"103", "201"}) {
      ShowReach(reach);
      SCOPED_TRACE(form->windowTitle().toStdString() + " page " + std::to_string(c.page) + " reach " + reach);
      EXPECT_EQ(form->Title2->text(), QString("Results for Reach ") + reach);
      for (int k = 0; k < 3; ++k) {
        const platform::ChartDescription& d = Charts()[static_cast<std::size_t>(k)]->Description();
        EXPECT_EQ(d.title.value(0), c.titles[static_cast<std::size_t>(k)]);
        EXPECT_EQ(d.left.title, c.units[static_cast<std::size_t>(k)]);
        EXPECT_EQ(d.bottom.minimum, start);
        EXPECT_EQ(d.bottom.maximum, start + static_cast<double>(days));
        // One line per unit, then one point series per observation set.
        ASSERT_EQ(d.series.size(), static_cast<std::size_t>(Units()) + workspace.observedData.sets.size());
        for (int u = 0; u < Units(); ++u) {
          const SeriesDescription& line = d.series[static_cast<std::size_t>(u)];
          EXPECT_EQ(line.title.toStdString(), workspace.parSet->landscapeShortNames[static_cast<std::size_t>(u)]);
          EXPECT_EQ(Ys(line), Values(Store(reach, form->ChartTag(k)).values[static_cast<std::size_t>(u)])) << u;
          ASSERT_EQ(static_cast<std::size_t>(line.points.size()), days);
          EXPECT_EQ(line.points.front().x(), start);
          EXPECT_EQ(line.points.back().x(), start + static_cast<double>(days - 1));
          // A unit has one colour on every chart and on its legend box.
          EXPECT_EQ(line.colour, TextColour(form->LegendBoxes().at(static_cast<std::size_t>(u))));
        }
        EXPECT_EQ(d.series.back().title, "Observed 1");
      }
    }
  }
}

// Observations of the store's variables at the shown reach, on the chart of
// their variable only; the direct-runoff and organic windows keep those of
// the run's days (start to start + days), the mineral window draws them all.
TEST_F(LandStoreFixture, ObservationsGoToTheirVariablesChartWithinTheRunWhereTheWindowSaysSo) {
  const int days = workspace.calibrationResults->days;
  const std::vector<int> offsets = {-1, 0, 5, days};
  std::vector<int> codes;
  for (int code = obs::kDirectFlow; code <= obs::kMineralDic; ++code) codes.push_back(code);
  workspace.observedData.sets.clear();
  workspace.observedData["a.obs"] = ObservationSet("a.obs", "103", codes, offsets);
  workspace.observedData["b.obs"] = ObservationSet("b.obs", "201", codes, offsets);  // another reach
  const double start = platform::ChartDay(Start());

  for (bool dates : {true, false}) {
    options->DateCheck->setChecked(dates);
    for (const WindowCase& w : kWindows) {
      Open(w.window);
      ShowReach("103");
      for (int page = 0; page < 2; ++page) {
        form->SelectPage(page);
        for (int k = 0; k < 3; ++k) {
          SCOPED_TRACE(std::string(w.name) + (dates ? " dates" : " day numbers") + " page " +
                       std::to_string(page) + " chart " + std::to_string(k + 1));
          const platform::ChartDescription& d = Charts()[static_cast<std::size_t>(k)]->Description();
          const int code = form->Table().observedCodes[static_cast<std::size_t>(form->ChartTag(k))];
          const SeriesDescription& a = d.series.at(static_cast<std::size_t>(Units()));
          EXPECT_TRUE(d.series.at(static_cast<std::size_t>(Units()) + 1).points.isEmpty());
          if (code == 0) {
            EXPECT_TRUE(a.points.isEmpty());
            continue;
          }
          const std::vector<int> drawn =
              w.window == Window::Mineral ? offsets : std::vector<int>{0, 5, days};
          ASSERT_EQ(a.points.size(), static_cast<qsizetype>(drawn.size()));
          for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(a.points[static_cast<qsizetype>(i)].y(), code * 1000 + drawn[i]);
            EXPECT_EQ(a.points[static_cast<qsizetype>(i)].x(), (dates ? start : 1.0) + drawn[i]);
          }
          // Day numbers: the axis scales itself, observations included.
          EXPECT_EQ(d.bottom.minimum.has_value(), dates);
        }
      }
    }
  }

  // Code 14 ("ORGANIC SOC") only on the organic window's "SOC fast pool".
  workspace.observedData.sets.clear();
  workspace.observedData["a.obs"] = ObservationSet("a.obs", "103", {obs::kOrganicSoc}, {3});
  for (const WindowCase& w : kWindows) {
    Open(w.window);
    ShowReach("103");
    for (int page = 0; page < 2; ++page) {
      form->SelectPage(page);
      for (int k = 0; k < 3; ++k) {
        const platform::ChartDescription& d = Charts()[static_cast<std::size_t>(k)]->Description();
        const bool expected = w.window == Window::Organic && d.title.value(0) == "SOC fast pool";
        EXPECT_EQ(d.series.back().points.size(), expected ? 1 : 0) << w.name << " " << d.title.value(0).toStdString();
      }
    }
  }

  // "Plot observed" off: the point series stay empty.
  options->ObsCheck->setChecked(false);
  Open(Window::Organic);
  ShowReach("103");
  form->SelectPage(1);
  EXPECT_TRUE(form->Chart2->Description().series.back().points.isEmpty());
}

// Ruling: observation sets loaded after a window opened are drawn as
// observations of their own, never into a unit's line nor before the first
// series.
TEST_F(LandStoreFixture, SetsLoadedAfterTheWindowOpenedAreDrawnAsObservations) {
  Open(Window::Organic);
  ShowReach("103");
  QCoreApplication::processEvents();
  ASSERT_EQ(workspace.observedData.sets.size(), 1u);  // the example's, no organic data
  workspace.observedData["later1.obs"] = ObservationSet("later1.obs", "103", {obs::kOrganicDoc}, {1, 2});
  workspace.observedData["later2.obs"] = ObservationSet("later2.obs", "103", {obs::kOrganicDoc}, {3});
  form->repaint();  // a load repaints the open windows

  const platform::ChartDescription& d = form->Chart2->Description();  // DOC
  ASSERT_EQ(d.title.value(0), "DOC");
  ASSERT_EQ(d.series.size(), static_cast<std::size_t>(Units()) + 3);
  for (int u = 0; u < Units(); ++u)
    EXPECT_EQ(Ys(d.series[static_cast<std::size_t>(u)]), Values(Store("103", 2).values[static_cast<std::size_t>(u)]));
  const std::size_t first = static_cast<std::size_t>(Units());
  EXPECT_TRUE(d.series[first].points.isEmpty());
  EXPECT_EQ(Ys(d.series[first + 1]), (std::vector<double>{15001, 15002}));
  EXPECT_EQ(Ys(d.series[first + 2]), (std::vector<double>{15003}));
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(d.series[first + k].title, "Observed " + QString::number(k + 1));
    EXPECT_EQ(d.series[first + k].kind, platform::SeriesKind::Point);
    EXPECT_EQ(d.series[first + k].colour, QColor(Qt::red));
  }
  EXPECT_EQ(d.series[first].marker, platform::MarkerShape::Square);
  EXPECT_EQ(d.series[first + 1].marker, platform::MarkerShape::Circle);
  EXPECT_EQ(d.series[first + 2].marker, platform::MarkerShape::Triangle);

  // More sets than pointer styles: the styles start again.
  for (int k = 3; k < 11; ++k) {
    const std::string name = "more" + std::to_string(k) + ".obs";
    workspace.observedData[name] = ObservationSet(name, "103", {obs::kOrganicDoc}, {k});
  }
  form->Redraw();
  const platform::ChartDescription& many = form->Chart2->Description();
  ASSERT_EQ(many.series.size(), static_cast<std::size_t>(Units()) + 11);
  EXPECT_EQ(many.series[first + 9].marker, platform::MarkerShape::Square);
  for (int u = 0; u < Units(); ++u)
    EXPECT_EQ(Ys(many.series[static_cast<std::size_t>(u)]), Values(Store("103", 2).values[static_cast<std::size_t>(u)]));

  // And when sets are discarded, fewer point series.
  workspace.observedData.sets.clear();
  form->Redraw();
  EXPECT_EQ(form->Chart2->Description().series.size(), static_cast<std::size_t>(Units()));
}

// The legend's columns: as many as fit, at least one, so a window without a
// smallest size never divides by zero however narrow it is made.
TEST_F(LandStoreFixture, LegendLayoutHasAtLeastOneColumnAtAnyWidth) {
  struct LegendCase {
    int width, units, itemWidth;
    int columns, height;
    std::vector<QPoint> boxes;
  };
  const LegendCase cases[] = {
      // Room for four columns: six units in two rows, four in one.
      {420, 6, 100, 4, 45, {{10, 7}, {115, 7}, {220, 7}, {325, 7}, {10, 22}, {115, 22}}},
      {420, 4, 100, 4, 45, {{10, 7}, {115, 7}, {220, 7}, {325, 7}}},
      {420, 3, 100, 4, 30, {{10, 7}, {115, 7}, {220, 7}}},
      // Narrower than one column, no width, a negative width, no item width.
      {50, 3, 100, 1, 75, {{10, 7}, {10, 22}, {10, 37}}},
      {0, 2, 100, 1, 60, {{10, 7}, {10, 22}}},
      {-30, 2, 100, 1, 60, {{10, 7}, {10, 22}}},
      {420, 2, 0, 1, 60, {{10, 7}, {10, 22}}},
      {420, 0, 100, 4, 30, {}},
  };
  for (const LegendCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.units) + " units");
    const LegendPlacement p = TLandStoreForm::PlaceLegend(c.width, c.units, c.itemWidth);
    EXPECT_EQ(p.columns, c.columns);
    EXPECT_EQ(p.height, c.height);
    EXPECT_EQ(p.boxes, c.boxes);
  }

  for (const WindowCase& w : kWindows) {
    Open(w.window);
    // Each window stops at a minimum that keeps its charts' labels whole.
    form->resize(12, 12);
    QCoreApplication::processEvents();
    form->LayoutLegend();
    EXPECT_EQ(form->size(), w.window == Window::Organic ? QSize(650, 530) : QSize(650, 625)) << w.name;
    EXPECT_GE(form->LegendColumns(), 1) << w.name;
    form->resize(900, 600);
    form->LayoutLegend();
    EXPECT_GE(form->LegendColumns(), 3) << w.name;
    EXPECT_EQ(form->LandLegend->height(), 30) << w.name;  // three units in one row
  }
}

TEST_F(LandStoreFixture, UncheckedLegendBoxHidesItsUnitOnEveryChartUntilChecked) {
  Open(Window::Direct);
  ShowReach("103");
  ASSERT_EQ(form->LegendBoxes().size(), 3u);
  QCheckBox* moor = form->LegendBoxes()[1];
  EXPECT_EQ(moor->text(), "Moor");
  EXPECT_TRUE(moor->isChecked());
  moor->click();
  // Hidden on every chart, still given its values; the other units drawn.
  auto hidden = [&] {
    bool all = true;
    for (int k = 0; k < 3; ++k) {
      const auto& series = Charts()[static_cast<std::size_t>(k)]->Description().series;
      EXPECT_TRUE(series[0].visible && series[2].visible);
      all = all && !series[1].visible;
      EXPECT_EQ(Ys(series[1]), Values(Store(form->selector->Reach().id, form->ChartTag(k)).values[1]));
    }
    return all;
  };
  EXPECT_TRUE(hidden());
  form->SelectPage(1);
  ShowReach("201");
  EXPECT_TRUE(hidden());
  moor->click();
  for (ChartView* chart : Charts()) EXPECT_TRUE(chart->Description().series[1].visible);
}

TEST_F(LandStoreFixture, AbsoluteMaximumsAreTheLargestValueOfAnyReachUnitAndDay) {
  // DIC of the organic layer never above 0: its maximum is 0.
  for (auto& [id, set] : workspace.calibrationResults->sets)
    for (auto& row : set->organicLayerDaily[results::kLayerDIC].values) std::fill(row.begin(), row.end(), -1.0);
  options->AxisMaxRadio->setChecked(true);
  Open(Window::Organic);
  float largest = 0;
  for (const auto& [id, set] : workspace.calibrationResults->sets)
    for (const auto& row : set->organicLayerDaily[results::kLayerFlow].values)
      for (double v : row) largest = std::max(largest, static_cast<float>(v));
  ASSERT_GT(largest, 0.0f);
  for (const char* id : {"101", "201", "103"}) {
    ShowReach(id);
    EXPECT_EQ(form->Chart1->Description().left.maximum, static_cast<double>(largest)) << id;
    EXPECT_EQ(form->Chart3->Description().left.maximum, 0.0) << id;
  }
}

// A run that did not complete leaves a group of values that are no results:
// every window keeps the run's period, draws the observations it draws after
// a completed run and, with "Absolute maximums", takes no axis top from the
// group, so the observations stay in view. It had taken 0 days: dates from
// the start to twenty years on, no observation after the start, and a top
// of 0 under every observation.
TEST_F(LandStoreFixture, RunThatDidNotCompleteKeepsItsPeriodAndObservationsInView) {
  const int days = workspace.calibrationResults->days;
  const std::vector<int> offsets = {-1, 0, 5, days};
  workspace.observedData.sets.clear();
  workspace.observedData["a.obs"] =
      ObservationSet("a.obs", "103", {obs::kDirectFlow, obs::kOrganicFlow, obs::kMineralFlow}, offsets);
  workspace.calibrationResults->resultsAvailable = false;
  options->AxisMaxRadio->setChecked(true);
  const double start = platform::ChartDay(Start());
  for (bool dates : {true, false}) {
    options->DateCheck->setChecked(dates);
    for (const WindowCase& w : kWindows) {
      SCOPED_TRACE(std::string(w.name) + (dates ? " dates" : " day numbers"));
      Open(w.window);
      ShowReach("103");
      EXPECT_EQ(form->Title2->text(), "No results for Reach 103");
      const ChartView& chart = *form->Chart1;  // "Discharge", with its observations
      const platform::ChartDescription& d = chart.Description();
      ASSERT_EQ(d.series.size(), 1u);  // no unit's line, the observation set's points
      const std::vector<int> drawn = w.window == Window::Mineral ? offsets : std::vector<int>{0, 5, days};
      const QList<QPointF>& points = d.series[0].points;
      ASSERT_EQ(points.size(), static_cast<qsizetype>(drawn.size()));
      const double first = dates ? start : 1.0;
      for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(points[static_cast<qsizetype>(i)].x(), first + drawn[i]);

      // Every chart, with observations or without, over the run's days (and
      // in day numbers every observation drawn), and not much more.
      for (const ChartView* each : Charts()) {
        SCOPED_TRACE(each->Description().title.value(0).toStdString());
        const auto [left, right] = each->AxisRange(AxisSide::Bottom);
        if (dates) {
          EXPECT_EQ(left, start);
          EXPECT_EQ(right, start + days);
        } else {
          double lo = 1.0, hi = days;
          for (const QPointF& p : each->Description().series.back().points)
            lo = std::min(lo, p.x()), hi = std::max(hi, p.x());
          EXPECT_LE(left, lo);
          EXPECT_GE(right, hi);
          EXPECT_LT(right - left, days + 10);
        }
      }
      EXPECT_FALSE(d.left.maximum.has_value());
      const auto [bottom, top] = chart.AxisRange(AxisSide::Left);
      for (const QPointF& p : points) {
        EXPECT_GE(p.y(), bottom);
        EXPECT_LE(p.y(), top);
      }
    }
  }
}

// Results that do not match the parameter set, a reach without results and
// no results at all: the window reads only what the results hold.
TEST_F(LandStoreFixture, WindowReadsOnlyWhatTheResultsHold) {
  Open(Window::Mineral);
  ShowReach("103");
  const int days = workspace.calibrationResults->days;
  // A parameter set edited since the run: more units, more days, no names.
  workspace.parSet->landscapeUnitCount = 7;
  workspace.parSet->timeSteps = days + 500;
  workspace.parSet->landscapeShortNames.clear();
  form->Redraw();
  const auto& series = form->Chart1->Description().series;
  ASSERT_EQ(series.size(), static_cast<std::size_t>(Units()) + 1);
  EXPECT_EQ(series[0].title, "1");
  EXPECT_EQ(series[0].points.size(), days);
  EXPECT_EQ(form->LegendBoxes().size(), static_cast<std::size_t>(Units()));

  // A short table and a reach without a set.
  workspace.calibrationResults->sets.at("103")->mineralLayerDaily[0].values[0].resize(10);
  workspace.calibrationResults->sets.erase("102");
  form->Redraw();
  EXPECT_EQ(form->Chart1->Description().series[0].points.size(), 10);
  ShowReach("102");
  EXPECT_EQ(form->Title2->text(), "No results for Reach 102");
  EXPECT_TRUE(form->Chart1->Description().series[0].points.isEmpty());

  workspace.calibrationResults.reset();
  form->Redraw();
  EXPECT_EQ(form->Chart1->Description().series.size(), 1u);  // the observation set's
  EXPECT_TRUE(form->LegendBoxes().empty());
}

}  // namespace

// A limit set in the options window reaches the open window's chart on the
// next paint, as it does for the in-stream windows.
TEST_F(LandStoreFixture, UserAxisLimitRebuildsTheChartsOnTheNextPaint) {
  QMdiArea area;
  auto* window = new TSoilWaterSeriesForm(workspace);  // the area owns it
  ShowWithOptions(area, window);
  const QString doc = window->windowTitle() + ": " + window->Table().chartTitles.value(window->ChartTag(1));
  ASSERT_TRUE(SetUserLimit(doc, "75")) << doc.toStdString();
  EXPECT_EQ(window->Chart2->Description().left.maximum, 75.0);
  EXPECT_FALSE(window->Chart1->Description().left.maximum.has_value());
}

namespace {

// The three land-store windows put one day up to 15 px apart on their
// stacked charts: a day is at one x on every chart, plot edges and widths
// the same.
TEST_F(LandStoreFixture, StackedChartsPutEachDayAtTheSameX) {
  for (const WindowCase& w : kWindows) {
    Open(w.window);
    for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
    SCOPED_TRACE(w.name);
    const double first = form->Chart1->Description().bottom.minimum.value();
    for (ChartView* chart : {form->Chart2, form->Chart3}) {
      EXPECT_EQ(chart->PlotRect().left(), form->Chart1->PlotRect().left());
      EXPECT_EQ(chart->PlotRect().width(), form->Chart1->PlotRect().width());
      for (double day : {first + 1, first + 365})
        EXPECT_NEAR(chart->ValueToPixel(AxisSide::Bottom, day), form->Chart1->ValueToPixel(AxisSide::Bottom, day), 1.0);
    }
  }
}

}  // namespace

