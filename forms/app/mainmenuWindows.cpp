// Opening the child windows and printing the active one.
#include <QMdiSubWindow>

#include "app/Log.h"
#include "app/Network.h"
#include "app/WindowTag.h"
#include "app/mainmenu.h"
#include "charts/Profiles.h"
#include "charts/TimeSeries.h"
#include "charts/surface.h"
#include "editors/CellParEdit.h"
#include "editors/ReachParEdit.h"
#include "editors/RiverParEdit.h"
#include "editors/SubParEdit.h"
#include "land/GWSeries.h"
#include "land/directseries.h"
#include "land/parform.h"
#include "land/soilwaterseries.h"
#include "loads/AnnualLoads1.h"
#include "loads/AnnualLoads2.h"
#include "loads/Coefficients.h"
#include "loads/DailyLoads.h"
#include "loads/Distributions.h"
#include "loads/stats.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/Services.h"

namespace {

// Makes the window when it is not open and keeps it in `window`.
template <class Form>
bool Create(Tosko98form& main, QPointer<Form>& window) {
  if (window) return false;
  window = new Form(main.workspace);
  main.AddChildWindow(window);
  return true;
}

// Opens the window once; an open window stays where it is. Either way the
// network tool lists it.
template <class Form>
void OpenFollowing(Tosko98form& main, QPointer<Form>& window) {
  Create(main, window);
  main.RegisterWithNetworkTool(window);
}

}  // namespace

void Tosko98form::RegisterWithNetworkTool(TUpdatingForm* window) {
  if (workspace.networkTool && window) workspace.networkTool->RegisterForm(window);
}

// Each chart window opens at most once; calling it again while the window is open leaves it where
// it is, and it is registered with the network tool whether it was just made or already open.
void Tosko98form::ChartsTimeClick() { OpenFollowing(*this, timeSeriesForm); }
void Tosko98form::ChartsProfileClick() { OpenFollowing(*this, profilesForm); }
void Tosko98form::Charts3DProfileClick() { OpenFollowing(*this, surfaceForm); }
void Tosko98form::ChartsDistClick() { OpenFollowing(*this, distForm); }
void Tosko98form::DirectBtnClick() { OpenFollowing(*this, directSeriesForm); }
void Tosko98form::SoilWater1Click() { OpenFollowing(*this, soilWaterSeriesForm); }
void Tosko98form::GroundBtnClick() { OpenFollowing(*this, groundSeriesForm); }
void Tosko98form::Dailyloads1Click() { OpenFollowing(*this, dailyLoadsForm); }
void Tosko98form::byLoadClick() { OpenFollowing(*this, annualLoads1Form); }
void Tosko98form::LandLoadBtnClick() { OpenFollowing(*this, annualLoads2Form); }
void Tosko98form::Coefficients1Click() { OpenFollowing(*this, coefficientsForm); }
void Tosko98form::Statistics1Click() { OpenFollowing(*this, statsForm); }

// The time series are shown only in a window made now, and only while the Run menu is enabled;
// registration also happens only on creation. The steps below run on every click.
void Tosko98form::ViewInputsClick() {
  if (Create(*this, inputForm)) {
    if (RunMenu->menuAction()->isEnabled()) inputForm->ShowTimeSeries();
    RegisterWithNetworkTool(inputForm);
  }
  // Always to the front, unlike the other windows.
  auto* frame = qobject_cast<QMdiSubWindow*>(inputForm->parentWidget());
  if (!frame) return;
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  mdiArea->setActiveSubWindow(frame);
}

// An editor that is already open is left untouched, with its values not reloaded. Only a new one
// loads from the parameter set and starts with Apply disabled. The cell editor is not registered
// with the network tool, and ReachFollowingWindows does not list it either.
void Tosko98form::EditParCellClick() {
  if (!Create(*this, cellParEditForm)) return;
  cellParEditForm->LoadFromParSet();
  cellParEditForm->ShowValues();
  cellParEditForm->DisableApply();
}

void Tosko98form::EditParRiverClick() {
  if (!Create(*this, riverParEditForm)) return;
  riverParEditForm->LoadFromParSet();
  riverParEditForm->ShowValues();
  riverParEditForm->DisableApply();
  RegisterWithNetworkTool(riverParEditForm);
}

void Tosko98form::EditParReachClick() {
  if (!Create(*this, reachParEditForm)) return;
  reachParEditForm->ClearModified();
  RegisterWithNetworkTool(reachParEditForm);
}

void Tosko98form::EditParSubClick() {
  if (!Create(*this, subParEditForm)) return;
  RegisterWithNetworkTool(subParEditForm);
}

namespace {

// The editor takes the workspace's set; `open` is its menu command.
template <class Editor>
void Reload(Tosko98form& main, QPointer<Editor>& editor, void (Tosko98form::*open)()) {
  // With no editor open there is nothing to reload; the next open reads the current set anyway.
  if (!editor) return;
  pareditor::ParEditCore& core = editor->Core();
  // The editor still matches the workspace's set, so it keeps its window and only refreshes its
  // values.
  if (core.FitsWorkspace()) {
    editor->LoadFromParSet();
    editor->ShowValues();
    core.Reloaded();
    return;
  }
  // Its pages and choosers hold the old blocks: a fresh editor stands in its
  // place. Nothing of the old one is kept, so its closing marks nothing.
  core.Reloaded();
  auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
  // The position is taken from the frame before closing, so the fresh editor can take the old
  // one's place.
  const QPoint at = frame ? frame->pos() : QPoint();
  pareditor::CloseEditorWindow(*editor);
  // Create returns early while the QPointer is non-null, so the pointer is cleared here. Without
  // this, the open command would find the closing editor and make no new one.
  editor = nullptr;
  (main.*open)();
  // The fresh editor is moved only when the old one had a frame to take the position from;
  // otherwise it keeps the default placement.
  if (auto* fresh = editor ? qobject_cast<QMdiSubWindow*>(editor->parentWidget()) : nullptr; fresh && frame)
    fresh->move(at);
}

}  // namespace

bool Tosko98form::ParameterEditorsSettled() {
  // Closed editors appear as null and are skipped. The first open editor whose SettleBeforeNewSet
  // returns false stops the loop, so the editors after it are not asked.
  for (pareditor::ParEditCore* core :
       {cellParEditForm ? &cellParEditForm->Core() : nullptr, riverParEditForm ? &riverParEditForm->Core() : nullptr,
        reachParEditForm ? &reachParEditForm->Core() : nullptr, subParEditForm ? &subParEditForm->Core() : nullptr})
    if (core && !core->SettleBeforeNewSet()) return false;
  return true;
}

void Tosko98form::ReloadParameterEditors() {
  // Each editor is reloaded independently; one that is closed is simply skipped.
  Reload(*this, cellParEditForm, &Tosko98form::EditParCellClick);
  Reload(*this, riverParEditForm, &Tosko98form::EditParRiverClick);
  Reload(*this, reachParEditForm, &Tosko98form::EditParReachClick);
  Reload(*this, subParEditForm, &Tosko98form::EditParSubClick);
}

std::vector<TUpdatingForm*> Tosko98form::ReachFollowingWindows() const {
  // Closed windows are dropped. The cell editor is not in this list, so the network tool never
  // lists it.
  std::vector<TUpdatingForm*> open;
  for (TUpdatingForm* w : std::initializer_list<TUpdatingForm*>{
           reachParEditForm, subParEditForm, timeSeriesForm, profilesForm, distForm, statsForm, coefficientsForm,
           annualLoads1Form, annualLoads2Form, dailyLoadsForm, directSeriesForm, soilWaterSeriesForm,
           groundSeriesForm, surfaceForm, inputForm, riverParEditForm})
    if (w) open.push_back(w);
  return open;
}

void Tosko98form::miNetworktoolClick() {
  // Only one network tool exists; a second click neither makes another nor brings the open one
  // forward.
  if (workspace.networkTool) return;
  workspace.networkTool = new TNetworkForm(workspace);
  AddChildWindow(workspace.networkTool);
  // Windows opened before the tool existed are registered now; windows opened later register
  // themselves through RegisterWithNetworkTool.
  for (TUpdatingForm* w : ReachFollowingWindows()) workspace.networkTool->RegisterForm(w);
}

// ---------------------------------------------------------------------------
// Printing

QWidget* Tosko98form::ActiveChild() const {
  // The current window stays current while another application has the focus.
  QMdiSubWindow* frame = mdiArea->currentSubWindow();
  // With no child window open this returns null, which PrintRoutineOf maps to None.
  return frame ? frame->widget() : nullptr;
}

Tosko98form::PrintRoutine Tosko98form::PrintRoutineOf(QWidget* window) const {
  if (!window) return PrintRoutine::None;
  // The tag chooses the case, and the cast confirms the actual class. A window carrying a tag that
  // its class does not fit gets None, which is why FilePrintClick's static_cast can rely on the
  // routine.
  switch (windowtag::Of(*window)) {
    case windowtag::TimeSeries:
      // The editors, the network tool and the statistics windows share the tag and print nothing.
      return qobject_cast<TTimeSeriesForm*>(window) ? PrintRoutine::TimeSeriesCharts : PrintRoutine::None;
    case windowtag::Profiles:
      return qobject_cast<TProfilesForm*>(window) ? PrintRoutine::ProfilesCharts : PrintRoutine::None;
    case windowtag::Distributions:
      return qobject_cast<TDistForm*>(window) ? PrintRoutine::DistCharts : PrintRoutine::None;
    case windowtag::Inputs:
      return qobject_cast<TInputForm*>(window) ? PrintRoutine::InputCharts : PrintRoutine::None;
    case windowtag::Log:
      return qobject_cast<TLogForm*>(window) ? PrintRoutine::Log : PrintRoutine::None;
    case windowtag::Surface:
      return qobject_cast<TSurfaceForm*>(window) ? PrintRoutine::SurfaceChart : PrintRoutine::None;
    default:
      return PrintRoutine::None;
  }
}

// A print confirmed in the print dialog that printed nothing would pass for done.
bool Tosko98form::RefusedUnprintable() {
  QWidget* window = ActiveChild();
  // A window with a print routine passes without any message.
  if (PrintRoutineOf(window) != PrintRoutine::None) return false;
  const QString text = window ? "'" + window->windowTitle() +
                                    "' cannot be printed: the time series, profiles, distributions and surface windows, "
                                    "the loaded inputs and the log are printed."
                              : QStringLiteral("There is no window to print.");
  platform::services().messages->Show("Print", text, platform::MsgIcon::Error, platform::MsgButtons::Ok);
  return true;
}

void Tosko98form::FilePrintClick() {
  // The check comes first, so nothing is attempted for a window that has no print routine.
  if (RefusedUnprintable()) return;
  QWidget* window = ActiveChild();
  // Routines that fail set this to false. The None case returns, having already been refused
  // above.
  bool printed = true;
  switch (PrintRoutineOf(window)) {
    case PrintRoutine::TimeSeriesCharts:
      printed = static_cast<TTimeSeriesForm*>(window)->PrintCharts();
      break;
    case PrintRoutine::ProfilesCharts:
      printed = static_cast<TProfilesForm*>(window)->PrintCharts();
      break;
    case PrintRoutine::DistCharts:
      printed = static_cast<TDistForm*>(window)->PrintCharts();
      break;
    case PrintRoutine::InputCharts:
      printed = static_cast<TInputForm*>(window)->PrintCharts();
      break;
    case PrintRoutine::Log:
      printed = static_cast<TLogForm*>(window)->PrintLog();
      break;
    case PrintRoutine::SurfaceChart:
      printed = static_cast<TSurfaceForm*>(window)->PrintChart();
      break;
    case PrintRoutine::None:
      return;
  }
  if (!printed) {
    const platform::Printer& printer = *platform::services().printer;
    // The log's document is named by the log file's name, which may be empty.
    const QString title = printer.Title().isEmpty() ? window->windowTitle() : printer.Title();
    platform::ShowError("Could not print '" + title + "'.\r\n" + printer.Failure());
  }
}

void Tosko98form::FilePrintSetupClick() {
  if (RefusedUnprintable()) return;
  // Printing runs only when the dialog is confirmed. FilePrintClick checks the active window again
  // before printing.
  if (platform::services().printDialogs->ExecPrint(platform::services().printer->Device())) FilePrintClick();
}

void Tosko98form::PrintSetupBtnClick() {
  // Page setup does not check whether the active window can be printed.
  platform::services().printDialogs->ExecPageSetup(platform::services().printer->Device());
}
