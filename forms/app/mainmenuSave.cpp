// Saving parameters, calibration results and scenario results.
#include <QCheckBox>
#include <QFileInfo>
#include <algorithm>

#include "ResultFileFormat.h"
#include "app/FileText.h"
#include "app/Log.h"
#include "app/MessageForm.h"
#include "app/OpenFileKinds.h"
#include "app/SaveDialog.h"
#include "app/mainmenu.h"
#include "dialogs/Options.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Services.h"

using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The detail level at which a save writes every kind its switches allow.
constexpr int kAllLevels = 7;
constexpr int kWithHeaders = 1;

void ShowSaveError(const QString& caption, const QString& text, const std::string& reason) {
  const QString detail = reason.empty() ? QString() : "\r\n" + MessageText(reason);
  platform::services().messages->Show(caption, text + detail, MsgIcon::Error, MsgButtons::Ok);
}

// A group whose run was stopped or failed holds no run's results, only what
// was computed up to then: true, after the message, when it is such a group.
bool RefusedIncomplete(const CResultsGroup& results, const QString& caption, const QString& run) {
  if (results.resultsAvailable) return false;
  platform::services().messages->Show(
      caption, "The last " + run + " run was stopped or failed.  Its results are incomplete and cannot be saved.",
      MsgIcon::Error, MsgButtons::Ok);
  return true;
}

// The log line naming the kinds the options asked for that the save did not
// write, since the results hold none of them (results read back from files
// that lacked them); empty when it wrote them all.
QString NotWrittenLine(const CResultsGroup& results, const resultfile::SaveOptions& options) {
  QStringList names;
  for (resultfile::Kind kind : resultfile::KindsWritten(options))
    if (!results.Holds(kind)) names << resultfile::Info(kind).name;
  return names.isEmpty() ? QString() : "Not written, as these results hold none: " + names.join(", ") + ".";
}

// The log line naming the files of an earlier save under the same name that
// the save removed; empty when there were none.
QString RemovedLine(const CResultsGroup& results) {
  QStringList names;
  for (const std::string& path : results.staleFilesRemoved)
    names << QFileInfo(PathText(path)).fileName();
  return names.isEmpty() ? QString()
                         : "Removed, as left by an earlier save and not written now: " + names.join(", ") + ".";
}

// The switches of a results save: every kind the options window asks for.
resultfile::SaveOptions SaveOptionsOf(const Workspace& workspace, bool initialValues) {
  const TOptionsForm* options = workspace.forms.OptionsForm;
  auto checked = [options](QCheckBox* TOptionsForm::*box) { return options && (options->*box)->isChecked(); };
  resultfile::SaveOptions save;
  save.level = kAllLevels;
  save.writeHeaders = kWithHeaders;
  save.grouping = options ? options->GetResultsGrouping() : resultfile::kSingleFile;
  save.dailyLoads = checked(&TOptionsForm::DailyCheck);
  save.riverBalance = checked(&TOptionsForm::RiverBalCheck);
  save.landBalance = checked(&TOptionsForm::CellBalCheck);
  save.soilTemperature = checked(&TOptionsForm::SoilTempCheck);
  save.snowDepth = checked(&TOptionsForm::SnowDepthCheck);
  save.snowWater = checked(&TOptionsForm::SnowWaterCheck);
  save.initialValues = initialValues;
  return save;
}

// The files as the questions and the log name them, without their folder;
// a run of units of one kind in one family as "res.dl1-dl3".
QStringList FileRuns(const std::vector<CResultsGroup::EarlierFile>& files) {
  auto name = [](const CResultsGroup::EarlierFile& e) { return QFileInfo(PathText(e.path)).fileName(); };
  QStringList runs;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::size_t last = i;
    while (last + 1 < files.size() && files[last + 1].kind == files[i].kind &&
           files[last + 1].family == files[i].family && files[last + 1].unit == files[last].unit + 1)
      ++last;
    const QString unitPart = QString(resultfile::Info(files[i].kind).extension).remove('.');
    runs << (last == i ? name(files[i]) : name(files[i]) + "-" + unitPart + QString::number(files[last].unit + 1));
    i = last;
  }
  return runs;
}

// The files of an earlier save that a save removes, one line per kind: the
// files and why this save writes none.
QStringList EarlierFileLines(const std::vector<CResultsGroup::EarlierFile>& earlier,
                             const resultfile::SaveOptions& options) {
  const std::vector<resultfile::Kind> asked = resultfile::KindsWritten(options);
  QStringList lines;
  for (auto first = earlier.begin(); first != earlier.end();) {
    const resultfile::Kind kind = first->kind;
    const auto end = std::find_if(first, earlier.end(), [kind](const auto& e) { return e.kind != kind; });
    const bool leftOut = std::find(asked.begin(), asked.end(), kind) == asked.end();
    lines << FileRuns({first, end}).join(", ") + ": " + resultfile::Info(kind).name +
                 (leftOut ? ", which Options leaves out" : ", which these results hold none of");
    first = end;
  }
  return lines;
}

// The question before a save replaces files of an earlier one: the
// dialog's own when one family's aquatic file is all it names, else the
// files, a family by its aquatic file when that is there.
QString ReplaceQuestion(const QString& name, const std::vector<CResultsGroup::EarlierFile>& replaced) {
  QStringList lines;
  bool wholeFamilies = true;
  for (auto first = replaced.begin(); first != replaced.end();) {
    const std::string& family = first->family;
    const auto end = std::find_if(first, replaced.end(), [&family](const auto& e) { return e.family != family; });
    const bool head = std::any_of(first, end, [&family](const auto& e) { return e.path == family; });
    wholeFamilies = wholeFamilies && head;
    lines << (head ? QFileInfo(PathText(family)).fileName() : FileRuns({first, end}).join(", "));
    first = end;
  }
  if (wholeFamilies && lines.size() == 1)
    return "'" + PathText(replaced.front().family) +
           "' already exists.  Do you want to replace the results saved under that name?";
  return "Saving as '" + name + "' replaces these files of an earlier save under that name:\r\n\r\n" +
         lines.join("\r\n") + "\r\n\r\nDo you want to replace them?";
}

bool Agreed(const QString& title, const QString& question) {
  return platform::services().messages->Show(title, question, MsgIcon::Warning, MsgButtons::YesNo) ==
         platform::MsgAnswer::Yes;
}

// The log line naming the families of a save grouped by stream or reach,
// which the name chosen only begins; empty for a save of one family.
QString FamiliesLine(const CResultsGroup::SavePlan& plan, const resultfile::SaveOptions& options) {
  if (options.grouping == resultfile::kSingleFile) return QString();
  QStringList names;
  for (const std::string& family : plan.families) names << QFileInfo(PathText(family)).fileName();
  return QString("Written as one family per ") + (options.grouping == resultfile::kByStream ? "stream" : "reach") +
         ": " + names.join(", ") + ".";
}

// The log line naming the result files of an earlier save under the same
// name that the save neither wrote nor removed; empty when there were none.
QString LeftAloneLine(const CResultsGroup::SavePlan& plan) {
  const QStringList names = FileRuns(plan.leftAlone);
  return names.isEmpty() ? QString()
                         : "Left as they are, from an earlier save and not written now: " + names.join(", ") + ".";
}

}  // namespace

bool Tosko98form::WriteParameters(const QString& fileName, bool xml) {
  const CParSet& parSet = *workspace.parSet;
  const CStructure empty;
  const CStructure& network = workspace.systemStructure ? *workspace.systemStructure : empty;
  std::string error;
  const bool written = xml ? parSet.WriteXml(LocalPath(fileName), network, &error)
                           : parSet.WriteText(LocalPath(fileName), network, &error);
  if (!written) ShowSaveError("Unsaved Parameters", "Could not save parameters", error);
  return written;
}

void Tosko98form::ParSaveClick() {
  if (!workspace.parSet) return;
  if (parSaveFileName.isEmpty()) {
    SaveParametersAs();
    return;
  }
  if (!WriteParameters(parSaveFileName, openfile::UpperExtension(parSaveFileName) == ".XML")) return;
  Log("Parameter file saved.");
  // Saved: no longer "[Modified]".
  SetStatusPanel(1, "Parameters: " + openfile::FileNamePart(parSaveFileName));
  workspace.parSet->changed = false;
  project.SetFile(ProjectFileKind::Parameter, LocalPath(parSaveFileName));
}

bool Tosko98form::SaveParametersAs() {
  if (!workspace.parSet) return false;
  platform::FileDialogRequest request;
  request.title = "Save Parameters As";
  request.filters = QStringList{"Parameter Files (*.par)", "XML parameter file (*.xml)"};
  request.filterIndex = parSaveFilterIndex;
  request.fileName = parSaveFileName;
  request.overwritePrompt = true;
  const auto isXml = [](int filterIndex) { return filterIndex != 1; };
  const savedialog::Choice chosen = savedialog::Ask(request, [&isXml](const QString& typed, int filterIndex) {
    return savedialog::WithExtension(typed, isXml(filterIndex) ? ".xml" : ".par");
  });
  if (chosen.file.isEmpty()) return false;
  parSaveFilterIndex = chosen.filterIndex;
  const bool xml = isXml(chosen.filterIndex);
  const QString& name = chosen.file;
  if (!WriteParameters(name, xml)) return false;
  Log("Parameter file saved as '" + name);
  const QString shortName = openfile::FileNamePart(name);
  SetStatusPanel(1, "Parameters: " + shortName);
  workspace.parSet->fileName = LocalPath(QFileInfo(name).absoluteFilePath());
  workspace.parSet->changed = false;
  project.SetFile(ProjectFileKind::Parameter, LocalPath(name));
  // The next Save goes to the file just written, in the same format.
  parSaveFileName = name;
  return true;
}

QString Tosko98form::AskResultsFileName(const QString& title, const CResultsGroup& results, bool initialValues) {
  platform::FileDialogRequest request;
  request.title = title;
  request.filters = QStringList{"Results / Scenario Data (*.dsd)"};
  // The dialog knows the one file typed, not the family: the family's own
  // question asks instead, after the refusals.
  request.overwritePrompt = false;
  const auto aquaticFile = [](const QString& typed, int) {
    return PathText(resultfile::AquaticFileFor(LocalPath(typed)));
  };
  const resultfile::SaveOptions save = SaveOptionsOf(workspace, initialValues);
  for (;;) {
    const QString name = savedialog::Choose(request, aquaticFile).file;
    if (name.isEmpty()) return name;
    // Whatever refuses the save is said before anything is asked.
    const CResultsGroup::SavePlan plan = results.PlanSave(LocalPath(name), *workspace.parSet, save);
    if (!plan.refusal.empty()) {
      ShowSaveError("Unsaved Results", "Could not save results", plan.refusal);
      return QString();
    }
    // No: another name, in the same folder.
    if (!plan.replaced.empty() && !Agreed(title, ReplaceQuestion(name, plan.replaced))) {
      request = savedialog::ShownAgain(request, name);
      continue;
    }
    if (plan.removed.empty()) return name;
    const QString question = "Saving as '" + name +
                             "' removes these files of an earlier save under that name, which a load would read "
                             "with the new results:\r\n\r\n" +
                             EarlierFileLines(plan.removed, save).join("\r\n") + "\r\n\r\nRemove them and save?";
    return Agreed(title, question) ? name : QString();
  }
}

bool Tosko98form::SaveResultsGroup(CResultsGroup& results, const QString& fileName, bool initialValues,
                                   const QString& savedLabel, TMessageForm* wait) {
  const resultfile::SaveOptions save = SaveOptionsOf(workspace, initialValues);
  const CResultsGroup::SavePlan plan = results.PlanSave(LocalPath(fileName), *workspace.parSet, save);
  if (wait) wait->ShowMessage("Saving results ...");
  std::string error;
  const bool saved = WriteResultFiles(results, LocalPath(fileName), save, &error);
  // Never left over a message box.
  if (wait) wait->HideMessage();
  if (!saved) {
    ShowSaveError("Unsaved Results", "Could not save results", error);
    return false;
  }
  Log(savedLabel + fileName);
  for (const QString& line : {FamiliesLine(plan, save), NotWrittenLine(results, save), RemovedLine(results),
                              LeftAloneLine(plan)})
    if (!line.isEmpty()) Log(line);
  return true;
}

bool Tosko98form::WriteResultFiles(CResultsGroup& results, const std::string& fileName,
                                   const resultfile::SaveOptions& options, std::string* error) {
  return results.SaveResults(fileName, *workspace.parSet, options, error);
}

bool Tosko98form::ResSaveClick() {
  const std::shared_ptr<CResultsGroup> results = workspace.calibrationResults;
  if (!results || !workspace.parSet || RefusedIncomplete(*results, "Save Results", "calibration")) return false;
  const TOptionsForm* options = workspace.forms.OptionsForm;
  const bool initialValues = options && options->cbFileInitial->isChecked();
  const QString name = AskResultsFileName("Save Results", *results, initialValues);
  if (name.isEmpty()) return false;
  results->dateColumn = options && options->cbFileDate->isChecked();
  const bool saved =
      SaveResultsGroup(*results, name, initialValues, "Model results saved as '", workspace.forms.MessageForm);
  if (saved) results->saved = true;
  return saved;
}

bool Tosko98form::SaveScenClick() {
  const std::shared_ptr<CResultsGroup> results = workspace.scenarioResults;
  if (!results || !workspace.parSet || RefusedIncomplete(*results, "Save Scenario", "scenario")) return false;
  const QString name = AskResultsFileName("Save Scenario", *results, true);
  if (name.isEmpty()) return false;
  const bool saved = SaveResultsGroup(*results, name, true, "Scenario results saved as '");
  if (saved) results->saved = true;
  return saved;
}
