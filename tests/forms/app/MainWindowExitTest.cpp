// The exit: the questions in their order, what each answer does, then the
// log save and the log file name in the settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include "CStream.h"
#include "app/Log.h"
#include "dialogs/Options.h"
#include "support/FormsTest.h"
#include "support/MainWindowFixture.h"

using formstest::Fakes;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Bits of the mask given to Load, one for each row of kQuestions. kEverything has all seven bits
// set (1 + 2 + ... + 64 = 127), so a loop from 0 to kEverything visits every combination of
// unsaved items.
enum Unsaved : unsigned {
  kParameters = 1,
  kResults = 2,
  kScenario = 4,
  kChangedStructure = 8,
  kGeneratedStructure = 16,
  kSpatial = 32,
  kProject = 64,
  kEverything = 127,
};

// One exit question: the bit that brings it up, the caption and text its box must show, and the
// name the hooked save records when the answer is Yes.
struct Question {
  Unsaved when;
  const char* caption;
  const char* text;
  const char* save;  // the hooked save a Yes runs; "" for the structure writes
};

// The questions in the order FormClose must ask them. Asked and ExpectShown both follow this
// order, so moving a row changes what every test here expects. The two structure rows share a
// caption, and so do the results and scenario rows, so only the text tells them apart.
const Question kQuestions[] = {
    {kParameters, "Unsaved Parameters", "Parameters have been changed.  Save changes?", "parameters"},
    {kResults, "Unsaved Results", "Model results have not been saved.  Save results?", "results"},
    {kScenario, "Unsaved Results", "Scenario results have not been saved.  Save results?", "scenario"},
    {kChangedStructure, "Unsaved system structure", "The system structure has been changed. Do you want to save it?",
     ""},
    {kGeneratedStructure, "Unsaved system structure",
     "A system structure has been generated for you. Do you want to save it to file?", ""},
    {kSpatial, "Unsaved spatial time series file",
     "You have assigned spatial time series to reaches but have not\r\nsaved these to a spatial time series file. "
     "Save a file?",
     "spatial"},
    {kProject, "Unsaved Project", "Project has not been saved.  Save project?", "project"},
};

// A network held in memory, with a single stream of one reach. Load uses it whenever
// kChangedStructure is not in the mask.
std::shared_ptr<CStructure> OneStream() {
  auto network = std::make_shared<CStructure>();
  CStream stream;
  stream.Set("1", 1, "main");
  stream.AppendChainedReach("101", "outlet", 1.0f, 1.0f);
  network->AddStream(stream);
  return network;
}

// A network read from the example catchment file. The check for more than one stream keeps it
// distinct from OneStream; Load uses it when the mask holds kChangedStructure. A failed read is
// reported but does not stop the test.
std::shared_ptr<CStructure> TwoStreams() {
  auto network = std::make_shared<CStructure>();
  EXPECT_TRUE(network->ReadFile(OSKO_EXAMPLE_DIR "/catchment.ssf"));
  EXPECT_GT(network->streams.size(), 1u);
  return network;
}

class MainWindowExit : public testing::Test {
 protected:
  // Everything loaded, and unsaved as the mask says; what is not in the mask
  // is present but saved (a one-stream network for a changed structure).
  void Load(unsigned unsaved) {
    // A new window for each call, so a loop that calls Load replaces the window of the previous
    // pass and starts with no answers consumed.
    main = formstest::MakeMainWindow();
    Workspace& ws = main->workspace;
    ws.parSet = std::make_unique<CParSet>();
    // The parameter file sits in the temporary folder, and
    // GeneratedStructureIsOfferedBesideTheParameterFile expects the save dialog to open there.
    ws.parSet->fileName = QDir(folder.path()).filePath("catchment.par").toStdString();
    ws.parSet->changed = (unsaved & kParameters) != 0;
    ws.SetStructure(unsaved & kChangedStructure ? TwoStreams() : OneStream());
    // The structure is marked changed whatever the mask; only the network chosen above and the
    // generated flag vary with the mask.
    ws.systemStructure->changed = true;
    ws.systemStructure->generated = (unsaved & kGeneratedStructure) != 0;
    // The results of completed runs.
    ws.calibrationResults = std::make_shared<CResultsGroup>(1, 1, *ws.parSet, ws.systemStructure, 1);
    // resultsAvailable is true for both groups, so their questions depend only on saved.
    // IncompleteResultsAreNotOfferedForSaving clears it afterwards to remove a question.
    ws.calibrationResults->resultsAvailable = true;
    ws.calibrationResults->saved = !(unsaved & kResults);
    ws.scenarioResults = std::make_shared<CResultsGroup>(1, 1, *ws.parSet, ws.systemStructure, 1);
    ws.scenarioResults->resultsAvailable = true;
    ws.scenarioResults->saved = !(unsaved & kScenario);
    main->spatialSeriesSaved = !(unsaved & kSpatial);
    main->project.saved = !(unsaved & kProject);
    // The file a Yes to the changed-structure question writes. YesSavesAndGoesOn removes it first
    // and then checks that only that Yes creates it.
    main->project.structureFile = QDir(folder.path()).filePath("project.ssf").toStdString();
  }

  // Filters kQuestions by the mask and keeps table order. For example, mask 5 (kParameters |
  // kScenario) gives the parameters question, then the scenario question.
  std::vector<const Question*> Asked(unsigned unsaved) const {
    std::vector<const Question*> asked;
    for (const Question& q : kQuestions)
      if (unsaved & q.when) asked.push_back(&q);
    return asked;
  }

  // Compares the fake's record of shown boxes with the expected questions, one by one. The ASSERT
  // on the count ends the function early, so the loop never indexes past either list.
  static void ExpectShown(const std::vector<const Question*>& expected) {
    const auto& shown = Fakes().messages.shown;
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shown[i].caption, expected[i]->caption);
      EXPECT_EQ(shown[i].text, expected[i]->text);
      // Every exit question is a warning with Yes, No and Cancel.
      EXPECT_EQ(shown[i].icon, MsgIcon::Warning);
      EXPECT_EQ(shown[i].buttons, MsgButtons::YesNoCancel);
    }
  }

  // The log goes to this file at exit when the exit gets that far.
  void SaveLogAtExit() {
    // Checking LogFileCheck and OverRadio and naming logFile() makes the exit write the log there.
    // The tests read that file's existence as proof that the exit got past all the questions.
    TOptionsForm& options = *main->workspace.forms.OptionsForm;
    options.LogFileCheck->setChecked(true);
    options.OverRadio->setChecked(true);
    options.logFileName = logFile();
  }
  QString logFile() const { return QDir(folder.path()).filePath("exit.log"); }

  // Each fixture has its own temporary folder, removed with the fixture, so files written in one
  // test are not seen by another.
  QTemporaryDir folder;
  std::unique_ptr<formstest::HookedMainWindow> main;
};

// With nothing loaded nothing is unsaved, so the close succeeds without showing a box.
TEST_F(MainWindowExit, NothingLoadedAsksNothing) {
  main = formstest::MakeMainWindow();
  EXPECT_TRUE(main->FormClose());
  EXPECT_TRUE(Fakes().messages.shown.empty());
}

TEST_F(MainWindowExit, EveryCombinationAsksItsQuestionsInOrder) {
  // All 128 masks. Each question asked is answered No, and No never saves, so saves stays empty
  // for every mask.
  for (unsigned unsaved = 0; unsaved <= kEverything; ++unsaved) {
    SCOPED_TRACE(unsaved);
    Fakes().messages.shown.clear();
    Load(unsaved);
    const auto expected = Asked(unsaved);
    for (std::size_t i = 0; i < expected.size(); ++i) Fakes().messages.Answer(MsgAnswer::No);
    EXPECT_TRUE(main->FormClose());
    ExpectShown(expected);
    EXPECT_TRUE(main->saves.isEmpty());
  }
}

TEST_F(MainWindowExit, CancelAtAnyQuestionAsksNothingMoreAndStaysOpen) {
  // k is the index of the question answered Cancel; the k questions before it are answered No.
  for (std::size_t k = 0; k < std::size(kQuestions); ++k) {
    SCOPED_TRACE(k);
    Fakes().messages.shown.clear();
    Load(kEverything);
    SaveLogAtExit();
    for (std::size_t i = 0; i < k; ++i) Fakes().messages.Answer(MsgAnswer::No);
    Fakes().messages.Answer(MsgAnswer::Cancel);
    EXPECT_FALSE(main->FormClose());
    const auto all = Asked(kEverything);
    // Only the first k + 1 questions appear. For example, k = 2 shows parameters, results and
    // scenario, and Cancel on scenario ends the questions.
    ExpectShown(std::vector<const Question*>(all.begin(), all.begin() + k + 1));
    EXPECT_TRUE(main->saves.isEmpty());
    EXPECT_FALSE(QFile::exists(logFile()));  // the exit did not go on to the log
  }
}

// A stopped or failed run leaves incomplete results: they are not offered.
TEST_F(MainWindowExit, IncompleteResultsAreNotOfferedForSaving) {
  // Each result group in turn is made incomplete, while everything else stays unsaved.
  for (const Unsaved incomplete : {kResults, kScenario}) {
    SCOPED_TRACE(incomplete);
    Fakes().messages.shown.clear();
    Load(kEverything);
    auto& group = incomplete == kResults ? main->workspace.calibrationResults : main->workspace.scenarioResults;
    group->resultsAvailable = false;
    // The full list minus the incomplete group's bit. For example, kResults gives 127 & ~2 = 125,
    // which drops only the model-results question.
    const auto expected = Asked(kEverything & ~incomplete);
    for (std::size_t i = 0; i < expected.size(); ++i) Fakes().messages.Answer(MsgAnswer::No);
    EXPECT_TRUE(main->FormClose());
    ExpectShown(expected);
    EXPECT_TRUE(main->saves.isEmpty());
  }
}

TEST_F(MainWindowExit, YesSavesAndGoesOn) {
  for (std::size_t k = 0; k < std::size(kQuestions); ++k) {
    SCOPED_TRACE(k);
    Fakes().messages.shown.clear();
    Load(kEverything);
    SaveLogAtExit();
    // Both structure files are removed first, so their existence afterwards shows which Yes wrote
    // them. A file choice is queued only when the generated-structure question is the one answered
    // Yes.
    const QString generatedFile = QDir(folder.path()).filePath("generated.ssf");
    QFile::remove(generatedFile);
    QFile::remove(QString::fromStdString(main->project.structureFile));
    if (kQuestions[k].when == kGeneratedStructure) Fakes().fileDialogs.Choose({generatedFile});
    for (std::size_t i = 0; i < std::size(kQuestions); ++i)
      Fakes().messages.Answer(i == k ? MsgAnswer::Yes : MsgAnswer::No);

    EXPECT_TRUE(main->FormClose());
    ExpectShown(Asked(kEverything));
    // A Yes to a row whose save name is empty records nothing in saves; the two structure rows are
    // checked through their files instead.
    EXPECT_EQ(main->saves, *kQuestions[k].save ? QStringList{kQuestions[k].save} : QStringList());
    EXPECT_EQ(QFile::exists(QString::fromStdString(main->project.structureFile)),
              kQuestions[k].when == kChangedStructure);
    EXPECT_EQ(QFile::exists(generatedFile), kQuestions[k].when == kGeneratedStructure);
    // Every answer here is Yes or No, so the exit reaches the log. The log is removed so the next
    // pass starts without it.
    EXPECT_TRUE(QFile::exists(logFile()));
    QFile::remove(logFile());
  }
}

TEST_F(MainWindowExit, SaveThatFailsOrIsCancelledStopsTheExit) {
  for (const Question& q : kQuestions) {
    // Only rows with a hooked save are tried; the two structure rows have an empty save name and
    // are skipped.
    if (!*q.save) continue;
    SCOPED_TRACE(q.save);
    Fakes().messages.shown.clear();
    Load(kEverything);
    SaveLogAtExit();
    // Every hooked save returns false, so whichever one the Yes triggers fails.
    main->saveParameters = main->saveResults = main->saveScenario = main->saveSpatial = main->saveProject = [] {
      return false;
    };
    // Queues No for each question before q and Yes for q, then stops, so no answer is queued past
    // the one that should end the exit.
    for (const Question& before : kQuestions) {
      Fakes().messages.Answer(&before == &q ? MsgAnswer::Yes : MsgAnswer::No);
      if (&before == &q) break;
    }
    EXPECT_FALSE(main->FormClose());
    EXPECT_EQ(main->saves, QStringList{q.save});
    // The last box shown is q's own question: the failed save brings up no further box and no
    // later question.
    EXPECT_EQ(Fakes().messages.shown.back().caption, q.caption);
    EXPECT_FALSE(QFile::exists(logFile()));
    // Drops any queued answer that was not consumed, so it cannot carry into the next pass.
    Fakes().messages.answers.clear();
  }
}

TEST_F(MainWindowExit, GeneratedStructureIsOfferedBesideTheParameterFile) {
  Load(kGeneratedStructure);
  Fakes().messages.Answer(MsgAnswer::Yes);
  Fakes().fileDialogs.Cancel();
  EXPECT_FALSE(main->FormClose());  // Cancel in the dialog: nothing saved, the program stays
  ASSERT_EQ(Fakes().fileDialogs.saved.size(), 1u);
  const platform::FileDialogRequest& request = Fakes().fileDialogs.saved[0];
  // The dialog proposes structure.ssf in the folder of the parameter file, which Load placed in
  // the temporary folder.
  EXPECT_EQ(request.fileName, QDir(folder.path()).filePath("structure.ssf"));
  EXPECT_EQ(request.initialDir, folder.path());
  // Cancelling the dialog writes nothing, not even a default file in the working directory.
  EXPECT_FALSE(QFile::exists(QDir::current().filePath("structure.ssf")));
}

TEST_F(MainWindowExit, StructureThatCannotBeWrittenIsReportedAndStopsTheExit) {
  // A path under folders that do not exist, so writing the structure there fails for both
  // structure questions.
  const QString nowhere = QDir(folder.path()).filePath("missing/folder/structure.ssf");
  for (Unsaved which : {kChangedStructure, kGeneratedStructure}) {
    SCOPED_TRACE(which);
    Fakes().messages.shown.clear();
    Load(which);
    main->project.structureFile = nowhere.toStdString();
    if (which == kGeneratedStructure) Fakes().fileDialogs.Choose({nowhere});
    Fakes().messages.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(main->FormClose());
    // Two boxes: the question, then an error box whose text names the path.
    ASSERT_EQ(Fakes().messages.shown.size(), 2u);
    EXPECT_EQ(Fakes().messages.shown[1].icon, MsgIcon::Error);
    EXPECT_TRUE(Fakes().messages.shown[1].text.contains(nowhere));
  }
}

TEST_F(MainWindowExit, ChangedStructureWithoutAFileInTheProjectAsksWhereToSave) {
  Load(kChangedStructure);
  // With kNone as the project's structure file, the exit asks for a file name and writes the
  // structure to the chosen one.
  main->project.structureFile = CProject::kNone;
  const QString chosen = QDir(folder.path()).filePath("chosen.ssf");
  Fakes().messages.Answer(MsgAnswer::Yes);
  Fakes().fileDialogs.Choose({chosen});
  EXPECT_TRUE(main->FormClose());
  EXPECT_TRUE(QFile::exists(chosen));
}

// LogFilename is written back only when the settings already held it, and then with the options
// form's name; otherwise the key stays absent.
TEST_F(MainWindowExit, LogFileNameIsStoredOnlyWhereTheValueExists) {
  for (bool exists : {false, true}) {
    SCOPED_TRACE(exists);
    main = formstest::MakeMainWindow();
    Fakes().settings.values.clear();
    if (exists) Fakes().settings.values["LogFilename"] = "old.log";
    main->workspace.forms.OptionsForm->logFileName = "new.log";
    EXPECT_TRUE(main->FormClose());
    EXPECT_EQ(Fakes().settings.values.contains("LogFilename"), exists);
    if (exists) {
      EXPECT_EQ(Fakes().settings.values["LogFilename"].toString(), "new.log");
    }
  }
}

TEST_F(MainWindowExit, SettingsFailureIsShownPlainAndTheExitGoesOn) {
  main = formstest::MakeMainWindow();
  Fakes().settings.values["LogFilename"] = "old.log";
  // A failing settings sync brings up one box with no caption and no icon, yet FormClose still
  // returns true.
  Fakes().settings.failSync = true;
  EXPECT_TRUE(main->FormClose());
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].caption, "");
  EXPECT_EQ(Fakes().messages.shown[0].icon, MsgIcon::None);
  EXPECT_EQ(Fakes().messages.shown[0].text, "The settings cannot be written.");
}

TEST_F(MainWindowExit, LogThatCannotBeWrittenIsReportedAndTheExitGoesOn) {
  main = formstest::MakeMainWindow();
  SaveLogAtExit();
  // The log's folder does not exist, so the write fails: an error box appears and the close still
  // succeeds.
  main->workspace.forms.OptionsForm->logFileName = QDir(folder.path()).filePath("missing/exit.log");
  EXPECT_TRUE(main->FormClose());
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].icon, MsgIcon::Error);
}

}  // namespace
