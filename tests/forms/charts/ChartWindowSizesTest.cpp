// Every chart window opens, in the main window's workspace, at a size where
// its charts are readable, and cannot be made so small that they stop being so.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTabBar>

#include "charts/TimeSeries.h"
#include "platform/ChartView.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"
#include "support/MainWindowFixture.h"

namespace {

// The main window maximised on a 1280 x 800 screen, less its title bar and
// the desktop's panel: the smallest workspace the windows are made for.
constexpr QSize kMainWindow(1280, 740);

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

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The cut-short labels of every chart shown on every page of the window,
// as "chart: text".
QStringList ElidedLabels(QWidget& window) {
  QStringList elided;
  auto collect = [&] {
    Settle();
    for (platform::ChartView* chart : window.findChildren<platform::ChartView*>()) {
      if (!chart->isVisible()) continue;
      for (const QString& text : chart->ElidedTexts()) elided << chart->objectName() + ": " + text;
    }
  };
  const QList<QTabBar*> pages = window.findChildren<QTabBar*>();
  if (pages.isEmpty()) collect();
  for (QTabBar* tabs : pages) {
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      collect();
    }
    tabs->setCurrentIndex(was);
  }
  elided.removeDuplicates();
  return elided;
}

class ChartWindowSizes : public testing::Test {
 protected:
  void SetUp() override {
    owner_ = formstest::MakeMainWindow();
    main_ = owner_.get();
    formstest::LoadAndRunExample(main_->workspace);
    main_->resize(kMainWindow);
    main_->show();
    Settle();
  }
  std::unique_ptr<formstest::HookedMainWindow> owner_;
  Tosko98form* main_ = nullptr;
};

TEST_F(ChartWindowSizes, EveryChartWindowOpensWithinTheWorkspaceWithEveryLabelWhole) {
  Tosko98form& main = *main_;
  const QSize workspace = main.mdiArea->viewport()->size();
  for (const Opener& opener : kChartWindows) {
    SCOPED_TRACE(opener.name);
    (main.*opener.open)();
    QMdiSubWindow* frame = main.mdiArea->currentSubWindow();
    ASSERT_NE(frame, nullptr);
    QWidget* window = frame->widget();
    auto* follower = qobject_cast<TUpdatingForm*>(window);
    ASSERT_NE(follower, nullptr);
    follower->UpdateReach(CReach("103", ""));
    Settle();
    const QSize opening = frame->size();
    EXPECT_LE(opening.width(), workspace.width());
    EXPECT_LE(opening.height(), workspace.height());
    EXPECT_EQ(ElidedLabels(*window), QStringList()) << "opening size " << opening.width() << " x " << opening.height();
    // At its smallest the window still shows every label whole.
    frame->resize(frame->minimumSizeHint().expandedTo(frame->minimumSize()));
    Settle();
    const QSize smallest = frame->size();
    EXPECT_LE(smallest.width(), opening.width());
    EXPECT_LE(smallest.height(), opening.height());
    EXPECT_EQ(ElidedLabels(*window), QStringList()) << "smallest size " << smallest.width() << " x " << smallest.height();
    frame->close();
    Settle();
  }
}

}  // namespace

