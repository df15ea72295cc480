// The example project opened through File, Open and run through Run,
// Calibration, as a user starts, in a main window whose workspace is that of
// a 1280 x 800 screen: the smallest the windows are made for. The log and the
// inputs window are open, as the user finds them.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>

#include "support/OpenFixture.h"
#include "support/SmallScreen.h"

namespace formstest {

// Lets the windows lay themselves out, and frees what was closed.
inline void SettleLayout() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

class ExampleProjectTest : public MainWindowTest {
 protected:
  static constexpr QSize kWorkspace = smallscreen::kWorkspace;

  void SetUp() override {
    MainWindowTest::SetUp();
    ShowWithWorkspace(kWorkspace);
    Open(ExampleFile(".prj"));
    main->RunCalibrationClick();
    SettleLayout();
    ASSERT_TRUE(messages().shown.empty());
    ASSERT_TRUE(ws().calibrationResults && ws().calibrationResults->resultsAvailable);
  }

  // Shows the main window at the size that leaves it a workspace of `size`.
  void ShowWithWorkspace(QSize size) {
    smallscreen::ShowWithWorkspace(*main, size, SettleLayout);
    ASSERT_EQ(WorkspaceRect(), QRect(QPoint(), size));
  }
  QRect WorkspaceRect() const { return main->mdiArea->viewport()->rect(); }
};

}  // namespace formstest
