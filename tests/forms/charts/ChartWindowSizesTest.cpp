// Every chart window opens, in the workspace of a 1280 x 800 screen, at a
// size where its charts are readable, and cannot be made so small that they
// stop being so.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTabBar>

#include "app/UpdatingForm.h"
#include "support/ExampleProjectFixture.h"
#include "support/ReadableCharts.h"

namespace {

struct Opener {
  const char* name;
  void (Tosko98form::*open)();
};

const Opener kChartWindows[] = {
    {"time series", &Tosko98form::ChartsTimeClick},
    {"profiles", &Tosko98form::ChartsProfileClick},
    {"surface", &Tosko98form::Charts3DProfileClick},
    {"distributions", &Tosko98form::ChartsDistClick},
    {"direct runoff", &Tosko98form::DirectBtnClick},
    {"organic layer", &Tosko98form::SoilWater1Click},
    {"mineral layer", &Tosko98form::GroundBtnClick},
    {"total loads by process", &Tosko98form::byLoadClick},
    {"total loads by landscape", &Tosko98form::LandLoadBtnClick},
    {"daily loads", &Tosko98form::Dailyloads1Click},
    {"coefficients", &Tosko98form::Coefficients1Click},
    {"statistics", &Tosko98form::Statistics1Click},
    {"loaded inputs", &Tosko98form::ViewInputsClick},
};

// The example's reaches: their values need labels of different widths.
const char* const kReaches[] = {"101", "102", "103", "201", "202"};

// What cannot be read on any page of the window, for every reach: labels cut
// short, and with `clipped` charts its scroll areas show only in part.
QStringList Unreadable(QWidget& window, bool clipped) {
  QStringList faults;
  auto collect = [&] {
    formstest::SettleLayout();
    faults << readable::CutLabels(window);
    if (clipped) faults << readable::ClippedCharts(window);
  };
  auto* follower = qobject_cast<TUpdatingForm*>(&window);
  for (const char* reach : kReaches) {
    follower->UpdateReach(CReach(reach, ""));
    // A window without pages may still hold a tab bar, hidden.
    QList<QTabBar*> pages = window.findChildren<QTabBar*>();
    pages.removeIf([](const QTabBar* tabs) { return !tabs->isVisible(); });
    if (pages.isEmpty()) collect();
    for (QTabBar* tabs : pages) {
      const int was = tabs->currentIndex();
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        collect();
      }
      tabs->setCurrentIndex(was);
    }
  }
  faults.removeDuplicates();
  return faults;
}

class ChartWindowSizes : public formstest::ExampleProjectTest {};

TEST_F(ChartWindowSizes, EveryChartWindowOpensWithEveryChartInViewAndEveryLabelWholeAlsoAtItsSmallest) {
  for (const Opener& opener : kChartWindows) {
    SCOPED_TRACE(opener.name);
    (main.get()->*opener.open)();
    QMdiSubWindow* frame = main->mdiArea->currentSubWindow();
    ASSERT_NE(frame, nullptr);
    QWidget* window = frame->widget();
    ASSERT_NE(qobject_cast<TUpdatingForm*>(window), nullptr);
    formstest::SettleLayout();
    const QSize opening = frame->size();
    EXPECT_EQ(Unreadable(*window, true), QStringList())
        << "opening size " << opening.width() << " x " << opening.height();
    // At its smallest the window still shows every label whole; its charts
    // may scroll.
    frame->resize(frame->minimumSizeHint().expandedTo(frame->minimumSize()));
    formstest::SettleLayout();
    const QSize smallest = frame->size();
    EXPECT_LE(smallest.width(), opening.width());
    EXPECT_LE(smallest.height(), opening.height());
    EXPECT_EQ(Unreadable(*window, false), QStringList())
        << "smallest size " << smallest.width() << " x " << smallest.height();
    frame->close();
    formstest::SettleLayout();
  }
}

}  // namespace

