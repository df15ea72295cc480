// The in-stream editor: one block per stream, chosen in the stream box; its
// Apply reaches the blocks the run reads.
#include <gtest/gtest.h>

#include "app/Network.h"
#include "editors/RiverParEdit.h"
#include "support/ParEditTestFixture.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

// Box tags past the five initial values index the parameter block from zero: tag 5 is
// parameters[0] and tag 6 is parameters[1], which is why the checks below read GetValue(0) after
// editing kMinTemperature and GetValue(1) after editing kLag.
constexpr int kFlow = 0;  // initial values 0..4, parameters 5 and 6
constexpr int kMinTemperature = 5;
constexpr int kLag = 6;

// Opens the in-stream editor on a main window, by default the two-stream example; a test that
// needs another network builds its own window and hands it in.
struct Opened {
  std::unique_ptr<formstest::HookedMainWindow> main;
  TRiverParEditForm* editor = nullptr;
  // The editor pointer is read only after EditParRiverClick, since the main window's
  // riverParEditForm is what that click leaves set.
  explicit Opened(std::unique_ptr<formstest::HookedMainWindow> m = formstest::MainWithExample()) : main(std::move(m)) {
    main->EditParRiverClick();
    editor = main->riverParEditForm;
  }
  pareditor::ParEditCore& core() { return editor->Core(); }
  CParSet& set() { return *main->workspace.parSet; }
  CStructure& network() { return *main->workspace.systemStructure; }
  // The Yes answer is queued before the click because Apply asks for confirmation and the fake
  // answers with whatever was queued first.
  void Apply() {
    Fakes().messages.Answer(MsgAnswer::Yes);
    core().ApplyBtn->click();
  }
};

// The stream box lists the streams with "1" first; stream 1's flow box reads 0.8 and stream 2's
// reads 0.3.
TEST(RiverParEdit, TwoStreamsAreChosenInTheStreamBoxInDescendingOrder) {
  Opened o;
  ASSERT_EQ(o.editor->cbStreamSelection->count(), 2);
  EXPECT_EQ(o.editor->cbStreamSelection->itemText(0), "1");
  EXPECT_EQ(o.editor->currentStream.id, "1");
  EXPECT_EQ(o.core().Box(kFlow)->text(), "0.8");
  o.main->miNetworktoolClick();
  o.editor->cbStreamSelection->setCurrentIndex(1);
  EXPECT_EQ(o.editor->currentStream.id, "2");
  EXPECT_EQ(o.core().Box(kFlow)->text(), "0.3");
  // Text matching no stream in the box selects nothing, so stream 2 stays current.
  o.editor->cbStreamSelection->setEditText("no such stream");
  EXPECT_EQ(o.editor->currentStream.id, "2");
  // The tool's reach selects its stream.
  o.editor->UpdateReach(CReach("102", "Middle Allt Mor"));
  EXPECT_EQ(o.editor->currentStream.id, "1");
  EXPECT_EQ(o.editor->cbStreamSelection->currentText(), "1");
}

// The change line names the block's old value 3; answering No to Apply's three-button question
// leaves the editor modified and the network's block for stream 1 still at 3.
TEST(RiverParEdit, ChangeLineAndApplyQuestionAndNoKeepsTheEditorModified) {
  Opened o;
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kLag, "1.5"));
  EXPECT_EQ(o.core().changeList, QStringList{"Water temperature lag factor changed from 3 to 1.5"});
  Fakes().messages.Answer(MsgAnswer::No);
  o.core().ApplyBtn->click();
  const auto& asked = Fakes().messages.shown.back();
  EXPECT_EQ(asked.caption, "River Parameter Edit Message");
  EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNoCancel);
  EXPECT_TRUE(o.core().modified);
  EXPECT_EQ(o.network().GetStream("1").riverPar.parameters.GetValue(1), 3.0);

  // "1,5.0" is not read as a number, so BoxLeft refuses the box and shows the float message.
  QLineEdit* box = o.core().Box(kLag);
  box->selectAll();
  box->insert("1,5.0");
  EXPECT_FALSE(o.core().BoxLeft(box));
  EXPECT_EQ(Fakes().messages.shown.back().text, "You must enter a floating-point number!");
}

// Only stream 2 is edited, so stream 1's block keeps 0 while the network is marked changed and the
// set's change log gains one line.
TEST(RiverParEdit, ApplyWritesEveryStreamAndTheSetAndOldValuesFollowWhatTheRunUses) {
  Opened o;
  o.editor->cbStreamSelection->setCurrentIndex(1);  // stream 2
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kMinTemperature, "2"));
  o.Apply();
  EXPECT_EQ(o.network().GetStream("2").riverPar.parameters.GetValue(0), 2.0);
  EXPECT_EQ(o.network().GetStream("1").riverPar.parameters.GetValue(0), 0.0);
  EXPECT_TRUE(o.network().changed);
  EXPECT_EQ(o.set().changeLog, std::vector<std::string>{"Minimum water temperature changed from 0 to 2"});
  // A second edit of the same value names the applied one as old.
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kMinTemperature, "3"));
  EXPECT_EQ(o.core().changeList, QStringList{"Minimum water temperature changed from 2 to 3"});
}

// The run signature is computed twice first to show that an unchanged workspace gives the same
// number, so any later difference comes from the edit.
TEST(RiverParEdit, AnAppliedEditChangesTheNextRunOnTwoStreams) {
  Opened o;
  const double before = formstest::RunSignature(o.main->workspace);
  EXPECT_EQ(formstest::RunSignature(o.main->workspace), before);

  o.editor->cbStreamSelection->setCurrentIndex(1);  // the tributary
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kLag, "0.5"));
  EXPECT_EQ(formstest::RunSignature(o.main->workspace), before);  // not applied yet
  o.Apply();
  const double after = formstest::RunSignature(o.main->workspace);
  EXPECT_NE(after, before);

  // The same as changing the tributary's block by hand.
  Workspace reference;
  // A fresh workspace edited directly on stream 2's parameters[1] must give exactly the signature
  // of the applied edit, so Apply writes the same block the run reads.
  formstest::LoadExample(reference);
  reference.systemStructure->GetStream("2").riverPar.parameters.Value(1) = 0.5;
  EXPECT_EQ(formstest::RunSignature(reference), after);
}

TEST(RiverParEdit, OneStreamEditsTheSetsOwnBlockWithoutMarkingTheNetwork) {
  auto main = formstest::MakeMainWindow();
  auto set = std::make_unique<CParSet>();
  // No network is passed in, so ReadText builds the one-stream network; its changed flag is
  // cleared so the final check sees only what Apply does.
  std::shared_ptr<CStructure> network;  // none: the reader builds a one-stream network
  ASSERT_TRUE(set->ReadText(formstest::kExampleBase + ".par", network));
  network->changed = false;
  main->workspace.parSet = std::move(set);
  main->workspace.SetStructure(network);
  Opened o(std::move(main));
  EXPECT_TRUE(o.editor->cbStreamSelection->isHidden());
  EXPECT_EQ(o.core().Box(kFlow)->text(), "0.8");
  // With one stream there is no other stream to switch to, so the update leaves the shown block as
  // it was and the flow edit still lands on that stream.
  o.editor->UpdateReach(o.network().streams.begin()->second.Reach(0));  // nothing to follow
  ASSERT_TRUE(formstest::TypeAndLeave(o.core(), kFlow, "1.25"));
  o.Apply();
  // Apply writes the value both into the set's own river block and into the single stream's block,
  // yet leaves the network unmarked.
  EXPECT_EQ(o.set().riverPar.initialValues.GetValue(0), 1.25);
  EXPECT_EQ(o.network().streams.begin()->second.riverPar.initialValues.GetValue(0), 1.25);
  EXPECT_FALSE(o.network().changed);
}

}  // namespace
