// Saving calibration and scenario results: the family of files the options
// ask for, the date column and initial values, and a writer that fails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRadioButton>
#include <QRegularExpression>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "CCellPar.h"
#include "app/MessageForm.h"
#include "dialogs/Options.h"
#include "support/OpenFixture.h"
#include "support/PermissionsHold.h"
#include "support/TempDir.h"

using formstest::ButtonLabelled;
using formstest::Fakes;
using platform::MsgAnswer;
using platform::MsgIcon;

namespace {

// Fixture over a main window whose calibration results are present; its helpers set the options
// switches, list the files a save left in a subfolder and read a written file back as text.
class SaveResultsTest : public formstest::CalibratedMainWindowTest {
 protected:
  // Tests set the boxes on this form directly, and the checks below show that each save reads them
  // at the moment it runs.
  TOptionsForm& options() { return *ws().forms.OptionsForm; }
  // Sets the eight results boxes, date column and initial values included, to one state; the
  // grouping radio buttons are left alone, so tests that care about grouping set them separately.
  void SetSwitches(bool on) {
    for (QCheckBox* box :
         {options().DailyCheck, options().RiverBalCheck, options().CellBalCheck, options().SoilTempCheck,
          options().SnowDepthCheck, options().SnowWaterCheck, options().cbFileDate, options().cbFileInitial})
      box->setChecked(on);
  }
  // Only plain files are listed, so subfolders made by earlier cases never count; "." names the
  // fixture folder itself. A set makes the comparison independent of listing order.
  std::set<QString> FilesIn(const QString& subfolder) const {
    const QStringList names = QDir(folder.filePath(subfolder)).entryList(QDir::Files);
    return {names.begin(), names.end()};
  }
  // A missing or unreadable file gives an empty string, so a contains() check on it is simply
  // false instead of failing the test.
  QString Text(const QString& file) const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
};

// Names of a family: base + extension + unit number for the per-unit kinds.
std::set<QString> Family(const QString& base, const QStringList& single, const QStringList& perUnit, int units) {
  // Example: Family("res", {".dsd"}, {".dr"}, 3) gives res.dsd, res.dr1, res.dr2 and res.dr3. An
  // extension with no dot, such as "cb", gives rescb1 to rescb3.
  std::set<QString> names;
  for (const QString& e : single) names.insert(base + e);
  for (const QString& e : perUnit)
    for (int u = 1; u <= units; ++u) names.insert(base + e + QString::number(u));
  return names;
}

// Each options state must produce exactly its family of files: turning the switches on adds the
// river balance file and the per-unit daily loads and cell balance files, while soil temperature
// and snow add no file.
TEST_F(SaveResultsTest, SaveWritesTheFamilyTheOptionsAskFor) {
  const struct {
    const char* what;
    bool switches;
    std::set<QString> files;
  } cases[] = {
      {"switches off", false, Family("res", {".dsd", ".stats", ".ald"}, {".dr", ".ol", ".ml"}, 3)},
      {"switches on", true, Family("res", {".dsd", ".stats", ".ald", ".rb"}, {".dl", ".dr", ".ol", ".ml", "cb"}, 3)},
  };
  // Each case saves into its own subfolder, so the first case's files are not counted in the
  // second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(folder.path()).mkdir(c.what);
    SetSwitches(c.switches);
    // Cleared so the check below proves that this save set the flag.
    ws().calibrationResults->saved = false;
    // Emptied so that only this save's wait window show and hide are recorded.
    Fakes().dialogs.waits.clear();
    const QString name = folder.filePath(QString(c.what) + "/res.dsd");
    // The faked file dialog answers the next save with this path.
    Fakes().fileDialogs.Choose({name});
    ASSERT_TRUE(main->ResSaveClick());
    EXPECT_EQ(Fakes().fileDialogs.saved.back().title, "Save Results");
    EXPECT_EQ(Fakes().fileDialogs.saved.back().filters, QStringList{"Results / Scenario Data (*.dsd)"});
    EXPECT_EQ(FilesIn(c.what), c.files);
    EXPECT_EQ(Log().last(), "Model results saved as '" + name);
    EXPECT_TRUE(ws().calibrationResults->saved);
    // The date column follows cbFileDate, which SetSwitches sets together with the other boxes.
    EXPECT_EQ(ws().calibrationResults->dateColumn, c.switches);
    EXPECT_EQ(Fakes().dialogs.waits, (QStringList{"show MessageForm", "hide MessageForm"}));
    EXPECT_EQ(ws().forms.MessageForm->Label1->text(), "Saving results ...");
    // With the switches off res.rb is never written, and Text gives an empty string, so "Initial
    // PDC" is absent; with them on, initial values go into the river balance file.
    EXPECT_EQ(Text(folder.filePath(QString(c.what) + "/res.rb")).contains("Initial PDC"), c.switches);
  }
  // Neither save showed a message box, since each went to a new, empty subfolder.
  EXPECT_TRUE(messages().shown.empty());
}

// A run that did not complete still replaces the results before it, but
// neither save writes what it left: no file dialog, no file, no log line.
TEST_F(SaveResultsTest, StoppedOrFailedRunIsNotSavedAsResults) {
  // For each case the run is made incomplete, either by stopping it or by giving it a parameter
  // that raises a floating-point error.
  const struct {
    const char* what;
    bool scenario;
    bool fail;  // a floating-point error instead of a stop
  } cases[] = {
      {"stopped scenario", true, false},
      {"stopped calibration", false, false},
      {"failed calibration", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A reference to the workspace slot, so after the run it holds the group the run put there.
    std::shared_ptr<CResultsGroup>& slot = c.scenario ? ws().scenarioResults : ws().calibrationResults;
    const std::shared_ptr<CResultsGroup> before = slot;
    // A reference into the live parameter set; writing through it changes what the next run uses.
    double& socToDoc = ws().parSet->cellPars[1].parameters.Value(CCellPar::Param::OrganicSOCtoDOC);
    // Kept so that the sound value can be restored right after the run and later cases run
    // normally.
    const double sound = socToDoc;
    if (c.fail)
      socToDoc = 1e307;
    else
      StopNextRun();
    // "Current ... will be lost": asked when there is something to lose.
    if (c.scenario ? before != nullptr : main->calibrationRunCount != 0) messages().Answer(MsgAnswer::Yes);
    c.scenario ? main->ScenarioClick() : main->RunCalibrationClick();
    socToDoc = sound;
    // The incomplete run still replaced the previous group, and that group reports no available
    // results.
    ASSERT_NE(slot, before);
    ASSERT_FALSE(slot->resultsAvailable);

    // Both counters are reset or recorded here so the checks below see only what the refused save
    // did.
    messages().shown.clear();
    const std::size_t dialogs = Fakes().fileDialogs.saved.size();
    EXPECT_FALSE(c.scenario ? main->SaveScenClick() : main->ResSaveClick());
    ASSERT_EQ(messages().shown.size(), 1u);
    const auto& box = messages().shown[0];
    EXPECT_EQ(box.caption, c.scenario ? "Save Scenario" : "Save Results");
    EXPECT_EQ(box.text, QString("The last %1 run was stopped or failed.  Its results are incomplete and cannot be "
                                "saved.")
                            .arg(c.scenario ? "scenario" : "calibration"));
    EXPECT_EQ(box.icon, MsgIcon::Error);
    EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(Fakes().fileDialogs.saved.size(), dialogs);
    // The fixture folder still holds no file, since nothing was written.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(Log().last().contains("results saved as")) << Log().last().toStdString();
    EXPECT_FALSE(slot->saved);
  }
}

// The families of several groups (streams or reaches) in one folder.
std::set<QString> Families(const QStringList& bases, const QStringList& single, const QStringList& perUnit) {
  // merge moves the nodes out of each temporary set; the bases differ, so no name is left behind
  // as a duplicate. Every group has three units.
  std::set<QString> names;
  for (const QString& base : bases) names.merge(Family(base, single, perUnit, 3));
  return names;
}

// Each results box and grouping button alone, clicked in the options window
// and saved with "Save Results": the files written and what the writer was told.
class SaveOptionsTableTest : public SaveResultsTest {
 protected:
  // The recording window keeps each SaveOptions handed to the writer, and it can be given a
  // failure text to report in place of writing.
  std::unique_ptr<Tosko98form> NewMainWindow() override {
    return std::make_unique<formstest::EngineRecordingWindow>();
  }
  // The cast holds only because NewMainWindow created the main window as an EngineRecordingWindow.
  const std::vector<resultfile::SaveOptions>& Saves() {
    return static_cast<formstest::EngineRecordingWindow&>(*main).saves;
  }
};

// Packing the fields into a tuple lets one EXPECT_EQ compare them all; fields not listed here are
// not compared.
auto Told(const resultfile::SaveOptions& o) {
  return std::make_tuple(o.level, o.writeHeaders, o.grouping, o.dailyLoads, o.riverBalance, o.landBalance,
                         o.soilTemperature, o.snowDepth, o.snowWater, o.initialValues);
}

TEST_F(SaveOptionsTableTest, EachBoxAndGroupingWritesItsOwnFilesAndSwitch) {
  using SO = resultfile::SaveOptions;
  // The files every save writes with all boxes off: three single files and three per-unit kinds.
  const QStringList single{".dsd", ".stats", ".ald"}, perUnit{".dr", ".ol", ".ml"};
  const std::set<QString> plain = Family("res", single, perUnit, 3);
  // option points at the SaveOptions field a box sets, and is null for the grouping buttons. Each
  // label must match its button's text exactly as written, including the trailing space in one of
  // them.
  const struct {
    const char* button;
    bool SO::*option;
    int grouping;
    std::set<QString> files;
  } rows[] = {
      {"Group all results in a single file", nullptr, resultfile::kSingleFile, plain},
      {"Daily loads", &SO::dailyLoads, resultfile::kSingleFile,
       Family("res", single, {".dl", ".dr", ".ol", ".ml"}, 3)},
      {"Instream equation output", &SO::riverBalance, resultfile::kSingleFile,
       Family("res", {".dsd", ".stats", ".ald", ".rb"}, perUnit, 3)},
      {"Land phase equation output ", &SO::landBalance, resultfile::kSingleFile,
       Family("res", single, {".dr", ".ol", ".ml", "cb"}, 3)},
      // Told to the writer, which writes nothing for them.
      {"Soil temperature", &SO::soilTemperature, resultfile::kSingleFile, plain},
      {"Snow depth", &SO::snowDepth, resultfile::kSingleFile, plain},
      {"Snow depth (water equivalent)", &SO::snowWater, resultfile::kSingleFile, plain},
      {"Group results by stream (one stream per file)", nullptr, resultfile::kByStream,
       Families({"res (stream 1)", "res (stream 2)"}, single, perUnit)},
      {"Group results by reach (one reach per file)", nullptr, resultfile::kByReach,
       Families({"res (reach 101)", "res (reach 102)", "res (reach 103)", "res (reach 201)", "res (reach 202)"},
                single, perUnit)},
  };
  // Each row starts from everything off and single-file grouping, so it differs from that baseline
  // in one control only.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    SetSwitches(false);
    options().rbResultsGroupSingle->setChecked(true);
    QAbstractButton* button = ButtonLabelled(options(), row.button);
    ASSERT_TRUE(button);
    // Clicked as a user would: a box that starts off turns on, and a radio button becomes the
    // checked one.
    button->click();
    ASSERT_TRUE(button->isChecked());

    // The row's index, found by pointer difference, names its subfolder; the third row, for
    // example, saves into "row 2".
    const QString subfolder = QString("row %1").arg(&row - rows);
    ASSERT_TRUE(QDir(folder.path()).mkdir(subfolder));
    Fakes().fileDialogs.Choose({folder.filePath(subfolder + "/res.dsd")});
    ASSERT_TRUE(main->ResSaveClick());
    EXPECT_EQ(FilesIn(subfolder), row.files);

    // The expected options are default-constructed, then given level 7, headers on, the row's
    // grouping and, if the row has one, its own switch.
    SO expected;
    expected.level = 7;
    expected.writeHeaders = 1;
    expected.grouping = row.grouping;
    if (row.option) expected.*row.option = true;
    ASSERT_FALSE(Saves().empty());
    EXPECT_EQ(Told(Saves().back()), Told(expected));
  }
}

// The wait window stayed on top of the message that the save failed.
TEST_F(SaveOptionsTableTest, WaitWindowIsHiddenBeforeTheSaveFailureShows) {
  // With this text set, the writer fails, and the text is appended to the failure message.
  static_cast<formstest::EngineRecordingWindow&>(*main).writeFailure = "res.dsd: the disk is full";
  QStringList waitsAtMessage;
  // Captures the wait log at the moment the message appears, which shows the wait window was
  // already hidden by then.
  messages().whenShown = [&waitsAtMessage](const auto&) { waitsAtMessage = Fakes().dialogs.waits; };
  Fakes().dialogs.waits.clear();
  Fakes().fileDialogs.Choose({Path("res.dsd")});
  EXPECT_FALSE(main->ResSaveClick());
  ASSERT_EQ(messages().shown.size(), 1u);
  // The failure message is "Could not save results", a CRLF, and then the writer's own text.
  EXPECT_EQ(messages().shown[0].text, "Could not save results\r\nres.dsd: the disk is full");
  EXPECT_EQ(waitsAtMessage, (QStringList{"show MessageForm", "hide MessageForm"}));
}

// Grouping by reach writes one family per reach, named with the reach number, and no plain
// res.dsd.
TEST_F(SaveResultsTest, GroupingByReachWritesOneFamilyPerReach) {
  SetSwitches(false);
  options().rbResultsGroupReach->setChecked(true);
  Fakes().fileDialogs.Choose({Path("res.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  const std::set<QString> files = FilesIn(".");
  for (const char* reach : {"101", "102", "103", "201", "202"})
    EXPECT_TRUE(files.count(QString("res (reach %1).dsd").arg(reach))) << reach;
  EXPECT_FALSE(files.count("res.dsd"));
}

TEST_F(SaveResultsTest, ScenarioKeepsItsDateColumnAndAlwaysWritesInitialValues) {
  main->ScenarioClick();
  ASSERT_TRUE(ws().scenarioResults);
  // All switches go on except initial values, yet the scenario still writes its initial values and
  // leaves out the date column.
  SetSwitches(true);
  options().cbFileInitial->setChecked(false);
  Fakes().dialogs.waits.clear();
  Fakes().fileDialogs.Choose({Path("scen.dsd")});
  ASSERT_TRUE(main->SaveScenClick());
  EXPECT_EQ(Fakes().fileDialogs.saved.back().title, "Save Scenario");
  // A scenario save shows no wait window.
  EXPECT_TRUE(Fakes().dialogs.waits.isEmpty());
  EXPECT_FALSE(ws().scenarioResults->dateColumn);
  EXPECT_TRUE(ws().scenarioResults->saved);
  EXPECT_TRUE(Text(Path("scen.rb")).contains("Initial PDC"));
  // "(dd/mm/yyyy)" is the date column's heading, which this file must lack.
  EXPECT_FALSE(Text(Path("scen.dsd")).contains("(dd/mm/yyyy)"));
  EXPECT_EQ(Log().last(), "Scenario results saved as '" + Path("scen.dsd"));
}

// A base name whose aquatic file fits the folder and whose statistics file
// does not: the save was refused, yet its new aquatic file was in place and
// File, Open read it as results.
TEST_F(SaveResultsTest, AMemberNameTooLongForTheFolderLeavesThePreviousResults) {
  // The first save writes the old.* family, which the loop below renames to the long base name.
  SetSwitches(false);
  Fakes().fileDialogs.Choose({Path("old.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  // The previous results under the long name: every file whose name fits.
  const QString base(251, 'n');
  for (const QString& name : FilesIn("."))
    if (name.startsWith("old") && !QFile::rename(Path(name), Path(base + name.mid(3)))) QFile::remove(Path(name));
  ASSERT_TRUE(QFile::exists(Path(base + ".dsd")));
  // Changes one value so that a save that went through would write different bytes than the
  // snapshot holds.
  ws().calibrationResults->sets.begin()->second->reachDaily[0].values[0][0] = 42;
  ws().calibrationResults->saved = false;
  const std::map<std::string, std::string> before = test::Snapshot(folder.path().toStdString());

  Fakes().fileDialogs.Choose({Path(base + ".dsd")});
  EXPECT_FALSE(main->ResSaveClick());
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Unsaved Results");
  EXPECT_TRUE(messages().shown[0].text.endsWith(
      "nnn.stats: the file name is longer than the folder allows (257 bytes, at most 255)"))
      << messages().shown[0].text.toStdString();
  // The whole folder is byte-for-byte as before, including the .dsd file whose name fits.
  EXPECT_EQ(test::Snapshot(folder.path().toStdString()), before);
  EXPECT_FALSE(ws().calibrationResults->saved);
}

// A save under the name of an earlier family removed, after it was written,
// that family's files of kinds it did not write, with no more than a log
// line; and left without a word those it could not remove, which the next
// load refused. It now asks once before anything is written, naming the
// files and why, and No writes and removes nothing; what it may not or
// cannot remove or replace refuses the save, naming it, before any
// question. A link at a member's name was written through, a file of the
// user's own was written over, members without their ".dsd" were replaced
// without a word, and a save grouped by stream asked nothing at all.
TEST_F(SaveResultsTest, FilesOfAnEarlierSaveAreRemovedOnlyWhenTheUserSaysSo) {
  namespace fs = std::filesystem;
  // Kept so that every row starts from the same calibration results, since a reopen replaces them.
  const std::shared_ptr<CResultsGroup> run = ws().calibrationResults;
  // The prefix for refusals of leftover daily loads files; a why that begins with ": " is used as
  // written instead.
  const QString dailyRefused =
      ": a load would take it for the daily loads of the new results, and the save does not remove it: ";
  // The replace question's list when res.dsd is gone: every member of a daily-loads family except
  // res.dsd.
  const QString allMembers = "res.stats, res.ald, res.dl1-dl3, res.dr1-dr3, res.ol1-ol3, res.ml1-ml3";
  // Designated initializers fill in only what a row changes; the defaults describe a row with
  // daily loads at both saves, single-file grouping and Yes to every question.
  const struct {
    const char* what;
    std::function<void(const test::TempDir&)> prepare;  // the family saved with daily loads
    bool reopen = false;   // File, Open of the family before the save
    bool daily = true;     // "Daily loads" at the save
    int grouping = resultfile::kSingleFile;  // of both saves
    bool balances = false;  // the earlier save with both balances
    bool replaces = true;   // false: the save replaces no file, and no replace question comes
    const char* replaced = nullptr;  // the replace question's files; null: the family's own question
    MsgAnswer replaceAnswer = MsgAnswer::Yes;
    const char* question = nullptr;  // the files to remove and why; null: none
    MsgAnswer answer = MsgAnswer::Yes;
    std::set<QString> removed = {};
    const char* refusal = nullptr;  // the file refused, or the folder with "."; null: none
    const char* why = nullptr;      // after the file
    const char* left = nullptr;     // the log line naming files left as they are; null: none
  } rows[] = {
      {.what = "saved over itself with the options as they come", .reopen = true, .daily = false,
       .question = "res.dl1-dl3: daily loads, which Options leaves out", .answer = MsgAnswer::No},
      {.what = "the same, Yes", .reopen = true, .daily = false,
       .question = "res.dl1-dl3: daily loads, which Options leaves out", .removed = {"res.dl1", "res.dl2", "res.dl3"}},
      {.what = "one daily loads file removed by hand, saved with Daily loads",
       .prepare = [](const test::TempDir& dir) { fs::remove(dir.Path("res.dl1")); }, .reopen = true,
       .question = "res.dl2-dl3: daily loads, which these results hold none of", .answer = MsgAnswer::No},
      {.what = "every file but the daily loads removed by hand, saved without Daily loads",
       .prepare = [](const test::TempDir& dir) {
         // Keeps only res.dl1 to res.dl3, so the second save, without daily loads, replaces no
         // file and only the removal question comes.
         for (const auto& file : fs::directory_iterator(dir.root()))
           if (!file.path().filename().string().starts_with("res.dl")) fs::remove(file.path());
       },
       .daily = false, .replaces = false, .question = "res.dl1-dl3: daily loads, which Options leaves out",
       .answer = MsgAnswer::No},
      {.what = "the run saved again with Daily loads"},
      {.what = "No to replacing the family", .replaceAnswer = MsgAnswer::No},
      {.what = "a read-only daily loads file",
       .prepare = [](const test::TempDir& dir) {
         // Read-only for everyone; the save must refuse before asking anything.
         fs::permissions(dir.Path("res.dl2"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       .daily = false,
       .refusal = "res.dl2", .why = "the file is read-only"},
      {.what = "a link at a daily loads file's name",
       .prepare = [](const test::TempDir& dir) {
         fs::rename(dir.Path("res.dl1"), dir.Path("kept.dl1"));
         // The relative target resolves inside the same folder, so the link points at the renamed
         // file.
         fs::create_symlink("kept.dl1", dir.Path("res.dl1"));
       },
       .daily = false,
       .refusal = "res.dl1", .why = "it is a link"},
      {.what = "a folder at a daily loads file's name",
       .prepare = [](const test::TempDir& dir) {
         fs::remove(dir.Path("res.dl3"));
         fs::create_directory(dir.Path("res.dl3"));
       },
       .daily = false,
       .refusal = "res.dl3", .why = "it is a folder"},
      {.what = "a link at the name of a file the save writes",
       .prepare = [](const test::TempDir& dir) {
         // Same as above, but at the name of a file the second save writes itself.
         fs::rename(dir.Path("res.ald"), dir.Path("kept.ald"));
         fs::create_symlink("kept.ald", dir.Path("res.ald"));
       },
       .refusal = "res.ald", .why = ": the save writes the annual loads there and does not replace it: it is a link"},
      {.what = "a file of the user's own at the name of a file the save writes",
       .prepare = [](const test::TempDir& dir) { dir.Write("res.dr2", "my notes\r\n"); },
       .refusal = "res.dr2",
       .why = ": the save writes the direct runoff there and does not replace it: it is no direct runoff file of an "
              "earlier save"},
      {.what = "a folder the user may not write in",
       .prepare = [](const test::TempDir& dir) { fs::permissions(dir.root(), fs::perms::owner_read | fs::perms::owner_exec); },
       .refusal = "res.dsd", .why = ": no file can be saved in the folder "},
      {.what = "the aquatic results file removed by hand",
       .prepare = [](const test::TempDir& dir) { fs::remove(dir.Path("res.dsd")); }, .replaced = "members",
       .replaceAnswer = MsgAnswer::No},
      {.what = "the same, Yes", .prepare = [](const test::TempDir& dir) { fs::remove(dir.Path("res.dsd")); },
       .replaced = "members"},
      {.what = "balances of the earlier save left as they are", .balances = true,
       .left = "Left as they are, from an earlier save and not written now: res.rb, rescb1-cb3."},
      {.what = "grouped by stream", .daily = false, .grouping = resultfile::kByStream,
       .replaced = "res (stream 1).dsd\r\nres (stream 2).dsd",
       .question = "res (stream 1).dl1-dl3, res (stream 2).dl1-dl3: daily loads, which Options leaves out",
       .removed = {"res (stream 1).dl1", "res (stream 1).dl2", "res (stream 1).dl3", "res (stream 2).dl1",
                   "res (stream 2).dl2", "res (stream 2).dl3"}},
      {.what = "grouped by stream, the first family's daily loads 1 left and the second's 2 and 3",
       .prepare = [](const test::TempDir& dir) {
         // Leaves stream 1 with dl1 only and stream 2 with dl2 and dl3, so the question lists the
         // two families differently.
         for (const char* file : {"res (stream 1).dl2", "res (stream 1).dl3", "res (stream 2).dl1"})
           fs::remove(dir.Path(file));
       },
       .daily = false, .grouping = resultfile::kByStream, .replaced = "res (stream 1).dsd\r\nres (stream 2).dsd",
       .question = "res (stream 1).dl1, res (stream 2).dl2-dl3: daily loads, which Options leaves out",
       .removed = {"res (stream 1).dl1", "res (stream 2).dl2", "res (stream 2).dl3"}},
      {.what = "grouped by reach, a link in one family",
       .prepare = [](const test::TempDir& dir) {
         fs::remove(dir.Path("res (reach 201).dl2"));
         // The link points at another member of the same family.
         fs::create_symlink("res (reach 201).dl1", dir.Path("res (reach 201).dl2"));
       },
       .daily = false, .grouping = resultfile::kByReach, .refusal = "res (reach 201).dl2", .why = "it is a link"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ws().calibrationResults = run;
    // A fresh folder for each row, so no row sees another row's files.
    test::TempDir dir;
    const QString name = QString::fromStdString(dir.Path("res.dsd"));
    SetSwitches(false);
    options().DailyCheck->setChecked(true);
    options().RiverBalCheck->setChecked(row.balances);
    options().CellBalCheck->setChecked(row.balances);
    // Indexed by the grouping constant, so kSingleFile, kByStream and kByReach must be 0, 1 and 2
    // in this order.
    QRadioButton* grouping[] = {options().rbResultsGroupSingle, options().rbResultsGroupStream,
                                options().rbResultsGroupReach};
    grouping[row.grouping]->setChecked(true);
    Fakes().fileDialogs.Choose({name});
    // The earlier save, always with daily loads, whose family the second save meets.
    ASSERT_TRUE(main->ResSaveClick());
    if (row.prepare) row.prepare(dir);
    if (row.reopen) Open(name);
    options().DailyCheck->setChecked(row.daily);
    options().RiverBalCheck->setChecked(false);
    options().CellBalCheck->setChecked(false);
    ws().calibrationResults->saved = false;
    // The state the second save must leave untouched whenever it is refused or declined.
    const std::map<std::string, std::string> before = test::Snapshot(dir.root());
    messages().shown.clear();
    Fakes().fileDialogs.saved.clear();
    // Answers are queued in the order the questions come: the replace question first, then the
    // removal question.
    if (!row.refusal && row.replaces) messages().Answer(row.replaceAnswer);
    if (row.question) messages().Answer(row.answer);
    Fakes().fileDialogs.Choose({name});
    // After No to replacing, the file dialog opens again, and this queued Cancel ends the save, so
    // two dialogs are seen.
    if (row.replaceAnswer == MsgAnswer::No) Fakes().fileDialogs.Cancel();  // shown again
    bool saved = false;
    {
      // The permission hold covers only the save under test.
      test::PermissionsHold hold;
      saved = main->ResSaveClick();
    }
    // Gives the owner back full rights, which the folder-permission row took away.
    fs::permissions(dir.root(), fs::perms::owner_all);
    const bool agreed = row.replaceAnswer == MsgAnswer::Yes && (!row.question || row.answer == MsgAnswer::Yes);
    // The save goes through only when nothing was refused and every question was answered Yes.
    EXPECT_EQ(saved, !row.refusal && agreed);
    EXPECT_EQ(ws().calibrationResults->saved, saved);
    EXPECT_EQ(Fakes().fileDialogs.saved.size(), row.replaceAnswer == MsgAnswer::No ? 2u : 1u);

    // Every queued answer was used, so each question the row expected was actually asked.
    EXPECT_TRUE(messages().answers.empty());

    // Refusals before any question; the replace question before the removal one.
    const bool removalAsked = !row.refusal && row.replaceAnswer == MsgAnswer::Yes && row.question;
    // Example: "the same, Yes" gets the replace question and the removal question, giving 2; No to
    // replacing stops before the removal question, giving 1; a refusal shows a single box and asks
    // nothing.
    const std::size_t questions = (!row.refusal && row.replaces ? 1 : 0) + (removalAsked ? 1 : 0);
    ASSERT_EQ(messages().shown.size(), row.refusal ? 1u : questions);
    for (std::size_t i = 0; i < questions; ++i) {
      EXPECT_EQ(messages().shown[i].caption, "Save Results");
      EXPECT_EQ(messages().shown[i].icon, MsgIcon::Warning);
      EXPECT_EQ(messages().shown[i].buttons, platform::MsgButtons::YesNo);
    }
    if (!row.refusal && row.replaces) {
      // "members" stands for the allMembers list; any other value is used as written.
      const QString lines = QString(row.replaced) == "members" ? allMembers : QString(row.replaced);
      EXPECT_EQ(messages().shown[0].text,
                row.replaced ? "Saving as '" + name + "' replaces these files of an earlier save under that name:\r\n\r\n" +
                                   lines + "\r\n\r\nDo you want to replace them?"
                             : "'" + name + "' already exists.  Do you want to replace the results saved under that name?");
    }
    if (removalAsked) {
      EXPECT_EQ(messages().shown[questions - 1].text,
                "Saving as '" + name +
                    "' removes these files of an earlier save under that name, which a load would read with the new "
                    "results:\r\n\r\n" +
                    row.question + "\r\n\r\nRemove them and save?");
    }
    if (row.refusal) {
      const auto& box = messages().shown[0];
      EXPECT_EQ(box.caption, "Unsaved Results");
      const QString file = QString::fromStdString(dir.Path(row.refusal));
      // Refusals of leftover daily loads files carry the shared prefix; refusals of the save's own
      // files or of the folder bring their text whole.
      const QString why = QString(row.why).startsWith(": ") ? QString(row.why) : dailyRefused + row.why;
      // A refusal naming the folder ends with the folder's cleaned path and the system's reason.
      const QString folderNamed = why.endsWith("folder ") ? QDir::cleanPath(QString::fromStdString(dir.root())) +
                                                                 " (Permission denied)"
                                                           : QString();
      EXPECT_EQ(box.text, "Could not save results\r\n" + file + why + folderNamed);
    }
    if (!saved) {
      // A save that did not happen changed nothing in the folder.
      EXPECT_EQ(test::Snapshot(dir.root()), before);
      continue;
    }
    // The files that were present before the save and are missing after it.
    std::set<QString> gone;
    for (const auto& [file, bytes] : before)
      if (!QFile::exists(QString::fromStdString(dir.Path(file)))) gone.insert(QString::fromStdString(file));
    EXPECT_EQ(gone, row.removed);
    QStringList removedNames(row.removed.begin(), row.removed.end());
    // Only the log lines from the last "Model results saved as" onward, so lines from the earlier
    // save are not counted.
    const QStringList logged = Log().mid(Log().lastIndexOf(QRegularExpression("^Model results saved as '.*")));
    // The set is ordered, so the names are joined in sorted order, which must match the log line.
    EXPECT_EQ(logged.contains("Removed, as left by an earlier save and not written now: " + removedNames.join(", ") + "."),
              !row.removed.empty())
        << logged.join("\n").toStdString();
    // A grouped save names the families it wrote, which the name only begins.
    if (row.grouping == resultfile::kByStream) {
      EXPECT_TRUE(logged.contains("Written as one family per stream: res (stream 1).dsd, res (stream 2).dsd."))
          << logged.join("\n").toStdString();
    }
    // Only the row for the earlier save's balances logs the files it left alone.
    const QStringList left = logged.filter(QRegularExpression("^Left as they are"));
    EXPECT_EQ(left, row.left ? QStringList{row.left} : QStringList()) << logged.join("\n").toStdString();
  }
}

// A path into a folder that does not exist makes the writer fail, for both the calibration and the
// scenario save.
TEST_F(SaveResultsTest, WriterThatFailsIsReported) {
  for (bool scenario : {false, true}) {
    SCOPED_TRACE(scenario ? "scenario" : "calibration");
    // On the second pass a scenario run comes first, so there are scenario results to save.
    if (scenario) main->ScenarioClick();
    const QStringList logBefore = Log();
    messages().shown.clear();
    Fakes().fileDialogs.Choose({Path("no/such/folder/res.dsd")});
    EXPECT_FALSE(scenario ? main->SaveScenClick() : main->ResSaveClick());
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].caption, "Unsaved Results");
    EXPECT_TRUE(messages().shown[0].text.startsWith("Could not save results"));
    EXPECT_EQ(messages().shown[0].icon, MsgIcon::Error);
    EXPECT_FALSE((scenario ? ws().scenarioResults : ws().calibrationResults)->saved);
    // A failed save adds no log line.
    EXPECT_EQ(Log(), logBefore);
  }
  // Cancel saves nothing.
  Fakes().fileDialogs.Cancel();
  // The calibration results were already unsaved after the failure above; Cancel leaves them so.
  EXPECT_FALSE(main->ResSaveClick());
  EXPECT_FALSE(ws().calibrationResults->saved);
}

}  // namespace
