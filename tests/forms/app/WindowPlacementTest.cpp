// Where the child windows open: wholly inside the workspace, at the size they
// give themselves where that fits.
#include <gtest/gtest.h>

#include <QMdiSubWindow>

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

}  // namespace
