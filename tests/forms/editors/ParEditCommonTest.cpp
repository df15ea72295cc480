// What the four editors share, shown on the reach editor over the example
// catchment: change lines, the Apply, OK and Cancel questions, commits,
// key filters and the lock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <functional>

#include "editors/CellParEdit.h"
#include "editors/ReachParEdit.h"
#include "editors/RiverParEdit.h"
#include "editors/SubParEdit.h"
#include "platform/NumberFormat.h"
#include "support/CommaLocale.h"
#include "support/ParEditTestFixture.h"
#include "support/Tolerance.h"

using formstest::Fakes;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

constexpr int kLength = CReachPar::Param::Length;
constexpr int kWidth = CReachPar::Param::Width;
constexpr int kLatitude = CReachPar::Param::Latitude;
constexpr int kArea = CReachPar::Param::Area;
constexpr int kSettling = CReachPar::Param::PDCSettlingVelocity;
constexpr int kEffluentFlow = CReachPar::Param::EffluentFlow;

const QString kWidthLine = "Reach 101 (Upper Allt Mor) width changed from 2.5 to 12.5";

struct Opened {
  std::unique_ptr<formstest::HookedMainWindow> main = formstest::MainWithExample();
  TReachParEditForm* editor = nullptr;
  Opened() {
    main->EditParReachClick();
    editor = main->reachParEditForm;
  }
  pareditor::ParEditCore& core() { return editor->Core(); }
  CParSet& set() { return *main->workspace.parSet; }
  double Stored(const char* reach, int tag) { return set().reachPars.at(reach).parameters.GetValue(tag); }
  QStringList LogLines() { return main->workspace.forms.LogForm->Lines(); }
};

using Main = formstest::HookedMainWindow;

// How a test opens each editor and finds its core (null once it is closed).
struct EditorAccess {
  void (Main::*open)();
  pareditor::ParEditCore* (*core)(Main&);
};
const EditorAccess kCellEditor{&Main::EditParCellClick,
                               [](Main& m) { return m.cellParEditForm ? &m.cellParEditForm->Core() : nullptr; }};
const EditorAccess kRiverEditor{&Main::EditParRiverClick,
                                [](Main& m) { return m.riverParEditForm ? &m.riverParEditForm->Core() : nullptr; }};
const EditorAccess kReachEditor{&Main::EditParReachClick,
                                [](Main& m) { return m.reachParEditForm ? &m.reachParEditForm->Core() : nullptr; }};
const EditorAccess kSubEditor{&Main::EditParSubClick,
                              [](Main& m) { return m.subParEditForm ? &m.subParEditForm->Core() : nullptr; }};

TEST(ParEditConventions, ApplyWritesTheValueAndOnlyThenLogsTheChangeLine) {
  Opened o;
  EXPECT_FALSE(o.core().ApplyBtn->isEnabled());
  EXPECT_EQ(o.core().Box(kWidth)->text(), "2.5");
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "12.5"));
  EXPECT_EQ(o.core().changeList, QStringList{kWidthLine});
  // Not applied: neither the set, nor its change log, nor the log window know of it.
  EXPECT_EQ(o.Stored("101", kWidth), 2.5);
  EXPECT_TRUE(o.set().changeLog.empty());
  EXPECT_FALSE(o.LogLines().contains(kWidthLine));

  Fakes().messages.Answer(MsgAnswer::Yes);
  o.core().ApplyBtn->click();
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  const auto& asked = Fakes().messages.shown[0];
  EXPECT_EQ(asked.caption, "Reach Parameter Edit Message");
  EXPECT_EQ(asked.text, "Parameters have been changed.  Keep changes?");
  EXPECT_EQ(asked.icon, MsgIcon::Warning);
  EXPECT_EQ(asked.buttons, MsgButtons::YesNoCancel);

  EXPECT_EQ(o.Stored("101", kWidth), 12.5);
  EXPECT_EQ(o.set().changeLog, std::vector<std::string>{kWidthLine.toStdString()});
  EXPECT_EQ(o.LogLines().count(kWidthLine), 1);
  EXPECT_EQ(o.main->StatusPanel(1), "Parameters: catchment.par [Modified]");
  EXPECT_EQ(o.main->windowTitle(), "OSKO: Allt Mor example catchment");
  EXPECT_TRUE(o.core().changeList.isEmpty());
  EXPECT_FALSE(o.core().ApplyBtn->isEnabled());

  // Nothing new: OK asks nothing, and closing marks the set changed.
  o.core().OkBtn->click();
  formstest::Settle();
  EXPECT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_FALSE(o.main->reachParEditForm);
  EXPECT_TRUE(o.set().changed);
  EXPECT_EQ(o.LogLines().count(kWidthLine), 1);
}

TEST(ParEditConventions, OkAndCancelPaths) {
  struct Case {
    const char* name;
    bool ok;  // OK, else Cancel
    std::vector<MsgAnswer> answers;
    bool staysOpen;
    bool written;
    bool setChanged;
  };
  const Case cases[] = {
      {"OK, keep", true, {MsgAnswer::Yes}, false, true, true},
      {"OK, do not keep", true, {MsgAnswer::No}, false, false, true},
      {"Cancel, sure", false, {MsgAnswer::Yes}, false, false, true},
      {"Cancel, not sure", false, {MsgAnswer::No}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fakes().messages.shown.clear();
    Opened o;
    ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "12.5"));
    for (MsgAnswer a : c.answers) Fakes().messages.Answer(a);
    (c.ok ? o.core().OkBtn : o.core().CancelBtn)->click();
    formstest::Settle();
    EXPECT_EQ(Fakes().messages.shown.size(), c.answers.size());
    if (!c.ok) {
      EXPECT_EQ(Fakes().messages.shown[0].text, "Parameters have been changed.  Are you sure?");
      EXPECT_EQ(Fakes().messages.shown[0].caption, "Reach Parameter Edit Message");
    }
    EXPECT_EQ(bool(o.main->reachParEditForm), c.staysOpen);
    EXPECT_EQ(o.Stored("101", kWidth), c.written ? 12.5 : 2.5);
    EXPECT_EQ(o.set().changeLog.size(), c.written ? 1u : 0u);
    if (c.staysOpen) {
      // The edit is still there to apply.
      EXPECT_EQ(o.core().Box(kWidth)->text(), "12.5");
      EXPECT_EQ(o.core().changeList, QStringList{kWidthLine});
      EXPECT_EQ(o.editor->workingPars.at("101").parameters.GetValue(kWidth), 12.5);
    } else {
      EXPECT_EQ(o.set().changed, c.setChanged);
    }
  }
}

// The fault: OK asked "Keep changes?" and its Yes ran Apply with Apply's own
// question, so the reach editor asked the same thing twice. Every editor
// asks once: Yes writes and closes, No closes without writing.
TEST(ParEditConventions, OkAsksOneQuestionInEveryEditor) {
  struct Case {
    const char* caption;
    EditorAccess editor;
    int tag;
  };
  const Case cases[] = {
      {"Cell Parameter Edit Message", kCellEditor, 3},
      {"River Parameter Edit Message", kRiverEditor, 0},
      {"Reach Parameter Edit Message", kReachEditor, kArea},
      {"Sub-Catchment Parameter Edit Message", kSubEditor, CSubPar::Param::Area},
  };
  for (const Case& c : cases)
    for (const MsgAnswer keep : {MsgAnswer::Yes, MsgAnswer::No}) {
      SCOPED_TRACE(std::string(c.caption) + (keep == MsgAnswer::Yes ? ", keep" : ", do not keep"));
      Fakes().messages.shown.clear();
      auto main = formstest::MainWithExample();
      ((*main).*c.editor.open)();
      ASSERT_TRUE(formstest::TypeAndLeave(*c.editor.core(*main), c.tag, "5"));
      Fakes().messages.Answer(keep);
      c.editor.core(*main)->OkBtn->click();
      formstest::Settle();
      ASSERT_EQ(Fakes().messages.shown.size(), 1u);
      EXPECT_EQ(Fakes().messages.shown[0].caption, c.caption);
      EXPECT_EQ(Fakes().messages.shown[0].text, "Parameters have been changed.  Keep changes?");
      EXPECT_EQ(Fakes().messages.shown[0].buttons, MsgButtons::YesNo);
      EXPECT_FALSE(c.editor.core(*main));
      EXPECT_EQ(main->workspace.parSet->changeLog.size(), keep == MsgAnswer::Yes ? 1u : 0u);
    }
}

// The fault: Apply's question answered No left the declined values in the
// working copy, the boxes and the list of changes, and the next Apply or OK
// wrote them. Every editor, the in-stream one too, goes back to the values
// the set holds, and a later Apply writes only what was typed after.
TEST(ParEditConventions, ApplyAnsweredNoTakesTheDeclinedValuesBackInEveryEditor) {
  struct Case {
    const char* name;
    EditorAccess editor;
    int tag;
    int otherTag;
  };
  const Case cases[] = {
      {"landscape unit", kCellEditor, 3, 4},
      {"in-stream", kRiverEditor, 0, 1},
      {"reach", kReachEditor, kArea, kWidth},
      {"sub-catchment", kSubEditor, CSubPar::Param::Area,
       CSubPar::Param::BaseFlowIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fakes().messages.shown.clear();
    auto main = formstest::MainWithExample();
    ((*main).*c.editor.open)();
    pareditor::ParEditCore& core = *c.editor.core(*main);
    ASSERT_TRUE(formstest::TypeAndLeave(core, c.tag, "5"));
    Fakes().messages.Answer(MsgAnswer::Yes);
    core.ApplyBtn->click();
    ASSERT_TRUE(formstest::TypeAndLeave(core, c.tag, "7"));
    Fakes().messages.Answer(MsgAnswer::No);
    core.ApplyBtn->click();
    EXPECT_EQ(core.Box(c.tag)->text(), "5");
    EXPECT_TRUE(core.changeList.isEmpty());
    EXPECT_FALSE(core.ApplyBtn->isEnabled());

    ASSERT_TRUE(formstest::TypeAndLeave(core, c.otherTag, "0.75"));
    Fakes().messages.Answer(MsgAnswer::Yes);
    core.ApplyBtn->click();
    const std::vector<std::string>& log = main->workspace.parSet->changeLog;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[1].ends_with(" to 0.75")) << log[1];
    core.OkBtn->click();
    formstest::Settle();
    EXPECT_EQ(Fakes().messages.shown.size(), 3u);
    ASSERT_FALSE(c.editor.core(*main));
    ((*main).*c.editor.open)();
    EXPECT_EQ(c.editor.core(*main)->Box(c.tag)->text(), "5");
  }
}

// The fault: after Apply, showing another reach (which sets the boxes'
// texts and so enables Apply) made OK ask "Keep changes?" about nothing.
TEST(ParEditConventions, OkAsksNothingAfterApplyWhenOnlyAnotherReachWasShown) {
  Opened o;
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "12.5"));
  Fakes().messages.Answer(MsgAnswer::Yes);
  o.core().ApplyBtn->click();
  auto& tree = *o.editor->Chooser().tvStructure;
  tree.setCurrentItem(tree.topLevelItem(1));
  EXPECT_TRUE(o.core().ApplyBtn->isEnabled());
  o.core().OkBtn->click();
  formstest::Settle();
  EXPECT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_FALSE(o.main->reachParEditForm);
  EXPECT_EQ(o.Stored("101", kWidth), 12.5);
}

// The fault: a box wrote a change line each time it was left, and one when
// its value was typed back to what it was; with the lock, one for every
// reach, also those already holding the value. A line is written per value
// changed, once.
TEST(ParEditConventions, ALineIsWrittenOncePerValueChanged) {
  struct Case {
    const char* name;
    std::function<void(Opened&)> act;
    QStringList lines;
  };
  const QString settling = "open water PDC settling velocity changed from 0.1 to 0.25";
  const Case cases[] = {
      {"left twice",
       [](Opened& o) {
         ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "12.5"));
         EXPECT_TRUE(o.core().BoxLeft(o.core().Box(kWidth)));
       },
       {kWidthLine}},
      {"typed back before it was left",
       [](Opened& o) {
         formstest::Type(o.core(), kWidth, "12.5");
         ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "2.5"));
       },
       {}},
      {"typed back after it was left",
       [](Opened& o) {
         ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "12.5"));
         ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "2.5"));
       },
       {kWidthLine, "Reach 101 (Upper Allt Mor) width changed from 2.5 to 2.5"}},
      {"locked, the value every reach holds",
       [](Opened& o) {
         o.editor->LockReaches->setChecked(true);
         ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kSettling, "0.1"));
       },
       {}},
      {"locked, the value one reach holds",
       [](Opened& o) {
         ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kSettling, "0.25"));
         o.core().changeList.clear();
         o.editor->LockReaches->setChecked(true);
         ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kSettling, "0.25"));
       },
       {"Reach 102 (Middle Allt Mor) " + settling, "Reach 103 (Lower Allt Mor) " + settling,
        "Reach 201 (Upper Feith) " + settling, "Reach 202 (Lower Feith) " + settling}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opened o;
    c.act(o);
    EXPECT_EQ(o.core().changeList, c.lines);
  }
}

TEST(ParEditConventions, AValueTypedAndNotLeftIsCommittedBeforeApplyAndOk) {
  {
    Opened o;
    formstest::Type(o.core(), kWidth, "7");
    Fakes().messages.Answer(MsgAnswer::Yes);
    o.core().ApplyBtn->click();
    EXPECT_EQ(o.Stored("101", kWidth), 7.0);
    EXPECT_EQ(o.set().changeLog.size(), 1u);
  }
  {
    Opened o;
    formstest::Type(o.core(), kWidth, "7");
    Fakes().messages.Answer(MsgAnswer::Yes);
    o.core().OkBtn->click();
    EXPECT_EQ(Fakes().messages.shown.back().text, "Parameters have been changed.  Keep changes?");
    EXPECT_EQ(o.Stored("101", kWidth), 7.0);
  }
}

// The fault: Return in a box holding a refused text showed the refusal
// twice, once from OK's commit and once more as the message box took the
// focus from the box.
TEST(ParEditConventions, ReturnInABoxHoldingARefusedTextShowsTheRefusalOnce) {
  Opened o;
  QLineEdit* box = o.core().Box(kLength);
  formstest::Type(o.core(), kLength, "4,500");
  int shown = 0;
  Fakes().messages.whenShown = [box, &shown](const platform::fakes::ShownMessage&) {
    if (shown++ > 0) return;
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(box, &out);
  };
  QTest::keyClick(box, Qt::Key_Return);
  Fakes().messages.whenShown = nullptr;
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_TRUE(Fakes().messages.shown[0].text.startsWith("'4,500' could be 4.5 or 4500: type 4500"));
  formstest::Settle();
  ASSERT_TRUE(o.main->reachParEditForm);
  EXPECT_EQ(o.editor->workingPars.at("101").parameters.GetValue(kLength), 4000.0);
}

// The fault: a click on another reach while the box held a refused text
// showed the refusal twice, as the box lost the focus to the tree and as
// the tree asked for the box's commit. Shown once, the reach stays.
TEST(ParEditConventions, AnotherReachClickedWithARefusedTextShowsTheRefusalOnce) {
  Opened o;
  o.main->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(o.main.get()));
  QLineEdit* box = o.core().Box(kWidth);
  box->setFocus();
  formstest::Type(o.core(), kWidth, "-1");
  auto& tree = *o.editor->Chooser().tvStructure;
  tree.setFocus();
  tree.setCurrentItem(tree.topLevelItem(1));
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].text, "'-1' has a minus sign: this box takes only numbers without a sign.");
  EXPECT_EQ(o.editor->Chooser().currentReach.id, "101");
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), box);
}

// The fault: Cancel or the close box on an editor whose box held a text its
// check refuses refused it once more as the box lost the focus to the
// window's closing. Both close the editor; nothing is stored from the box.
TEST(ParEditConventions, CancelAndTheCloseBoxCloseAnEditorWhoseBoxHoldsARefusedText) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "Cancel" : "close box");
    Fakes().messages.shown.clear();
    Opened o;
    o.main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o.main.get()));
    QLineEdit* box = o.core().Box(kWidth);
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    ASSERT_FALSE(formstest::PasteAndLeave(o.core(), kWidth, "abc"));
    QCoreApplication::processEvents();
    ASSERT_EQ(Fakes().messages.shown.size(), 1u);
    if (cancel) {
      Fakes().messages.Answer(MsgAnswer::Yes);
      o.core().CancelBtn->click();
    } else {
      o.editor->parentWidget()->close();
    }
    formstest::Settle();
    EXPECT_FALSE(o.main->reachParEditForm);
    EXPECT_EQ(Fakes().messages.shown.size(), cancel ? 2u : 1u);
    EXPECT_EQ(o.Stored("101", kWidth), 2.5);
  }
}

TEST(ParEditConventions, OnlyFiniteNumbersAreStored) {
  for (const char* pasted : {"abc", "", "inf", "nan", "1e999", "2.5x"}) {
    SCOPED_TRACE(pasted);
    Fakes().messages.shown.clear();
    Opened o;
    QLineEdit* box = o.core().Box(kWidth);
    box->selectAll();
    box->insert(pasted);  // as a paste: no key filter
    EXPECT_FALSE(o.core().BoxLeft(box));
    ASSERT_EQ(Fakes().messages.shown.size(), 1u);
    EXPECT_EQ(Fakes().messages.shown[0].text, "You must enter a number!");
    EXPECT_EQ(Fakes().messages.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(o.editor->workingPars.at("101").parameters.GetValue(kWidth), 2.5);
    EXPECT_TRUE(o.core().changeList.isEmpty());
    EXPECT_TRUE(o.core().modified);
    // Apply, the user's next action, does not act on it either.
    QCoreApplication::processEvents();
    o.core().ApplyBtn->click();
    EXPECT_EQ(Fakes().messages.shown.size(), 2u);
    EXPECT_EQ(o.Stored("101", kWidth), 2.5);
  }
}

TEST(ParEditConventions, KeyFiltersDropWhatTheBoxDoesNotTake) {
  struct Case {
    int tag;
    const char* typed;
    const char* shown;
  };
  // Every key of a number is kept, whatever the box takes; the rest is dropped.
  const Case cases[] = {
      {kLength, "-12.5e1", "-12.5e1"},  // whole number
      {kArea, "-1.5e3", "-1.5e3"},      // number
      {kLatitude, "-57.5e", "-57.5e"},  // number with sign
      {kEffluentFlow, "a-1", "a-1"},    // no filter
      {kArea, "0,009", "0,009"},       {kArea, "3E-5", "3E-5"},     {kLength, "3E+5", "3E+5"},
      {kArea, "1e5e-+3", "1e5e-+3"},   {kArea, "2E+-4", "2E+-4"},   {kArea, "4-2", "4-2"},
      {kArea, "x1 2;5%", "125"},       {kLength, "1_000m", "1000"},
  };
  Opened o;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    formstest::Type(o.core(), c.tag, c.typed);
    EXPECT_EQ(o.core().Box(c.tag)->text(), c.shown);
  }
}

// The fault: a comma typed where "." is the user's separator was dropped, so
// "0,009" showed as "0009" and Apply stored 9.
TEST(ParEditConventions, TypedCommaIsTheDecimalSeparatorInEveryLocale) {
  struct Case {
    QLocale locale;
    const char* typed;
    std::optional<double> stored;  // none: refused
  };
  const QLocale british(QLocale::English, QLocale::UnitedKingdom);
  const QLocale american(QLocale::English, QLocale::UnitedStates);
  const QLocale swiss(QLocale::German, QLocale::Switzerland);
  const QLocale german(QLocale::German, QLocale::Germany);
  const Case cases[] = {
      {british, "0,009", 0.009},
      {american, "0,009", 0.009},
      {QLocale::c(), "2,5E-3", 0.0025},
      {swiss, "0,009", 0.009},
      {swiss, "0.009", 0.009},
      {german, "0,009", 0.009},
      {german, "1.5", 1.5},
      {british, "1,234.5", std::nullopt},
      {german, "1.234,5", std::nullopt},
      {american, "1,2,3", std::nullopt},
      {swiss, "1.2.3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
    formstest::ScopedLocale locale(c.locale);
    Fakes().messages.shown.clear();
    Opened o;
    const bool taken = formstest::TypeAndLeave(o.core(), kSettling, c.typed);
    EXPECT_EQ(o.core().Box(kSettling)->text(), c.typed);
    EXPECT_EQ(taken, c.stored.has_value());
    Fakes().messages.Answer(MsgAnswer::Yes);
    o.core().ApplyBtn->click();
    EXPECT_EQ(o.Stored("101", kSettling), c.stored.value_or(0.1));
    if (!c.stored) {
      EXPECT_EQ(Fakes().messages.shown.front().text, "You must enter a number!");
    }
  }
}

// The fault: keys a box does not take were dropped, so "-5" typed into an
// unsigned box stored 5 and "1,5" typed into the whole-number length stored
// 15. The box keeps them and refuses the number, saying what it takes; what
// it takes is stored. Text pasted into a box (no key filter: a blank before
// the sign stays) meets the same refusals.
TEST(ParEditConventions, NumbersABoxDoesNotTakeAreRefusedNotChanged) {
  const QString notANumber = "You must enter a number!";
  struct Case {
    int tag;
    const char* text;
    bool pasted;
    std::optional<double> stored;  // none: refused
    QString refusal;
  };
  const Case cases[] = {
      {kArea, "-5", false, std::nullopt, "'-5' has a minus sign: this box takes only numbers without a sign."},
      {kArea, "+5", false, 5.0, ""},
      {kArea, "5E-1", false, 0.5, ""},
      {kLength, "1,5", false, std::nullopt, "'1,5' is not a whole number: this box takes only whole numbers."},
      {kLength, "-40", false, std::nullopt, "'-40' has a minus sign: this box takes only numbers without a sign."},
      {kLength, "1.2346E5", false, 123460.0, ""},
      {kLength, "4000,0", false, 4000.0, ""},
      {kLatitude, "-3,75", false, -3.75, ""},
      {kEffluentFlow, "-0,5", false, -0.5, ""},
      {kArea, "2E+-4", false, std::nullopt, notANumber},
      {kArea, " -5", true, std::nullopt, "' -5' has a minus sign: this box takes only numbers without a sign."},
      {kLength, "1,5", true, std::nullopt, "'1,5' is not a whole number: this box takes only whole numbers."},
      {kWidth, "4,500", true, std::nullopt, "'4,500' could be 4.5 or 4500: type 4.5 or 4500, whichever you mean."},
      {kLength, "4,500", true, std::nullopt,
       "'4,500' could be 4.5 or 4500: type 4500 if you mean 4500. '4.5' is not a whole number: this box takes only "
       "whole numbers."},
      {kArea, "12 ha", true, std::nullopt, notANumber},
      {kArea, " 1,5\t", true, 1.5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pasted ? "pasted '" : "typed '") + c.text + "'");
    Fakes().messages.shown.clear();
    Opened o;
    const double before = o.Stored("101", c.tag);
    const bool taken = c.pasted ? formstest::PasteAndLeave(o.core(), c.tag, c.text)
                                : formstest::TypeAndLeave(o.core(), c.tag, c.text);
    EXPECT_EQ(taken, c.stored.has_value());
    EXPECT_EQ(o.core().Box(c.tag)->text(), c.text);
    Fakes().messages.Answer(MsgAnswer::Yes);
    o.core().ApplyBtn->click();
    EXPECT_EQ(o.Stored("101", c.tag), c.stored.value_or(before));
    if (!c.stored) {
      EXPECT_EQ(Fakes().messages.shown.front().text, c.refusal);
      EXPECT_EQ(Fakes().messages.shown.front().icon, MsgIcon::Error);
    }
  }
}

// The fault: "," was read as the decimal separator in every locale, so
// "4,500" typed into a reach's width on an English desktop was stored as
// 4.5, and "1.234" on a German one as 1.234, where the user may have meant
// thousands; and where thousands are grouped with a blank or "’" (de_AT,
// pt_PT, fr_FR, de_CH) nothing was refused. One separator, "," or "." and
// not the user's decimal separator, with one to three digits before it and
// three after it is refused, giving both readings in the user's format; the
// user's own decimal separator is always the decimal. "+-5" is no number.
// The refusal advised readings the box then refused (4.5 for the whole-number
// length); only those it stores are advised.
TEST(ParEditConventions, NumberThatMayHoldAGroupSeparatorIsRefusedAsAmbiguous) {
  const QLocale british(QLocale::English, QLocale::UnitedKingdom);
  const QLocale german(QLocale::German, QLocale::Germany);
  const QLocale austrian(QLocale::German, QLocale::Austria);
  const QLocale portuguese(QLocale::Portuguese, QLocale::Portugal);
  const QLocale french(QLocale::French, QLocale::France);
  const QLocale swiss(QLocale::German, QLocale::Switzerland);
  constexpr int kSlope = CReachPar::Param::Slope;
  struct Case {
    QLocale locale;
    int tag;
    const char* typed;
    std::optional<double> stored;  // none: refused with `refusal`
    const char* refusal;
  };
  const Case cases[] = {
      {british, kWidth, "4,500", std::nullopt, "'4,500' could be 4.5 or 4500: type 4.5 or 4500, whichever you mean."},
      {british, kSlope, "1,234", std::nullopt,
       "'1,234' could be 1.234 or 1234: type 1.234 or 1234, whichever you mean."},
      {british, kLength, "4,500", std::nullopt,
       "'4,500' could be 4.5 or 4500: type 4500 if you mean 4500. '4.5' is not a whole number: this box takes only "
       "whole numbers."},
      {british, kLength, "1,000", std::nullopt,
       "'1,000' could be 1 or 1000: type 1 or 1000, whichever you mean."},
      {british, kArea, "-4,500", std::nullopt,
       "'-4,500' could be -4.5 or -4500. '-4.5' has a minus sign: this box takes only numbers without a sign."},
      {british, kWidth, "12,345", std::nullopt,
       "'12,345' could be 12.345 or 12345: type 12.345 or 12345, whichever you mean."},
      {british, kLatitude, "-57,080", std::nullopt,
       "'-57,080' could be -57.08 or -57080: type -57.08 or -57080, whichever you mean."},
      {german, kWidth, "1.234", std::nullopt,
       "'1.234' could be 1,234 or 1234: type 1,234 or 1234, whichever you mean."},
      {british, kSettling, "0,009", 0.009, ""},
      {british, kLatitude, "57,08", 57.08, ""},
      {british, kWidth, "1,5", 1.5, ""},
      {british, kWidth, "1234,5", 1234.5, ""},
      {british, kWidth, "1,2345", 1.2345, ""},
      {british, kWidth, "1.234", 1.234, ""},
      {german, kSettling, "0.009", 0.009, ""},
      {german, kLatitude, "57.08", 57.08, ""},
      {german, kWidth, "1,234", 1.234, ""},
      {austrian, kSlope, "1.234", std::nullopt,
       "'1.234' could be 1,234 or 1234: type 1,234 or 1234, whichever you mean."},
      {portuguese, kSlope, "1.234", std::nullopt,
       "'1.234' could be 1,234 or 1234: type 1,234 or 1234, whichever you mean."},
      {french, kSlope, "1.234", std::nullopt,
       "'1.234' could be 1,234 or 1234: type 1,234 or 1234, whichever you mean."},
      {swiss, kSlope, "1,234", std::nullopt,
       "'1,234' could be 1.234 or 1234: type 1.234 or 1234, whichever you mean."},
      {austrian, kSlope, "1,234", 1.234, ""},
      {portuguese, kSlope, "1,234", 1.234, ""},
      {french, kSlope, "1,234", 1.234, ""},
      {swiss, kSlope, "1.234", 1.234, ""},
      {british, kLatitude, "+-5", std::nullopt, "You must enter a number!"},
      {austrian, kLatitude, "+-5", std::nullopt, "You must enter a number!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
    formstest::ScopedLocale locale(c.locale);
    Fakes().messages.shown.clear();
    Opened o;
    const double before = o.Stored("101", c.tag);
    EXPECT_EQ(formstest::TypeAndLeave(o.core(), c.tag, c.typed), c.stored.has_value());
    Fakes().messages.Answer(MsgAnswer::Yes);
    o.core().ApplyBtn->click();
    EXPECT_EQ(o.Stored("101", c.tag), c.stored.value_or(before));
    if (!c.stored) {
      ASSERT_FALSE(Fakes().messages.shown.empty());
      EXPECT_EQ(Fakes().messages.shown.front().text, c.refusal);
    }
  }
}

// The fault: a value shown as "3E-5" could not be typed back, the filters
// refusing its exponent.
TEST(ParEditConventions, EveryBoxOfEveryEditorTakesTheExponentItShows) {
  auto main = formstest::MainWithExample();
  main->EditParCellClick();
  main->EditParRiverClick();
  main->EditParReachClick();
  main->EditParSubClick();
  for (pareditor::ParEditCore* core : {&main->cellParEditForm->Core(), &main->riverParEditForm->Core(),
                                       &main->reachParEditForm->Core(), &main->subParEditForm->Core()})
    for (const auto& [tag, box] : core->Boxes())
      for (const double value : {3e-5, 3e5}) {
        const QString shown = platform::FormatGeneral(value, 5);
        SCOPED_TRACE(box->window()->windowTitle().toStdString() + ", box " + std::to_string(tag) + ", " +
                     shown.toStdString());
        formstest::Type(*core, tag, shown);
        EXPECT_EQ(box->text(), shown);
      }
}

// Apply writes into the set, so the exit asks about saving it while the
// editor is still open; Apply answered No writes nothing and marks nothing.
TEST(ParEditConventions, AppliedEditIsNotLostAtExit) {
  for (const MsgAnswer apply : {MsgAnswer::Yes, MsgAnswer::No}) {
    SCOPED_TRACE(apply == MsgAnswer::Yes ? "applied" : "not applied");
    Fakes().messages.shown.clear();
    Opened o;
    ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "12.5"));
    Fakes().messages.Answer(apply);
    o.core().ApplyBtn->click();
    ASSERT_TRUE(o.main->reachParEditForm);
    EXPECT_EQ(o.set().changed, apply == MsgAnswer::Yes);
    if (apply == MsgAnswer::Yes) {
      Fakes().messages.Answer(MsgAnswer::Cancel);
      EXPECT_FALSE(o.main->FormClose());
      ASSERT_EQ(Fakes().messages.shown.size(), 2u);
      EXPECT_EQ(formstest::Texts(Fakes().messages.shown)[1],
                "Unsaved Parameters | Parameters have been changed.  Save changes?");
    }
  }
}

TEST(ParEditConventions, NegativeCoordinatesAreTakenFromTheKeyboard) {
  Opened o;
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kLatitude, "-3.75"));
  EXPECT_EQ(o.core().changeList, QStringList{"Reach 101 (Upper Allt Mor) latitude changed from 57.08 to -3.75"});
  EXPECT_EQ(o.editor->workingPars.at("101").parameters.GetValue(kLatitude), -3.75);
}

// The fault: with the C library in a comma locale the boxes showed length
// 4000 as "4,00" and latitude 57.08 as "5,,708", and a box's text typed back
// was refused or stored a value 1000 times too small; a "." typed was
// dropped, so "0.009" became 9.
TEST(ParEditConventions, BoxesShowAndTakeBackTheirValuesInACommaLocale) {
  test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << test::CommaLocale::kMissing;
  formstest::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
  Opened o;
  EXPECT_EQ(o.core().Box(kLength)->text(), "4000");
  EXPECT_EQ(o.core().Box(kLatitude)->text(), "57,08");
  const CParContainer& stored = o.set().reachPars.at("101").parameters;
  for (const auto& [tag, box] : o.core().Boxes()) {
    const QString shown = box->text();
    SCOPED_TRACE("box " + std::to_string(tag) + ", " + shown.toStdString());
    ASSERT_TRUE(formstest::TypeAndLeave(o.core(), tag, shown));
    EXPECT_EQ(box->text(), shown);
    // Five digits shown: the value read back is the one shown.
    EXPECT_NEAR_REL(o.editor->workingPars.at("101").parameters.GetValue(tag), stored.GetValue(tag), 5e-5);
  }
  EXPECT_TRUE(Fakes().messages.shown.empty());

  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kSettling, "0.009"));
  EXPECT_EQ(o.core().Box(kSettling)->text(), "0.009");
  EXPECT_EQ(o.editor->workingPars.at("101").parameters.GetValue(kSettling), 0.009);
  EXPECT_EQ(o.core().changeList.back(),
            "Reach 101 (Upper Allt Mor) open water PDC settling velocity changed from 0,1 to 0,009");
}

TEST(ParEditConventions, LockedCommitWritesOneLinePerReachInWalkOrder) {
  Opened o;
  o.editor->LockReaches->setChecked(true);
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kSettling, "0.25"));
  const QStringList expected = {
      "Reach 101 (Upper Allt Mor) open water PDC settling velocity changed from 0.1 to 0.25",
      "Reach 102 (Middle Allt Mor) open water PDC settling velocity changed from 0.1 to 0.25",
      "Reach 103 (Lower Allt Mor) open water PDC settling velocity changed from 0.1 to 0.25",
      "Reach 201 (Upper Feith) open water PDC settling velocity changed from 0.1 to 0.25",
      "Reach 202 (Lower Feith) open water PDC settling velocity changed from 0.1 to 0.25",
  };
  EXPECT_EQ(o.core().changeList, expected);
  for (const auto& [id, block] : o.editor->workingPars) EXPECT_EQ(block.parameters.GetValue(kSettling), 0.25) << id;
}

TEST(ParEditConventions, ChangeLinesShowFourDigitsOfSinglePrecisionValues) {
  Opened o;
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "0.123456789"));
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kLength, "123456"));
  EXPECT_EQ(o.core().changeList, (QStringList{"Reach 101 (Upper Allt Mor) width changed from 2.5 to 0.1235",
                                              "Reach 101 (Upper Allt Mor) length changed from 4000 to 1.235E5"}));
}

TEST(ParEditConventions, BrowsingWithoutTypingAsksNothingAndLeavesTheSetUnchanged) {
  Opened o;
  auto& tree = *o.editor->Chooser().tvStructure;
  tree.setCurrentItem(tree.topLevelItem(1));  // a stream: its first reach is taken
  EXPECT_EQ(o.editor->Chooser().currentReach.id, "201");
  EXPECT_EQ(o.core().Box(kWidth)->text(), "1.5");
  o.core().OkBtn->click();
  formstest::Settle();
  EXPECT_TRUE(Fakes().messages.shown.empty());
  EXPECT_FALSE(o.main->reachParEditForm);
  EXPECT_FALSE(o.set().changed);
}

}  // namespace

namespace {

TEST(ParEditConventions, ReturnAndEscapeInABoxAnswerAsOkAndCancel) {
  Opened o;
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kWidth, "9"));
  Fakes().messages.Answer(MsgAnswer::No);
  QTest::keyClick(o.core().Box(kWidth), Qt::Key_Escape);
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].text, "Parameters have been changed.  Are you sure?");
  formstest::Settle();
  ASSERT_TRUE(o.main->reachParEditForm);

  Fakes().messages.Answer(MsgAnswer::No);
  QTest::keyClick(o.core().Box(kWidth), Qt::Key_Return);
  ASSERT_EQ(Fakes().messages.shown.size(), 2u);
  EXPECT_EQ(Fakes().messages.shown[1].text, "Parameters have been changed.  Keep changes?");
  formstest::Settle();
  EXPECT_FALSE(o.main->reachParEditForm);
}

}  // namespace
