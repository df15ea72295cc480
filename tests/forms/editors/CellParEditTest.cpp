// The landscape-unit editor: one tab per unit, the lock, and the commit
// that a tab change makes.
#include <gtest/gtest.h>

#include "editors/CellParEdit.h"
#include "support/ParEditTestFixture.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

// The box tags also serve as indexes into the parameter block, so GetValue with the same tag reads
// the value that box edits.
constexpr int kPdcToSoc = CCellPar::Param::OrganicPDCtoSOC;             // tag 0
constexpr int kReturnTime = CCellPar::Param::OrganicReturnTime;         // tag 31, no key filter
// Initial-value boxes are tagged past an offset of 54, so this tag is not an index into
// initialValues; the Apply test reads the stored value back through
// CCellPar::Initial::SoilTemperature instead.
constexpr int kSoilTemperature = 54 + CCellPar::Initial::SoilTemperature;  // tag 65

// Opens the example through the main window's own click handler and takes the editor pointer from
// the main window only after that click has created it.
struct Opened {
  std::unique_ptr<formstest::HookedMainWindow> main = formstest::MainWithExample();
  TCellParEditForm* editor = nullptr;
  Opened() {
    main->EditParCellClick();
    editor = main->cellParEditForm;
  }
  pareditor::ParEditCore& core() { return editor->Core(); }
  CParSet& set() { return *main->workspace.parSet; }
};

// Unit 0 is shown on opening, so the header carries its long name until SelectUnit moves to
// another tab.
TEST(CellParEdit, OneTabPerUnitAndTheLongNameAsHeader) {
  Opened o;
  ASSERT_EQ(o.editor->TabControl1->count(), 3);
  EXPECT_EQ(o.editor->TabControl1->tabText(2), "Arable");
  EXPECT_EQ(o.editor->ParEditLabel->text(), "Coniferous forest");
  EXPECT_EQ(o.editor->CellSubLabel->text(), "Editing individual landscape unit");
  EXPECT_TRUE(o.editor->SelectUnit(1));
  EXPECT_EQ(o.editor->ParEditLabel->text(), "Heather moorland");
  EXPECT_EQ(o.core().Box(kSoilTemperature)->text(), "8");
  // The box count covers every tag of all three blocks, not only those on the visible page.
  EXPECT_EQ(o.core().Boxes().size(), 66u);
}

TEST(CellParEdit, ChangeLineStartsWithTheUnitsShortNameAndApplyWritesEveryUnit) {
  Opened o;
  ASSERT_TRUE(o.editor->SelectUnit(2));
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kSoilTemperature, "-1.5"));
  EXPECT_EQ(o.core().changeList, QStringList{"Arable initial soil temperature changed from 8 to -1.5"});
  // The answer is set before the click, because Apply asks its question while click() runs.
  Fakes().messages.Answer(MsgAnswer::Yes);
  o.core().ApplyBtn->click();
  EXPECT_EQ(Fakes().messages.shown.back().caption, "Cell Parameter Edit Message");
  EXPECT_EQ(Fakes().messages.shown.back().text, "Changes will take effect immediately.  Are you sure?");
  // Only the shown unit's block takes the value. Unit 1 keeping 8 shows that Apply writes each
  // unit from its own working copy.
  EXPECT_EQ(o.set().cellPars[2].initialValues.GetValue(CCellPar::Initial::SoilTemperature), -1.5);
  EXPECT_EQ(o.set().cellPars[1].initialValues.GetValue(CCellPar::Initial::SoilTemperature), 8.0);
}

TEST(CellParEdit, LockedCommitWritesOneLinePerUnit) {
  Opened o;
  // With the lock checked, one commit reaches every unit, and each line carries that unit's short
  // name, in unit order.
  o.editor->LockCellParCheck->setChecked(true);
  EXPECT_EQ(o.editor->CellSubLabel->text(), "Editing ALL landscape units!");
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kPdcToSoc, "0.002"));
  EXPECT_EQ(o.core().changeList,
            (QStringList{"Forest organic layer PDC to SOC transformation rate changed from 0.01 to 0.002",
                         "Moor organic layer PDC to SOC transformation rate changed from 0.01 to 0.002",
                         "Arable organic layer PDC to SOC transformation rate changed from 0.01 to 0.002"}));
  for (const CCellPar& unit : o.editor->workingPars) EXPECT_EQ(unit.parameters.GetValue(kPdcToSoc), 0.002);
}

// Type without leaving, so the tab change itself has to commit the pending text to unit 0 before
// unit 1's values replace the boxes.
TEST(CellParEdit, ATabChangeCommitsToTheOldUnitOrStaysWhenTheTextIsNoNumber) {
  Opened o;
  formstest::Type(o.core(), kReturnTime, "12");
  ASSERT_TRUE(o.editor->SelectUnit(1));
  EXPECT_EQ(o.editor->workingPars[0].parameters.GetValue(kReturnTime), 12.0);
  EXPECT_NE(o.editor->workingPars[1].parameters.GetValue(kReturnTime), 12.0);

  // This box has no key filter, so the letter reaches the box and the refusal comes from the tab
  // change's commit.
  formstest::Type(o.core(), kReturnTime, "x");  // a box without key filter
  // A refused commit makes SelectUnit return false, keeping tab 1 current with its header
  // unchanged.
  EXPECT_FALSE(o.editor->SelectUnit(2));
  EXPECT_EQ(o.editor->TabControl1->currentIndex(), 1);
  EXPECT_EQ(Fakes().messages.shown.back().text, "You must enter a number!");
  EXPECT_EQ(o.editor->ParEditLabel->text(), "Heather moorland");
}

// The fault: a box left and then committed once more by a tab change wrote
// its change line twice.
TEST(CellParEdit, ATabChangeAfterTheBoxWasLeftWritesNoSecondLine) {
  // Leaving the box commits the value and writes its one line, so the tab change's commit must
  // find nothing new to record.
  Opened o;
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kReturnTime, "12"));
  ASSERT_TRUE(o.editor->SelectUnit(1));
  EXPECT_EQ(o.core().changeList, QStringList{"Forest organic layer return time changed from 0.1 to 12"});
}

}  // namespace
