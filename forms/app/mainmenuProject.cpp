// Project and spatial time-series files.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "app/FileText.h"
#include "app/InputKinds.h"
#include "app/MessageForm.h"
#include "app/OpenFileKinds.h"
#include "app/SaveDialog.h"
#include "dialogs/Options.h"
#include "dialogs/SpatialTime.h"
#include "SpatialSeriesFile.h"
#include "TextFile.h"
#include "app/mainmenu.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Services.h"

using platform::MsgIcon;
using platform::MsgButtons;

namespace {

// A recorded path as a file name; "" for an empty slot.
QString FromLocal(const std::string& path) {
  return path == CProject::kNone ? QString() : QFile::decodeName(path.c_str());
}

// The file a save dialog's name writes: the name typed with ".suffix"
// added unless it ends in it; empty after Cancel or No.
QString AskSaveName(const QString& title, const QString& filter, const QString& suffix, const QString& current) {
  platform::FileDialogRequest request;
  request.title = title;
  request.filters = {filter};
  request.defaultSuffix = suffix;
  request.overwritePrompt = true;
  if (!current.isEmpty()) {
    request.fileName = current;
    request.initialDir = QFileInfo(current).absolutePath();
  }
  return savedialog::Ask(request, [&suffix](const QString& typed, int) {
           return savedialog::WithExtension(typed, "." + suffix);
         }).file;
}

}  // namespace

// ---------------------------------------------------------------------------
// Saving the project

namespace {

ProjectOptions OptionBlock(const Workspace& workspace) {
  const TOptionsForm* options = workspace.forms.OptionsForm;
  return options ? options->WriteProjectOptions() : ProjectOptions{};
}

}  // namespace

void Tosko98form::miSaveProjectClick() {
  // A project never saved or loaded has no file yet: Save As asks for one.
  // A file that cannot be written is named, with the reason, before Save As
  // offers another.
  std::string error;
  const bool written = !project.path.empty() && project.Save(OptionBlock(workspace), &error);
  if (!written && !project.path.empty())
    platform::services().messages->Show("Unsaved Project",
                                        "Could not save project\r\n" + MessageText(error),
                                        MsgIcon::Error, MsgButtons::Ok);
  if (!written && !miSaveProjectAsClick()) return;
  miSaveProject->setEnabled(false);
}

bool Tosko98form::miSaveProjectAsClick() {
  const QString name = AskSaveName("Save Project", "Project file (*.prj)", "prj", FromLocal(project.path));
  if (name.isEmpty()) return false;
  TMessageForm* wait = workspace.forms.MessageForm;
  if (wait) wait->ShowMessage("Saving project ...");
  std::string error;
  const bool written = project.SaveAs(LocalPath(name), OptionBlock(workspace), &error);
  if (written) {
    // The next Save writes where this one did.
    project.path = LocalPath(name);
    Log("Project saved as '" + name);
  }
  if (wait) wait->HideMessage();
  if (!written)
    platform::services().messages->Show("Unsaved Project",
                                        "Could not save project\r\n" + MessageText(error),
                                        MsgIcon::Error, MsgButtons::Ok);
  return written;
}

// ---------------------------------------------------------------------------
// Spatial time-series files

bool Tosko98form::WriteSpatialTimeSeriesFile(const QString& name) {
  std::string error;
  if (!spatialseries::Write(LocalPath(name), workspace.inputSeries, &error)) {
    platform::services().messages->Show("Unsaved spatial time series file",
                                        "Could not save the spatial time series file\r\n" +
                                            MessageText(error),
                                        MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  spatialSeriesSaved = true;
  return true;
}

bool Tosko98form::SaveSpatialClick() {
  const QString name = AskSaveName("Save Spatial Time Series", "Spatial time series (*.sts)", "sts",
                                   FromLocal(project.GetFile(ProjectFileKind::SpatialSeries)));
  if (name.isEmpty()) return false;
  if (!WriteSpatialTimeSeriesFile(name)) return false;
  Log("Spatial time series file saved as '" + name);
  project.SetFile(ProjectFileKind::SpatialSeries, LocalPath(name));
  return true;
}

// ---------------------------------------------------------------------------
// Loading a project

namespace {

bool Recorded(const std::string& file) { return !file.empty() && file != CProject::kNone; }

void ShowLoadError(const QString& text) {
  platform::services().messages->Show("Load Project File", text, MsgIcon::Error, MsgButtons::Ok);
}

// The log keeps what the box said: the project and why it was not loaded.
void LogNotLoaded(Tosko98form& main, const QString& name, const QString& reason) {
  main.Log("Project file '" + name + "' not loaded: " + reason);
}

}  // namespace

void Tosko98form::LoadProject(const QString& name) {
  bool current = false;
  try {
    current = project.CheckFileVersion(LocalPath(name));
  } catch (const std::out_of_range&) {
    ShowLoadError("The project file '" + name + "' cannot be read.");
    LogNotLoaded(*this, name, "the file cannot be read");
    return;
  } catch (const textio::FileError& e) {
    // Bytes that are no lines of text, said as such rather than as another version.
    const QString reason = MessageText(e.what());
    ShowLoadError(reason);
    LogNotLoaded(*this, name, reason);
    return;
  }
  if (!current) {
    ShowLoadError(name +
                  ":\r\n\r\nThe project file you are trying to load does not have the correct version for this "
                  "software.\r\n\r\nProject file will not be loaded.");
    LogNotLoaded(*this, name, "the file does not have the correct version for this software");
    return;
  }
  ApplyProject(name);
}

void Tosko98form::ApplyProject(const QString& name) {
  // Cleared on every way out, a failed read included.
  projectLoading = true;
  const std::unique_ptr<bool, void (*)(bool*)> loading(&projectLoading, [](bool* flag) { *flag = false; });

  if (!ParameterEditorsSettled()) return;
  if (workspace.parSet &&
      platform::services().messages->Show("Load Project File",
                                          "Loading a project will silently remove all currently-loaded files and "
                                          "you will lose any unsaved changes. This includes all results and "
                                          "scenario data.  Are you sure?",
                                          MsgIcon::Warning, MsgButtons::YesNo) != platform::MsgAnswer::Yes)
    return;

  // Read whole into a fresh record: a file that cannot be read changes nothing.
  CProject read;
  ProjectOptions options;
  std::string error;
  if (!read.ReadFile(LocalPath(name), options, &error)) {
    const QString reason = MessageText(error);
    ShowLoadError(reason);
    LogNotLoaded(*this, name, reason);
    return;
  }
  // Without its parameters nothing else of the project can be read: a
  // parameter file that fails (reported by the read) ends the load with
  // the workspace and the project as they were.
  const std::string parameters = read.GetFile(ProjectFileKind::Parameter);
  if (Recorded(parameters)) {
    const QString file = FromLocal(parameters);
    QString failure;
    if (!ReadParameterFile(file, openfile::UpperExtension(file) == ".XML", &failure)) {
      LogNotLoaded(*this, name, failure);
      return;
    }
  }
  read.path = LocalPath(QFileInfo(name).absoluteFilePath());
  read.saved = true;
  project = read;

  // Each read step reports its own failure; the load goes on with the next file.
  auto single = [&](int kind, auto readStep) {
    const std::string file = read.GetFile(kind);
    if (Recorded(file)) (this->*readStep)(FromLocal(file));
  };
  auto list = [&](int kind, auto readStep) {
    for (std::size_t i = 0; i < read.FileCount(kind); ++i) {
      const std::string file = read.GetFileAt(kind, i);
      if (Recorded(file)) (this->*readStep)(FromLocal(file), false);
    }
  };

  if (workspace.parSet) {
    const bool spatial = Recorded(read.GetFile(ProjectFileKind::SpatialSeries));
    bool spatialRead = false;
    if (spatial) {
      // Its box goes by as the load goes on; the log keeps why.
      const QString file = FromLocal(read.GetFile(ProjectFileKind::SpatialSeries));
      QString failure;
      spatialRead = ReadSpatialTimeSeriesFile(file, &failure);
      if (!spatialRead) Log("Spatial time series file '" + file + "' not loaded: " + failure);
    }
    // A refused spatial file leaves the driving data the project lists, not
    // an earlier project's; a project that lists none keeps what is loaded.
    if (!spatialRead && (!spatial || read.FileCount(ProjectFileKind::InputSeries) > 0)) {
      workspace.inputSeries = CInputSeriesContainer();
      list(ProjectFileKind::InputSeries, &Tosko98form::ReadTimeSeriesFile);
    }
    workspace.observedData = CObsContainer();
    workspace.StructureReplaced();
    list(ProjectFileKind::Observed, &Tosko98form::ReadObservedFile);
    single(ProjectFileKind::Structure, &Tosko98form::ReadSystemStructureFile);
    for (const InputKind& kind : InputKinds()) {
      if (kind.clear) kind.clear(workspace);
      if (!kind.list) {
        const std::string file = read.GetFile(kind.projectKind);
        if (Recorded(file)) ReadInputFile(kind, FromLocal(file));
        continue;
      }
      for (std::size_t i = 0; i < read.FileCount(kind.projectKind); ++i) {
        const std::string file = read.GetFileAt(kind.projectKind, i);
        if (Recorded(file)) ReadInputFile(kind, FromLocal(file));
      }
    }
  }

  // The switches as saved: the read steps switch on each input they load.
  if (TOptionsForm* form = workspace.forms.OptionsForm) form->ReadProjectOptions(options);

  // The read steps record nothing, so the record stays as read unless the
  // spatial file recorded driving-data files other than the project's.
  project.saved = project.inputSeriesFiles == read.inputSeriesFiles &&
                  project.GetFile(ProjectFileKind::SpatialSeries) == read.GetFile(ProjectFileKind::SpatialSeries);
  miSaveProjectAs->setEnabled(true);
  if (workspace.parSet) {
    // Several series need their reaches assigned before a run.
    if (workspace.inputSeries.series.size() > 1) Spatial1->setEnabled(true);
    RecreateInputForm();
  }
  ReloadParameterEditors();
}

// ---------------------------------------------------------------------------
// Reading a spatial time-series file

void Tosko98form::LoadSpatialTimeSeries(const QString& name) { ReadSpatialTimeSeriesFile(name); }

bool Tosko98form::ReadSpatialTimeSeriesFile(const QString& name, QString* failure) {
  if (!workspace.parSet || workspace.parSet->reachCount == 0) {
    const QString text = "You must load a parameter set first!";
    platform::services().messages->Show("No Parameters", text, MsgIcon::Error, MsgButtons::Ok);
    if (failure) *failure = text;
    return false;
  }
  std::string error;
  const auto refused = [&error, failure] {
    const QString text = MessageText(error);
    platform::ShowError(text);
    if (failure) *failure = text;
    return false;
  };
  std::vector<spatialseries::Pair> pairs;
  if (!spatialseries::Read(LocalPath(name), pairs, &error)) return refused();
  // Every driving-data file is read into fresh series first: a file that is
  // no good spatial file, names one that cannot be read or a pair that gets
  // no series leaves the loaded driving data as they are.
  CInputSeriesContainer fresh;
  if (!spatialseries::Load(LocalPath(name), pairs, *workspace.parSet, fresh, &error)) return refused();
  // An id that names no reach would leave the reach it was meant for on
  // other driving data. The reaches are the parameter set's, as the spatial
  // dialog lists them: a project reads its network only after this file.
  const auto isReach = [this](const std::string& id) { return workspace.parSet->reachPars.count(id) > 0; };
  if (!spatialseries::CheckReaches(LocalPath(name), pairs, isReach, &error)) return refused();
  // The file's driving data replace the loaded ones, and its files the
  // project's driving-data list.
  workspace.inputSeries = std::move(fresh);
  project.ClearFiles(ProjectFileKind::InputSeries);
  for (const std::string& file : spatialseries::Files(pairs)) {
    project.AddFile(ProjectFileKind::InputSeries, file);
    // A file of the working folder may not be the one the .sts was written
    // beside: the log says where it came from and why.
    const auto pair = std::find_if(pairs.begin(), pairs.end(), [&file](const auto& p) { return p.file == file; });
    TimeSeriesRead(FromLocal(file), pair->fromWorkingFolder ? " from the working folder, since nothing named '" +
                                                                  FromLocal(pair->named) + "' is beside '" + name + "'"
                                                            : QString());
  }
  project.SetFile(ProjectFileKind::SpatialSeries, LocalPath(name));
  if (workspace.forms.SpatialTimeForm) workspace.forms.SpatialTimeForm->FillUnassigned();
  if (workspace.inputSeries.series.size() > 1) {
    Spatial1->setEnabled(true);
    spatialSeriesSaved = true;
  }
  return true;
}
