// The loads windows inside the main window: opened from the menu after a
// calibration, they keep their charts when observations arrive later, and
// the loads table and mass balance entries stay disabled throughout.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMenu>

#include "CResultsGroup.h"
#include "app/WindowTag.h"
#include "loads/AnnualLoads1.h"
#include "loads/AnnualLoads2.h"
#include "loads/DailyLoads.h"
#include "platform/ChartView.h"
#include "support/OpenFixture.h"

namespace {

using formstest::ExampleFile;
using formstest::Fakes;

// The fixture starts from a calibrated main window; its helpers open the three loads windows
// through the menu handlers, snapshot every chart, and check the two entries that must stay
// disabled.
class LoadsMenuTest : public formstest::CalibratedMainWindowTest {
 protected:

  // If any of the three window pointers is still null after the handlers run, the test stops here.
  void OpenLoadsWindows() {
    main->byLoadClick();
    main->LandLoadBtnClick();
    main->Dailyloads1Click();
    ASSERT_TRUE(main->annualLoads1Form && main->annualLoads2Form && main->dailyLoadsForm);
  }

  // Every chart of the three windows: its title and each series' title and points.
  struct Drawn {
    QString title;
    std::vector<std::pair<QString, QList<QPointF>>> series;
    // The defaulted comparison lets a whole before-and-after snapshot, down to each point, be
    // compared at once.
    bool operator==(const Drawn&) const = default;
  };
  // The order is fixed: the by-process charts, then one by-landscape chart per unit, then the
  // daily charts. With the same reach shown, two snapshots line up chart by chart.
  std::vector<Drawn> Charts() const {
    std::vector<platform::ChartView*> views;
    for (int t = 0; t < TAnnualLoads1Form::kChartCount; ++t) views.push_back(main->annualLoads1Form->Chart(t));
    for (int u = 0; u < main->annualLoads2Form->ChartCount(); ++u) views.push_back(main->annualLoads2Form->Chart(u));
    for (int t = 0; t < TDailyLoadsForm::kChartCount; ++t) views.push_back(main->dailyLoadsForm->Chart(t));
    std::vector<Drawn> drawn;
    for (const platform::ChartView* view : views) {
      // value(0) yields an empty string for a chart without a title, so an untitled chart still
      // gets an entry.
      Drawn d{view->Description().title.value(0), {}};
      for (const platform::SeriesDescription& s : view->Description().series) d.series.emplace_back(s.title, s.points);
      drawn.push_back(std::move(d));
    }
    return drawn;
  }

  // The trace label names the stage, so a failure shows which step enabled an entry.
  void ExpectNeverEnabled(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(main->ViewTables->isEnabled());
    EXPECT_FALSE(main->Massbalance1->menuAction()->isEnabled());
  }
};

TEST_F(LoadsMenuTest, LoadsTableAndMassBalanceStayDisabledWhateverIsRunLoadedOrOpen) {
  ExpectNeverEnabled("after a calibration");
  OpenLoadsWindows();
  ExpectNeverEnabled("with the loads windows open");
  // The faked dialog must be given the path before the save handler asks for it.
  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  Open(Path("saved.dsd"));
  // The streamed message is built only on failure, when shown is non-empty, so index 0 exists.
  ASSERT_TRUE(messages().shown.empty()) << messages().shown[0].text.toStdString();
  ExpectNeverEnabled("after results loaded from file");
  Open(ExampleFile(".obs"));
  ExpectNeverEnabled("after observations loaded");
  // Nothing stands behind them: triggered anyway, they open no window.
  const qsizetype open = main->mdiArea->subWindowList().size();
  for (QAction* entry : {main->ViewTables, main->MassLandPhase1, main->MassInstream1}) entry->trigger();
  EXPECT_EQ(main->mdiArea->subWindowList().size(), open);
}

TEST_F(LoadsMenuTest, LoadsWindowsOpenOnceAndPrintNothing) {
  OpenLoadsWindows();
  // QPointer reads as null if the window is deleted, so a second click that replaced the window
  // would fail this comparison.
  const QPointer<TDailyLoadsForm> daily = main->dailyLoadsForm;
  main->Dailyloads1Click();
  EXPECT_EQ(main->dailyLoadsForm, daily);
  struct Case {
    QWidget* window;
    int tag;
    const char* caption;
  };
  for (const Case& c : {Case{main->annualLoads1Form, 3, "Total loads by process"},
                        Case{main->annualLoads2Form, 4, "Total loads by landscape"},
                        Case{main->dailyLoadsForm, 5, "Daily loads"}}) {
    EXPECT_EQ(windowtag::Of(*c.window), c.tag);
    EXPECT_EQ(c.window->windowTitle(), c.caption);
    EXPECT_EQ(main->PrintRoutineOf(c.window), Tosko98form::PrintRoutine::None);
  }
}

TEST_F(LoadsMenuTest, ObservationsLoadedAfterTheWindowsOpenedLeaveEveryChartAsItWas) {
  OpenLoadsWindows();
  // All three windows show reach 103, which has results.
  main->dailyLoadsForm->UpdateReach(CReach("103", ""));
  main->annualLoads1Form->UpdateReach(CReach("103", ""));
  main->annualLoads2Form->UpdateReach(CReach("103", ""));
  const std::vector<Drawn> before = Charts();
  // 20 by-process charts, one per landscape unit (3 in the example), and 20 daily charts.
  ASSERT_EQ(before.size(), 20u + 3u + 20u);

  Open(ExampleFile(".obs"));
  ASSERT_FALSE(ws().observedData.sets.empty());
  // The redraw rebuilds the charts after the observations arrive, so the comparison checks the
  // rebuilt charts.
  for (LoadsWindow* w : std::initializer_list<LoadsWindow*>{main->annualLoads1Form, main->annualLoads2Form,
                                                             main->dailyLoadsForm})
    w->Redraw();
  const std::vector<Drawn> after = Charts();
  EXPECT_TRUE(after == before);
  // The daily charts still hold one line per landscape unit and nothing else.
  for (int t = 0; t < TDailyLoadsForm::kChartCount; ++t) {
    const auto& series = main->dailyLoadsForm->Chart(t)->Description().series;
    // Three series, one for each of the example's landscape units.
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].title, "Forest");
    EXPECT_EQ(series[2].title, "Arable");
  }
}

}  // namespace
