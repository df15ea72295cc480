// The sub-catchment editor's checks: base flow index, area and the
// land-use total, on the example catchment (three landscape units).
#include <gtest/gtest.h>

#include "editors/SubParEdit.h"
#include "support/ParEditTestFixture.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

// Deposition boxes follow the parameter boxes: the tag for a deposition kind is Param::Count plus
// that kind, as the wet deposition edit below uses.
constexpr int kBfi = CSubPar::Param::BaseFlowIndex;
constexpr int kArea = CSubPar::Param::Area;
// Landscape unit k has box tag kFirstPercent + k; in the example, unit 0 is 30, unit 1 is 70 and
// unit 2 is 0 for reach 101.
constexpr int kFirstPercent = TSubParEditForm::kFirstPercentTag;

// Opens the sub-catchment editor on the example and gives its tests short access to the edit core
// and the parameter set.
struct Opened {
  std::unique_ptr<formstest::HookedMainWindow> main = formstest::MainWithExample();
  TSubParEditForm* editor = nullptr;
  Opened() {
    main->EditParSubClick();
    editor = main->subParEditForm;
  }
  pareditor::ParEditCore& core() { return editor->Core(); }
  CParSet& set() { return *main->workspace.parSet; }
  // Errors collects every error-icon message the fake has recorded since its list was last
  // cleared, whichever window showed it.
  QStringList Errors() {
    QStringList texts;
    for (const auto& m : Fakes().messages.shown)
      if (m.icon == platform::MsgIcon::Error) texts << m.text;
    return texts;
  }
};

// The editor opens on reach 101 (area 12) with Apply disabled; each change line starts with the
// reach's name, and a Yes writes both values to the set and adds two log lines.
TEST(SubParEdit, OpensOnTheFirstReachUnmodifiedWithChangeLinesNamingTheReach) {
  Opened o;
  EXPECT_FALSE(o.core().modified);
  EXPECT_FALSE(o.core().ApplyBtn->isEnabled());
  EXPECT_EQ(o.core().Box(kArea)->text(), "12");
  EXPECT_EQ(o.core().Box(kFirstPercent + 1)->text(), "70");
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kBfi, "0.45"));
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), int(CSubPar::Param::Count) + int(CSubPar::Dep::Wet), "4.5"));
  EXPECT_EQ(o.core().changeList, (QStringList{"Reach Upper Allt Mor base flow index changed from 0.5 to 0.45",
                                              "Reach Upper Allt Mor wet deposition changed from 4 to 4.5"}));
  Fakes().messages.Answer(MsgAnswer::Yes);
  o.core().ApplyBtn->click();
  const auto& asked = Fakes().messages.shown.back();
  EXPECT_EQ(asked.caption, "Sub-catchment Parameter Edit Message");
  EXPECT_EQ(asked.text, "Changes will take effect immediately.  Are you sure?");
  EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNo);
  EXPECT_EQ(o.set().subPars.at("101").parameters.GetValue(kBfi), 0.45);
  EXPECT_EQ(o.set().subPars.at("101").deposition.GetValue(CSubPar::Dep::Wet), 4.5);
  EXPECT_EQ(o.set().changeLog.size(), 2u);
}

// Typing without leaving the box is enough to mark the editor modified; answering No to Cancel's
// question keeps the editor open, so the main window still holds it.
TEST(SubParEdit, TypingAloneMarksTheEditorModifiedAndCancelAsksUnderItsCaption) {
  Opened o;
  formstest::Type(o.core(), kBfi, "0.3");
  EXPECT_TRUE(o.core().modified);
  Fakes().messages.Answer(MsgAnswer::No);
  o.core().CancelBtn->click();
  EXPECT_EQ(Fakes().messages.shown.back().caption, "Sub-Catchment Parameter Edit Message");
  EXPECT_TRUE(o.main->subParEditForm);
}

// Each case runs with the lock off and on. A passing value gives one change line, or five with the
// lock on, one per reach of the example. A failing value gives exactly one error and changes no
// reach's working copy.
TEST(SubParEdit, AValueFailingACheckIsNotStoredAndTheLockShowsOneMessage) {
  struct Case {
    int tag;
    const char* typed;
    bool passes;
    const char* message;
  };
  const Case cases[] = {
      {kBfi, "0", true, ""},
      {kBfi, "1", true, ""},
      {kBfi, "1.5", false, "B.F.I. must be in range 0 <= BFI <= 1"},
      {kBfi, "1,000", false, "'1,000' could be 1 or 1000: type 1 if you mean 1. B.F.I. must be in range 0 <= BFI <= 1"},
      {kArea, "0", false, "Area must be > 0.0"},
      {kArea, "0.001", true, ""},
  };
  for (bool locked : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (locked ? " locked" : ""));
      // The message list is cleared per case so Errors sees only this case's messages.
      Fakes().messages.shown.clear();
      Opened o;
      o.editor->LockSub->setChecked(locked);
      // The value of the tested parameter is recorded for every reach before typing, so a refused
      // value can be checked against all of them, not only the shown reach.
      std::map<std::string, double> before;
      for (const auto& [id, block] : o.editor->workingPars) before[id] = block.parameters.GetValue(c.tag);
      EXPECT_EQ(formstest::TypeAndLeave(o.core(), c.tag, c.typed), c.passes);
      if (c.passes) {
        EXPECT_TRUE(o.Errors().isEmpty());
        EXPECT_EQ(o.core().changeList.size(), locked ? 5 : 1);
      } else {
        EXPECT_EQ(o.Errors(), QStringList{c.message});
        EXPECT_TRUE(o.core().changeList.isEmpty());
        for (const auto& [id, block] : o.editor->workingPars)
          EXPECT_EQ(block.parameters.GetValue(c.tag), before[id]) << id;
      }
    }
}

// The cases show the tolerance at work: 99.9 (50 + 49.9) and 100.04 (30 + 70.04) fail, while the
// thirds summing to 100 within rounding, and 30 + 69.996 + 0.004, pass.
TEST(SubParEdit, LandUseTotalIsCheckedToHalfTheLastShownDecimal) {
  struct Case {
    std::vector<double> percentages;
    bool total100;
  };
  const Case cases[] = {
      {{0.1, 64.1, 35.8}, true}, {{30, 70, 0}, true},   {{33.3333333333333, 33.3333333333333, 33.3333333333334}, true},
      {{50, 49.9, 0}, false},    {{50, 50.4, 0}, false}, {{30, 70.04, 0}, false},  // two decimals shown: off by 0.04
      {{30, 69.996, 0.004}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.percentages));
    EXPECT_EQ(LandUseTotalIs100(c.percentages), c.total100);
  }
}

// After 0.1 and 64.1 the third unit is still 0, so the total is 64.2 and leaving the group fails;
// 35.8 brings it to 100, and only the failed exit's message was shown.
TEST(SubParEdit, LeavingTheLandUseGroupChecksTheTotalAndApplyRefusesABadOne) {
  Opened o;
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kFirstPercent, "0.1"));
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kFirstPercent + 1, "64.1"));
  EXPECT_FALSE(o.editor->SubLandGroupExit());
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kFirstPercent + 2, "35.8"));
  EXPECT_TRUE(o.editor->SubLandGroupExit());
  EXPECT_EQ(o.Errors(), QStringList{TSubParEditForm::kTotalMessage});

  // A total broken again is refused before the question, and nothing is written.
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kFirstPercent + 2, "35"));
  Fakes().messages.shown.clear();
  o.core().ApplyBtn->click();
  EXPECT_EQ(o.Errors(), QStringList{TSubParEditForm::kTotalMessage});
  EXPECT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(o.set().subPars.at("101").landscapePercent.GetValue(0), 30.0);
  // OK refuses as well and keeps the editor open.
  Fakes().messages.Answer(MsgAnswer::Yes);
  // Yes is queued, yet OK refuses on the total before asking, so the editor stays open and the log
  // stays empty.
  o.core().OkBtn->click();
  formstest::Settle();
  EXPECT_TRUE(o.main->subParEditForm);
  EXPECT_TRUE(o.set().changeLog.empty());
}

// Area 20 is typed but not left; moving the tree to reach 202 must still commit it to 101's
// working copy, and coming back shows 20 again.
TEST(SubParEdit, ABoxTypedIntoIsCommittedToItsReachBeforeAnotherIsShown) {
  Opened o;
  formstest::Type(o.core(), kArea, "20");
  auto& tree = *o.editor->Chooser().tvStructure;
  tree.setCurrentItem(tree.topLevelItem(1)->child(1));  // reach 202
  EXPECT_EQ(o.editor->workingPars.at("101").parameters.GetValue(kArea), 20.0);
  EXPECT_EQ(o.editor->workingPars.at("202").parameters.GetValue(kArea), 5.0);
  EXPECT_EQ(o.core().Box(kArea)->text(), "5");
  tree.setCurrentItem(tree.topLevelItem(0)->child(0));
  EXPECT_EQ(o.core().Box(kArea)->text(), "20");
}

// UpdateReach moves both the chooser's current reach and the tree's selection to 201, whose area
// box reads 6.
TEST(SubParEdit, FollowsTheNetworkToolAndTellsItOfItsOwnChoice) {
  Opened o;
  CReach reach("201", "Upper Feith");
  o.editor->UpdateReach(reach);
  EXPECT_EQ(o.editor->Chooser().currentReach.id, "201");
  EXPECT_EQ(o.core().Box(kArea)->text(), "6");
  EXPECT_EQ(o.editor->Chooser().tvStructure->currentItem()->text(0), "201");
}

}  // namespace
