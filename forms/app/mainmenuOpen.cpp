// Opening files: the open command, the version 1.0 import and the loaders.
//
// Every read goes into a fresh object that takes the place of the loaded one
// only when the whole file was read; a file that cannot be read is reported
// with its name and reason, leaves the workspace as it was and is not
// recorded in the project.
#include <QCheckBox>
#include <QRadioButton>
#include <QFileInfo>

#include "CResultsGroup.h"
#include "ResultFileFormat.h"
#include "app/FileText.h"
#include "app/InputKinds.h"
#include "app/Log.h"
#include "app/Network.h"
#include "app/ObservedSources.h"
#include "app/OpenFileKinds.h"
#include "app/UpdatingForm.h"
#include "app/mainmenu.h"
#include "dialogs/Options.h"
#include "dialogs/SpatialTime.h"
#include "land/parform.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Services.h"

using openfile::Loader;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The loaders' questions all come through here with the warning icon; only the caption, the text
// and the buttons differ from one to the next.
MsgAnswer Ask(const QString& caption, const QString& text, MsgButtons buttons) {
  return platform::services().messages->Show(caption, text, MsgIcon::Warning, buttons);
}

// The add question of the list kinds: Yes adds, No replaces, Cancel stops.
MsgAnswer AskAdd(const QString& caption, const QString& question) {
  // The note about No goes after a line break, so it shows on its own line below the question.
  return Ask(caption, question + "\r\n(Clicking 'No' will replace the current data)", MsgButtons::YesNoCancel);
}

// The replace question of the single kinds: true to go on.
bool AskReplace(const QString& caption) {
  // Only Yes goes on; No or any other answer stops the load before anything is read.
  return Ask(caption, "Current data will be lost.  Are you sure?", MsgButtons::YesNo) == MsgAnswer::Yes;
}

// Shows why the file cannot be read and returns that text.
QString ReportUnreadable(const QString& name, const std::string& error) {
  // When the reader gives no reason, the file's name is shown with a general text; otherwise the
  // reader's own text is shown. ReadParameterFile passes the returned text on to its caller
  // through `failure`.
  const QString text = error.empty() ? name + ": the file cannot be read" : MessageText(error);
  platform::ShowError(text);
  return text;
}

// The log line after a results load: which kinds of results beyond the
// reaches' daily values the files held, and which they did not (their
// windows say there are none). A kind with some landscape units' files
// missing names them.
QString HeldKindsLine(const CResultsGroup& group) {
  QStringList held, missing;
  // Each kind a load reads lands in exactly one list: `held` when the group holds it, `missing`
  // otherwise.
  for (resultfile::Kind kind : resultfile::kKindsALoadReads) {
    if (kind == resultfile::Kind::kAquatic) continue;  // a load without it fails
    const resultfile::KindInfo& info = resultfile::Info(kind);
    const QString name = info.name;
    if (group.Holds(kind)) {
      held << name;
      continue;
    }
    QStringList files;
    // Collects the names of this kind's files that the group recorded as missing.
    for (const CResultsGroup::MissingFile& m : group.missingFiles)
      if (m.kind == kind) files << QFileInfo(PathText(m.path)).fileName();
    // Per-unit kinds expect one file per landscape unit. For example, with 3 units and one
    // recorded missing file, 1 < 3 gives "name (x.txt missing)". With all 3 missing, 3 is not
    // below 3, so only the name is listed, since the kind is wholly absent.
    const int expected = info.perUnit ? group.landscapeUnitCount : 1;
    missing << (files.size() < expected ? name + " (" + files.join(", ") + " missing)" : name);
  }
  QString line =
      "In the files: " + (held.isEmpty() ? QStringLiteral("the reach results only") : held.join(", ")) + ".";
  if (!missing.isEmpty()) line += " Not in them, so not shown: " + missing.join(", ") + ".";
  return line;
}

// What a load needs of the parameter set before it may go on.
enum class Needs { Reaches, TimeSteps };

}  // namespace

// The work is done by RedrawFollowingWindows on the MDI area.
void Tosko98form::RepaintChildWindows() { RedrawFollowingWindows(*mdiArea); }

// True (after the message) when the load must not go on.
static bool RefusedWithoutParameters(const Workspace& ws, Needs needs) {
  const CParSet* set = ws.parSet.get();
  // Reaches tests reachCount and TimeSteps tests timeSteps; a missing set or a zero count refuses.
  // For example, a set with 5 reaches and 0 time steps passes Needs::Reaches but is refused for
  // Needs::TimeSteps.
  if (set && (needs == Needs::Reaches ? set->reachCount : set->timeSteps) != 0) return false;
  platform::services().messages->Show("No Parameters", "You must load a parameter set first!", MsgIcon::Error,
                                      MsgButtons::Ok);
  return true;
}

// ---------------------------------------------------------------------------
// The open command

void Tosko98form::FileOpenClick() {
  platform::FileDialogRequest request;
  request.title = "Open";
  request.filters = openfile::OpenFilters();
  request.filterIndex = openFilterIndex;
  request.multiple = true;
  // The dialog allows several files to be chosen, but the first of them picks the loader and is
  // the one loaded.
  const platform::FileDialogResult chosen = platform::services().fileDialogs->Open(request);
  if (chosen.accepted && !chosen.files.isEmpty()) {
    // The dialog keeps the filter the user chose; the read steps move it on.
    openFilterIndex = chosen.filterIndex;
    const QString name = chosen.files.first();
    // The loader is chosen from the file name alone; Loader::None loads nothing and asks nothing.
    const Loader loader = openfile::LoaderFor(name);
    switch (loader) {
      case Loader::Parameters: LoadParameters(name, false); break;
      case Loader::XmlParameters: LoadParameters(name, true); break;
      case Loader::TimeSeries: LoadTimeSeries(name, false); break;
      case Loader::Observed: LoadObserved(name); break;
      case Loader::ScenarioData: LoadScenarioData(name); break;
      case Loader::Results: LoadResults(name); break;
      case Loader::Effluent:
      case Loader::Abstraction:
      case Loader::Deposition:
      case Loader::OrganicFertiliser:
      case Loader::TerrestrialPDC:
      case Loader::AquaticPDC:
      // The seven input loaders share LoadInput. InputKindOf is dereferenced without a check, so
      // each of these loaders must have a row.
      case Loader::LandUsePeriods: LoadInput(*InputKindOf(loader), name); break;
      case Loader::SpatialTimeSeries: LoadSpatialTimeSeries(name); break;
      case Loader::SystemStructure: LoadSystemStructure(name); break;
      case Loader::Project: LoadProject(name); break;
      case Loader::None: break;
    }
  }
  // This runs after every outcome, a cancelled dialog included, so the project save commands stay
  // usable while the project has unsaved changes.
  if (!project.saved) {
    miSaveProject->setEnabled(true);
    miSaveProjectAs->setEnabled(true);
  }
}

// ---------------------------------------------------------------------------
// Parameters

// The questions before parameters are replaced: the open editors' about
// their unapplied changes, then the two about the set; false to stop.
bool Tosko98form::AskBeforeNewParameters() {
  // The order matters: open editors settle their unapplied changes first, then the changed set may
  // be saved, then the loss is confirmed.
  if (!ParameterEditorsSettled()) return false;
  if (workspace.parSet && workspace.parSet->changed) {
    const MsgAnswer answer =
        Ask("Unsaved Parameters", "Parameters have been changed.  Save changes?", MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel) return false;
    if (answer == MsgAnswer::Yes) SaveParametersAs();
  }
  // The loss question comes only while the parameter editing submenu is enabled, which
  // ParametersRead does. No set loaded yet means no question.
  if (EditPar->menuAction()->isEnabled() &&
      Ask("Load Parameters", "Current parameters will be lost.  Are you sure?", MsgButtons::YesNo) != MsgAnswer::Yes)
    return false;
  return true;
}

void Tosko98form::LoadParameters(const QString& name, bool xml) {
  if (!AskBeforeNewParameters()) return;
  // The project records the file only after a successful read. SetFile is used because there is a
  // single parameter file.
  if (ReadParameterFile(name, xml)) project.SetFile(ProjectFileKind::Parameter, LocalPath(name));
}

void Tosko98form::ParametersRead(std::unique_ptr<CParSet> set, std::shared_ptr<CStructure> network,
                                 const QString& name) {
  // The reader gets the loaded network and may swap in one it built. When the pointer is unchanged
  // the loaded network stays and SetStructure is not called.
  if (network != workspace.systemStructure) workspace.SetStructure(std::move(network));
  workspace.SetParameters(std::move(set));
  for (QAction* item : {EditPar->menuAction(), EditOptions, ViewInputs->menuAction(), ParSave, miSaveParAs,
                        ParSaveBtn})
    item->setEnabled(true);
  // A new set starts the calibration run count again from zero.
  calibrationRunCount = 0;
  CParSet& parSet = *workspace.parSet;
  // The full path: saves beside the parameter file start from its folder.
  parSet.fileName = LocalPath(QFileInfo(name).absoluteFilePath());
  // Panel 1 of the status bar shows the parameter file's name.
  SetStatusPanel(1, "Parameters: " + openfile::FileNamePart(name));
  setWindowTitle(DescriptionCaption(FileText(parSet.description)));
  // A project reloads them once all its files are in.
  if (!projectLoading) ReloadParameterEditors();
}

bool Tosko98form::ReadParameterFile(const QString& name, bool xml, QString* failure) {
  auto set = std::make_unique<CParSet>();
  std::shared_ptr<CStructure> network = workspace.systemStructure;  // the reader may build a new one
  std::string error;
  const bool read = xml ? set->ReadXml(LocalPath(name), network, &error)
                        : set->ReadText(LocalPath(name), network, &error);
  if (!read) {
    const QString report = ReportUnreadable(name, error);
    // `failure` is optional; the error is shown to the user whether or not it is given.
    if (failure) *failure = report;
    return false;
  }
  ParametersRead(std::move(set), std::move(network), name);
  // After parameters, the next Open offers the time-series filter first.
  openFilterIndex = openfile::kFilterTimeSeries;
  Log("Parameter file '" + name + "' loaded");
  // During a project load the input window is not rebuilt after each file.
  if (!projectLoading) RecreateInputForm();
  // Save Parameters then writes back to the file just read, given as it was chosen rather than as
  // the absolute path kept in the set.
  parSaveFileName = name;
  return true;
}

void Tosko98form::Parameters1Click() {
  platform::FileDialogRequest request;
  request.title = "Import";
  request.filters = QStringList{openfile::kImportFilter};
  const platform::FileDialogResult chosen = platform::services().fileDialogs->Open(request);
  // The file is chosen before any question, so cancelling the dialog changes nothing and asks
  // nothing.
  if (!chosen.accepted || chosen.files.isEmpty()) return;
  const QString name = chosen.files.first();
  if (!AskBeforeNewParameters()) return;

  auto set = std::make_unique<CParSet>();
  std::shared_ptr<CStructure> network = workspace.systemStructure;
  std::string error;
  // Unlike ReadParameterFile, a successful import is not recorded in the project.
  if (!set->ImportV1(LocalPath(name), network, &error)) {
    ReportUnreadable(name, error);
    return;
  }
  ParametersRead(std::move(set), std::move(network), name);
  Log("Parameter file '" + name + "' imported");
  platform::services().messages->Show(
      "Import",
      "The parameter file was imported successfully.\r\n\r\n"
      "Note that the velocity/flow relationship a/b values have been updated to work with the new Manning's "
      "instream equations.\r\n\r\nPlease remember to save the new parameter set.",
      MsgIcon::Information, MsgButtons::Ok);
  if (!projectLoading) RecreateInputForm();
  // The imported file becomes the target of Save Parameters.
  parSaveFileName = name;
  openFilterIndex = openfile::kFilterTimeSeries;
}

// ---------------------------------------------------------------------------
// Driving data

void Tosko98form::LoadTimeSeries(const QString& name, bool silent) {
  if (RefusedWithoutParameters(workspace, Needs::Reaches)) return;
  bool replace = false;
  // Whether series were loaded is noted before the read, since a successful read changes it.
  const bool loaded = !workspace.inputSeries.series.empty();
  // A silent load skips the question and always joins the loaded series, because `replace` stays
  // false.
  if (loaded && !silent) {
    const MsgAnswer answer = AskAdd("Load Input Data", "You already have time series data loaded. Add another set?");
    if (answer == MsgAnswer::Cancel) return;
    replace = answer == MsgAnswer::No;
  }
  if (!ReadTimeSeriesFile(name, replace)) return;
  if (loaded && !silent) {
    // Replacing clears the project's list before the new file is added. Only joining loaded series
    // enables the spatial command.
    if (replace)
      project.ClearFiles(ProjectFileKind::InputSeries);
    else
      Spatial1->setEnabled(true);
    // An open spatial window lists the series that are not yet assigned to reaches.
    if (workspace.forms.SpatialTimeForm) workspace.forms.SpatialTimeForm->FillUnassigned();
  }
  // The file is recorded in every successful case, a silent load included.
  project.AddFile(ProjectFileKind::InputSeries, LocalPath(name));
}

bool Tosko98form::ReadTimeSeriesFile(const QString& name, bool replace) {
  CInputSeriesContainer fresh;
  // Replacing reads into an empty container, so the loaded series survive a failed read. Joining
  // reads straight into the workspace's container.
  CInputSeriesContainer& target = replace ? fresh : workspace.inputSeries;
  std::string error;
  // The container adds a file's blocks only when the whole file was read.
  if (!target.Load(LocalPath(name), *workspace.parSet, &error)) {
    ReportUnreadable(name, error);
    return false;
  }
  if (replace) workspace.inputSeries = std::move(fresh);
  TimeSeriesRead(name);
  return true;
}

void Tosko98form::TimeSeriesRead(const QString& name, const QString& from) {
  // Driving data make the run commands usable.
  RunMenu->menuAction()->setEnabled(true);
  RunCalBtn->setEnabled(true);
  openFilterIndex = openfile::kFilterObserved;
  SetStatusPanel(2, "Time Series: " + openfile::FileNamePart(name));
  if (!projectLoading && inputForm) inputForm->ShowTimeSeries();
  Log("Data file '" + name + "' loaded" + from);
}

// ---------------------------------------------------------------------------
// Observed data

void Tosko98form::LoadObserved(const QString& name) {
  // Observed data need the set's time steps, not its reaches.
  if (RefusedWithoutParameters(workspace, Needs::TimeSteps)) return;
  bool replace = false;
  if (!workspace.observedData.sets.empty()) {
    const MsgAnswer answer = AskAdd("Load Observed Data", "You already have observed data loaded. Add another set?");
    if (answer == MsgAnswer::Cancel) return;
    replace = answer == MsgAnswer::No;
  }
  if (!ReadObservedFile(name, replace)) return;
  if (replace) project.ClearFiles(ProjectFileKind::Observed);
  project.AddFile(ProjectFileKind::Observed, LocalPath(name));
}

bool Tosko98form::ReadObservedFile(const QString& name, bool replace) {
  // The parse works on a copy of the loaded sets, or on an empty container when replacing. The
  // workspace takes the result only on success.
  CObsContainer observed = replace ? CObsContainer() : workspace.observedData;
  std::string error;
  int unmatched = 0;
  std::string firstUnmatched;
  if (!obssource::ParseObservedFile(LocalPath(name), observed, workspace.systemStructure.get(), &error, &unmatched,
                                    &firstUnmatched)) {
    ReportUnreadable(name, error);
    return false;
  }
  workspace.observedData = std::move(observed);
  workspace.StructureReplaced();
  Log("Observed data file '" + name + "' loaded");
  // Skipped lines do not fail the read; they are counted, and the first of them is quoted in the
  // log.
  if (unmatched > 0)
    Log(QString("%1 data lines of the file hold no observation that can be read and were skipped; the first is %2")
            .arg(unmatched)
            .arg(MessageText(firstUnmatched)));
  openFilterIndex = openfile::kFilterAfterObserved;
  const std::shared_ptr<CResultsGroup> results = workspace.calibrationResults;
  // Loaded calibration results get their fit against the new observations before the repaint, so
  // no window shows the old fit.
  if (results && results->resultsAvailable) ComputeFit(*results);
  RepaintChildWindows();
  return true;
}

bool Tosko98form::ObservedMeans() const {
  // Without an options window the daily-means choice counts as unchecked.
  const TOptionsForm* options = workspace.forms.OptionsForm;
  return options && options->cbObsMeans->isChecked();
}

void Tosko98form::ComputeFit(CResultsGroup& group) {
  // With no observations or no set there is nothing to fit, and Coefficients keeps its state.
  if (workspace.observedData.sets.empty() || !workspace.parSet) return;
  group.CalcFitStatistics(*workspace.parSet, -1, ObservedMeans(), &workspace.observedData);
  Coefficients1->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Point and diffuse inputs

namespace {

// The options window's input box of a kind: enabled and checked, so that
// the next run uses the data just read.
void UseInput(QCheckBox* box) {
  // Enabling comes before checking, so the box is usable as well as ticked.
  box->setEnabled(true);
  box->setChecked(true);
}

}  // namespace

void Tosko98form::LoadInput(const InputKind& kind, const QString& name) {
  if (RefusedWithoutParameters(workspace, Needs::Reaches)) return;
  bool replace = false;
  // List kinds ask whether to add or replace; single kinds only ask to confirm the loss.
  if (kind.loaded(workspace)) {
    if (kind.list) {
      const MsgAnswer answer = AskAdd(kind.caption, kind.addQuestion);
      if (answer == MsgAnswer::Cancel) return;
      replace = answer == MsgAnswer::No;
    } else if (!AskReplace(kind.caption)) {
      return;
    }
  }
  if (!ReadInputFile(kind, name, replace)) return;
  if (kind.list) {
    // List kinds gather files, clearing the list on replace; single kinds hold one file, which
    // SetFile replaces.
    if (replace) project.ClearFiles(kind.projectKind);
    project.AddFile(kind.projectKind, LocalPath(name));
  } else {
    project.SetFile(kind.projectKind, LocalPath(name));
  }
}

bool Tosko98form::ReadInputFile(const InputKind& kind, const QString& name, bool replace) {
  std::string error;
  // The kind's row does the read and decides what `replace` means for its data.
  if (!kind.read(workspace, LocalPath(name), replace, &error)) {
    ReportUnreadable(name, error);
    return false;
  }
  Log(kind.logLabel + name + "' loaded");
  // The pointer to member picks this kind's box in the options window. Nothing is checked while
  // that window has not been created.
  if (TOptionsForm* options = workspace.forms.OptionsForm) UseInput(options->*kind.useBox);
  return true;
}

// ---------------------------------------------------------------------------
// Network

void Tosko98form::LoadSystemStructure(const QString& name) {
  if (RefusedWithoutParameters(workspace, Needs::Reaches)) return;
  // A network built by a parameter reader is replaced without asking.
  const CStructure* current = workspace.systemStructure.get();
  if (current && !current->generated && !AskReplace("Load System Control File")) return;
  if (ReadSystemStructureFile(name)) project.SetFile(ProjectFileKind::Structure, LocalPath(name));
}

bool Tosko98form::ReadSystemStructureFile(const QString& name) {
  auto network = std::make_shared<CStructure>();
  std::string error;
  if (!network->ReadFile(LocalPath(name), &error)) {
    ReportUnreadable(name, error);
    return false;
  }
  // The network takes effect only after a full read.
  workspace.SetStructure(std::move(network));
  Log("System control file '" + name + "' loaded");
  if (!projectLoading) RecreateInputForm();
  // With more than one observation set, the colours are assigned again for the new network.
  if (workspace.observedData.sets.size() > 1) workspace.observedData.AssignColours();
  miNetworktool->setEnabled(true);
  return true;
}

// ---------------------------------------------------------------------------
// Results read back

std::shared_ptr<CResultsGroup> Tosko98form::ReadResultsGroup(const QString& name) {
  // The set is dereferenced without a check; both callers first pass RefusedWithoutParameters with
  // Needs::TimeSteps.
  const CParSet& parSet = *workspace.parSet;
  // The group is sized from the loaded set's time steps, reaches and landscape units, so files
  // that do not match these cannot be read into it.
  auto group = std::make_shared<CResultsGroup>(static_cast<unsigned>(parSet.timeSteps), parSet.reachCount, parSet,
                                               workspace.systemStructure,
                                               static_cast<unsigned>(parSet.landscapeUnitCount));
  std::string error;
  if (!group->Load(LocalPath(name), &error)) {
    ReportUnreadable(name, error);
    return nullptr;
  }
  // The files hold no statistics: the windows show those of the values read.
  group->CalcStatistics();
  return group;
}

void Tosko98form::LoadResults(const QString& name) {
  if (RefusedWithoutParameters(workspace, Needs::TimeSteps)) return;
  if (Workspace::UnsavedResults(workspace.calibrationResults)) {
    const MsgAnswer answer =
        Ask("Unsaved Results", "Model results have not been saved.  Save results?", MsgButtons::YesNoCancel);
    // As at exit: a save cancelled or failed keeps the results and stops here.
    if (answer == MsgAnswer::Cancel || (answer == MsgAnswer::Yes && !ResSaveClick())) return;
  }
  std::shared_ptr<CResultsGroup> group = ReadResultsGroup(name);
  if (!group) return;
  // Earlier results are replaced only once the whole file was read.
  workspace.calibrationResults = std::move(group);
  Log("Results data file '" + name + "' loaded");
  Log(HeldKindsLine(*workspace.calibrationResults));
  for (QAction* item : {ViewCharts->menuAction(), TSeriesBtn, DistBtn, ProcLoadBtn, DailyLoadBtn, LandLoadBtn})
    item->setEnabled(true);
  // The surface and profile views need more than one reach.
  if (workspace.parSet->reachCount > 1) {
    SurfaceBtn->setEnabled(true);
    ProfileBtn->setEnabled(true);
  }
  for (QAction* item : {DirectBtn, SoilWaterBtn, GroundBtn, Statistics1}) item->setEnabled(true);
  // Loaded results count as one calibration run.
  calibrationRunCount = 1;
  // The fit is computed before the repaint, so the windows show the fit of these results.
  ComputeFit(*workspace.calibrationResults);
  RepaintChildWindows();
}

void Tosko98form::LoadScenarioData(const QString& name) {
  if (RefusedWithoutParameters(workspace, Needs::TimeSteps)) return;
  // Scenario results only ask to confirm the loss; unlike calibration results, there is no
  // unsaved-results question.
  if (workspace.scenarioResults && !AskReplace("Load Scenario Data")) return;
  std::shared_ptr<CResultsGroup> group = ReadResultsGroup(name);
  if (!group) return;
  workspace.scenarioResults = std::move(group);
  Log("Scenario data file '" + name + "' loaded");
  Log(HeldKindsLine(*workspace.scenarioResults));
  RepaintChildWindows();
}

// ---------------------------------------------------------------------------
// The loaded-inputs window

void Tosko98form::RecreateInputForm() {
  if (inputForm) {
    // The old window leaves the network tool's list before it is freed.
    if (workspace.networkTool) workspace.networkTool->UnregisterForm(inputForm);
    QWidget* frame = inputForm->parentWidget();
    // Inside the MDI area the form's parent is its sub-window frame, so the whole frame is
    // removed, not just the content.
    QWidget* old = frame ? frame : static_cast<QWidget*>(inputForm);
    // Gone from sight at once; freed once pending events are handled.
    old->hide();
    old->deleteLater();
    // The pointer is cleared at once, so the new window below is the only one that is tracked.
    inputForm = nullptr;
  }
  inputForm = new TInputForm(workspace);
  AddChildWindow(inputForm);
  RegisterWithNetworkTool(inputForm);
  // The Run menu is enabled by TimeSeriesRead, so the new window shows the series when driving
  // data have been read.
  if (RunMenu->menuAction()->isEnabled()) inputForm->ShowTimeSeries();
}
