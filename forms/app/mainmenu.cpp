/*
 * Builds the program's main window: a menu bar, a tool bar of icon buttons and a row of status
 * panels around an MDI area that holds the child windows. The constructor registers the window in
 * its own workspace, both as the shared osko98form and as the mainWindow link. It then creates the
 * menu, the tool bar and the status bar, in that order. Menu items and tool buttons call member
 * handlers through member pointers. Child windows enter through AddChildWindow and report back
 * through ChildWindowShown and ChildWindowClosing. Closing runs FormClose's chain of save
 * questions, and any one of them can keep the program open.
 */
#include "app/mainmenu.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <algorithm>

#include "app/About.h"
#include "app/FileText.h"
#include "charts/ChartValueLog.h"
#include "app/Log.h"
#include "app/MessageForm.h"
#include "dialogs/Options.h"
#include "dialogs/ParHistoryLog.h"
#include "dialogs/ParameterHistory.h"
#include "app/ProgramPicture.h"
#include "app/SaveDialog.h"
#include "app/RunForm.h"
#include "dialogs/SpatialTime.h"
#include "dialogs/parname.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The tool buttons show their hint in the status bar only, never as a tool tip.
class NoToolTips : public QObject {
 public:
  using QObject::QObject;
  // Returning true swallows only ToolTip events for the watched button; every other event passes
  // on, so the status tip still goes out.
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

}  // namespace

// mdiArea is set here, before CreateSharedWindows runs, which gives it to the options window and
// places the log window in it.
Tosko98form::Tosko98form(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Zudidered OSKO-C v" + QString::fromStdString(Workspace::versionString));
  setWindowIcon(QIcon(ProgramIcon(32)));
  workspace.forms.osko98form = this;
  // Child windows reach ChildWindowShown and ChildWindowClosing through this link.
  workspace.mainWindow = this;
  mdiArea = new QMdiArea(this);
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea);
  CreateMenu();
  CreateToolBar();
  CreateStatusBar();
  // Nothing needs saving yet: no spatial assignment has changed and no project is loading.
  spatialSeriesSaved = true;
  projectLoading = false;
}

Tosko98form::~Tosko98form() {
  // The windows hold references into the workspace, which goes before the
  // widgets the base class would free: free them first.
  for (QMdiSubWindow* child : mdiArea->subWindowList()) delete child;
  // A shared window that is already gone reads null through its guarded pointer, and deleting null
  // does nothing.
  const auto& f = workspace.forms;
  for (QWidget* w : std::initializer_list<QWidget*>{f.AboutBox, f.ChartValueLog, f.LogForm, f.MessageForm, f.RunForm,
                                                    f.OptionsForm, f.ParNameForm, f.SpatialTimeForm,
                                                    f.frmParameterHistory, f.frmParHistoryLog})
    delete w;
}

// ---------------------------------------------------------------------------
// Menu, tool bar and status bar

void Tosko98form::CreateMenu() {
  QMenuBar* bar = menuBar();
  // Adds a submenu to the menu bar or to another menu. Its menu action carries `name` so Item can
  // find it, and `enabled` greys the whole submenu through that action.
  auto menu = [this](QWidget* parent, const char* name, const QString& caption, bool enabled) {
    QMenu* m = nullptr;
    if (auto* b = qobject_cast<QMenuBar*>(parent))
      m = b->addMenu(caption);
    else
      m = static_cast<QMenu*>(parent)->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m->menuAction()->setEnabled(enabled);
    return m;
  };
  // Adds a command to `m` whose `handler`, a member-function pointer of this class, is called on
  // this window when the action triggers; any value the handler returns is dropped.
  auto item = [this](QMenu* m, const char* name, const QString& caption, const QKeySequence& keys, bool enabled,
                     auto handler) {
    QAction* a = m->addAction(caption);
    a->setObjectName(name);
    a->setShortcut(keys);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return a;
  };
  // An empty key sequence: the item gets no shortcut.
  const QKeySequence none;

  File1 = menu(bar, "File1", "&File", true);
  FileOpen = item(File1, "FileOpen", "&Open...", QKeySequence("Ctrl+O"), true, &Tosko98form::FileOpenClick);
  Import1 = menu(File1, "Import1", "&Import", true);
  Parameters1 = item(Import1, "Parameters1", "Parameters...", none, true, &Tosko98form::Parameters1Click);
  // Items and menus created with enabled false stay grey until they are enabled later, such as the
  // Window menu by ChildWindowShown.
  ParSave = item(File1, "ParSave", "&Save Parameters", QKeySequence("Ctrl+S"), false, &Tosko98form::ParSaveClick);
  miSaveParAs = item(File1, "miSaveParAs", "Save Parameters &As...", none, false, &Tosko98form::SaveParametersAs);
  SaveRes = item(File1, "SaveRes", "Save &Results ...", QKeySequence("Ctrl+R"), false, &Tosko98form::ResSaveClick);
  SaveScen = item(File1, "SaveScen", "Save S&cenario ...", none, false, &Tosko98form::SaveScenClick);
  miSaveProject = item(File1, "miSaveProject", "Save Project...", none, false, &Tosko98form::miSaveProjectClick);
  miSaveProjectAs =
      item(File1, "miSaveProjectAs", "Save Project As...", none, false, &Tosko98form::miSaveProjectAsClick);
  Savespatialtimeseriesfile1 = item(File1, "Savespatialtimeseriesfile1", "Save Spatial Time Series...", none, false,
                                    &Tosko98form::SaveSpatialClick);
  FilePrintSetup =
      item(File1, "FilePrintSetup", "&Print...", QKeySequence("Ctrl+P"), true, &Tosko98form::FilePrintSetupClick);
  PrintSetupBtn = item(File1, "PrintSetupBtn", "Print Set&up ...", none, true, &Tosko98form::PrintSetupBtnClick);
  Exit = item(File1, "Exit", "E&xit", QKeySequence("Ctrl+X"), true, &Tosko98form::ExitClick);

  EditMenu = menu(bar, "EditMenu", "&Edit", true);
  // A disabled submenu greys all its items at once, even though each item is created enabled.
  EditPar = menu(EditMenu, "EditPar", "&Parameters", false);
  EditParCell = item(EditPar, "EditParCell", "&Land Phase...", QKeySequence("F3"), true, &Tosko98form::EditParCellClick);
  EditParRiver =
      item(EditPar, "EditParRiver", "&Instream...", QKeySequence("F4"), true, &Tosko98form::EditParRiverClick);
  EditParReach = item(EditPar, "EditParReach", "&Reach...", QKeySequence("F5"), true, &Tosko98form::EditParReachClick);
  EditParSub =
      item(EditPar, "EditParSub", "&Sub-catchment...", QKeySequence("F6"), true, &Tosko98form::EditParSubClick);
  Parametersetname1 = item(EditPar, "Parametersetname1", "General Parameters...", none, true,
                           &Tosko98form::Parametersetname1Click);
  Spatial1 = item(EditMenu, "Spatial1", "&Spatial Time Series...", none, false, &Tosko98form::Spatial1Click);
  EditOptions = item(EditMenu, "EditOptions", "&Options...", none, false, &Tosko98form::EditOptionsClick);

  RunMenu = menu(bar, "RunMenu", "&Run", false);
  RunCalibration = item(RunMenu, "RunCalibration", "&Calibration", QKeySequence("Ctrl+F9"), true,
                        &Tosko98form::RunCalibrationClick);
  RunScenario = item(RunMenu, "RunScenario", "&Scenario", none, false, &Tosko98form::ScenarioClick);

  ViewMenu = menu(bar, "ViewMenu", "&View", true);
  ViewInputs = menu(ViewMenu, "ViewInputs", "&Inputs", false);
  Loaded1 = item(ViewInputs, "Loaded1", "&Loaded...", none, true, &Tosko98form::ViewInputsClick);
  Parameterhistory1 =
      item(ViewMenu, "Parameterhistory1", "Parameter history...", none, false, &Tosko98form::Parameterhistory1Click);
  miNetworktool = item(ViewMenu, "miNetworktool", "Network tool...", none, false, &Tosko98form::miNetworktoolClick);
  ViewCharts = menu(ViewMenu, "ViewCharts", "&Results charts", false);
  TimeSeries1 = menu(ViewCharts, "TimeSeries1", "&Instream", true);
  ChartsTime = item(TimeSeries1, "ChartsTime", "&Time series...", QKeySequence("Shift+F1"), true,
                    &Tosko98form::ChartsTimeClick);
  ChartsProfile = item(TimeSeries1, "ChartsProfile", "&2D profile...", none, true, &Tosko98form::ChartsProfileClick);
  Charts3DProfile =
      item(TimeSeries1, "Charts3DProfile", "&3D profile...", none, true, &Tosko98form::Charts3DProfileClick);
  ChartsDist = item(TimeSeries1, "ChartsDist", "&Distributions...", QKeySequence("Shift+F2"), true,
                    &Tosko98form::ChartsDistClick);
  LandPhase1 = menu(ViewCharts, "LandPhase1", "Land phase", true);
  DirectRunoff1 = item(LandPhase1, "DirectRunoff1", "Direct runoff...", none, true, &Tosko98form::DirectBtnClick);
  SoilWater1 = item(LandPhase1, "SoilWater1", "Soil water...", none, true, &Tosko98form::SoilWater1Click);
  Groundwater1 = item(LandPhase1, "Groundwater1", "Groundwater...", none, true, &Tosko98form::GroundBtnClick);
  Loads1 = menu(ViewCharts, "Loads1", "&Loads", true);
  Dailyloads1 = item(Loads1, "Dailyloads1", "Daily loads...", none, true, &Tosko98form::Dailyloads1Click);
  Totalloads1 = menu(Loads1, "Totalloads1", "&Total loads", true);
  byLoad = item(Totalloads1, "byLoad", "by process...", none, true, &Tosko98form::byLoadClick);
  byLandscape = item(Totalloads1, "byLandscape", "by landscape...", none, true, &Tosko98form::LandLoadBtnClick);
  // Nothing stands behind these two: they stay grey.
  Massbalance1 = menu(ViewMenu, "Massbalance1", "Mass balance", false);
  MassLandPhase1 = Massbalance1->addAction("Land phase...");
  MassLandPhase1->setObjectName("MassLandPhase1");
  MassInstream1 = Massbalance1->addAction("Instream...");
  MassInstream1->setObjectName("MassInstream1");
  // Also has no handler, and is greyed by itself rather than through a submenu.
  ViewTables = ViewMenu->addAction("Loads &table...");
  ViewTables->setObjectName("ViewTables");
  ViewTables->setEnabled(false);
  Coefficients1 = item(ViewMenu, "Coefficients1", "&Coefficients...", none, false, &Tosko98form::Coefficients1Click);
  Statistics1 = item(ViewMenu, "Statistics1", "Statistics...", none, false, &Tosko98form::Statistics1Click);
  ViewLog = item(ViewMenu, "ViewLog", "&Log window...", none, true, &Tosko98form::ViewLogClick);

  // Starts grey. ChildWindowShown enables it, and ChildWindowClosing greys it again when the last
  // child window goes.
  WindowMenu = menu(bar, "WindowMenu", "&Window", false);
  Tile1 = item(WindowMenu, "Tile1", "&Tile", none, true, &Tosko98form::Tile1Click);
  Cascade1 = item(WindowMenu, "Cascade1", "&Cascade", none, true, &Tosko98form::Cascade1Click);
  ArrangeAll1 = item(WindowMenu, "ArrangeAll1", "&Arrange All", none, true, &Tosko98form::ArrangeAll1Click);
  MinimizeAll1 = item(WindowMenu, "MinimizeAll1", "&Minimize All", none, true, &Tosko98form::MinimizeAll1Click);
  WindowMenu->addSeparator();
  Hide1 = item(WindowMenu, "Hide1", "&Hide", none, true, &Tosko98form::Hide1Click);
  Show1 = item(WindowMenu, "Show1", "&Show", none, true, &Tosko98form::Show1Click);
  // The numbered list of windows is rebuilt each time the menu is about to show.
  connect(WindowMenu, &QMenu::aboutToShow, this, &Tosko98form::UpdateWindowList);

  HelpMenu = menu(bar, "HelpMenu", "&Help", true);
  HelpContents = item(HelpMenu, "HelpContents", "&Contents...", QKeySequence("F1"), true,
                      &Tosko98form::HelpContentsClick);
  HelpMenu->addSeparator();
  HelpAbout = item(HelpMenu, "HelpAbout", "&About", none, true, &Tosko98form::HelpAboutClick);
}

void Tosko98form::CreateToolBar() {
  ToolBar = addToolBar("ToolBar");
  ToolBar->setObjectName("ToolBar");
  // The bar can be neither moved, floated nor hidden: its toggle action is disabled and the window
  // offers no context menu that would reach it.
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setIconSize(QSize(20, 20));
  ToolBar->toggleViewAction()->setEnabled(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  // One filter, owned by the main window, serves every button.
  auto* noToolTips = new NoToolTips(this);
  // Adds an icon-only button. Its `hint` becomes the status tip, which event() puts in the first
  // panel, and `handler` is called as it is for the menu items.
  auto button = [this, noToolTips](const char* name, const QString& hint, bool enabled, auto handler) {
    QAction* a = ToolBar->addAction(ToolGlyph(name), QString());
    a->setObjectName(name);
    a->setStatusTip(hint);
    a->setEnabled(enabled);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    QWidget* w = ToolBar->widgetForAction(a);
    // The widget the bar made for the action is fixed at 25 by 25, around the 20 by 20 icon.
    w->setFixedSize(25, 25);
    w->installEventFilter(noToolTips);
    return a;
  };
  // The three load buttons share this one hint.
  const QString processLoads = "Display annual loads by process charts";
  FileOpenBtn = button("FileOpenBtn", "Open a file", true, &Tosko98form::FileOpenClick);
  ParSaveBtn = button("ParSaveBtn", "Save parameters", false, &Tosko98form::ParSaveClick);
  ResSaveBtn = button("ResSaveBtn", "Save model results", false, &Tosko98form::ResSaveClick);
  PrintBtn = button("PrintBtn", "Print current window", true, &Tosko98form::FilePrintClick);
  RunCalBtn = button("RunCalBtn", "Calibration run", false, &Tosko98form::RunCalibrationClick);
  TSeriesBtn = button("TSeriesBtn", "Display time series charts", false, &Tosko98form::ChartsTimeClick);
  ProfileBtn = button("ProfileBtn", "Display 2D profile charts", false, &Tosko98form::ChartsProfileClick);
  DistBtn = button("DistBtn", "Display distribution charts", false, &Tosko98form::ChartsDistClick);
  SurfaceBtn = button("SurfaceBtn", "Display 3D surface chart", false, &Tosko98form::Charts3DProfileClick);
  DailyLoadBtn = button("DailyLoadBtn", processLoads, false, &Tosko98form::Dailyloads1Click);
  ProcLoadBtn = button("ProcLoadBtn", processLoads, false, &Tosko98form::byLoadClick);
  LandLoadBtn = button("LandLoadBtn", processLoads, false, &Tosko98form::LandLoadBtnClick);
  DirectBtn = button("DirectBtn", QString(), false, &Tosko98form::DirectBtnClick);
  SoilWaterBtn = button("SoilWaterBtn", QString(), false, &Tosko98form::SoilWater1Click);
  GroundBtn = button("GroundBtn", QString(), false, &Tosko98form::GroundBtnClick);
}

void Tosko98form::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(true);
  // One label per entry of panels_, with its width taken from kPanelWidths at the same index, so
  // kPanelWidths needs at least as many entries.
  for (std::size_t i = 0; i < panels_.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    panel->setFixedWidth(kPanelWidths[i]);
    // A plain sunken box per panel, as the status panels of the platform's own programs.
    panel->setStyleSheet("QLabel { border: 1px solid palette(mid); border-radius: 2px; padding: 1px 4px; }");
    bar->addWidget(panel);
    panels_[i] = panel;
  }
}

QString Tosko98form::StatusPanel(int index) const { return panels_.at(index)->text(); }

void Tosko98form::SetStatusPanel(int index, const QString& text) {
  QLabel* panel = panels_.at(index);
  panel->setText(text);
  // A file name or a run count widens its panel to the whole text; the hint
  // panel keeps its width, as the hints change with every move of the mouse,
  // and shows a hint it cuts as a tool tip.
  const int needed = panel->sizeHint().width();
  // Panel 0 always keeps its set width, and any other panel takes the larger of its set width and
  // its text. Example: a panel set to 150 whose text needs 220 grows to 220, while panel 0 set to
  // 150 with the same text stays at 150.
  const int width = index == 0 ? kPanelWidths[0] : std::max(kPanelWidths[index], needed);
  panel->setFixedWidth(width);
  // A tool tip appears only when the text is wider than the panel, which only panel 0 can be; the
  // other panels have already grown to fit.
  panel->setToolTip(needed > width ? text : QString());
}

// Returns the first action below the main window with that object name, or null; menus are found
// through the name given to their menu action.
QAction* Tosko98form::Item(const QString& name) const {
  const auto found = findChildren<QAction*>(name);
  return found.isEmpty() ? nullptr : found.first();
}

// A line is dropped while the log window does not exist.
void Tosko98form::Log(const QString& line) {
  if (workspace.forms.LogForm) workspace.forms.LogForm->Add(line);
}

void Tosko98form::ShowDescription(const QString& description) { setWindowTitle(DescriptionCaption(description)); }

QString Tosko98form::DescriptionCaption(const QString& description) {
  return QStringLiteral("OSKO: ") + platform::Messages::CapLine(description);
}

// Reports whether the Run menu itself is enabled, not whether any item in it is.
bool Tosko98form::RunMenuEnabled() const { return RunMenu->menuAction()->isEnabled(); }

bool Tosko98form::event(QEvent* event) {
  // The hint of whatever the mouse is over goes to the first status panel.
  if (event->type() == QEvent::StatusTip) {
    // Status tips from child widgets travel up to here; returning true ends them at this window.
    SetStatusPanel(0, static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// ---------------------------------------------------------------------------
// Child windows of the MDI area

QMdiSubWindow* Tosko98form::AddChildWindow(QWidget* window, const QSize& size) {
  // The frame would take the window's minimum size: it takes the size the
  // window gave itself instead, though never below the window's minimum.
  const QSize opening = window->size();
  auto* frame = new QMdiSubWindow;
  // With WA_DeleteOnClose, closing the frame deletes it together with the window set into it.
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setWidget(window);
  // The workspace as it is before the new window could widen it.
  const QRect workspace = mdiArea->viewport()->rect();
  mdiArea->addSubWindow(frame);
  // Sized and placed before it shows, so that it never reaches out of the
  // workspace, not even for a moment (the workspace would scroll). Its title
  // bar and borders are the frame's margins, known once it is in the area.
  QSize wanted = size.isValid() ? size : opening.grownBy(frame->contentsMargins());
  // A workspace not shown yet places its windows when it shows.
  const bool shown = mdiArea->isVisible() && !workspace.isEmpty();
  // Example: a wanted size of 900 by 700 in an 800 by 600 workspace becomes 800 by 600.
  if (shown) wanted = wanted.boundedTo(workspace.size());
  // Never below the window's least size, though the workspace be smaller: a
  // frame cut further would hide the window's lower right, while the
  // workspace scrolls to a frame that reaches out of it.
  const QSize least = QLayout::closestAcceptableSize(window, QSize(0, 0)).grownBy(frame->contentsMargins());
  // Each dimension takes the largest of the wanted size, the layout's least acceptable size with
  // margins and the frame's own minimum. For example, a wanted 800 by 600 against a least size of
  // 400 by 650 gives 800 by 650.
  frame->resize(wanted.expandedTo(least).expandedTo(frame->minimumSize()));
  if (shown) {
    // Wholly inside the workspace: moved left and up as far as needed; a
    // window larger than the workspace opens at its top left.
    const QPoint farthest(workspace.width() - frame->width(), workspace.height() - frame->height());
    // Example: in an 800 by 600 workspace, a 300 by 200 frame at (650, 500) has farthest (500,
    // 400) and moves there. A frame 900 wide has farthest.x of -100, which the max with 0 turns
    // into x 0.
    frame->move(std::max(std::min(frame->x(), farthest.x()), 0), std::max(std::min(frame->y(), farthest.y()), 0));
  }
  frame->show();
  return frame;
}

void Tosko98form::ChildWindowClosing() {
  // The closing window is still listed, so a count below two means no other child window remains.
  if (mdiArea->subWindowList().size() < 2) WindowMenu->menuAction()->setEnabled(false);
}

void Tosko98form::ChildWindowShown() { WindowMenu->menuAction()->setEnabled(true); }

void Tosko98form::UpdateWindowList() {
  // Deleting the old items takes them out of the menu, so each opening starts again from the fixed
  // items alone.
  for (QAction* a : windowListItems_) delete a;
  windowListItems_.clear();
  delete windowListSeparator_;
  windowListSeparator_ = nullptr;
  const QList<QMdiSubWindow*> children = mdiArea->subWindowList();
  // With no child windows, neither a separator nor a list is added.
  if (children.isEmpty()) return;
  windowListSeparator_ = WindowMenu->addSeparator();
  int number = 1;
  for (QMdiSubWindow* child : children) {
    // Items are numbered from 1 in the area's list order, with the number as accelerator, as in
    // "&1 " followed by the title; only the current window's item is checked.
    QAction* a = WindowMenu->addAction(QString("&%1 %2").arg(number++).arg(child->windowTitle()));
    a->setCheckable(true);
    a->setChecked(child == mdiArea->currentSubWindow());
    // The guarded pointer makes an item for a window closed since the list was built do nothing.
    connect(a, &QAction::triggered, this, [this, frame = QPointer<QMdiSubWindow>(child)] {
      if (!frame) return;
      if (frame->isMinimized()) frame->showNormal();
      mdiArea->setActiveSubWindow(frame);
    });
    windowListItems_.push_back(a);
  }
}

void Tosko98form::Tile1Click() { mdiArea->tileSubWindows(); }

void Tosko98form::Cascade1Click() { mdiArea->cascadeSubWindows(); }

void Tosko98form::ArrangeAll1Click() {
  // Minimised windows in a row along the bottom of the client area.
  int x = 0;
  // Only minimised windows move, left to right along the viewport's bottom edge. Example: two
  // minimised frames of 160 by 30 in a viewport 600 high go to (0, 570) and (160, 570).
  for (QMdiSubWindow* child : mdiArea->subWindowList()) {
    if (!child->isMinimized()) continue;
    const QSize size = child->size();
    child->move(x, mdiArea->viewport()->height() - size.height());
    x += size.width();
  }
}

void Tosko98form::MinimizeAll1Click() {
  for (QMdiSubWindow* child : mdiArea->subWindowList()) child->showMinimized();
}

void Tosko98form::Hide1Click() {
  // Hide only minimises the current window; it stays in the area and in the window list.
  if (QMdiSubWindow* active = mdiArea->currentSubWindow()) active->showMinimized();
}

void Tosko98form::Show1Click() {
  // Restores the current window to normal size, brings it to the front and makes it active; with
  // no current window nothing happens.
  if (QMdiSubWindow* active = mdiArea->currentSubWindow()) {
    active->showNormal();
    active->raise();
    mdiArea->setActiveSubWindow(active);
  }
}

// ---------------------------------------------------------------------------
// Commands of this file

void Tosko98form::ExitClick() { close(); }

void Tosko98form::Parametersetname1Click() {
  // Does nothing once the general parameters window is gone.
  if (workspace.forms.ParNameForm) workspace.forms.ParNameForm->ShowModal();
}

void Tosko98form::Spatial1Click() {
  if (!workspace.forms.SpatialTimeForm) return;
  // The assignment lists are copied before and after the modal window, and comparing the two
  // copies, not any answer from the window, decides whether a save is needed. A series added or
  // removed also counts as a change.
  auto assignments = [this] {
    std::vector<std::vector<std::string>> lists;
    for (const auto& [name, series] : workspace.inputSeries.series) lists.push_back(series.columnNames);
    return lists;
  };
  const auto before = assignments();
  workspace.forms.SpatialTimeForm->ShowModal();
  // Only a change of an assignment needs saving; a look at them does not.
  if (assignments() != before) spatialSeriesSaved = false;
}

void Tosko98form::EditOptionsClick() {
  TOptionsForm* options = workspace.forms.OptionsForm;
  if (!options) return;
  options->ShowModal();
  // The flag is read after the modal window closes. A change marks the project unsaved and enables
  // both project save commands.
  if (options->changed) {
    project.saved = false;
    miSaveProject->setEnabled(true);
    miSaveProjectAs->setEnabled(true);
  }
}

void Tosko98form::Parameterhistory1Click() {
  if (TfrmParameterHistory* history = workspace.forms.frmParameterHistory) {
    history->show();
    history->raise();
  }
}

void Tosko98form::ViewLogClick() {
  TLogForm* log = workspace.forms.LogForm;
  if (!log) return;
  // The log lives in the frame that AddChildWindow made at start-up. When that frame is closed it
  // is deleted together with the log, the guarded pointer reads null and nothing happens.
  auto* frame = qobject_cast<QMdiSubWindow*>(log->parentWidget());
  if (!frame) return;
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  mdiArea->setActiveSubWindow(frame);
}

void Tosko98form::HelpAboutClick() {
  if (workspace.forms.AboutBox) platform::services().dialogs->Exec(*workspace.forms.AboutBox);
}

// The program has no help file, so there is no contents page to open.
void Tosko98form::HelpContentsClick() {}

// ---------------------------------------------------------------------------
// Start-up and exit

void Tosko98form::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // FormShow runs on the first show only; later show events go straight to the base class.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void Tosko98form::FormShow() {
  platform::Printer& printer = *platform::services().printer;
  printer.SetOrientation(QPageLayout::Landscape);
  // The printer is set to landscape first. When it has no valid device, the print button and both
  // print commands are greyed.
  if (!printer.Device().isValid()) {
    PrintBtn->setEnabled(false);
    FilePrintSetup->setEnabled(false);
    PrintSetupBtn->setEnabled(false);
  }
}

void Tosko98form::closeEvent(QCloseEvent* event) {
  // A running model blocks the close with a warning, and FormClose's questions are not asked.
  if (runInProgress) {
    platform::services().messages->Show("Model Running",
                                        "A model run is in progress. Stop the run before closing the program.",
                                        MsgIcon::Warning, MsgButtons::Ok);
    event->ignore();
    return;
  }
  // FormClose returns false after a Cancel or a failed save, and the window then stays open.
  if (!FormClose()) {
    event->ignore();
    return;
  }
  event->accept();
}

QString Tosko98form::AskStructureFileName() {
  QString folder = QDir::currentPath();
  // The dialog proposes structure.ssf in the folder of the loaded parameter file, or in the
  // current folder when no set is loaded or the set has no file name.
  if (workspace.parSet && workspace.parSet->fileName != CParSet::kNoFileName)
    folder = QFileInfo(QFile::decodeName(workspace.parSet->fileName.c_str())).absolutePath();
  platform::FileDialogRequest request;
  request.title = "Save System Structure";
  request.filters = {"System structure file (*.ssf)"};
  request.initialDir = folder;
  request.fileName = QDir(folder).filePath("structure.ssf");
  request.defaultSuffix = "ssf";
  // Ask confirms before it replaces an existing file. The typed name gets ".ssf" unless it already
  // ends in it, so "net" saves as "net.ssf". An empty result means the dialog was cancelled.
  return savedialog::Ask(request, [](const QString& typed, int) {
           return savedialog::WithExtension(typed, ".ssf");
         }).file;
}

bool Tosko98form::WriteStructureFile(const QString& fileName) {
  std::string error;
  // The network is dereferenced unchecked, so callers must hold one, as both of FormClose's
  // structure questions check. A failure shows the error text and returns false.
  if (workspace.systemStructure->WriteFile(LocalPath(fileName), &error)) return true;
  platform::services().messages->Show("Unsaved system structure",
                                      "Could not save the system structure to '" + fileName + "'.\r\n" +
                                          MessageText(error),
                                      MsgIcon::Error, MsgButtons::Ok);
  return false;
}

bool Tosko98form::FormClose() {
  auto& messages = *platform::services().messages;
  // Each question: No goes on, Cancel keeps the program open, Yes saves and
  // goes on only when the save happened.
  auto ask = [&](const QString& caption, const QString& text, const std::function<bool()>& save) {
    // Any answer other than Yes or No, such as closing the box, counts as Cancel.
    switch (messages.Show(caption, text, MsgIcon::Warning, MsgButtons::YesNoCancel)) {
      case MsgAnswer::Yes:
        return save();
      case MsgAnswer::No:
        return true;
      default:
        return false;
    }
  };
  // The questions come in a fixed order: parameters, calibration results, scenario results,
  // changed structure, generated structure, spatial series, project. The first Cancel or failed
  // save ends the chain, and no later question is asked.
  const auto& ws = workspace;

  // Yes always opens Save As, whatever file the set came from.
  if (ws.parSet && ws.parSet->changed &&
      !ask("Unsaved Parameters", "Parameters have been changed.  Save changes?", [this] { return SaveParametersAs(); }))
    return false;
  if (Workspace::UnsavedResults(ws.calibrationResults) &&
      !ask("Unsaved Results", "Model results have not been saved.  Save results?", [this] { return ResSaveClick(); }))
    return false;
  if (Workspace::UnsavedResults(ws.scenarioResults) &&
      !ask("Unsaved Results", "Scenario results have not been saved.  Save results?",
           [this] { return SaveScenClick(); }))
    return false;
  // A changed network is offered only when it has more than one stream. When the project names a
  // structure file, the network is written there without a dialog.
  if (ws.systemStructure && ws.systemStructure->streams.size() > 1 && ws.systemStructure->changed &&
      !ask("Unsaved system structure", "The system structure has been changed. Do you want to save it?", [this] {
        QString file = QFile::decodeName(project.GetFile(ProjectFileKind::Structure).c_str());
        if (file == CProject::kNone) file = AskStructureFileName();
        return !file.isEmpty() && WriteStructureFile(file);
      }))
    return false;
  // A generated network is asked about on every exit, whatever its changed flag, and always
  // through the dialog.
  if (ws.systemStructure && ws.systemStructure->generated &&
      !ask("Unsaved system structure",
           "A system structure has been generated for you. Do you want to save it to file?", [this] {
             const QString file = AskStructureFileName();
             return !file.isEmpty() && WriteStructureFile(file);
           }))
    return false;
  // Spatial1Click clears this flag when the assignments changed.
  if (!spatialSeriesSaved &&
      !ask("Unsaved spatial time series file",
           "You have assigned spatial time series to reaches but have not\r\n"
           "saved these to a spatial time series file. Save a file?",
           [this] { return SaveSpatialClick(); }))
    return false;
  // Yes goes to Save Project As, not to the plain project save.
  if (!project.saved &&
      !ask("Unsaved Project", "Project has not been saved.  Save project?", [this] { return miSaveProjectAsClick(); }))
    return false;

  // A log that cannot be written is reported; the exit goes on.
  TOptionsForm* options = ws.forms.OptionsForm;
  // Runs only while the options window and the log exist and the options' log-file box is ticked.
  if (options && options->LogFileCheck->isChecked() && ws.forms.LogForm) ws.forms.LogForm->SaveLog();

  platform::SettingsStore& settings = *platform::services().settings;
  // The log file name is written back only when the store already has the key, so a store without
  // it never gains it here. A failed sync shows its error in a plain box, and the program still
  // closes.
  if (options && settings.Exists("LogFilename")) {
    settings.Write("LogFilename", options->logFileName);
    QString error;
    if (!settings.Sync(&error)) platform::ShowPlain(error);
  }
  return true;
}
