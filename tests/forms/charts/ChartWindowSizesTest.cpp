// Every chart window opens, in the workspace of a 1280 x 800 screen, at a
// size where its charts and grids are readable, and cannot be made so small
// that they stop being so.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTableWidget>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "app/UpdatingForm.h"
#include "support/ExampleProjectFixture.h"
#include "support/ReadableCharts.h"

using platform::MsgAnswer;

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

// What cannot be read on any page of the window, for every reach: labels and
// grid texts cut short, and with `clipped` charts its scroll areas show only
// in part.
QStringList Unreadable(QWidget& window, bool clipped) {
  QStringList faults;
  auto collect = [&] {
    formstest::SettleLayout();
    faults << readable::CutLabels(window);
    faults << readable::CutTitles(window);
    faults << readable::CutGridTexts(window);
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

class ChartWindowSizes : public formstest::ExampleProjectTest {
 protected:
  // `clipped`: whether a chart that a scroll area shows only in part at the
  // opening size counts as unreadable.
  void OpenEachWindowAtItsOpeningAndSmallestSize(bool clipped = true) {
    for (const Opener& opener : kChartWindows) {
      SCOPED_TRACE(opener.name);
      (main.get()->*opener.open)();
      QMdiSubWindow* frame = main->mdiArea->currentSubWindow();
      ASSERT_NE(frame, nullptr);
      QWidget* window = frame->widget();
      ASSERT_NE(qobject_cast<TUpdatingForm*>(window), nullptr);
      formstest::SettleLayout();
      const QSize opening = frame->size();
      EXPECT_EQ(Unreadable(*window, clipped), QStringList())
          << "opening size " << opening.width() << " x " << opening.height();
      // At its smallest the window still shows every label and grid heading
      // whole; its charts may scroll.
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
};

TEST_F(ChartWindowSizes, EveryChartWindowOpensWithEveryChartInViewAndEveryLabelAndGridTextWholeAlsoAtItsSmallest) {
  OpenEachWindowAtItsOpeningAndSmallestSize();
}

// The example's network with a stream named as long as names come, run
// again: each window's title shows the name whole, on more lines if need be.
// The line it takes more may make a window that fills the smallest workspace
// scroll its charts.
TEST_F(ChartWindowSizes, ALongStreamNameIsShownWholeInEveryChartWindowsTitle) {
  std::ifstream in(formstest::ExampleFile(".ssf").toStdString(), std::ios::binary);
  std::string network((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string name = "Allt Mor";
  const std::string longName = "Upper tributaries of the Allt Mor and the Feith Burn above the gauge";
  network.replace(network.find("Name: " + name + "\r\n"), name.size() + 6, "Name: " + longName);
  messages().Answer(MsgAnswer::Yes);  // replace the loaded network
  Open(Write(QStringLiteral("long names.ssf"), network));
  messages().Answer(MsgAnswer::Yes);  // the calibration will be lost
  main->RunCalibrationClick();
  formstest::SettleLayout();
  ASSERT_EQ(messages().shown.size(), 2u);
  ASSERT_TRUE(ws().calibrationResults && ws().calibrationResults->resultsAvailable);
  OpenEachWindowAtItsOpeningAndSmallestSize(false);
}

// The grid check finds what a grid draws cut short, and only that: a text
// too wide for its cell, wrapped into more lines than its row holds, a
// column past an edge the grid cannot scroll to, a heading too wide for its
// header section.
TEST(ReadableGrids, CutTextsAreFoundAndWholeOnesLeftAlone) {
  const QString heading = QStringLiteral("Water temperature");
  struct Case {
    const char* what;
    std::function<void(QTableWidget&)> shape;
    bool cut;
  };
  const int wide = QFontMetrics(QFont()).horizontalAdvance(heading) * 2 + 20;
  const int word = QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("temperature")) + 20;
  const int line = QFontMetrics(QFont()).height();
  const Case cases[] = {
      {"one line with room", [&](QTableWidget& g) { g.setColumnWidth(1, wide); }, false},
      {"one line in a narrow cell", [&](QTableWidget& g) { g.setColumnWidth(1, word); }, true},
      {"wrapped into a row two lines high",
       [&](QTableWidget& g) {
         g.setWordWrap(true);
         g.setColumnWidth(1, word);
         g.setRowHeight(0, 2 * line + 8);
       },
       false},
      {"wrapped into a row one line high",
       [&](QTableWidget& g) {
         g.setWordWrap(true);
         g.setColumnWidth(1, word);
         g.setRowHeight(0, line + 4);
       },
       true},
      {"past the edge of a grid without a scroll bar",
       [&](QTableWidget& g) {
         g.setColumnWidth(0, 350);
         g.setColumnWidth(1, wide);
         g.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
       },
       true},
      {"past the edge of a grid that scrolls to it",
       [&](QTableWidget& g) {
         g.setColumnWidth(0, 350);
         g.setColumnWidth(1, wide);
       },
       false},
      {"a header section narrower than its heading",
       [&](QTableWidget& g) {
         g.setColumnWidth(1, wide);
         g.setHorizontalHeaderLabels({QString(), heading});
         g.horizontalHeader()->show();
         g.setColumnWidth(1, word);
         g.item(0, 1)->setText(QStringLiteral("1.5"));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    auto* grid = new QTableWidget(1, 2, &window);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setWordWrap(false);
    grid->setItem(0, 1, new QTableWidgetItem(heading));
    grid->setGeometry(0, 0, 400, 120);
    c.shape(*grid);
    window.resize(400, 120);
    window.show();
    formstest::SettleLayout();
    EXPECT_EQ(!readable::CutGridTexts(window).isEmpty(), c.cut) << readable::CutGridTexts(window).join("; ").toStdString();
  }
}

}  // namespace
