// The y-axis choices as a user makes them in the options window, in every
// window whose charts take the user's limits. "Absolute maximums": in the
// windows that honour it (the time series, the profiles and the three
// land-store windows) every chart's top is the largest value of the run at
// every reach and day, however the option was chosen (with the window open at
// another reach or day, after a limit of the user's, before the window
// opened, with another window active); the loads and distributions windows
// scale themselves. "Automatic scaling" then gives automatic tops. "User
// defined", chosen after either, shows in its box the top each chart draws
// under it (the user's limit, else the automatic one), and a limit typed while
// it is the choice is drawn at the next paint. A user's limit is the top
// drawn also where every value shown lies above it.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "app/ResultsLookup.h"
#include "app/Workspace.h"
#include "charts/Profiles.h"
#include "charts/TimeSeries.h"
#include "dialogs/Options.h"
#include "land/GWSeries.h"
#include "land/LandStore.h"
#include "land/directseries.h"
#include "land/soilwaterseries.h"
#include "loads/AnnualLoads1.h"
#include "loads/AnnualLoads2.h"
#include "loads/DailyLoads.h"
#include "loads/Distributions.h"
#include "platform/ChartView.h"
#include "platform/NumberFormat.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"

namespace {

using platform::ChartView;

struct AxisWindow {
  const char* name;
  std::function<TUpdatingForm*(Workspace&)> make;
  bool honours;  // takes the run's largest values under "Absolute maximums"
};
void PrintTo(const AxisWindow& w, std::ostream* out) { *out << w.name; }

template <class Form>
AxisWindow Window(const char* name, bool honours) {
  return {name, [](Workspace& workspace) -> TUpdatingForm* { return new Form(workspace); }, honours};
}

const AxisWindow kWindows[] = {
    Window<TTimeSeriesForm>("time series", true),
    Window<TProfilesForm>("profiles", true),
    Window<TDirectSeriesForm>("direct runoff", true),
    Window<TSoilWaterSeriesForm>("organic layer", true),
    Window<TGroundSeriesForm>("mineral layer", true),
    Window<TAnnualLoads1Form>("loads by process", false),
    Window<TAnnualLoads2Form>("loads by landscape", false),
    Window<TDailyLoadsForm>("daily loads", false),
    Window<TDistForm>("distributions", false),
};

// When and how the option is chosen.
enum class Chosen {
  WithTheWindowOpen,
  AfterAUserLimit,
  AfterALimitUnderEveryValue,  // set where values lie below it, shown where none does
  BeforeTheWindowOpened,
  WithAnotherWindowActive
};

struct AbsoluteMaximumsFixture : formstest::ExampleWindowTest<> {
  // The charts the options window lists for the window, in its order.
  static std::vector<ChartView*> Charts(QWidget* window) {
    std::vector<ChartView*> charts;
    const QList<ChartView*> views = window->findChildren<ChartView*>();
    for (const AxisLimitWindow::Chart& chart : dynamic_cast<AxisLimitWindow*>(window)->LimitCharts()) {
      ChartView* titled = nullptr;
      for (ChartView* view : views)
        if (view->Description().title.value(0) == chart.title) titled = view;
      charts.push_back(titled);
    }
    return charts;
  }
  static double TopDrawn(ChartView* chart) { return chart->AxisRange(platform::AxisSide::Left).second; }
  static double BottomDrawn(ChartView* chart) { return chart->AxisRange(platform::AxisSide::Left).first; }

  // The lowest value the chart draws against its left axis; bars and areas
  // from their base at 0.
  static double LowestDrawn(ChartView* chart) {
    double lowest = std::numeric_limits<double>::infinity();
    for (const platform::SeriesDescription& s : chart->Description().series) {
      if (!s.visible || s.kind == platform::SeriesKind::Pie || s.verticalAxis != platform::AxisSide::Left) continue;
      const bool fromBase = s.kind == platform::SeriesKind::Bar || s.kind == platform::SeriesKind::Area;
      for (const QPointF& p : s.points)
        if (std::isfinite(p.y())) lowest = std::min(lowest, fromBase ? std::min(0.0, p.y()) : p.y());
    }
    return lowest;
  }

  // The largest value of chart k's variable over every reach (every unit)
  // and day of the run, in single precision; 0 when nothing is above it.
  float Largest(QWidget* window, int k) const {
    float m = 0.0f;
    const CResultsGroup& run = *workspace.calibrationResults;
    if (auto* w = dynamic_cast<InStreamChartWindow*>(window)) {
      for (const auto& [id, set] : run.sets)
        for (double v : resultslookup::ReachDailyRow(set.get(), w->ChartTag(k) - 1))
          m = std::max(m, static_cast<float>(v));
      return m;
    }
    auto* w = dynamic_cast<TLandStoreForm*>(window);
    for (const auto& [id, set] : run.sets) {
      const CBaseSeries& table = ((*set).*w->Table().store)[static_cast<std::size_t>(w->ChartTag(k))];
      for (int u = 0; u < run.landscapeUnitCount; ++u)
        for (double v : resultslookup::Row(table, u)) m = std::max(m, static_cast<float>(v));
    }
    return m;
  }

  // Where the window stands: a reach, and for the profiles a day of its stream.
  struct Place {
    std::string reach;
    int day = 0;
    std::string Name() const { return day ? "stream of " + reach + ", day " + std::to_string(day) : "reach " + reach; }
  };
  static void Show(QWidget* window, const Place& at) {
    dynamic_cast<TUpdatingForm*>(window)->UpdateReach(CReach(at.reach, ""));
    if (at.day) dynamic_cast<TProfilesForm*>(window)->ReachEdit->setValue(at.day);
  }

  // Every reach (the profiles: every stream, on days throughout the run).
  std::vector<Place> Places(QWidget* window) const {
    std::vector<Place> places;
    for (const auto& [id, set] : workspace.calibrationResults->sets) {
      if (auto* profiles = dynamic_cast<TProfilesForm*>(window)) {
        if (id.back() != '1') continue;  // one reach of each stream
        // Every tenth day and the last: a top left from one day shows on most others.
        const int days = profiles->ReachEdit->maximum();
        for (int day = 1; day <= days; day = day == days ? days + 1 : std::min(day + 10, days))
          places.push_back({id, day});
      } else {
        places.push_back({id});
      }
    }
    return places;
  }

  // Shows the window at every place and calls `check` with where it stands.
  void AtEveryReachAndDay(QWidget* window, const std::function<void(const std::string&)>& check) const {
    for (const Place& at : Places(window)) {
      Show(window, at);
      check(at.Name());
    }
  }

  // Where a user looks at the window before choosing: a reach or a day
  // other than the one it opens at.
  static void ShowAnotherReachOrDay(QWidget* window) {
    if (auto* profiles = dynamic_cast<TProfilesForm*>(window))
      profiles->ReachEdit->setValue(151);
    else
      dynamic_cast<TUpdatingForm*>(window)->UpdateReach(CReach("202", ""));
    QCoreApplication::processEvents();
  }

  void Choose(QRadioButton* radio) {
    options->FormShow();
    radio->click();
    options->OKBtnClick();
    QCoreApplication::processEvents();
  }

  void ChooseChart(int index) {
    options->AxisUserCombo->setCurrentIndex(index);
    emit options->AxisUserCombo->activated(index);
  }

  // "User defined" chosen with the window active: for every chart chosen in
  // the list the box shows, in the user's number format, the top the chart
  // then draws. The options window stays open.
  void ExpectTheBoxShowsTheTopsDrawn(QWidget* window) {
    options->FormShow();
    options->AxisUserRadio->click();
    std::vector<QString> boxes{options->AxisUserEdit->text()};
    for (int i = 1; i < options->AxisUserCombo->count(); ++i) {
      ChooseChart(i);
      boxes.push_back(options->AxisUserEdit->text());
    }
    QCoreApplication::processEvents();  // the window's paint
    const std::vector<ChartView*> charts = Charts(window);
    ASSERT_EQ(boxes.size(), charts.size());
    for (std::size_t i = 0; i < charts.size(); ++i) {
      ASSERT_NE(charts[i], nullptr);
      const double top = TopDrawn(charts[i]);
      EXPECT_TRUE(Reads(boxes[i], top) && boxes[i].contains(QLocale().decimalPoint()))
          << options->AxisUserCombo->itemText(static_cast<int>(i)).toStdString() << ": the box shows \""
          << boxes[i].toStdString() << "\", the chart draws up to " << top;
    }
    ChooseChart(0);
  }

  // Whether a box's text reads as `top`, to the last digit a top drawn has.
  static bool Reads(const QString& box, double top) {
    const std::optional<double> shown = platform::ParseNumber(box);
    return shown && std::fabs(*shown - top) <= 1e-9 * std::max(1.0, std::fabs(top));
  }

  // A limit typed for the first chart listed while "User defined" is the
  // choice, as a user types it and leaves the box.
  void TypeLimit(double limit) {
    ChooseChart(0);
    options->AxisUserEdit->selectAll();
    QLocale user;
    user.setNumberOptions(QLocale::OmitGroupSeparator);
    options->AxisUserEdit->insert(user.toString(limit, 'g', 12));
    emit options->AxisUserEdit->editingFinished();
  }
};

// One window a test, so that the windows' rows run side by side.
class EveryAxisLimitWindow : public AbsoluteMaximumsFixture, public testing::WithParamInterface<AxisWindow> {};

TEST_P(EveryAxisLimitWindow, FollowsTheAxisChoiceHoweverItWasMade) {
  const AxisWindow& w = GetParam();
  const struct {
    Chosen chosen;
    const char* name;
    bool german;  // "," for the decimal separator
  } rows[] = {{Chosen::WithTheWindowOpen, "with the window open at another reach or day", false},
              {Chosen::AfterAUserLimit, "after a limit of the user's", false},
              {Chosen::AfterAUserLimit, "after a limit of the user's, under de_DE", true},
              {Chosen::AfterALimitUnderEveryValue, "after a limit every value shown then lies above", false},
              {Chosen::AfterALimitUnderEveryValue, "after a limit every value shown then lies above, under de_DE",
               true},
              {Chosen::BeforeTheWindowOpened, "before the window opened, under de_DE", true},
              {Chosen::WithAnotherWindowActive, "with another window active", false}};
  // The places with the lowest and the highest lowest value drawn.
  std::optional<Place> low, high;
  double lowLowest = 0.0, highLowest = 0.0;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(w.name) + ", chosen " + row.name);
    std::optional<formstest::ScopedLocale> german;
    if (row.german) german.emplace(QLocale(QLocale::German, QLocale::Germany));
    formstest::Fakes().messages.shown.clear();
    options->AxisAutoRadio->setChecked(true);
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    options->SetMdiArea(&area);
    auto add = [&area](QWidget* window) {
      QMdiSubWindow* sub = area.addSubWindow(window);
      sub->show();
      area.setActiveSubWindow(sub);
      QCoreApplication::processEvents();
      return sub;
    };
    // A loads window, which does not honour the option: it scales itself.
    auto* loads = new TAnnualLoads1Form(workspace);
    QMdiSubWindow* loadsSub = add(loads);

    TUpdatingForm* window = nullptr;
    QMdiSubWindow* sub = nullptr;
    if (row.chosen != Chosen::BeforeTheWindowOpened) {
      window = w.make(workspace);
      sub = add(window);
      ShowAnotherReachOrDay(window);
    }
    // A limit of the user's far above the largest value (above the top
    // drawn, where the window does not honour the option), so that it is
    // never taken for either.
    double userLimit = 0.0;
    if (row.chosen == Chosen::AfterAUserLimit) {
      userLimit = w.honours ? std::ceil(3 * Largest(window, 0)) + 1 : std::ceil(3 * TopDrawn(Charts(window)[0])) + 2;
      options->FormShow();
      const QString item = window->windowTitle() + ": " + Charts(window)[0]->Description().title.value(0);
      ASSERT_TRUE(SetUserLimit(item, QString::number(userLimit))) << item.toStdString();
      ASSERT_EQ(Charts(window)[0]->Description().left.maximum, userLimit);
    }
    if (row.chosen == Chosen::AfterALimitUnderEveryValue) {
      // The first chart's limit set where values lie below it, then the
      // place where every value lies at or above it: the axis still ends
      // at the limit, its bottom below it, and the box shows that top.
      // Found once for both locales: the scan draws the window everywhere.
      if (!low) {
        for (const Place& at : Places(window)) {
          Show(window, at);
          const double lowest = LowestDrawn(Charts(window)[0]);
          if (!low || lowest < lowLowest) low = at, lowLowest = lowest;
          if (!high || lowest > highLowest) high = at, highLowest = lowest;
        }
      }
      const double above = std::max(lowLowest, 0.0);
      if (!(highLowest > above + 1e-6)) {
        // Bars grow from 0 wherever they stand; stores all but empty
        // somewhere on every reach leave no limit worth typing.
        EXPECT_EQ(dynamic_cast<InStreamChartWindow*>(window), nullptr) << "no place above another";
        continue;
      }
      // Above 0, a little below the higher place's values, and a number
      // single precision holds exactly, so that the box can show every digit.
      const double grain = std::exp2(std::floor(std::log2((highLowest - above) / 4)));
      userLimit = std::floor(highLowest / grain) * grain;
      ASSERT_TRUE(userLimit > above && userLimit == static_cast<float>(userLimit)) << userLimit;
      QLocale user;
      user.setNumberOptions(QLocale::OmitGroupSeparator);
      const QString typed = user.toString(userLimit, 'g', 17);
      Show(window, *low);
      QCoreApplication::processEvents();
      options->FormShow();
      const QString item = window->windowTitle() + ": " + Charts(window)[0]->Description().title.value(0);
      ASSERT_TRUE(SetUserLimit(item, typed)) << item.toStdString();
      ASSERT_EQ(Charts(window)[0]->Description().left.maximum, userLimit) << "typed at " << low->Name();
      Show(window, *high);
      QCoreApplication::processEvents();
      ChartView* chart = Charts(window)[0];
      ASSERT_GE(LowestDrawn(chart), userLimit) << high->Name();
      EXPECT_EQ(TopDrawn(chart), userLimit) << high->Name();
      EXPECT_LT(BottomDrawn(chart), userLimit) << high->Name();
      EXPECT_EQ(BottomDrawn(chart), 0.0) << high->Name();  // a limit above 0
      {
        SCOPED_TRACE("\"User defined\" at " + high->Name());
        ExpectTheBoxShowsTheTopsDrawn(window);
        options->OKBtnClick();
        QCoreApplication::processEvents();
      }
    }
    if (row.chosen == Chosen::WithAnotherWindowActive) area.setActiveSubWindow(loadsSub);
    Choose(options->AxisMaxRadio);
    if (row.chosen == Chosen::BeforeTheWindowOpened) {
      window = w.make(workspace);
      sub = add(window);
      ShowAnotherReachOrDay(window);
    }
    if (row.chosen == Chosen::WithAnotherWindowActive) {
      // Its tops were fixed where they stood, cutting other reaches' values flat.
      for (const AxisLimitWindow::Chart& chart : loads->LimitCharts())
        EXPECT_FALSE(workspace.axisLimits.Maximum(loads, chart.variable).has_value()) << chart.title.toStdString();
    }

    // The largest values where the window honours the option, else tops
    // of its own (no user's limit among them).
    std::vector<std::optional<double>> expected;
    for (std::size_t k = 0; k < Charts(window).size(); ++k)
      expected.push_back(w.honours && k < 3 ? std::optional<double>(Largest(window, static_cast<int>(k)))
                                            : std::nullopt);
    if (w.honours) ASSERT_GT(*expected[0], 0.0);
    int wrong = 0;
    AtEveryReachAndDay(window, [&](const std::string& at) {
      const std::vector<ChartView*> charts = Charts(window);
      for (std::size_t k = 0; k < charts.size(); ++k) {
        const std::optional<double> top = charts[k]->Description().left.maximum;
        if (top != expected[k] && ++wrong <= 3)
          ADD_FAILURE() << at << ", chart " << k << ": top " << top.value_or(-1) << ", expected "
                        << expected[k].value_or(-1);
      }
    });
    EXPECT_EQ(wrong, 0);

    // "User defined" chosen next: the user's limit holds again, the box
    // shows it, or the automatic top where no limit is held, never the
    // top drawn under "Absolute maximums".
    area.setActiveSubWindow(sub);
    {
      SCOPED_TRACE("\"User defined\" after \"Absolute maximums\"");
      ExpectTheBoxShowsTheTopsDrawn(window);
      options->OKBtnClick();
      QCoreApplication::processEvents();
    }
    ShowAnotherReachOrDay(window);
    EXPECT_EQ(Charts(window)[0]->Description().left.maximum,
              userLimit > 0 ? std::optional<double>(userLimit) : std::nullopt);

    // "Automatic scaling" afterwards: with the window active, or with the
    // loads window active where the window was active when the option was
    // chosen or holds a limit of the user's, so that neither a top the
    // option left behind nor the user's limit holds.
    const bool otherActive = row.chosen == Chosen::WithTheWindowOpen || row.chosen == Chosen::AfterAUserLimit;
    area.setActiveSubWindow(otherActive ? loadsSub : sub);
    Choose(options->AxisAutoRadio);
    wrong = 0;
    AtEveryReachAndDay(window, [&](const std::string& at) {
      const std::vector<ChartView*> charts = Charts(window);
      for (std::size_t k = 0; k < charts.size(); ++k) {
        const std::optional<double> top = charts[k]->Description().left.maximum;
        if (top && ++wrong <= 3) ADD_FAILURE() << at << ", chart " << k << ": automatic top fixed at " << *top;
      }
    });
    EXPECT_EQ(wrong, 0);

    // "User defined" after "Automatic scaling", then a second limit typed
    // while it is the choice (a first one where none is held): each is
    // drawn at the next paint, without OK, and holds when the options
    // window is closed by its close box.
    area.setActiveSubWindow(sub);
    {
      SCOPED_TRACE("\"User defined\" after \"Automatic scaling\"");
      ExpectTheBoxShowsTheTopsDrawn(window);
    }
    if (userLimit == 0.0) {
      userLimit = std::ceil(3 * TopDrawn(Charts(window)[0])) + 2;
      TypeLimit(userLimit);
      QCoreApplication::processEvents();
      EXPECT_EQ(TopDrawn(Charts(window)[0]), userLimit);
    }
    // Above the bottom drawn in any case.
    const double second = row.chosen == Chosen::AfterALimitUnderEveryValue ? 2 * userLimit : userLimit / 2;
    TypeLimit(second);
    QCoreApplication::processEvents();
    EXPECT_EQ(TopDrawn(Charts(window)[0]), second) << "a second limit typed, then the window's paint";
    options->show();
    options->close();
    QCoreApplication::processEvents();
    ShowAnotherReachOrDay(window);
    EXPECT_EQ(TopDrawn(Charts(window)[0]), second) << "the options window closed by its close box";

    // A zoom is a look, not a top in force: a chart zoomed into while "User
    // defined" stays the choice has the automatic top in the box.
    ChartView* zoomed = Charts(window)[1];
    const double automatic = TopDrawn(zoomed);
    const QRect plot = zoomed->PlotRect();
    zoomed->ZoomTo(QRect(plot.left(), plot.center().y(), plot.width(), plot.height() / 2));
    ASSERT_LT(TopDrawn(zoomed), automatic);
    options->FormShow();
    ChooseChart(1);
    EXPECT_EQ(platform::ParseNumber(options->AxisUserEdit->text()), automatic) << "a zoomed chart";
    ASSERT_LT(TopDrawn(zoomed), automatic);
    options->reject();
    EXPECT_TRUE(formstest::Fakes().messages.shown.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(AxisChoices, EveryAxisLimitWindow, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<AxisWindow>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
