// "Absolute maximums" in the windows that honour it (the time series, the
// profiles and the three land-store windows), chosen in the options window
// as a user chooses it: with the window open at another reach or day, after a
// limit of the user's, before the window opened, with another window active.
// The top of every chart is then the largest value of the run at every reach
// and day, and "Automatic scaling" chosen afterwards gives automatic tops.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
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
#include "platform/ChartView.h"
#include "platform/NumberFormat.h"
#include "support/ExampleWorkspace.h"

namespace {

using platform::ChartView;

struct HonouringWindow {
  const char* name;
  std::function<ChartWindow*(Workspace&)> make;
};

template <class Form>
HonouringWindow Honouring(const char* name) {
  return {name, [](Workspace& workspace) -> ChartWindow* { return new Form(workspace); }};
}

const HonouringWindow kWindows[] = {
    Honouring<TTimeSeriesForm>("time series"),     Honouring<TProfilesForm>("profiles"),
    Honouring<TDirectSeriesForm>("direct runoff"), Honouring<TSoilWaterSeriesForm>("organic layer"),
    Honouring<TGroundSeriesForm>("mineral layer"),
};

// When and how the option is chosen.
enum class Chosen { WithTheWindowOpen, AfterAUserLimit, BeforeTheWindowOpened, WithAnotherWindowActive };

struct AbsoluteMaximumsFixture : formstest::ExampleWindowTest<> {
  static std::vector<ChartView*> Charts(QWidget* window) {
    if (auto* w = dynamic_cast<InStreamChartWindow*>(window)) return {w->Chart1, w->Chart2, w->Chart3};
    auto* w = dynamic_cast<TLandStoreForm*>(window);
    return {w->Chart1, w->Chart2, w->Chart3};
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

  // Shows the window at every reach (the profiles: every stream, on days
  // throughout the run) and
  // calls `check` with where it stands.
  void AtEveryReachAndDay(QWidget* window, const std::function<void(const std::string&)>& check) const {
    auto* updating = dynamic_cast<TUpdatingForm*>(window);
    for (const auto& [id, set] : workspace.calibrationResults->sets) {
      updating->UpdateReach(CReach(id, ""));
      if (auto* profiles = dynamic_cast<TProfilesForm*>(window)) {
        if (id.back() != '1') continue;  // one reach of each stream
        // Every tenth day and the last: a top left from one day shows on most others.
        const int days = profiles->ReachEdit->maximum();
        for (int day = 1; day <= days; day = day == days ? days + 1 : std::min(day + 10, days)) {
          profiles->ReachEdit->setValue(day);
          check("stream of " + id + ", day " + std::to_string(day));
        }
      } else {
        check("reach " + id);
      }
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
};

TEST_F(AbsoluteMaximumsFixture, EveryReachAndDayTakesTheLargestValueHoweverTheOptionWasChosen) {
  const struct {
    Chosen chosen;
    const char* name;
  } rows[] = {{Chosen::WithTheWindowOpen, "with the window open at another reach or day"},
              {Chosen::AfterAUserLimit, "after a limit of the user's"},
              {Chosen::BeforeTheWindowOpened, "before the window opened"},
              {Chosen::WithAnotherWindowActive, "with another window active"}};
  for (const HonouringWindow& w : kWindows)
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(w.name) + ", chosen " + row.name);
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

      ChartWindow* window = nullptr;
      QMdiSubWindow* sub = nullptr;
      if (row.chosen != Chosen::BeforeTheWindowOpened) {
        window = w.make(workspace);
        sub = add(window);
        ShowAnotherReachOrDay(window);
      }
      // A limit of the user's far above the largest value, so that it is never taken for it.
      double userLimit = 0.0;
      if (row.chosen == Chosen::AfterAUserLimit) {
        userLimit = std::ceil(3 * Largest(window, 0)) + 1;
        options->FormShow();
        const QString item = window->windowTitle() + ": " + Charts(window)[0]->Description().title.value(0);
        ASSERT_TRUE(SetUserLimit(item, QString::number(userLimit))) << item.toStdString();
        ASSERT_EQ(Charts(window)[0]->Description().left.maximum, userLimit);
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

      std::vector<float> largest;
      for (int k = 0; k < 3; ++k) largest.push_back(Largest(window, k));
      ASSERT_GT(largest[0], 0.0f);
      int wrong = 0;
      AtEveryReachAndDay(window, [&](const std::string& at) {
        for (int k = 0; k < 3; ++k) {
          const std::optional<double> top = Charts(window)[static_cast<std::size_t>(k)]->Description().left.maximum;
          if (top != std::optional<double>(largest[static_cast<std::size_t>(k)]) && ++wrong <= 3)
            ADD_FAILURE() << at << ", chart " << k << ": top " << top.value_or(-1) << ", largest "
                          << largest[static_cast<std::size_t>(k)];
        }
      });
      EXPECT_EQ(wrong, 0);

      if (row.chosen == Chosen::AfterAUserLimit) {
        // "User defined" chosen again: the user's limit holds again, and the
        // box shows it, not the top drawn under the option.
        options->FormShow();
        options->AxisUserRadio->click();
        EXPECT_EQ(options->AxisUserEdit->text(), platform::FormatFixed(userLimit, 6, 1));
        options->OKBtnClick();
        QCoreApplication::processEvents();
        ShowAnotherReachOrDay(window);
        EXPECT_EQ(Charts(window)[0]->Description().left.maximum, userLimit);
      }

      // "Automatic scaling" afterwards: with the window active, or with the
      // loads window active where the window was active when the option was
      // chosen or holds a limit of the user's, so that neither a top the
      // option left behind nor the user's limit holds.
      const bool otherActive = row.chosen == Chosen::WithTheWindowOpen || row.chosen == Chosen::AfterAUserLimit;
      area.setActiveSubWindow(otherActive ? loadsSub : sub);
      Choose(options->AxisAutoRadio);
      wrong = 0;
      AtEveryReachAndDay(window, [&](const std::string& at) {
        for (int k = 0; k < 3; ++k) {
          const std::optional<double> top = Charts(window)[static_cast<std::size_t>(k)]->Description().left.maximum;
          if (top && ++wrong <= 3) ADD_FAILURE() << at << ", chart " << k << ": automatic top fixed at " << *top;
        }
      });
      EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
