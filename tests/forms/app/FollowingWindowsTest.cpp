// Every reach-following window shows what the workspace holds now: after a
// run, a results or scenario load, an observed-data load and an OK in the
// options window, an open window shows what a window opened afresh shows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "CCellPar.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "charts/Profiles.h"
#include "charts/TimeSeries.h"
#include "charts/surface.h"
#include "dialogs/Options.h"
#include "land/GWSeries.h"
#include "land/directseries.h"
#include "land/parform.h"
#include "land/soilwaterseries.h"
#include "loads/AnnualLoads1.h"
#include "loads/AnnualLoads2.h"
#include "loads/Coefficients.h"
#include "loads/DailyLoads.h"
#include "loads/Distributions.h"
#include "loads/stats.h"
#include "platform/ChartView.h"
#include "platform/SurfaceView.h"
#include "support/OpenFixture.h"
#include "support/ShownWindows.h"

using formstest::ExampleFile;
using formstest::Fakes;
using formstest::FirstDifference;
using formstest::OpenWindow;
using formstest::Shown;
using formstest::ShownByNewWindow;
using formstest::Window;
using formstest::Windows;
using platform::MsgAnswer;

namespace {

// How a run ends without completing.
enum class Ending { Stopped, Failed };

// A main window with the example's files opened through File, Open.
class FollowingWindowsTest : public formstest::MainWindowTest {
 protected:
  void EndNextRun(Ending ending, bool scenario, int completeReaches);
  void ExpectNoNumberInAnyOpenWindow(Ending ending);

  // Shown, so that its windows get their show events as in the program.
  void SetUp() override {
    MainWindowTest::SetUp();
    main->show();
  }

  // The example's results, run and saved once for every test of the suite
  // (the daily loads included).
  static QString SavedResults() {
    static QTemporaryDir folder;
    const QString path = folder.filePath("saved.dsd");
    if (QFile::exists(path)) return path;
    auto main = std::make_unique<Tosko98form>();
    CreateSharedWindows(*main);
    for (const char* extension : {".par", ".ssf", ".dat", ".obs"}) {
      Fakes().fileDialogs.Choose({ExampleFile(extension)});
      main->FileOpenClick();
    }
    main->RunCalibrationClick();
    main->workspace.forms.OptionsForm->DailyCheck->setChecked(true);
    Fakes().fileDialogs.Choose({path});
    EXPECT_TRUE(main->ResSaveClick());
    main->workspace.forms.OptionsForm->DailyCheck->setChecked(false);
    return path;
  }

  // The example's observations with every second date left out.
  QString FewerObservations() {
    QFile example(ExampleFile(".obs"));
    EXPECT_TRUE(example.open(QIODevice::ReadOnly));
    std::string text;
    bool keep = true;
    for (const QByteArray& line : example.readAll().split('\n')) {
      const bool dated = !line.isEmpty() && line[0] >= '0' && line[0] <= '9';
      if (dated) keep = !keep;
      if (!dated || keep) text += line.toStdString() + "\n";
    }
    return Write("fewer.obs", text);
  }
};

class EveryFollowingWindow : public FollowingWindowsTest, public testing::WithParamInterface<Window> {};

TEST_P(EveryFollowingWindow, ShowsWhatANewWindowShowsAfterEachRunLoadAndOptionsChange) {
  const Window& w = GetParam();
  OpenExample();
  main->RunCalibrationClick();
  TUpdatingForm* window = OpenWindow(*main, w);
  ASSERT_NE(window, nullptr);
  const QPointer<TUpdatingForm> watched = window;
  auto expectAsNew = [&](const char* step) {
    ASSERT_TRUE(watched) << step;
    const QStringList shown = Shown(*window);
    EXPECT_EQ(FirstDifference(shown, ShownByNewWindow(*main, w)), "") << step;
  };
  expectAsNew("opened");

  // Three times the areas: three times the flows, another fit.
  for (auto& [reach, sub] : ws().parSet->subPars) sub.parameters.Value(CSubPar::Param::Area) *= 3.0;
  messages().Answer(MsgAnswer::Yes);  // the calibration will be lost
  main->RunCalibrationClick();
  ASSERT_EQ(main->calibrationRunCount, 2);
  expectAsNew("run with three times the areas");

  messages().Answer(MsgAnswer::No);  // do not save the new results
  Open(SavedResults());
  ASSERT_TRUE(Logged("Results data file '" + SavedResults() + "' loaded"));
  expectAsNew("saved results loaded");

  messages().Answer(MsgAnswer::No);  // replace the observations
  Open(FewerObservations());
  ASSERT_EQ(ws().observedData.sets.size(), 1u);
  expectAsNew("fewer observations loaded");

  TOptionsForm& options = *ws().forms.OptionsForm;
  options.GridCheck->click();
  options.ColourCheck->click();
  options.OKBtnClick();
  expectAsNew("chart options changed");
  EXPECT_TRUE(messages().unexpected.isEmpty()) << messages().unexpected.join("\n").toStdString();
}

// The result files hold four significant digits: values shown from results
// read back agree with the run's to about that (a shown digit may round the
// other way), and a value at a bin's edge may move one day (1/730) to the
// next bin of a distribution.
constexpr double kAsWritten = 2e-3;

std::vector<QStringList> ShownByEveryWindow(Tosko98form& main) {
  std::vector<QStringList> shown;
  for (const Window& w : Windows()) {
    TUpdatingForm* window = OpenWindow(main, w);
    shown.push_back(window ? Shown(*window) : QStringList{"did not open"});
  }
  return shown;
}

TEST_F(FollowingWindowsTest, SavedResultsOpenedAfreshShowWhatTheRunShowed) {
  OpenExample();
  main->RunCalibrationClick();
  const std::vector<QStringList> afterRun = ShownByEveryWindow(*main);
  ws().forms.OptionsForm->DailyCheck->setChecked(true);
  Fakes().fileDialogs.Choose({Path("run.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  ws().forms.OptionsForm->DailyCheck->setChecked(false);

  main.reset();
  main = std::make_unique<Tosko98form>();
  CreateSharedWindows(*main);
  main->show();
  OpenExample();
  Open(Path("run.dsd"));
  ASSERT_TRUE(Logged("Results data file '" + Path("run.dsd") + "' loaded"));
  const std::vector<QStringList> afterLoad = ShownByEveryWindow(*main);
  for (std::size_t i = 0; i < afterRun.size(); ++i)
    EXPECT_EQ(FirstDifference(afterLoad[i], afterRun[i], kAsWritten), "") << Windows()[i].name;
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(FollowingWindowsTest, ScenarioOpenedFromItsFileIsDrawnAsTheRunDrewIt) {
  OpenExample();
  main->RunCalibrationClick();
  main->ScenarioClick();
  const std::vector<Window> windows{Windows()[0], Windows()[1]};  // the time series and the profiles
  std::vector<QStringList> afterRun;
  for (const Window& w : windows) afterRun.push_back(Shown(*OpenWindow(*main, w)));
  Fakes().fileDialogs.Choose({Path("scen.dsd")});
  ASSERT_TRUE(main->SaveScenClick());

  messages().Answer(MsgAnswer::Yes);  // the scenario run is replaced
  Open(Path("scen.dr1"));
  ASSERT_TRUE(Logged("Scenario data file '" + Path("scen.dr1") + "' loaded"));
  const platform::ChartDescription& outflow = main->timeSeriesForm->Chart1->Description();
  ASSERT_GE(outflow.series.size(), 2u);
  EXPECT_EQ(outflow.series[1].points.size(), ws().parSet->timeSteps);
  for (std::size_t i = 0; i < windows.size(); ++i)
    EXPECT_EQ(FirstDifference(Shown(*windows[i].get(*main)), afterRun[i], kAsWritten), "") << windows[i].name;
}

// Rows of the surface a description draws (none when nothing would be drawn).
int SurfaceRows(const platform::SurfaceDescription& description) {
  QSurfaceDataArray* array = platform::BuildSurfaceArray(description);
  const int rows = static_cast<int>(array->size());
  qDeleteAll(*array);
  delete array;
  return rows;
}

bool IsObserved(const platform::SeriesDescription& s, const QStringList& observedTitles) {
  return observedTitles.contains(s.title) || s.title.startsWith("Observed ");
}

// What a window shows of a results group, read at once (no event handled
// first): its "... results for Reach" title first, then the points of every
// series but the observations' (by title), the surface's values and the
// surface it draws of them, and the grids' value cells (heading row and
// column left out). `scenarioOnly` reads only the series titled "Scenario".
QStringList ShownOfResults(QWidget& window, const QStringList& observedTitles, bool scenarioOnly = false) {
  QStringList lines;
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>())
    for (const platform::SeriesDescription& s : chart->Description().series) {
      if (!IsObserved(s, observedTitles) && (!scenarioOnly || s.title == "Scenario") && !s.points.isEmpty())
        lines << "series " + s.title + " " + QString::number(s.points.size()) + " points";
    }
  if (scenarioOnly) return lines;
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisibleTo(&window) && label->text().contains("esults for Reach "))
      lines.prepend("title " + label->text());
  for (QWidget* child : window.findChildren<QWidget*>())
    if (auto* surface = dynamic_cast<platform::SurfaceView*>(child)) {
      for (const auto& row : surface->Description().values)
        if (!row.empty()) lines << "surface row of " + QString::number(row.size());
      if (const int rows = SurfaceRows(surface->Description())) lines << "surface drawn over " + QString::number(rows) + " reaches";
    }
  for (QTableWidget* grid : window.findChildren<QTableWidget*>())
    for (int r = 1; r < grid->rowCount(); ++r)
      for (int c = 1; c < grid->columnCount(); ++c)
        if (QTableWidgetItem* cell = grid->item(r, c); cell && !cell->text().isEmpty() && cell->text() != "N/A")
          lines << QString("cell %1 %2 %3").arg(r).arg(c).arg(cell->text());
  return lines;
}

// Those lines but the title.
QStringList Numbers(const QStringList& shown) {
  QStringList numbers = shown;
  numbers.removeIf([](const QString& line) { return line.startsWith("title "); });
  return numbers;
}

// What a window draws of a run's results.
enum class Draws { Series, Surface, Cells };

// How much of it the window draws now: series with points (the
// observations' left out), rows of a drawn surface, value cells.
int Drawn(QWidget& window, Draws draws, const QStringList& observedTitles) {
  int count = 0;
  switch (draws) {
    case Draws::Series:
      for (platform::ChartView* chart : window.findChildren<platform::ChartView*>())
        for (const platform::SeriesDescription& s : chart->Description().series)
          if (!IsObserved(s, observedTitles) && !s.points.isEmpty()) ++count;
      break;
    case Draws::Surface:
      for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* surface = dynamic_cast<platform::SurfaceView*>(child)) count += SurfaceRows(surface->Description());
      break;
    case Draws::Cells:
      count = static_cast<int>(Numbers(ShownOfResults(window, observedTitles)).filter(QRegularExpression("^cell ")).size());
      break;
  }
  return count;
}

// The span of the window's time axis: its first chart's bottom axis as
// shown, or the surface's first and last day.
std::pair<double, double> TimeAxis(QWidget& window) {
  for (QWidget* child : window.findChildren<QWidget*>())
    if (auto* surface = dynamic_cast<platform::SurfaceView*>(child)) {
      const std::vector<double>& days = surface->Description().columns;
      if (days.empty()) return {0.0, -1.0};
      return {days.front(), days.back()};
    }
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>())
    if (chart->isVisibleTo(&window)) return chart->AxisRange(platform::AxisSide::Bottom);
  return {0.0, -1.0};
}

// What of the window's charts lies outside their axes as shown: observed
// points and the labels of category axes (reach positions, bar names).
QStringList OutOfView(QWidget& window, const QStringList& observedTitles) {
  QStringList out;
  auto inside = [](double v, std::pair<double, double> range) {
    const double room = 1e-9 * std::max(1.0, std::fabs(range.second - range.first));
    return v >= range.first - room && v <= range.second + room;
  };
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>()) {
    if (!chart->isVisibleTo(&window)) continue;
    const platform::ChartDescription& d = chart->Description();
    const QString title = d.title.value(0);
    for (const platform::SeriesDescription& s : d.series) {
      if (!IsObserved(s, observedTitles) || !s.visible) continue;
      int outside = 0;
      for (const QPointF& p : s.points)
        if (!inside(p.x(), chart->AxisRange(s.horizontalAxis)) || !inside(p.y(), chart->AxisRange(s.verticalAxis)))
          ++outside;
      if (outside) out << QString("%1: %2 of %3 points of %4").arg(title).arg(outside).arg(s.points.size()).arg(s.title);
    }
    for (platform::AxisSide side :
         {platform::AxisSide::Left, platform::AxisSide::Bottom, platform::AxisSide::Right, platform::AxisSide::Top})
      for (const auto& [at, label] : d.Axis(side).categories)
        if (!inside(at, chart->AxisRange(side))) out << QString("%1: label %2").arg(title, label);
  }
  return out;
}

// The largest in-stream value a group holds, whether or not its run completed.
double LargestHeld(const CResultsGroup& group) {
  double m = -std::numeric_limits<double>::infinity();
  for (const auto& [id, set] : group.sets)
    for (const auto& row : set->reachDaily[results::kWrittenBlock].values)
      for (double v : row) m = std::max(m, v);
  return m;
}

// Runs the next scenario or calibration, replacing the one before, to an
// end without results: stopped once `completeReaches` reaches are done,
// or failed with a floating-point error in its first reach.
void FollowingWindowsTest::EndNextRun(Ending ending, bool scenario, int completeReaches) {
  messages().Answer(MsgAnswer::Yes);  // "Current ... will be lost"
  double& socToDoc = ws().parSet->cellPars[1].parameters.Value(CCellPar::Param::OrganicSOCtoDOC);
  const double sound = socToDoc;
  if (ending == Ending::Failed)
    socToDoc = 1e307;
  else
    StopNextRun(completeReaches);
  scenario ? main->ScenarioClick() : main->RunCalibrationClick();
  socToDoc = sound;
}

// A calibration and a scenario, every window of the results open with
// "Absolute maximums" checked; then a scenario and a calibration that end
// as `ending` says. Neither leaves a number in any window, at once and
// after a reach change; time axes keep the run's period, no axis top comes
// from the group, and what is still drawn (the observations, the reach
// positions) stays in view.
void FollowingWindowsTest::ExpectNoNumberInAnyOpenWindow(Ending ending) {
  OpenExample();
  main->RunCalibrationClick();
  main->ScenarioClick();
  ASSERT_TRUE(ws().scenarioResults && ws().scenarioResults->resultsAvailable);
  QStringList observed;
  for (const std::string& name : ws().observedData.GetNames()) observed << QString::fromStdString(name);
  TOptionsForm& options = *ws().forms.OptionsForm;
  options.AxisMaxRadio->click();
  options.OKBtnClick();
  ASSERT_TRUE(ws().chartSettings.absoluteMaximums);

  // Every window of the results, by its name in Windows(): whether it
  // draws the scenario, what it draws of a run, whether it has a time
  // axis, whether "Absolute maximums" fixes its charts' tops.
  struct Case {
    const char* window;
    bool drawsScenario;
    Draws draws;
    bool timeAxis;
    bool absoluteMaximum;
  };
  const Case cases[] = {
      {"TimeSeries", true, Draws::Series, true, true},
      {"Profiles", true, Draws::Series, false, true},
      {"Surface", false, Draws::Surface, true, false},
      {"Distributions", false, Draws::Series, false, false},
      {"DirectRunoff", false, Draws::Series, true, true},
      {"OrganicLayer", false, Draws::Series, true, true},
      {"MineralLayer", false, Draws::Series, true, true},
      {"LoadsByProcess", false, Draws::Series, false, false},
      {"LoadsByLandscape", false, Draws::Series, false, false},
      {"DailyLoads", false, Draws::Series, true, false},
      {"Coefficients", false, Draws::Cells, false, false},
      {"Statistics", false, Draws::Cells, false, false},
  };
  struct Open {
    const Case* c;
    QPointer<TUpdatingForm> window;
    std::pair<double, double> timeAxis;
  };
  std::vector<Open> open;
  for (const Case& c : cases)
    for (const Window& w : Windows())
      if (std::string(w.name) == c.window) open.push_back({&c, OpenWindow(*main, w), {}});
  ASSERT_EQ(open.size(), std::size(cases));
  auto tops = [](QWidget& window) {
    int fixed = 0;
    for (platform::ChartView* chart : window.findChildren<platform::ChartView*>())
      if (chart->isVisibleTo(&window) && chart->Description().left.maximum) ++fixed;
    return fixed;
  };
  for (Open& o : open) {
    ASSERT_TRUE(o.window) << o.c->window;
    EXPECT_GT(Drawn(*o.window, o.c->draws, observed), 0) << o.c->window << " draws nothing of the run";
    EXPECT_EQ(tops(*o.window) > 0, o.c->absoluteMaximum) << o.c->window;
    o.timeAxis = TimeAxis(*o.window);
    if (o.c->timeAxis) {
      EXPECT_LT(o.timeAxis.first, o.timeAxis.second) << o.c->window;
    }
  }

  // The scenario: the calibration stays drawn, no scenario series is.
  EndNextRun(ending, true, 0);
  ASSERT_TRUE(Logged("** Scenario run aborted **"));
  for (const Open& o : open) {
    if (!o.c->drawsScenario) continue;
    EXPECT_EQ(ShownOfResults(*o.window, observed, true), QStringList()) << o.c->window << " after the scenario";
    EXPECT_EQ(ShownOfResults(*o.window, observed).filter("series Simulated ").size(), 3) << o.c->window;
  }

  // The calibration, stopped once its first reach is done (the group then
  // holds values, none of which may show or set an axis top) or failed.
  EndNextRun(ending, false, 1);
  ASSERT_TRUE(Logged("** Calibration run 1 aborted **"));
  ASSERT_FALSE(ws().calibrationResults->resultsAvailable);
  if (ending == Ending::Stopped) {
    ASSERT_GT(LargestHeld(*ws().calibrationResults), 0.0);
  }
  for (const char* reach : {"103", "101"}) {
    const QStringList none = {QString("title No results for Reach ") + reach};
    for (const Open& o : open) {
      SCOPED_TRACE(std::string(o.c->window) + " at reach " + reach);
      ASSERT_TRUE(o.window);
      if (std::string(reach) != "103") o.window->UpdateReach(CReach(reach, ""));
      EXPECT_EQ(ShownOfResults(*o.window, observed), none);
      EXPECT_EQ(Drawn(*o.window, o.c->draws, observed), 0);
      // The time axis still spans the run's days, where the observations
      // stand; it had shrunk to the first day, which a chart spread over
      // years.
      if (o.c->timeAxis) {
        EXPECT_EQ(TimeAxis(*o.window), o.timeAxis);
      }
      if (o.c->absoluteMaximum) {
        EXPECT_EQ(tops(*o.window), 0);
      }
      EXPECT_EQ(OutOfView(*o.window, observed), QStringList());
    }
  }
  EXPECT_TRUE(messages().unexpected.isEmpty()) << messages().unexpected.join("\n").toStdString();
}

TEST_F(FollowingWindowsTest, StoppedRunLeavesNoNumberInAnyOpenWindow) {
  ExpectNoNumberInAnyOpenWindow(Ending::Stopped);
}

// Nothing but the run driver's redraw after a failed run takes the replaced
// run out of the open windows before their next paint.
TEST_F(FollowingWindowsTest, FailedRunLeavesNoNumberInAnyOpenWindow) {
  ExpectNoNumberInAnyOpenWindow(Ending::Failed);
}

INSTANTIATE_TEST_SUITE_P(FollowingWindows, EveryFollowingWindow, testing::ValuesIn(Windows()),
                         [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace
