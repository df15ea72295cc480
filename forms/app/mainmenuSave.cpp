// Saving parameters, calibration results and scenario results.
#include <QCheckBox>
#include <QFileInfo>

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

QString Tosko98form::AskResultsFileName(const QString& title) {
  platform::FileDialogRequest request;
  request.title = title;
  request.filters = QStringList{"Results / Scenario Data (*.dsd)"};
  request.overwritePrompt = true;
  const auto aquaticFile = [](const QString& typed, int) {
    return PathText(resultfile::AquaticFileFor(LocalPath(typed)));
  };
  return savedialog::Ask(request, aquaticFile, "the results saved under that name").file;
}

bool Tosko98form::SaveResultsGroup(CResultsGroup& results, const QString& fileName, bool initialValues,
                                   const QString& savedLabel) {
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
  std::string error;
  const bool saved = WriteResultFiles(results, LocalPath(fileName), save, &error);
  if (!saved) {
    ShowSaveError("Unsaved Results", "Could not save results", error);
    return false;
  }
  Log(savedLabel + fileName);
  for (const QString& line : {NotWrittenLine(results, save), RemovedLine(results)})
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
  const QString name = AskResultsFileName("Save Results");
  if (name.isEmpty()) return false;
  TMessageForm* wait = workspace.forms.MessageForm;
  if (wait) wait->ShowMessage("Saving results ...");
  const TOptionsForm* options = workspace.forms.OptionsForm;
  results->dateColumn = options && options->cbFileDate->isChecked();
  const bool saved =
      SaveResultsGroup(*results, name, options && options->cbFileInitial->isChecked(), "Model results saved as '");
  if (saved) results->saved = true;
  if (wait) wait->HideMessage();
  return saved;
}

bool Tosko98form::SaveScenClick() {
  const std::shared_ptr<CResultsGroup> results = workspace.scenarioResults;
  if (!results || !workspace.parSet || RefusedIncomplete(*results, "Save Scenario", "scenario")) return false;
  const QString name = AskResultsFileName("Save Scenario");
  if (name.isEmpty()) return false;
  const bool saved = SaveResultsGroup(*results, name, true, "Scenario results saved as '");
  if (saved) results->saved = true;
  return saved;
}
