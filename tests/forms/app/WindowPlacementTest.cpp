// Where the child windows open: wholly inside the workspace, at the size they
// give themselves where that fits; in a smaller workspace, at no less than
// their least size and within reach of its scroll bars.
#include <gtest/gtest.h>

#include <QLayout>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "support/ExampleProjectFixture.h"

namespace {

struct Opener {
  const char* caption;
  void (Tosko98form::*open)();
};

// Every window the menus open in the workspace, in menu order.
const Opener kWindows[] = {
    {"Landscape unit Parameters", &Tosko98form::EditParCellClick},
    {"Instream Parameters", &Tosko98form::EditParRiverClick},
    {"Reach Parameters", &Tosko98form::EditParReachClick},
    {"Sub-catchment Parameters", &Tosko98form::EditParSubClick},
    {"Parameters and Input Data", &Tosko98form::ViewInputsClick},
    {"NetworkForm", &Tosko98form::miNetworktoolClick},
    {"Time Series", &Tosko98form::ChartsTimeClick},
    {"Profiles", &Tosko98form::ChartsProfileClick},
    {"Surface", &Tosko98form::Charts3DProfileClick},
    {"Distributions", &Tosko98form::ChartsDistClick},
    {"Direct runoff results", &Tosko98form::DirectBtnClick},
    {"Organic layer results", &Tosko98form::SoilWater1Click},
    {"Mineral layer results", &Tosko98form::GroundBtnClick},
    {"Daily loads", &Tosko98form::Dailyloads1Click},
    {"Total loads by process", &Tosko98form::byLoadClick},
    {"Total loads by landscape", &Tosko98form::LandLoadBtnClick},
    {"Coefficients", &Tosko98form::Coefficients1Click},
    {"Simple statistics", &Tosko98form::Statistics1Click},
    {"Log", &Tosko98form::ViewLogClick},
};

class WindowPlacement : public formstest::ExampleProjectTest {
 protected:
  QMdiSubWindow* Frame(const QString& caption) const {
    for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
      if (frame->widget()->windowTitle() == caption) return frame;
    return nullptr;
  }
};

// A window opened beside those already open used to keep the place chosen
// for it before it took its size, and reached past the workspace's edge; a
// window of fixed size sat in a frame larger than itself, with a blank band.
TEST_F(WindowPlacement, WindowsOpenedOneAfterAnotherOpenInsideTheWorkspaceFillingTheirFrames) {
  ASSERT_NE(Frame("Log"), nullptr);
  ASSERT_NE(Frame("Parameters and Input Data"), nullptr);
  for (const Opener& opener : kWindows) {
    SCOPED_TRACE(opener.caption);
    (main.get()->*opener.open)();
    formstest::SettleLayout();
    QMdiSubWindow* frame = Frame(opener.caption);
    ASSERT_NE(frame, nullptr);
    // It and every window open before it.
    for (QMdiSubWindow* open : main->mdiArea->subWindowList()) {
      EXPECT_TRUE(WorkspaceRect().contains(open->geometry()))
          << open->windowTitle().toStdString() << " at " << testing::PrintToString(open->geometry());
    }
    // Nothing reaches out of it: the workspace shows no scroll bar.
    EXPECT_EQ(WorkspaceRect(), QRect(QPoint(), kWorkspace));
    EXPECT_EQ(frame->widget()->geometry(), frame->contentsRect());
  }
}

TEST_F(WindowPlacement, AWindowLargerThanTheWorkspaceOpensAtItsTopLeftAtItsSize) {
  Frame("Parameters and Input Data")->close();
  formstest::SettleLayout();
  ShowWithWorkspace(QSize(1000, 600));
  // Too wide and too high: the whole workspace.
  main->Dailyloads1Click();
  formstest::SettleLayout();
  ASSERT_NE(Frame("Daily loads"), nullptr);
  EXPECT_EQ(Frame("Daily loads")->geometry(), WorkspaceRect());
  // Too high only: the workspace's height, at its top.
  main->ChartsTimeClick();
  formstest::SettleLayout();
  QMdiSubWindow* timeSeries = Frame("Time Series");
  ASSERT_NE(timeSeries, nullptr);
  EXPECT_EQ(timeSeries->y(), 0);
  EXPECT_EQ(timeSeries->height(), WorkspaceRect().height());
  EXPECT_TRUE(WorkspaceRect().contains(timeSeries->geometry()));
}

// On a small screen the frame was cut to the workspace while the window in it
// kept its least size: its lower right lay past the frame, out of reach.
TEST_F(WindowPlacement, WindowsLargerThanASmallWorkspaceCanBeReachedWhole) {
  Frame("Parameters and Input Data")->close();
  formstest::SettleLayout();
  const QSize small(700, 400);
  ShowWithWorkspace(small);
  for (const Opener& opener : kWindows) {
    SCOPED_TRACE(opener.caption);
    (main.get()->*opener.open)();
    formstest::SettleLayout();
    QMdiSubWindow* frame = Frame(opener.caption);
    ASSERT_NE(frame, nullptr);
    // The window fills its frame, at no less than its least size.
    QWidget* window = frame->widget();
    EXPECT_EQ(window->geometry(), frame->contentsRect());
    const QSize least = QLayout::closestAcceptableSize(window, QSize(0, 0));
    EXPECT_EQ(window->size().expandedTo(least), window->size()) << "least " << testing::PrintToString(least);
    // Nothing lies left of or above the workspace, and the workspace scrolls
    // to whatever lies right of or below it, of this window and of those
    // open before it.
    const QRect workspace = WorkspaceRect();
    const QScrollBar& across = *main->mdiArea->horizontalScrollBar();
    const QScrollBar& down = *main->mdiArea->verticalScrollBar();
    const QRect reach(-across.value(), -down.value(), workspace.width() + across.maximum(),
                      workspace.height() + down.maximum());
    EXPECT_GE(frame->x(), 0);
    EXPECT_GE(frame->y(), 0);
    for (QMdiSubWindow* open : main->mdiArea->subWindowList()) {
      EXPECT_TRUE(reach.contains(open->geometry()))
          << open->windowTitle().toStdString() << " at " << testing::PrintToString(open->geometry()) << " in reach "
          << testing::PrintToString(reach);
    }
    // A frame larger than the workspace opens at its top left.
    if (frame->width() > small.width()) {
      EXPECT_EQ(frame->x(), 0);
    }
    if (frame->height() > small.height()) {
      EXPECT_EQ(frame->y(), 0);
    }
  }
}

}  // namespace
