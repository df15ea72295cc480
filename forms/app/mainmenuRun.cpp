// Calibration and scenario runs: the run driver and the history entry that
// every run leaves.
//
// A run that is refused, by the checks here or by the engine, destroys
// nothing: the fresh results group takes the place of the old one only once
// the run has started computing, so no window ever paints freed results.
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <ctime>

#include "EqnException.h"
#include "FloatingPointError.h"
#include "app/FileText.h"
#include "app/Log.h"
#include "app/MessageForm.h"
#include "app/RunForm.h"
#include "app/mainmenu.h"
#include "dialogs/Options.h"
#include "platform/Messages.h"
#include "platform/Services.h"

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

void Show(const QString& caption, const QString& text, MsgIcon icon) {
  platform::services().messages->Show(caption, text, icon, MsgButtons::Ok);
}

// Reaches of the set that no series drives when several are loaded: neither
// a series named by the reach nor one whose assigned reaches list it.
bool AnyReachUnassigned(const CParSet& parSet, const CInputSeriesContainer& inputSeries) {
  for (const auto& [reachId, block] : parSet.reachPars)
    if (!CModel::DrivingDataOf(inputSeries, reachId)) return true;
  return false;
}

ModelSwitches SwitchesOf(const TOptionsForm* options) {
  ModelSwitches s;
  if (!options) return s;
  s.usePrecipitation = options->PrecipCheck->isChecked();
  s.useSnow = options->SnowCheck->isChecked();
  s.useCoup = options->COUPCheck->isChecked();
  s.useOrganicFertiliser = options->OFertCheck->isChecked();
  s.useTerrestrialPDC = options->PDCCheck->isChecked();
  s.useLandUse = options->LandCheck->isChecked();
  s.useDeposition = options->DepCheck->isChecked();
  s.useEffluents = options->EffCheck->isChecked();
  s.useAbstractions = options->AbsCheck->isChecked();
  s.useAquaticPDC = options->aquaticPDCCheck->isChecked();
  return s;
}

QString EquationErrorLine(const EqnException& e, const std::string& reach) {
  return QString("Equation error: %1 on day %2 at reach %3 in the %4")
      .arg(FileText(e.equation))
      .arg(e.timestep)
      .arg(MessageText(reach))
      .arg(FileText(e.phase));
}

}  // namespace

// The result views of a calibration, in the order a successful run enables them.
std::vector<QAction*> Tosko98form::CalibrationViews() const {
  return {ViewCharts->menuAction(), Coefficients1, Statistics1, TSeriesBtn,  ProfileBtn,  DistBtn,    SurfaceBtn,
          ProcLoadBtn,              DailyLoadBtn,  LandLoadBtn, DirectBtn,   SoilWaterBtn, GroundBtn};
}

std::shared_ptr<CResultsGroup> Tosko98form::NewResultsGroup() const {
  const CParSet& parSet = *workspace.parSet;
  return std::make_shared<CResultsGroup>(static_cast<unsigned>(parSet.timeSteps), parSet.reachCount, parSet,
                                         workspace.systemStructure,
                                         static_cast<unsigned>(parSet.landscapeUnitCount));
}

void Tosko98form::RunCalibrationClick() {
  if (!workspace.parSet || runInProgress) return;
  if (calibrationRunCount != 0 &&
      platform::services().messages->Show("Calibration Run", "Current calibration will be lost.  Are you sure?",
                                          MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  TMessageForm* wait = workspace.forms.MessageForm;
  if (wait) wait->ShowMessage("Initialising model ...");
  std::shared_ptr<CResultsGroup> results;
  try {
    results = NewResultsGroup();
  } catch (...) {
    if (wait) wait->HideMessage();
    throw;
  }

  // Disabled while the run works; a refused run gives them back as they were.
  std::vector<std::pair<QAction*, bool>> views;
  for (QAction* view : CalibrationViews()) {
    views.emplace_back(view, view->isEnabled());
    view->setEnabled(false);
  }

  const RunOutcome outcome = RunModel(results, workspace.calibrationResults);
  const bool ok = outcome == RunOutcome::Succeeded;
  if (ok) {
    ++calibrationRunCount;
    SetStatusPanel(3, QString("Run %1").arg(calibrationRunCount));
    Log(QString("** Calibration run %1 successful **").arg(calibrationRunCount));
    ViewCharts->menuAction()->setEnabled(true);
    if (workspace.parSet->reachCount > 1) {
      ProfileBtn->setEnabled(true);
      SurfaceBtn->setEnabled(true);
    }
    for (QAction* item : {TSeriesBtn, DistBtn, ProcLoadBtn, DailyLoadBtn, LandLoadBtn, DirectBtn, SoilWaterBtn,
                          GroundBtn, Statistics1, SaveRes, ResSaveBtn, RunScenario})
      item->setEnabled(true);
  } else {
    if (outcome == RunOutcome::Refused)
      for (const auto& [view, enabled] : views) view->setEnabled(enabled);
    Log(QString("** Calibration run %1 aborted **").arg(calibrationRunCount));
  }
  RecordRunInHistory("Calibration", ok);
}

void Tosko98form::ScenarioClick() {
  if (!workspace.parSet || runInProgress) return;
  if (workspace.scenarioResults &&
      platform::services().messages->Show("Scenario Run", "Current scenario will be lost.  Are you sure?",
                                          MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  const RunOutcome outcome = RunModel(NewResultsGroup(), workspace.scenarioResults);
  const bool ok = outcome == RunOutcome::Succeeded;
  if (ok) {
    SaveScen->setEnabled(true);
    Log("** Scenario run **");
  } else {
    Log("** Scenario run aborted **");
  }
  RecordRunInHistory("Scenario", ok);
}

void Tosko98form::RecordRunInHistory(const std::string& runType, bool ok) {
  CParSet& parSet = *workspace.parSet;
  parSet.runSucceeded = ok;
  workspace.parHistory.Add(parSet, runType);
  Parameterhistory1->setEnabled(true);
  Log("Parameter set stored in parameter history list as '" +
         FileText(workspace.parHistory.CurrentSetName()) + "'");
}

// The checks of several driving-data series; true (after the message) when
// the run cannot go on.
bool Tosko98form::RunRefusedByInputs() {
  const CParSet& parSet = *workspace.parSet;
  const CInputSeriesContainer& inputSeries = workspace.inputSeries;
  if (inputSeries.series.size() <= 1) return false;
  if (AnyReachUnassigned(parSet, inputSeries)) {
    Show("Reaches unassigned", "You must assign all reaches to one input time series.\r\nModel cannot be run.",
         MsgIcon::Error);
    return true;
  }
  for (const auto& [name, series] : inputSeries.series) {
    if (series.days != parSet.timeSteps) {
      Show("Time step mis-match",
           "Input time series count does not match parameter file time steps.\r\nModel cannot be run.",
           MsgIcon::Error);
      return true;
    }
  }
  return false;
}

bool Tosko98form::RunEngine(CModel& model, CResultsGroup& results, const RunInputs& inputs,
                            const RunProgress& progress, const ModelSwitches& switches,
                            std::vector<std::string>& messages) {
  return model.Run(&results, inputs, workspace.systemStructure.get(), progress, switches, &messages);
}

Tosko98form::RunOutcome Tosko98form::RunModel(std::shared_ptr<CResultsGroup> results,
                                              std::shared_ptr<CResultsGroup>& slot) {
  TMessageForm* wait = workspace.forms.MessageForm;
  TRunForm* runForm = workspace.forms.RunForm;
  if (RunRefusedByInputs()) {
    if (wait && wait->isVisible()) wait->HideMessage();
    return RunOutcome::Refused;
  }
  const CParSet& parSet = *workspace.parSet;
  const QString description = FileText(parSet.description);

  // The main window is not disabled: a disabled frame in Qt re-enables, when
  // enabled again, every submenu whose own item was disabled. The run window
  // is modal to the whole program instead, so nothing else takes input.
  workspace.stopRun = false;
  runInProgress = true;
  setWindowTitle(DescriptionCaption(description) + " [Running]");
  setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  if (wait && wait->isVisible()) wait->HideMessage();
  if (runForm) runForm->ShowRun();

  const std::time_t start = std::time(nullptr);
  std::vector<std::string> messages;
  RunOutcome outcome = RunOutcome::Failed;
  QString refusal;
  QString failure;
  std::string reach;
  try {
    CModel model(parSet);
    RunProgress progress;
    progress.stopRun = &workspace.stopRun;
    if (runForm) {
      progress.resetProgress = [runForm] { runForm->ResetProgress(); };
      progress.stepLandProgress = [runForm] { runForm->StepLandProgress(); };
      progress.stepHydroProgress = [runForm] { runForm->StepHydroProgress(); };
    } else {
      progress.stepLandProgress = progress.stepHydroProgress = [] { QCoreApplication::processEvents(); };
    }
    const TOptionsForm* options = workspace.forms.OptionsForm;
    try {
      const bool completed =
          RunEngine(model, *results, workspace.RunInputsView(), progress, SwitchesOf(options), messages);
      // From here on the old results are gone, whatever the outcome.
      slot = results;
      if (completed) {
        const long elapsed = static_cast<long>(std::time(nullptr) - start);
        QStringList lines;
        for (const std::string& m : messages) lines << MessageText(m);
        if (workspace.forms.LogForm) workspace.forms.LogForm->AddStrings(lines);
        setWindowTitle(DescriptionCaption(description) + QString(" [%1 secs]").arg(elapsed));
        ComputeFit(*results);
        RepaintChildWindows();
        outcome = RunOutcome::Succeeded;
      } else {
        outcome = RunOutcome::Stopped;
      }
    } catch (...) {
      reach = model.currentReach;
      throw;
    }
  } catch (const RunRefused& e) {
    outcome = RunOutcome::Refused;
    refusal = MessageText(e.what());
  } catch (const EqnException& e) {
    slot = results;
    failure = EquationErrorLine(e, reach);
  } catch (const std::exception& e) {
    slot = results;
    failure = MessageText(e.what());
  } catch (...) {
    slot = results;
    failure = "Unknown error";
  }

  if (runForm) runForm->hide();
  runInProgress = false;
  raise();
  activateWindow();
  unsetCursor();
  if (outcome != RunOutcome::Succeeded) setWindowTitle(DescriptionCaption(description));
  // A stopped or failed run's group has taken the old one's place: open
  // windows drop what they showed of the old one now, not at their next paint.
  if (slot == results && outcome != RunOutcome::Succeeded) RepaintChildWindows();
  if (outcome == RunOutcome::Refused) {
    Show("Run refused", refusal, MsgIcon::Warning);
  } else if (outcome == RunOutcome::Failed) {
    Log(failure);
    Show("Floating-point error", "OSKO encountered a floating-point error.  Please check your parameters.",
         MsgIcon::Error);
  }
  return outcome;
}
