// Saving calibration and scenario results: the family of files the options
// ask for, the date column and initial values, and a writer that fails.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRadioButton>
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

class SaveResultsTest : public formstest::CalibratedMainWindowTest {
 protected:
  TOptionsForm& options() { return *ws().forms.OptionsForm; }
  void SetSwitches(bool on) {
    for (QCheckBox* box :
         {options().DailyCheck, options().RiverBalCheck, options().CellBalCheck, options().SoilTempCheck,
          options().SnowDepthCheck, options().SnowWaterCheck, options().cbFileDate, options().cbFileInitial})
      box->setChecked(on);
  }
  std::set<QString> FilesIn(const QString& subfolder) const {
    const QStringList names = QDir(folder.filePath(subfolder)).entryList(QDir::Files);
    return {names.begin(), names.end()};
  }
  QString Text(const QString& file) const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
};

// Names of a family: base + extension + unit number for the per-unit kinds.
std::set<QString> Family(const QString& base, const QStringList& single, const QStringList& perUnit, int units) {
  std::set<QString> names;
  for (const QString& e : single) names.insert(base + e);
  for (const QString& e : perUnit)
    for (int u = 1; u <= units; ++u) names.insert(base + e + QString::number(u));
  return names;
}

TEST_F(SaveResultsTest, SaveWritesTheFamilyTheOptionsAskFor) {
  const struct {
    const char* what;
    bool switches;
    std::set<QString> files;
  } cases[] = {
      {"switches off", false, Family("res", {".dsd", ".stats", ".ald"}, {".dr", ".ol", ".ml"}, 3)},
      {"switches on", true, Family("res", {".dsd", ".stats", ".ald", ".rb"}, {".dl", ".dr", ".ol", ".ml", "cb"}, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(folder.path()).mkdir(c.what);
    SetSwitches(c.switches);
    ws().calibrationResults->saved = false;
    Fakes().dialogs.waits.clear();
    const QString name = folder.filePath(QString(c.what) + "/res.dsd");
    Fakes().fileDialogs.Choose({name});
    ASSERT_TRUE(main->ResSaveClick());
    EXPECT_EQ(Fakes().fileDialogs.saved.back().title, "Save Results");
    EXPECT_EQ(Fakes().fileDialogs.saved.back().filters, QStringList{"Results / Scenario Data (*.dsd)"});
    EXPECT_EQ(FilesIn(c.what), c.files);
    EXPECT_EQ(Log().last(), "Model results saved as '" + name);
    EXPECT_TRUE(ws().calibrationResults->saved);
    EXPECT_EQ(ws().calibrationResults->dateColumn, c.switches);
    EXPECT_EQ(Fakes().dialogs.waits, (QStringList{"show MessageForm", "hide MessageForm"}));
    EXPECT_EQ(ws().forms.MessageForm->Label1->text(), "Saving results ...");
    EXPECT_EQ(Text(folder.filePath(QString(c.what) + "/res.rb")).contains("Initial PDC"), c.switches);
  }
  EXPECT_TRUE(messages().shown.empty());
}

// A run that did not complete still replaces the results before it, but
// neither save writes what it left: no file dialog, no file, no log line.
TEST_F(SaveResultsTest, StoppedOrFailedRunIsNotSavedAsResults) {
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
    std::shared_ptr<CResultsGroup>& slot = c.scenario ? ws().scenarioResults : ws().calibrationResults;
    const std::shared_ptr<CResultsGroup> before = slot;
    double& socToDoc = ws().parSet->cellPars[1].parameters.Value(CCellPar::Param::OrganicSOCtoDOC);
    const double sound = socToDoc;
    if (c.fail)
      socToDoc = 1e307;
    else
      StopNextRun();
    // "Current ... will be lost": asked when there is something to lose.
    if (c.scenario ? before != nullptr : main->calibrationRunCount != 0) messages().Answer(MsgAnswer::Yes);
    c.scenario ? main->ScenarioClick() : main->RunCalibrationClick();
    socToDoc = sound;
    ASSERT_NE(slot, before);
    ASSERT_FALSE(slot->resultsAvailable);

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
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(Log().last().contains("results saved as")) << Log().last().toStdString();
    EXPECT_FALSE(slot->saved);
  }
}

// The families of several groups (streams or reaches) in one folder.
std::set<QString> Families(const QStringList& bases, const QStringList& single, const QStringList& perUnit) {
  std::set<QString> names;
  for (const QString& base : bases) names.merge(Family(base, single, perUnit, 3));
  return names;
}

// Each results box and grouping button alone, clicked in the options window
// and saved with "Save Results": the files written and what the writer was told.
class SaveOptionsTableTest : public SaveResultsTest {
 protected:
  std::unique_ptr<Tosko98form> NewMainWindow() override {
    return std::make_unique<formstest::EngineRecordingWindow>();
  }
  const std::vector<resultfile::SaveOptions>& Saves() {
    return static_cast<formstest::EngineRecordingWindow&>(*main).saves;
  }
};

auto Told(const resultfile::SaveOptions& o) {
  return std::make_tuple(o.level, o.writeHeaders, o.grouping, o.dailyLoads, o.riverBalance, o.landBalance,
                         o.soilTemperature, o.snowDepth, o.snowWater, o.initialValues);
}

TEST_F(SaveOptionsTableTest, EachBoxAndGroupingWritesItsOwnFilesAndSwitch) {
  using SO = resultfile::SaveOptions;
  const QStringList single{".dsd", ".stats", ".ald"}, perUnit{".dr", ".ol", ".ml"};
  const std::set<QString> plain = Family("res", single, perUnit, 3);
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
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    SetSwitches(false);
    options().rbResultsGroupSingle->setChecked(true);
    QAbstractButton* button = ButtonLabelled(options(), row.button);
    ASSERT_TRUE(button);
    button->click();
    ASSERT_TRUE(button->isChecked());

    const QString subfolder = QString("row %1").arg(&row - rows);
    ASSERT_TRUE(QDir(folder.path()).mkdir(subfolder));
    Fakes().fileDialogs.Choose({folder.filePath(subfolder + "/res.dsd")});
    ASSERT_TRUE(main->ResSaveClick());
    EXPECT_EQ(FilesIn(subfolder), row.files);

    SO expected;
    expected.level = 7;
    expected.writeHeaders = 1;
    expected.grouping = row.grouping;
    if (row.option) expected.*row.option = true;
    ASSERT_FALSE(Saves().empty());
    EXPECT_EQ(Told(Saves().back()), Told(expected));
  }
}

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
  SetSwitches(true);
  options().cbFileInitial->setChecked(false);
  Fakes().dialogs.waits.clear();
  Fakes().fileDialogs.Choose({Path("scen.dsd")});
  ASSERT_TRUE(main->SaveScenClick());
  EXPECT_EQ(Fakes().fileDialogs.saved.back().title, "Save Scenario");
  EXPECT_TRUE(Fakes().dialogs.waits.isEmpty());
  EXPECT_FALSE(ws().scenarioResults->dateColumn);
  EXPECT_TRUE(ws().scenarioResults->saved);
  EXPECT_TRUE(Text(Path("scen.rb")).contains("Initial PDC"));
  EXPECT_FALSE(Text(Path("scen.dsd")).contains("(dd/mm/yyyy)"));
  EXPECT_EQ(Log().last(), "Scenario results saved as '" + Path("scen.dsd"));
}

// A base name whose aquatic file fits the folder and whose statistics file
// does not: the save was refused, yet its new aquatic file was in place and
// File, Open read it as results.
TEST_F(SaveResultsTest, AMemberNameTooLongForTheFolderLeavesThePreviousResults) {
  SetSwitches(false);
  Fakes().fileDialogs.Choose({Path("old.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  // The previous results under the long name: every file whose name fits.
  const QString base(251, 'n');
  for (const QString& name : FilesIn("."))
    if (name.startsWith("old") && !QFile::rename(Path(name), Path(base + name.mid(3)))) QFile::remove(Path(name));
  ASSERT_TRUE(QFile::exists(Path(base + ".dsd")));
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
  EXPECT_EQ(test::Snapshot(folder.path().toStdString()), before);
  EXPECT_FALSE(ws().calibrationResults->saved);
}

// A save under the name of an earlier family removed, after it was written,
// that family's files of kinds it did not write, with no more than a log
// line; and left without a word those it could not remove, which the next
// load refused. It now asks once before anything is written, naming the
// files and why, and No writes and removes nothing; what it may not or
// cannot remove refuses the save, naming it.
TEST_F(SaveResultsTest, FilesOfAnEarlierSaveAreRemovedOnlyWhenTheUserSaysSo) {
  namespace fs = std::filesystem;
  const std::shared_ptr<CResultsGroup> run = ws().calibrationResults;
  const QString refused = ": a load would take it for the daily loads of the new results, and the save does not remove it: ";
  const struct {
    const char* what;
    std::function<void(const test::TempDir&)> prepare;  // the family saved with daily loads
    bool reopen;   // File, Open of the family before the save
    bool daily;    // "Daily loads" at the save
    const char* question;  // the files and why; null: none
    MsgAnswer answer;
    std::set<QString> removed;
    const char* refusal;  // the file and why, after the folder; null: none
  } rows[] = {
      {"saved over itself with the options as they come", nullptr, true, false,
       "res.dl1-dl3: daily loads, which Options leaves out", MsgAnswer::No, {}, nullptr},
      {"the same, Yes", nullptr, true, false, "res.dl1-dl3: daily loads, which Options leaves out", MsgAnswer::Yes,
       {"res.dl1", "res.dl2", "res.dl3"}, nullptr},
      {"one daily loads file removed by hand, saved with Daily loads",
       [](const test::TempDir& dir) { fs::remove(dir.Path("res.dl1")); }, true, true,
       "res.dl2-dl3: daily loads, which these results hold none of", MsgAnswer::No, {}, nullptr},
      {"the run saved again with Daily loads", nullptr, false, true, nullptr, {}, {}, nullptr},
      {"a read-only daily loads file",
       [](const test::TempDir& dir) {
         fs::permissions(dir.Path("res.dl2"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       false, false, nullptr, {}, {}, "res.dl2"},
      {"a link at a daily loads file's name",
       [](const test::TempDir& dir) {
         fs::rename(dir.Path("res.dl1"), dir.Path("kept.dl1"));
         fs::create_symlink("kept.dl1", dir.Path("res.dl1"));
       },
       false, false, nullptr, {}, {}, "res.dl1"},
      {"a folder at a daily loads file's name",
       [](const test::TempDir& dir) {
         fs::remove(dir.Path("res.dl3"));
         fs::create_directory(dir.Path("res.dl3"));
       },
       false, false, nullptr, {}, {}, "res.dl3"},
  };
  const QMap<QString, QString> why{{"res.dl2", "the file is read-only"}, {"res.dl1", "it is a link"},
                                   {"res.dl3", "it is a folder"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ws().calibrationResults = run;
    test::TempDir dir;
    const QString name = QString::fromStdString(dir.Path("res.dsd"));
    SetSwitches(false);
    options().DailyCheck->setChecked(true);
    Fakes().fileDialogs.Choose({name});
    ASSERT_TRUE(main->ResSaveClick());
    if (row.prepare) row.prepare(dir);
    if (row.reopen) Open(name);
    options().DailyCheck->setChecked(row.daily);
    ws().calibrationResults->saved = false;
    const std::map<std::string, std::string> before = test::Snapshot(dir.root());
    messages().shown.clear();
    if (row.question) messages().Answer(row.answer);
    Fakes().fileDialogs.Choose({name});
    bool saved = false;
    {
      test::PermissionsHold hold;
      saved = main->ResSaveClick();
    }
    EXPECT_EQ(saved, row.question ? row.answer == MsgAnswer::Yes : !row.refusal);
    EXPECT_EQ(ws().calibrationResults->saved, saved);

    ASSERT_EQ(messages().shown.size(), row.question || row.refusal ? 1u : 0u);
    if (row.question) {
      const auto& box = messages().shown[0];
      EXPECT_EQ(box.caption, "Save Results");
      EXPECT_EQ(box.text, "Saving as '" + name +
                              "' removes these files of an earlier save under that name, which a load would read "
                              "with the new results:\r\n\r\n" +
                              row.question + "\r\n\r\nRemove them and save?");
      EXPECT_EQ(box.icon, MsgIcon::Warning);
      EXPECT_EQ(box.buttons, platform::MsgButtons::YesNo);
    }
    if (row.refusal) {
      const auto& box = messages().shown[0];
      EXPECT_EQ(box.caption, "Unsaved Results");
      EXPECT_EQ(box.text, "Could not save results\r\n" + QString::fromStdString(dir.Path(row.refusal)) + refused +
                              why.value(row.refusal));
    }
    if (!saved) {
      EXPECT_EQ(test::Snapshot(dir.root()), before);
      continue;
    }
    std::set<QString> gone;
    for (const auto& [file, bytes] : before)
      if (!QFile::exists(QString::fromStdString(dir.Path(file)))) gone.insert(QString::fromStdString(file));
    EXPECT_EQ(gone, row.removed);
    if (!row.removed.empty()) {
      EXPECT_EQ(Log().last(), "Removed, as left by an earlier save and not written now: res.dl1, res.dl2, res.dl3.");
    }
  }
}

TEST_F(SaveResultsTest, WriterThatFailsIsReported) {
  for (bool scenario : {false, true}) {
    SCOPED_TRACE(scenario ? "scenario" : "calibration");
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
    EXPECT_EQ(Log(), logBefore);
  }
  // Cancel saves nothing.
  Fakes().fileDialogs.Cancel();
  EXPECT_FALSE(main->ResSaveClick());
  EXPECT_FALSE(ws().calibrationResults->saved);
}

}  // namespace
