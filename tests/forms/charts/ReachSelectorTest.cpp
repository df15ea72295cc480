// The reach selector shared by the chart windows: controls kept in step,
// one report and one redraw per user change, nothing fired by code.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CStructure.h"
#include "charts/ReachSelector.h"
#include "support/FormsTest.h"

namespace {

// Main river "1" (order 2): 101, 102, 103; tributary "2" (order 1): 201, 202.
std::shared_ptr<CStructure> TwoStreams() {
  auto network = std::make_shared<CStructure>();
  CStream main;
  main.Set("1", 2, "Allt Mor");
  for (const char* id : {"101", "102", "103"}) main.reaches.emplace_back(id, std::string("Main ") + id);
  CStream tributary;
  tributary.Set("2", 1, "Feith Burn");
  for (const char* id : {"201", "202"}) tributary.reaches.emplace_back(id, std::string("Trib ") + id);
  network->AddStream(tributary);
  network->AddStream(main);
  return network;
}

std::shared_ptr<CStructure> OneStream(std::vector<std::string> ids) {
  auto network = std::make_shared<CStructure>();
  CStream stream;
  stream.Set("7", 1, "Only");
  for (const std::string& id : ids) stream.reaches.emplace_back(id, "R" + id);
  network->AddStream(stream);
  return network;
}

struct SelectorFixture : testing::Test {
  QWidget window;
  ReachSelector* selector = new ReachSelector(&window);
  std::vector<std::string> reported;
  int redraws = 0;

  SelectorFixture() {
    selector->SetReportReach([this](const CReach& r) { reported.push_back(r.id); });
    QObject::connect(selector, &ReachSelector::SelectionChanged, [this] { ++redraws; });
  }

  // What a user sees: track bar, number box, reach box, stream box.
  void ExpectShown(int position, const std::string& streamId) {
    EXPECT_EQ(selector->trackBar->value(), position);
    EXPECT_EQ(selector->numberBox->value(), position);
    EXPECT_EQ(selector->reachBox->currentIndex(), position - 1);
    EXPECT_EQ(selector->streamBox->currentText().toStdString(), streamId);
    EXPECT_EQ(selector->Position(), position);
    EXPECT_EQ(selector->Stream().id, streamId);
    EXPECT_EQ(selector->Reach().id, selector->Stream().reaches.at(position - 1).id);
  }

  void UserPicksReachItem(int index) {
    selector->reachBox->setCurrentIndex(index);
    emit selector->reachBox->activated(index);
  }
  void UserPicksStream(int index) {
    selector->streamBox->setCurrentIndex(index);
    emit selector->streamBox->activated(index);
  }
};

TEST_F(SelectorFixture, NetworkFillsTheStreamBoxInDescendingOrderAndSelectsTheFirstReach) {
  selector->SetNetwork(TwoStreams());
  ASSERT_EQ(selector->streamBox->count(), 2);
  EXPECT_EQ(selector->streamBox->itemText(0), "1");
  EXPECT_EQ(selector->streamBox->itemText(1), "2");
  EXPECT_FALSE(selector->streamBox->isHidden());
  ExpectShown(1, "1");
  EXPECT_EQ(selector->reachBox->itemText(2), "Main 103 (103)");
  EXPECT_EQ(selector->trackBar->maximum(), 3);
  EXPECT_EQ(selector->numberBox->maximum(), 3);
  EXPECT_EQ(selector->StreamTitle(), "Allt Mor");

  selector->SetNetwork(OneStream({"5"}));
  EXPECT_TRUE(selector->streamBox->isHidden());
  EXPECT_EQ(selector->Reach().id, "5");
}

// Each way a user changes the reach ends in the same state, one report to the
// network tool and one redraw.
TEST_F(SelectorFixture, EveryUserChangeBringsTheControlsInStepReportsOnceAndRedrawsOnce) {
  struct Case {
    const char* what;
    std::function<void(SelectorFixture&)> act;
    int position;
  };
  const std::vector<Case> cases = {
      {"track bar", [](SelectorFixture& f) { f.selector->trackBar->triggerAction(QSlider::SliderSingleStepAdd); }, 2},
      {"number box", [](SelectorFixture& f) { f.selector->numberBox->stepBy(2); }, 3},
      {"number typed beyond the last reach",
       [](SelectorFixture& f) {
         f.selector->numberBox->selectAll();
         QTest::keyClicks(f.selector->numberBox, "9");
         QTest::keyClick(f.selector->numberBox, Qt::Key_Return);
       },
       3},
      {"reach box", [](SelectorFixture& f) { f.UserPicksReachItem(1); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    selector->SetNetwork(TwoStreams());
    selector->SetNetwork(OneStream({}));  // forget the reach kept from the last case
    selector->SetNetwork(TwoStreams());
    reported.clear();
    redraws = 0;
    c.act(*this);
    ExpectShown(c.position, "1");
    EXPECT_EQ(reported, std::vector<std::string>{selector->Reach().id});
    EXPECT_EQ(redraws, 1);
  }
}

// The fault: the window moved to reach 3 at the "3" of "3,5" and stayed
// there when the number was refused. A typed number takes effect when it is
// taken (Return, or leaving the box); a refused one leaves the reach shown
// before it, with nothing reported and nothing redrawn.
TEST_F(SelectorFixture, RefusedNumberLeavesTheReachShownBeforeIt) {
  for (const bool byFocus : {false, true}) {
    SCOPED_TRACE(byFocus ? "left" : "Return");
    selector->SetNetwork(TwoStreams());
    UserPicksReachItem(1);
    reported.clear();
    redraws = 0;
    formstest::Fakes().messages.shown.clear();
    selector->numberBox->selectAll();
    QTest::keyClicks(selector->numberBox, "3");
    EXPECT_EQ(selector->Position(), 2);
    EXPECT_EQ(redraws, 0);
    QTest::keyClicks(selector->numberBox, ",5");
    if (byFocus) {
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(selector->numberBox, &out);
    } else {
      QTest::keyClick(selector->numberBox, Qt::Key_Return);
    }
    ExpectShown(2, "1");
    EXPECT_EQ(selector->numberBox->text(), "2");
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(redraws, 0);
    ASSERT_EQ(formstest::Fakes().messages.shown.size(), 1u);
    EXPECT_EQ(formstest::Fakes().messages.shown[0].text, "'3,5' is not a valid integer value");
  }
}

TEST_F(SelectorFixture, AnotherStreamKeepsThePositionWithinItsReaches) {
  selector->SetNetwork(TwoStreams());
  selector->numberBox->setValue(3);
  reported.clear();
  redraws = 0;
  UserPicksStream(1);
  ExpectShown(2, "2");
  EXPECT_EQ(selector->reachBox->count(), 2);
  EXPECT_EQ(reported, std::vector<std::string>{"202"});
  EXPECT_EQ(redraws, 1);
}

TEST_F(SelectorFixture, ToolReachSelectsItsStreamAndPositionAndIsReportedBack) {
  selector->SetNetwork(TwoStreams());
  reported.clear();
  CReach clicked("202", "Trib 202");
  selector->FollowReach(clicked);
  ExpectShown(2, "2");
  EXPECT_EQ(reported, std::vector<std::string>{"202"});
  EXPECT_EQ(redraws, 1);
}

// The surface and inputs windows follow streams: another stream reports its
// first reach, and the tool's reach is not reported back to the tool.
TEST_F(SelectorFixture, StreamsOnlyReportsTheFirstReachOfAStreamChosenAndNothingBackToTheTool) {
  selector->SetStreamsOnly();
  selector->SetNetwork(TwoStreams());
  for (QWidget* reachControl : std::initializer_list<QWidget*>{selector->trackBar, selector->numberBox,
                                                               selector->reachBox, selector->numberCaption,
                                                               selector->nameCaption})
    EXPECT_TRUE(reachControl->isHidden());
  selector->FollowReach(CReach("103", "Main 103"));
  EXPECT_EQ(selector->Stream().id, "1");
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(redraws, 1);
  UserPicksStream(1);
  EXPECT_EQ(selector->Stream().id, "2");
  EXPECT_EQ(reported, std::vector<std::string>{"201"});
  EXPECT_EQ(redraws, 2);
}

// FindReachIndex gives -1 for a reach the stream does not hold; the selector
// must not turn that into position 0 (or read before the first reach).
TEST_F(SelectorFixture, ToolReachMissingFromTheNetworkFallsBackToTheStreamsFirstReach) {
  selector->SetNetwork(TwoStreams());
  UserPicksStream(1);
  selector->numberBox->setValue(2);
  selector->FollowReach(CReach("999", "Loaded since the run"));
  ExpectShown(1, "2");
  EXPECT_EQ(selector->Reach().id, "201");
}

// Qt sends valueChanged and currentIndexChanged for changes made by code; the
// selector's own changes must not look like a user's.
TEST_F(SelectorFixture, SelectionSetByCodeFiresNoUserHandler) {
  selector->SetNetwork(TwoStreams());
  selector->SetNetwork(TwoStreams());
  selector->SetNetwork(OneStream({"1", "2", "3", "4"}));
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(redraws, 0);
}

TEST_F(SelectorFixture, NewNetworkKeepsTheSelectedReachWhenItStillHasIt) {
  selector->SetNetwork(TwoStreams());
  selector->FollowReach(CReach("103", ""));
  selector->SetNetwork(TwoStreams());
  ExpectShown(3, "1");
  selector->SetNetwork(OneStream({"9", "103"}));
  EXPECT_EQ(selector->Reach().id, "103");
  EXPECT_EQ(selector->Position(), 2);
}

TEST_F(SelectorFixture, NoNetworkOrEmptyStreamLeavesNothingSelected) {
  selector->SetNetwork(nullptr);
  EXPECT_FALSE(selector->HasReach());
  EXPECT_EQ(selector->Position(), 0);
  selector->FollowReach(CReach("101", ""));
  EXPECT_FALSE(selector->HasReach());
  selector->SetNetwork(OneStream({}));
  EXPECT_FALSE(selector->HasReach());
  EXPECT_FALSE(selector->trackBar->isEnabled());
  selector->trackBar->triggerAction(QSlider::SliderSingleStepAdd);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(redraws, 0);
}

}  // namespace
