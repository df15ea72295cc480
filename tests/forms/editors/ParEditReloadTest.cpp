// A parameter set that takes the place of the current one (a parameter file,
// a project, a version from the history) reaches every open editor: an Apply
// made afterwards starts from the new values, and unapplied changes are asked
// about first.
#include <gtest/gtest.h>

#include <QFile>
#include <QMdiArea>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "dialogs/ParameterHistory.h"
#include "editors/CellParEdit.h"
#include "editors/ReachParEdit.h"
#include "editors/RiverParEdit.h"
#include "editors/SubParEdit.h"
#include "support/OpenFixture.h"
#include "support/ParEditTestFixture.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

constexpr int kWidth = CReachPar::Param::Width;
constexpr int kArea = CReachPar::Param::Area;
constexpr int kSlope = CReachPar::Param::Slope;
constexpr int kSubArea = CSubPar::Param::Area;
constexpr int kSubInfiltration = CSubPar::Param::MaxInfiltration;
constexpr int kSocToDoc = 3;  // the landscape-unit editor's "Organic layer SOC to DOC"
constexpr int kSocToDic = 4;
constexpr int kRiverFlow = 0;  // the in-stream editor: initial values 0..4, parameters 5 and 6
constexpr int kRiverLag = 6;

enum class Via { ParameterFile, Project, History };
const Via kEveryWay[] = {Via::ParameterFile, Via::Project, Via::History};

const char* Name(Via via) {
  switch (via) {
    case Via::ParameterFile: return "parameter file";
    case Via::Project: return "project";
    case Via::History: return "history";
  }
  return "";
}

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

class ParEditReloadTest : public formstest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }

  // The example with its four editors open, and the set to load. With
  // `oneStream` only its parameters are opened: their reader builds a network
  // of one stream, whose in-stream values are the set's own.
  void Start(bool oneStream = false) {
    if (oneStream)
      Open(formstest::ExampleFile(".par"));
    else
      OpenExample(false);
    next = *ws().parSet;
    next.reachPars.at("101").parameters.Value(kWidth) = 12.5;
    next.reachPars.at("102").parameters.Value(kSlope) = 0.009;
    next.subPars.at("101").parameters.Value(kSubArea) = 987.0;
    next.cellPars[0].parameters.Value(kSocToDoc) = 0.125;
    next.riverPar.initialValues.Value(kRiverFlow) = 1.75;
    main->EditParCellClick();
    main->EditParRiverClick();
    main->EditParReachClick();
    main->EditParSubClick();
    formstest::Settle();
    Fakes().messages.shown.clear();
  }

  // A fresh main window for the next case of a table.
  void Restart(bool oneStream = false) {
    main = std::make_unique<Tosko98form>();
    CreateSharedWindows(*main);
    Start(oneStream);
  }

  TReachParEditForm& Reach() { return *main->reachParEditForm; }

  // Loads `next` via `via`. `answers` go to the editors' questions (keep the
  // changes?); the set's own questions that follow are answered so that the
  // load goes on without saving.
  void Load(Via via, const std::vector<MsgAnswer>& answers) {
    for (MsgAnswer a : answers) Fakes().messages.Answer(a);
    const bool goesOn = std::find(answers.begin(), answers.end(), MsgAnswer::Cancel) == answers.end();
    const bool applied = std::find(answers.begin(), answers.end(), MsgAnswer::Yes) != answers.end();
    switch (via) {
      case Via::ParameterFile: {
        const QString file = Path("next.par");
        ASSERT_TRUE(next.WriteText(Local(file), *ws().systemStructure));
        if (applied) Fakes().messages.Answer(MsgAnswer::No);  // save changes? not now
        if (goesOn) Fakes().messages.Answer(MsgAnswer::Yes);  // current parameters will be lost
        main->LoadParameters(file, false);
        break;
      }
      case Via::Project: {
        const QString par = Path("next.par");
        ASSERT_TRUE(next.WriteText(Local(par), *ws().systemStructure));
        CProject project;
        project.SetFile(ProjectFileKind::Parameter, Local(par));
        std::string error;
        ASSERT_TRUE(project.SaveAs(Local(Path("next.prj")), ProjectOptions(), &error)) << error;
        if (goesOn) Fakes().messages.Answer(MsgAnswer::Yes);  // loading a project removes the loaded files
        main->LoadProject(Path("next.prj"));
        break;
      }
      case Via::History: {
        ws().parHistory.Add(next, "Calibration");
        main->Parameterhistory1Click();
        TfrmParameterHistory* history = ws().forms.frmParameterHistory;
        history->sgParHistory->selectRow(0);
        if (applied) Fakes().messages.Answer(MsgAnswer::Yes);  // revert all the same
        QTest::mouseClick(history->Button1, Qt::LeftButton);
        break;
      }
    }
    formstest::Settle();
  }

  CParSet next;
};

// The fault: after a new set was loaded, Apply in an open editor put the old
// values back.
TEST_F(ParEditReloadTest, OpenEditorsShowTheNewSetAndApplyKeepsIt) {
  for (Via via : kEveryWay) {
    SCOPED_TRACE(Name(via));
    if (via != Via::ParameterFile) Restart();
    Load(via, {});
    EXPECT_FALSE(formstest::Texts(Fakes().messages.shown).join("\n").contains("Edit Message"));
    ASSERT_EQ(ws().parSet->reachPars.at("101").parameters.GetValue(kWidth), 12.5);
    ASSERT_TRUE(main->cellParEditForm && main->riverParEditForm && main->reachParEditForm && main->subParEditForm);
    EXPECT_EQ(Reach().Core().Box(kWidth)->text(), "12.5");
    EXPECT_EQ(Reach().workingPars.at("102").parameters.GetValue(kSlope), 0.009);
    EXPECT_EQ(main->subParEditForm->Core().Box(kSubArea)->text(), "987");
    EXPECT_EQ(main->cellParEditForm->Core().Box(kSocToDoc)->text(), "0.125");
    for (pareditor::ParEditCore* core : {&main->cellParEditForm->Core(), &main->riverParEditForm->Core(),
                                         &Reach().Core(), &main->subParEditForm->Core()}) {
      EXPECT_FALSE(core->modified);
      EXPECT_FALSE(core->ApplyBtn->isEnabled());
    }

    // An edit applied now leaves the loaded values of every reach alone.
    ASSERT_TRUE(formstest::TypeAndLeave(Reach().Core(), kArea, "3.5"));
    Fakes().messages.Answer(MsgAnswer::Yes);
    Reach().Core().ApplyBtn->click();
    const CParSet& set = *ws().parSet;
    EXPECT_EQ(set.reachPars.at("101").parameters.GetValue(kArea), 3.5);
    EXPECT_EQ(set.reachPars.at("101").parameters.GetValue(kWidth), 12.5);
    EXPECT_EQ(set.reachPars.at("102").parameters.GetValue(kSlope), 0.009);
  }
}

// Each of the four editors, whichever way the set came: the block it shows
// holds the new set's values, and an edit applied afterwards writes them back
// with it. On one stream the in-stream editor edits the set's own block, so an
// editor left on the old set would put the old values back.
TEST_F(ParEditReloadTest, EachEditorShowsTheNewSetAndItsApplyKeepsIt) {
  using Edited = pareditor::ParEditCore&;
  using Core = Edited (*)(Tosko98form&);
  using Value = double& (*)(CParSet&, int tag);
  struct Editor {
    const char* name;
    Core core;
    int loadedTag;  // a value `next` changes in the block shown first
    QString shown;  // as the box shows it
    int typedTag;   // a value typed before Apply
    Value value;    // the set's value of a box of that block
  };
  const Editor editors[] = {
      {"landscape unit", [](Tosko98form& m) -> Edited { return m.cellParEditForm->Core(); }, kSocToDoc, "0.125",
       kSocToDic, [](CParSet& s, int tag) -> double& { return s.cellPars[0].parameters.Value(tag); }},
      {"in-stream", [](Tosko98form& m) -> Edited { return m.riverParEditForm->Core(); }, kRiverFlow, "1.75",
       kRiverLag,
       [](CParSet& s, int tag) -> double& {
         return tag < 5 ? s.riverPar.initialValues.Value(tag) : s.riverPar.parameters.Value(tag - 5);
       }},
      {"reach", [](Tosko98form& m) -> Edited { return m.reachParEditForm->Core(); }, kWidth, "12.5", kArea,
       [](CParSet& s, int tag) -> double& { return s.reachPars.at("101").parameters.Value(tag); }},
      {"sub-catchment", [](Tosko98form& m) -> Edited { return m.subParEditForm->Core(); }, kSubArea, "987",
       kSubInfiltration, [](CParSet& s, int tag) -> double& { return s.subPars.at("101").parameters.Value(tag); }},
  };
  for (Via via : kEveryWay) {
    for (const Editor& e : editors) {
      SCOPED_TRACE(std::string(Name(via)) + ", " + e.name + " editor");
      Restart(/*oneStream*/ true);
      ASSERT_EQ(ws().systemStructure->streams.size(), 1u);
      Load(via, {});
      ASSERT_EQ(e.value(*ws().parSet, e.loadedTag), e.value(next, e.loadedTag));
      pareditor::ParEditCore& core = e.core(*main);
      EXPECT_EQ(core.Box(e.loadedTag)->text(), e.shown);

      ASSERT_TRUE(formstest::TypeAndLeave(core, e.typedTag, "0.5"));
      Fakes().messages.Answer(MsgAnswer::Yes);
      core.ApplyBtn->click();
      CParSet& set = *ws().parSet;
      EXPECT_EQ(e.value(set, e.typedTag), 0.5);
      EXPECT_EQ(e.value(set, e.loadedTag), e.value(next, e.loadedTag));
    }
  }
}

// The fault: a network built from the first parameter file kept that file's
// in-stream values in its one stream, which is what the run reads, while the
// editor showed the new set's; the run went on with the old values.
TEST_F(ParEditReloadTest, OneStreamBuiltFromAParameterFileTakesTheNewSetsInStreamValues) {
  for (Via via : kEveryWay) {
    SCOPED_TRACE(Name(via));
    Restart(/*oneStream*/ true);
    ASSERT_TRUE(ws().systemStructure->generated);
    Load(via, {});
    ASSERT_EQ(ws().systemStructure->streams.size(), 1u);
    const CRiverPar& used = ws().systemStructure->streams.begin()->second.riverPar;
    EXPECT_EQ(used.initialValues.GetValue(kRiverFlow), 1.75);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(used.initialValues.GetValue(i), next.riverPar.initialValues.GetValue(i));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(used.parameters.GetValue(i), next.riverPar.parameters.GetValue(i));
  }
}

TEST_F(ParEditReloadTest, UnappliedChangesAreAskedAboutAndCancelStopsTheLoad) {
  struct Case {
    const char* name;
    std::vector<MsgAnswer> answers;  // keep the changes?
    bool loaded;
    bool applied;  // into the set the load found, before it goes
  };
  const Case cases[] = {
      {"cancel", {MsgAnswer::Cancel}, false, false},
      {"do not keep", {MsgAnswer::No}, true, false},
      {"keep", {MsgAnswer::Yes}, true, true},
  };
  const QString line = "Reach 101 (Upper Allt Mor) width changed from 2.5 to 7";
  for (Via via : kEveryWay) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(via)) + ", " + c.name);
      Restart();
      ASSERT_TRUE(formstest::TypeAndLeave(Reach().Core(), kWidth, "7"));
      const CParSet* before = ws().parSet.get();
      Load(via, c.answers);
      const QStringList shown = formstest::Texts(Fakes().messages.shown);
      ASSERT_FALSE(shown.isEmpty());
      EXPECT_EQ(shown.front(), "Reach Parameter Edit Message | Parameters have been changed.  Keep changes?");
      EXPECT_EQ(shown.filter("Parameter Edit Message").size(), 1) << shown.join("\n").toStdString();
      EXPECT_EQ(Log().contains(line), c.applied);
      // What was applied is unsaved: the set's own question offers to save it.
      if (via != Via::Project) {
        EXPECT_EQ(shown.filter("Unsaved Parameters").size(), c.applied ? 1 : 0) << shown.join("\n").toStdString();
      }
      if (c.loaded) {
        EXPECT_EQ(ws().parSet->reachPars.at("101").parameters.GetValue(kWidth), 12.5);
        EXPECT_EQ(Reach().Core().Box(kWidth)->text(), "12.5");
        EXPECT_TRUE(Reach().Core().changeList.isEmpty());
        EXPECT_FALSE(Reach().Core().modified);
      } else {
        EXPECT_EQ(ws().parSet.get(), before);
        EXPECT_EQ(ws().parSet->description, "Allt Mor example catchment");
        // The typed value waits in the editor.
        EXPECT_EQ(Reach().Core().Box(kWidth)->text(), "7");
        EXPECT_EQ(Reach().Core().changeList.size(), 1);
      }
    }
  }
}

// A set whose landscape units differ from those the editors were built for
// opens them afresh, their tabs naming the new units.
TEST_F(ParEditReloadTest, EditorsBuiltForOtherLandscapeUnitsOpenAfresh) {
  ASSERT_FALSE(next.landscapeShortNames.empty());
  next.landscapeShortNames[0] = "Renamed";
  const TCellParEditForm* old = main->cellParEditForm;
  const auto frames = main->mdiArea->subWindowList().size();
  Load(Via::History, {});
  ASSERT_TRUE(main->cellParEditForm);
  EXPECT_NE(main->cellParEditForm.data(), old);
  EXPECT_EQ(main->cellParEditForm->TabControl1->tabText(0), "Renamed");
  EXPECT_EQ(main->cellParEditForm->Core().Box(kSocToDoc)->text(), "0.125");
  EXPECT_EQ(main->reachParEditForm->Core().Box(kWidth)->text(), "12.5");
  EXPECT_EQ(main->mdiArea->subWindowList().size(), frames);

  EXPECT_FALSE(ws().parSet->changed);
}

}  // namespace
