// The reach editor's own parts: the discharge / abstraction switch and its
// page, the reach list of a one-stream network, and what Apply leaves alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/ReachParEdit.h"
#include "platform/TabRows.h"
#include "support/ParEditTestFixture.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

constexpr int kWidth = CReachPar::Param::Width;
constexpr int kSwitch = CReachPar::Param::EffluentSwitch;

bool SwitchPageShown(TReachParEditForm& editor) {
  return editor.PageControl1->isTabVisible(editor.PageControl1->indexOf(editor.TabSheet7));
}

TEST(ReachParEdit, TheSwitchShowsItsPageAndOnlyApplyWritesIt) {
  auto main = formstest::MainWithExample();
  main->workspace.parSet->reachPars.at("101").parameters.Value(kSwitch) = 7.0;  // not the editor's to write
  main->EditParReachClick();
  TReachParEditForm& editor = *main->reachParEditForm;
  EXPECT_FALSE(editor.STWCheck->isChecked());
  EXPECT_FALSE(SwitchPageShown(editor));
  editor.STWCheck->click();
  EXPECT_TRUE(SwitchPageShown(editor));
  EXPECT_TRUE(editor.Core().modified);
  EXPECT_TRUE(editor.Core().changeList.isEmpty());
  EXPECT_FALSE(main->workspace.parSet->reachPars.at("101").effluentSwitch);

  // Another reach shows its own switch; coming back shows the edited one.
  auto& tree = *editor.Chooser().tvStructure;
  tree.setCurrentItem(tree.topLevelItem(0)->child(2));  // 103, switched on in the file
  EXPECT_TRUE(editor.STWCheck->isChecked());
  tree.setCurrentItem(tree.topLevelItem(0)->child(1));  // 102
  EXPECT_FALSE(SwitchPageShown(editor));
  tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  EXPECT_TRUE(editor.STWCheck->isChecked());

  // Only the switch changed: OK asks, and its Yes writes the switch.
  Fakes().messages.Answer(MsgAnswer::Yes);
  editor.Core().OkBtn->click();
  formstest::Settle();
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].text, "Parameters have been changed.  Keep changes?");
  const CReachPar& stored = main->workspace.parSet->reachPars.at("101");
  EXPECT_TRUE(stored.effluentSwitch);
  EXPECT_EQ(stored.parameters.GetValue(kSwitch), 7.0);
  EXPECT_TRUE(main->workspace.parSet->changeLog.empty());
}

// The tab texts the strip users see draws, in page order.
QStringList DrawnTabs(const platform::TabRows& strip) {
  std::vector<platform::TabRows::DrawnTab> drawn = strip.Drawn();
  std::sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  QStringList texts;
  for (const auto& tab : drawn) texts << tab.text;
  return texts;
}

// The fault: the strip drew the hidden effluent page's tab for every reach,
// and a click on it opened an empty page.
TEST(ReachParEdit, EffluentPageIsNeitherDrawnNorReachedWhileTheSwitchIsOff) {
  auto main = formstest::MainWithExample();
  main->show();
  main->EditParReachClick();
  TReachParEditForm& editor = *main->reachParEditForm;
  QCoreApplication::processEvents();
  auto* strip = editor.findChild<platform::TabRows*>();
  ASSERT_TRUE(strip);
  const QStringList five = {"Dimensions", "Flow", "PDC", "DOC", "DIC"};
  ASSERT_FALSE(editor.STWCheck->isChecked());
  EXPECT_EQ(DrawnTabs(*strip), five);

  // No click anywhere on the strip, and no Ctrl+Tab, reaches the page.
  for (int y = 0; y < strip->height(); y += 2)
    for (int x = 0; x < strip->width(); x += 4) {
      QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(x, y));
      ASSERT_NE(editor.PageControl1->currentWidget(), editor.TabSheet7) << x << "," << y;
    }
  QStringList visited;
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(editor.PageControl1, Qt::Key_Tab, Qt::ControlModifier);
    visited << editor.PageControl1->tabText(editor.PageControl1->currentIndex());
  }
  EXPECT_FALSE(visited.contains("Effluent / Abstractions")) << visited.join(", ").toStdString();

  // Switched on, the tab is drawn and a click on it opens the page; switched
  // off again, the strip leaves it and shows the first page.
  editor.STWCheck->click();
  EXPECT_EQ(DrawnTabs(*strip), five + QStringList{"Effluent / Abstractions"});
  for (const auto& tab : strip->Drawn())
    if (tab.text == "Effluent / Abstractions") QTest::mouseClick(strip, Qt::LeftButton, {}, tab.rect.center());
  EXPECT_EQ(editor.PageControl1->currentWidget(), editor.TabSheet7);
  editor.STWCheck->click();
  EXPECT_EQ(DrawnTabs(*strip), five);
  EXPECT_NE(editor.PageControl1->currentWidget(), editor.TabSheet7);
  const auto drawn = strip->Drawn();
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const auto& tab) { return tab.selected; }));
}

TEST(ReachParEdit, OneStreamShowsTheListOfReachNames) {
  auto main = formstest::MakeMainWindow();
  auto set = std::make_unique<CParSet>();
  std::shared_ptr<CStructure> network;
  ASSERT_TRUE(set->ReadText(formstest::kExampleBase + ".par", network));
  main->workspace.parSet = std::move(set);
  main->workspace.SetStructure(network);
  main->EditParReachClick();
  TReachParEditForm& editor = *main->reachParEditForm;
  QComboBox& list = *editor.Chooser().ReachComboBox;
  EXPECT_TRUE(editor.Chooser().tvStructure->isHidden());
  ASSERT_EQ(list.count(), 5);
  EXPECT_EQ(list.itemText(0), "Upper Allt Mor");
  EXPECT_EQ(editor.Core().Box(kWidth)->text(), "2.5");
  list.setCurrentIndex(3);
  EXPECT_EQ(editor.Chooser().currentReach.id, "201");
  EXPECT_EQ(editor.Core().Box(kWidth)->text(), "1.5");
  list.setEditText("typed");  // selects nothing
  EXPECT_EQ(editor.Chooser().currentReach.id, "201");
  editor.UpdateReach(CReach("102", "Middle Allt Mor"));
  EXPECT_EQ(list.currentIndex(), 1);
  EXPECT_EQ(editor.Core().Box(kWidth)->text(), "3.5");
}

}  // namespace
