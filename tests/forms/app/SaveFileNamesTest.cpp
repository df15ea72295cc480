// The file each save writes for the name typed in its dialog, and the
// question before it replaces a file the dialog did not ask about: the
// dialog asks only about the name as typed, and the saves wrote another
// (the typed extension replaced, or the kind's added) without a word.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <functional>
#include <map>

#include "ResultFileFormat.h"
#include "app/FileText.h"
#include "dialogs/Options.h"
#include "support/OpenFixture.h"
#include "support/TempDir.h"

using formstest::Fakes;
using platform::MsgAnswer;

namespace {

class SaveFileNamesTest : public formstest::CalibratedMainWindowTest {
 protected:
  TOptionsForm& options() { return *ws().forms.OptionsForm; }
};

enum class Save { kParameters, kXmlParameters, kResults, kScenario, kProject, kSpatial, kStructure, kLog };

TEST_F(SaveFileNamesTest, SaveWritesTheNameTypedWithItsExtensionAndAsksBeforeReplacingAnother) {
  main->ScenarioClick();
  ASSERT_TRUE(ws().scenarioResults && ws().scenarioResults->resultsAvailable);
  // Two series, so that there is a spatial file to save.
  ws().inputSeries.series["B"] = ws().inputSeries.series.begin()->second;
  ws().inputSeries.series["B"].name = "B";
  // Every family written here holds daily loads, so that no save removes files of an earlier one.
  options().DailyCheck->setChecked(true);

  struct Command {
    const char* title;      // of the dialog, and the question's caption
    const char* logPrefix;  // of the log line naming the file written; null: none
    std::function<bool()> run;
  };
  const std::map<Save, Command> commands = {
      {Save::kParameters, {"Save Parameters As", "Parameter file saved as '", [this] { return main->SaveParametersAs(); }}},
      {Save::kXmlParameters,
       {"Save Parameters As", "Parameter file saved as '", [this] { return main->SaveParametersAs(); }}},
      {Save::kResults, {"Save Results", "Model results saved as '", [this] { return main->ResSaveClick(); }}},
      {Save::kScenario, {"Save Scenario", "Scenario results saved as '", [this] { return main->SaveScenClick(); }}},
      {Save::kProject, {"Save Project", "Project saved as '", [this] { return main->miSaveProjectAsClick(); }}},
      {Save::kSpatial,
       {"Save Spatial Time Series", "Spatial time series file saved as '", [this] { return main->SaveSpatialClick(); }}},
      {Save::kStructure, {"Save System Structure", nullptr,
                          [this] {
                            // Reached through the exit's question about a generated network.
                            ws().parSet->changed = false;
                            ws().calibrationResults->saved = ws().scenarioResults->saved = true;
                            ws().systemStructure->changed = false;
                            ws().systemStructure->generated = true;
                            main->spatialSeriesSaved = main->project.saved = true;
                            messages().answers.push_front(MsgAnswer::Yes);  // asked before the row's question
                            return main->FormClose();
                          }}},
      {Save::kLog, {"Save Log File As", nullptr,
                    [this] {
                      options().NewRadio->setChecked(true);
                      options().logFileName.clear();
                      ws().forms.LogForm->SaveLog();
                      return !options().logFileName.isEmpty();
                    }}},
  };
  const QString replaceIt = "' already exists.  Do you want to replace it?";
  const QString replaceResults = "' already exists.  Do you want to replace the results saved under that name?";
  const struct {
    Save save;
    const char* typed;
    const char* there;    // a file, or for results the ".dsd" of a family, there before
    const char* written;  // null: nothing
    bool asked;           // about the file there
    MsgAnswer answer;
    const char* retyped;  // in the dialog shown again after No or a bare extension; null: Cancel there
  } rows[] = {
      {Save::kParameters, "kalibrierung_v1.2", "kalibrierung_v1.par", "kalibrierung_v1.2.par", false, {}},
      {Save::kParameters, "kalibrierung_v1", "kalibrierung_v1.par", "kalibrierung_v1.par", true, MsgAnswer::Yes},
      {Save::kParameters, "kalibrierung_v1", "kalibrierung_v1.par", nullptr, true, MsgAnswer::No},
      {Save::kParameters, "kalibrierung_v1", "kalibrierung_v1.par", "kalibrierung_v2.par", true, MsgAnswer::No,
       "kalibrierung_v2"},
      {Save::kParameters, ".par", "kalibrierung_v1.par", "kalibrierung_v2.par", false, {}, "kalibrierung_v2"},
      {Save::kXmlParameters, "set.v2", "set.v2", "set.v2.xml", false, {}},  // the dialog asked about "set.v2"
      {Save::kResults, "lauf", "lauf.dsd", "lauf.dsd", true, MsgAnswer::Yes},
      // The dialog does not ask: a results save asks about the family.
      {Save::kResults, "lauf.dsd", "lauf.dsd", "lauf.dsd", true, MsgAnswer::Yes},
      {Save::kResults, "lauf.DR1", "lauf.dsd", "lauf.dsd", true, MsgAnswer::Yes},
      {Save::kResults, "lauf2.neu", "lauf2.dsd", "lauf2.neu.dsd", false, {}},
      {Save::kResults, "Lauf 2024.06", "Lauf 2024.05.dsd", "Lauf 2024.06.dsd", false, {}},
      {Save::kResults, ".dsd", "lauf.dsd", nullptr, false, {}},
      {Save::kScenario, "szen.dr1", "szen.dsd", nullptr, true, MsgAnswer::No},
      {Save::kScenario, "szen.dr1", "szen.dsd", "szen2.dsd", true, MsgAnswer::No, "szen2"},
      {Save::kProject, "projekt.v2", "projekt.prj", "projekt.v2.prj", false, {}},
      {Save::kProject, "projekt", "projekt.prj", "projekt.prj", true, MsgAnswer::Yes},
      {Save::kProject, ".prj", "projekt.prj", nullptr, false, {}},
      {Save::kSpatial, "gebiet.v1", "gebiet.sts", "gebiet.v1.sts", false, {}},
      {Save::kStructure, "netz.alt", "netz.ssf", "netz.alt.ssf", false, {}},
      {Save::kStructure, "netz", "netz.ssf", nullptr, true, MsgAnswer::No},
      {Save::kLog, "sitzung.2024", "sitzung.log", "sitzung.2024.log", false, {}},
      {Save::kLog, "sitzung", "sitzung.log", "sitzung.log", true, MsgAnswer::Yes},
      // At exit the log is lost unless the dialog comes back.
      {Save::kLog, "sitzung", "sitzung.log", "sitzung2.log", true, MsgAnswer::No, "sitzung2"},
  };
  for (const auto& row : rows) {
    const Command& command = commands.at(row.save);
    SCOPED_TRACE(QString("%1, typed %2").arg(command.title, row.typed).toStdString());
    test::TempDir dir;
    const auto path = [&dir](const char* name) { return QString::fromStdString(dir.Path(name)); };
    const bool results = row.save == Save::kResults || row.save == Save::kScenario;
    if (results) {
      std::string error;
      ASSERT_TRUE(ws().calibrationResults->SaveResults(dir.Path(row.there), *ws().parSet,
                                                       resultfile::SaveOptions{.level = 7, .dailyLoads = true}, &error))
          << error;
    } else {
      dir.Write(row.there, "there before\r\n");
    }
    const std::map<std::string, std::string> before = test::Snapshot(dir.root());
    messages().shown.clear();
    Fakes().fileDialogs.saved.clear();
    if (row.asked) messages().Answer(row.answer);
    const int filter = row.save == Save::kXmlParameters ? 2 : 1;
    Fakes().fileDialogs.Choose({path(row.typed)}, filter);
    const QString typedName = QFileInfo(row.typed).fileName();
    const bool bareExtension = typedName.lastIndexOf('.') == 0;
    const bool again = bareExtension || row.answer == MsgAnswer::No;
    if (again && row.retyped)
      Fakes().fileDialogs.Choose({path(row.retyped)}, filter);
    else if (again)
      Fakes().fileDialogs.Cancel();
    EXPECT_EQ(command.run(), row.written != nullptr);
    ASSERT_EQ(Fakes().fileDialogs.saved.size(), again ? 2u : 1u);
    if (again) {
      // Shown again where the name was typed, with the name to change.
      const platform::FileDialogRequest& second = Fakes().fileDialogs.saved[1];
      EXPECT_EQ(second.initialDir, QFileInfo(path(row.typed)).absolutePath());
      if (bareExtension)
        EXPECT_TRUE(second.fileName.isEmpty());
      else
        EXPECT_TRUE(second.fileName.startsWith(QFileInfo(row.typed).baseName())) << second.fileName.toStdString();
    }
    // The dialog's own question, which knows one file, is off for results.
    EXPECT_EQ(Fakes().fileDialogs.saved.front().overwritePrompt, !results);

    std::vector<platform::fakes::ShownMessage> questions, notices;
    for (const auto& shown : messages().shown)
      if (shown.caption == command.title)
        (shown.buttons == platform::MsgButtons::Ok ? notices : questions).push_back(shown);
    ASSERT_EQ(questions.size(), row.asked ? 1u : 0u);
    if (row.asked) {
      EXPECT_EQ(questions[0].text, "'" + path(row.there) + (results ? replaceResults : replaceIt));
      EXPECT_EQ(questions[0].icon, platform::MsgIcon::Warning);
      EXPECT_EQ(questions[0].buttons, platform::MsgButtons::YesNo);
    }
    ASSERT_EQ(notices.size(), bareExtension ? 1u : 0u);
    if (bareExtension) {
      EXPECT_EQ(notices[0].text, "'" + typedName + "' is only an extension.  Please type a name for the file.");
    }
    if (row.written) {
      EXPECT_TRUE(QFile::exists(path(row.written)));
      if (command.logPrefix) {
        EXPECT_EQ(Log().last(), command.logPrefix + path(row.written));
      }
    }
    // What the save did not write keeps its bytes: a family or file under
    // another name, and all of it after No.
    const std::map<std::string, std::string> after = test::Snapshot(dir.root());
    for (const auto& [name, bytes] : before) {
      const bool written =
          row.written && (results ? resultfile::BaseName(name) == resultfile::BaseName(row.written) : name == row.written);
      if (written) continue;
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_EQ(after.at(name), bytes) << name;
    }
    if (!row.written) {
      EXPECT_EQ(after, before);
    }
  }
  EXPECT_TRUE(messages().unexpected.isEmpty()) << messages().unexpected.join("; ").toStdString();
}

}  // namespace
