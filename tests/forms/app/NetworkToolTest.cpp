// The network tool: the plan of the example network, the squared axes, and
// one click reaching every listed window without a loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "CStructure.h"
#include "app/Network.h"
#include "app/Workspace.h"

namespace {

const std::string kExample = std::string(OSKO_EXAMPLE_DIR) + "/catchment.ssf";

std::shared_ptr<CStructure> ExampleNetwork() {
  auto network = std::make_shared<CStructure>();
  std::string error;
  EXPECT_TRUE(network->ReadFile(kExample, &error)) << error;
  return network;
}

const NetworkPlan::Line& LineOf(const NetworkPlan& plan, const std::string& id) {
  for (const NetworkPlan::Line& l : plan.lines)
    if (l.reachId == id) return l;
  throw std::runtime_error("no line for reach " + id);
}

// A reach-following window that records each notification and, as every
// such window does, tells the tool its new reach back.
class SpyWindow : public TUpdatingForm {
 public:
  SpyWindow(Workspace& w, std::vector<std::string>& log, std::string name)
      : TUpdatingForm(w), log_(log), name_(std::move(name)) {}
  void UpdateReach(const CReach& reach) override {
    log_.push_back(name_ + ":" + reach.id);
    shown = reach.id;
    if (workspace.networkTool) workspace.networkTool->SetReach(reach);
  }
  std::string shown;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class NetworkToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    workspace.SetStructure(ExampleNetwork());
    tool = new TNetworkForm(workspace);
    workspace.networkTool = tool;
    tool->show();
  }
  void TearDown() override { delete tool.data(); }

  Workspace workspace;
  QPointer<TNetworkForm> tool;
};

TEST_F(NetworkToolTest, PlanDrawsEveryReachWithTributaryEndsOnTheReachTheyJoin) {
  const NetworkPlan& plan = tool->Plan();
  ASSERT_EQ(plan.lines.size(), 5u);
  // Descending stream order: the order-2 main stream first, upstream first.
  std::vector<std::string> ids;
  for (const auto& l : plan.lines) ids.push_back(l.reachId);
  EXPECT_EQ(ids, (std::vector<std::string>{"101", "102", "103", "201", "202"}));

  // 202 is the tributary's last reach: it ends in the middle of 102.
  const NetworkPlan::Line& l202 = LineOf(plan, "202");
  EXPECT_NEAR(l202.down.x(), -3.62 + 0.5 * 0.05, 1e-5);
  EXPECT_NEAR(l202.down.y(), 57.06 + 0.5 * 0.02, 1e-5);
  // 103 flows into nothing: its own downstream end.
  const NetworkPlan::Line& l103 = LineOf(plan, "103");
  EXPECT_NEAR(l103.down.x(), -3.51, 1e-5);
  EXPECT_NEAR(l103.down.y(), 57.04, 1e-5);

  // Stream order gives the width; the markers take the last reach's width + 1.
  EXPECT_EQ(LineOf(plan, "101").width, 2);
  EXPECT_EQ(l202.width, 1);
  EXPECT_EQ(plan.endPointSize, 2);
  // Every upstream end, and every downstream end but a stream's last.
  EXPECT_EQ(plan.endPoints.size(), 5u + 3u);
}

TEST_F(NetworkToolTest, OrderOffMakesEveryLineOnePixelAndObservedReachesBlue) {
  workspace.observedData.reachNames.insert("103");
  tool->cbShowOrder->click();

  const NetworkPlan& plan = tool->Plan();
  for (const auto& l : plan.lines) {
    EXPECT_EQ(l.width, 1) << l.reachId;
    EXPECT_EQ(l.colour, l.reachId == "103" ? QColor(Qt::blue) : QColor(Qt::black)) << l.reachId;
  }
  EXPECT_EQ(plan.endPointSize, 2);
  EXPECT_EQ(plan.highlightMarkSize, 2);

  tool->cbShowEnds->click();
  EXPECT_FALSE(tool->Plan().showEndPoints);
  EXPECT_TRUE(tool->Plan().hasHighlight);
}

TEST_F(NetworkToolTest, AxesAreSquaredAroundTheData) {
  // The example spans 0.15 degrees of longitude and 0.09 of latitude.
  const QRectF r = tool->Plan().range;
  EXPECT_NEAR(r.width(), r.height(), 1e-9);
  EXPECT_NEAR(r.width(), -3.51 - -3.66, 1e-5);
  EXPECT_NEAR(r.center().y(), (57.13 + 57.04) / 2, 1e-5);
}

TEST_F(NetworkToolTest, StartsOnTheFirstReachOfTheFirstStream) {
  EXPECT_EQ(tool->selectedReach.id, "101");
  EXPECT_EQ(tool->lblStreamName->text(), "Allt Mor");
  EXPECT_EQ(tool->lblStreamOrder->text(), "2");
  EXPECT_EQ(tool->lblReachCount->text(), "3");
  EXPECT_EQ(tool->lblReachName->text(), "Upper Allt Mor");
}

TEST_F(NetworkToolTest, ClickReachesEveryListedWindowInOrderOnce) {
  std::vector<std::string> log;
  SpyWindow a(workspace, log, "a"), b(workspace, log, "b");
  tool->RegisterForm(&a);
  tool->RegisterForm(&b);
  tool->RegisterForm(&a);  // listed once
  ASSERT_EQ(tool->registeredForms.size(), 2u);

  tool->ChartClickSeries("202");
  EXPECT_EQ(log, (std::vector<std::string>{"a:202", "b:202"}));
  EXPECT_EQ(tool->selectedReach.id, "202");
  EXPECT_EQ(tool->selectedStream.id, "2");
  EXPECT_EQ(tool->lblReachID->text(), "202");
  // The highlight of a tributary's last reach ends on the reach it joins.
  EXPECT_NEAR(tool->Plan().highlight.down.x(), LineOf(tool->Plan(), "202").down.x(), 1e-9);

  tool->UnregisterForm(&a);
  log.clear();
  tool->ChartClickSeries("101");
  EXPECT_EQ(log, (std::vector<std::string>{"b:101"}));
}

TEST_F(NetworkToolTest, MouseClickOnALineSelectsThatReach) {
  tool->resize(330, 496);
  QWidget* view = tool->PlanWidget();
  // Find a pixel of the line through the tool's own hit test.
  QPointF hit;
  bool found = false;
  for (int x = 0; x < view->width() && !found; ++x)
    for (int y = 0; y < view->height() && !found; ++y)
      if (tool->ReachAt(QPointF(x, y)) == "103") {
        hit = QPointF(x, y);
        found = true;
      }
  ASSERT_TRUE(found) << "reach 103 is drawn nowhere";
  QMouseEvent press(QEvent::MouseButtonPress, hit, view->mapToGlobal(hit), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view, &press);
  EXPECT_EQ(tool->selectedReach.id, "103");
  EXPECT_EQ(tool->ReachAt(QPointF(-50, -50)), "");
}

TEST_F(NetworkToolTest, SetReachFromAWindowRedrawsWithoutNotifying) {
  std::vector<std::string> log;
  SpyWindow a(workspace, log, "a");
  tool->RegisterForm(&a);
  tool->SetReach(*workspace.systemStructure->ReachById("102"));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tool->selectedReach.id, "102");
  EXPECT_EQ(tool->lblStreamID->text(), "1");
}

}  // namespace

namespace {

TEST_F(NetworkToolTest, EnlargedWindowsPlanFillsItAndTheControlsStayUnderIt) {
  tool->show();
  QWidget* view = tool->PlanWidget();
  EXPECT_EQ(view->size(), QSize(300, 300));
  tool->resize(630, 796);
  EXPECT_EQ(view->size(), QSize(600, 600));
  EXPECT_EQ(tool->cbShowOrder->y(), view->geometry().bottom() + 4);
  EXPECT_LE(tool->lblReachID->mapTo(tool.data(), QPoint(0, tool->lblReachID->height())).y(), tool->height());
  // The enlarged plan still finds the reaches where it draws them.
  bool found = false;
  for (int x = 0; x < view->width() && !found; x += 2)
    for (int y = 0; y < view->height() && !found; y += 2) found = tool->ReachAt(QPointF(x, y)) == "103";
  EXPECT_TRUE(found);
  // Never smaller than its opening size.
  tool->resize(100, 100);
  EXPECT_EQ(tool->size(), QSize(330, 496));
}

}  // namespace
