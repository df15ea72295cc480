// The main window ("Zudidered OSKO-C v" and the version): an MDI frame with
// the menu, the tool bar and the status bar; it owns the workspace, opens the
// child windows, dispatches printing and asks the exit questions.
//
// The commands of each area live in their own file:
//   mainmenu.cpp         construction, menu and tool bar, window, help,
//                        options and dialog commands, the exit
//   mainmenuWindows.cpp  child-window openers and printing
//   mainmenuOpen.cpp     opening files and the loaders
//   mainmenuRun.cpp      calibration and scenario runs
//   mainmenuSave.cpp     saving parameters and results
//   mainmenuProject.cpp  project and spatial time-series files
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CProject.h"
#include "app/MainWindowLink.h"
#include "app/Workspace.h"

namespace resultfile {
struct SaveOptions;
}

class TTimeSeriesForm;
class TProfilesForm;
class TDistForm;
class TfrmStats;
class TfrmCoefficients;
class TAnnualLoads1Form;
class TAnnualLoads2Form;
class TDailyLoadsForm;
class TDirectSeriesForm;
class TGroundSeriesForm;
class TSoilWaterSeriesForm;
class TSurfaceForm;
class TInputForm;
class TCellParEditForm;
class TSubParEditForm;
class TReachParEditForm;
class TRiverParEditForm;
class TUpdatingForm;
class QMdiSubWindow;
class QCheckBox;
class TOptionsForm;
struct InputKind;

class Tosko98form : public QMainWindow, public MainWindowLink {
  Q_OBJECT
 public:
  static inline const QString kApplicationTitle = "Zudidered OSKO-C 1.0";

  explicit Tosko98form(QWidget* parent = nullptr);
  ~Tosko98form() override;

  Workspace workspace;

  int calibrationRunCount = 0;
  CProject project;
  bool spatialSeriesSaved = true;
  bool projectLoading = false;
  bool runInProgress = false;  // set by the run driver while CModel::Run is going

  // The open child window of each kind; null while it is closed.
  QPointer<TTimeSeriesForm> timeSeriesForm;
  QPointer<TProfilesForm> profilesForm;
  QPointer<TDistForm> distForm;
  QPointer<TfrmStats> statsForm;
  QPointer<TfrmCoefficients> coefficientsForm;
  QPointer<TAnnualLoads1Form> annualLoads1Form;
  QPointer<TAnnualLoads2Form> annualLoads2Form;
  QPointer<TDailyLoadsForm> dailyLoadsForm;
  QPointer<TDirectSeriesForm> directSeriesForm;
  QPointer<TGroundSeriesForm> groundSeriesForm;
  QPointer<TSoilWaterSeriesForm> soilWaterSeriesForm;
  QPointer<TSurfaceForm> surfaceForm;
  QPointer<TInputForm> inputForm;
  QPointer<TCellParEditForm> cellParEditForm;
  QPointer<TSubParEditForm> subParEditForm;
  QPointer<TReachParEditForm> reachParEditForm;
  QPointer<TRiverParEditForm> riverParEditForm;

  // --- Menu. Submenus are QMenu; enable them through menuAction().
  QMenu* File1;
  QAction* FileOpen;
  QMenu* Import1;
  QAction* Parameters1;
  QAction* ParSave;
  QAction* miSaveParAs;
  QAction* SaveRes;
  QAction* SaveScen;
  QAction* miSaveProject;
  QAction* miSaveProjectAs;
  QAction* Savespatialtimeseriesfile1;
  QAction* FilePrintSetup;
  QAction* PrintSetupBtn;
  QAction* Exit;
  QMenu* EditMenu;
  QMenu* EditPar;
  QAction* EditParCell;
  QAction* EditParRiver;
  QAction* EditParReach;
  QAction* EditParSub;
  QAction* Parametersetname1;
  QAction* Spatial1;
  QAction* EditOptions;
  QMenu* RunMenu;
  QAction* RunCalibration;
  QAction* RunScenario;
  QMenu* ViewMenu;
  QMenu* ViewInputs;
  QAction* Loaded1;
  QAction* Parameterhistory1;
  QAction* miNetworktool;
  QMenu* ViewCharts;
  QMenu* TimeSeries1;
  QAction* ChartsTime;
  QAction* ChartsProfile;
  QAction* Charts3DProfile;
  QAction* ChartsDist;
  QMenu* LandPhase1;
  QAction* DirectRunoff1;
  QAction* SoilWater1;
  QAction* Groundwater1;
  QMenu* Loads1;
  QAction* Dailyloads1;
  QMenu* Totalloads1;
  QAction* byLoad;
  QAction* byLandscape;
  QMenu* Massbalance1;
  QAction* MassLandPhase1;
  QAction* MassInstream1;
  QAction* ViewTables;
  QAction* Coefficients1;
  QAction* Statistics1;
  QAction* ViewLog;
  QMenu* WindowMenu;
  QAction* Tile1;
  QAction* Cascade1;
  QAction* ArrangeAll1;
  QAction* MinimizeAll1;
  QAction* Hide1;
  QAction* Show1;
  QMenu* HelpMenu;
  QAction* HelpContents;
  QAction* HelpAbout;

  // --- Tool bar buttons, left to right (each drives a QAction of its own).
  QToolBar* ToolBar;
  QAction* FileOpenBtn;
  QAction* ParSaveBtn;
  QAction* ResSaveBtn;
  QAction* PrintBtn;
  QAction* RunCalBtn;
  QAction* TSeriesBtn;
  QAction* ProfileBtn;
  QAction* DistBtn;
  QAction* SurfaceBtn;
  QAction* DailyLoadBtn;
  QAction* ProcLoadBtn;
  QAction* LandLoadBtn;
  QAction* DirectBtn;
  QAction* SoilWaterBtn;
  QAction* GroundBtn;

  QMdiArea* mdiArea;

  // --- Status bar: five panels of 210, 200, 150, 50 and 50 pixels; all but
  // the first widen to fit their texts.
  static constexpr std::array<int, 5> kPanelWidths = {210, 200, 150, 50, 50};
  QString StatusPanel(int index) const;
  void SetStatusPanel(int index, const QString& text) override;

  // Every menu item and tool button by its name ("ParSave", "RunMenu"...).
  QAction* Item(const QString& name) const;
  // Appends a line to the log window.
  void Log(const QString& line) override;
  void ShowDescription(const QString& description) override;
  // "OSKO: " and a line's worth of the description: a description is as
  // long as its file line, which the user may have filled.
  static QString DescriptionCaption(const QString& description);
  bool RunMenuEnabled() const override;

  // Adds the window to the MDI area as a visible child window that frees
  // itself when closed. Its frame fits the workspace unless the window's
  // least size is larger; then it opens at the workspace's top left, which
  // scrolls to the rest of it.
  QMdiSubWindow* AddChildWindow(QWidget* window, const QSize& size = {});
  // A child window is about to close: with fewer than two child windows
  // open, the Window menu goes grey.
  void ChildWindowClosing() override;
  // A chart window is showing: the Window menu becomes usable (called from
  // the chart windows' show handling, not from the editors').
  void ChildWindowShown() override;

  // --- Start-up and exit.
  void FormShow();
  // The exit questions and what follows them; false when the program must
  // stay open (Cancel, or a save that was asked for did not happen).
  bool FormClose();

  // --- Window, help, options and dialog commands (mainmenu.cpp).
  void ExitClick();
  void Parametersetname1Click();
  void Spatial1Click();
  void EditOptionsClick();
  void Parameterhistory1Click();
  void ViewLogClick();
  void HelpAboutClick();
  void HelpContentsClick();
  void Tile1Click();
  void Cascade1Click();
  void ArrangeAll1Click();
  void MinimizeAll1Click();
  void Hide1Click();
  void Show1Click();

  // --- Child windows and printing (mainmenuWindows.cpp).
  void ChartsTimeClick();
  void ChartsProfileClick();
  void Charts3DProfileClick();
  void ChartsDistClick();
  void DirectBtnClick();
  void SoilWater1Click();
  void GroundBtnClick();
  void Dailyloads1Click();
  void byLoadClick();
  void LandLoadBtnClick();
  void Coefficients1Click();
  void Statistics1Click();
  void ViewInputsClick();
  void EditParCellClick();
  void EditParRiverClick();
  void EditParReachClick();
  void EditParSubClick();
  // Before the parameter set is replaced (a parameter file, a project or a
  // version from the history): each open editor with unapplied changes asks
  // whether to keep them. False when the replacement is to stop.
  bool ParameterEditorsSettled() override;
  // After the parameter set was replaced: every open editor takes the new
  // set; one built for another network or other landscape units opens afresh.
  void ReloadParameterEditors() override;
  void miNetworktoolClick();
  // Registers the window with the network tool when the tool is open.
  void RegisterWithNetworkTool(TUpdatingForm* window);
  // The open reach-following windows in the order the network tool lists them.
  std::vector<TUpdatingForm*> ReachFollowingWindows() const;

  void FilePrintSetupClick();
  void PrintSetupBtnClick();
  void FilePrintClick();
  // The print routine that the print command runs for a child window.
  enum class PrintRoutine { None, TimeSeriesCharts, ProfilesCharts, DistCharts, InputCharts, Log, SurfaceChart };
  PrintRoutine PrintRoutineOf(QWidget* window) const;
  // True, after saying so, when the active child window has no print routine.
  bool RefusedUnprintable();
  // The content of the active child window; null when none is active.
  QWidget* ActiveChild() const;

  // --- Opening files (mainmenuOpen.cpp).
  void FileOpenClick();
  void Parameters1Click();
  void RecreateInputForm();
  // Load steps: the refusal, the questions, the read step and the project
  // record (only for a file that was read).
  void LoadParameters(const QString& name, bool xml);
  void LoadTimeSeries(const QString& name, bool silent);
  void LoadObserved(const QString& name);
  // The point and diffuse inputs, one routine for every row of InputKinds.
  void LoadInput(const InputKind& kind, const QString& name);
  void LoadSystemStructure(const QString& name);
  void LoadScenarioData(const QString& name);
  void LoadResults(const QString& name);
  // Read steps, which the project load also runs. Each reads into a fresh
  // object that takes the place of the loaded one only when the whole file
  // was read; a file that cannot be read is reported and changes nothing.
  // `replace`: the read data take the place of the kind's loaded data
  // instead of joining them. True when the file was read; a parameter file
  // that is not read puts its report into `failure` as well when given.
  bool ReadParameterFile(const QString& name, bool xml, QString* failure = nullptr);
  bool ReadTimeSeriesFile(const QString& name, bool replace = false);
  bool ReadObservedFile(const QString& name, bool replace = false);
  bool ReadInputFile(const InputKind& kind, const QString& name, bool replace = false);
  bool ReadSystemStructureFile(const QString& name);
  // After a run or a load: every reach-following window redrawn, every child
  // window repainted, pending events handled after each.
  void RepaintChildWindows();
  // The open dialog's filter index, moved on by the read steps.
  int openFilterIndex = 1;

  // --- Runs (mainmenuRun.cpp).
  void RunCalibrationClick();
  void ScenarioClick();
  enum class RunOutcome { Refused, Stopped, Failed, Succeeded };
  // Runs the model into `results`, which takes the place of `slot` once the
  // run has started computing (a refused run leaves `slot` alone).
  RunOutcome RunModel(std::shared_ptr<CResultsGroup> results, std::shared_ptr<CResultsGroup>& slot);

  // --- Saving parameters and results (mainmenuSave.cpp). Each returns true
  // when the file was written; false after Cancel or a failed write, which
  // keeps the program open when the exit asked for the save.
  void ParSaveClick();
  virtual bool SaveParametersAs();
  virtual bool ResSaveClick();
  virtual bool SaveScenClick();
  // The file "Save Parameters" writes, and the filter Save As offers first.
  QString parSaveFileName;
  int parSaveFilterIndex = 1;

  // --- Project and spatial time-series files (mainmenuProject.cpp). The
  // bool results as for the saves above.
  // The open command's loaders of a project and a spatial time-series file.
  void LoadProject(const QString& name);
  void LoadSpatialTimeSeries(const QString& name);
  void miSaveProjectClick();
  virtual bool miSaveProjectAsClick();
  virtual bool SaveSpatialClick();
  // Writes the loaded series' files and assigned reaches; false (and
  // reported) when the file could not be written.
  bool WriteSpatialTimeSeriesFile(const QString& name);
  // Reads the project file and loads its files in a fixed order, without
  // the loaders' questions.
  void ApplyProject(const QString& name);
  // Replaces the driving data by the files the spatial file names, each
  // series with its assigned reaches; false when the file was refused or
  // could not be read, with the report in `failure` as well when given.
  bool ReadSpatialTimeSeriesFile(const QString& name, QString* failure = nullptr);

 protected:
  // The engine calls of a run and of a results save. Tests stand in for them
  // to see exactly what the windows pass.
  virtual bool RunEngine(CModel& model, CResultsGroup& results, const RunInputs& inputs, const RunProgress& progress,
                         const ModelSwitches& switches, std::vector<std::string>& messages);
  virtual bool WriteResultFiles(CResultsGroup& results, const std::string& fileName,
                                const resultfile::SaveOptions& options, std::string* error);

  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Opening files.
  bool AskBeforeNewParameters();
  void ParametersRead(std::unique_ptr<CParSet> set, std::shared_ptr<CStructure> network, const QString& name);
  // What follows a driving-data file read into the workspace; `from` ends
  // its log line, saying where the file came from when that needs saying.
  void TimeSeriesRead(const QString& name, const QString& from = QString());
  // A results group read back whole from `name`, its statistics computed as
  // a run computes them; null (after the message) when it cannot be read.
  std::shared_ptr<CResultsGroup> ReadResultsGroup(const QString& name);
  bool ObservedMeans() const;
  // The fit of `group` against every observation set, with the options'
  // daily-means choice, when observations are loaded; before any window
  // redraws, so that none shows the fit of other results.
  void ComputeFit(CResultsGroup& group);
  // Runs.
  std::vector<QAction*> CalibrationViews() const;
  std::shared_ptr<CResultsGroup> NewResultsGroup() const;
  bool RunRefusedByInputs();
  void RecordRunInHistory(const std::string& runType, bool ok);
  // Saves.
  bool WriteParameters(const QString& fileName, bool xml);
  // The file a results save writes, asked for under `title`: what refuses
  // the save is shown first, then the question before it replaces files of
  // an earlier save (No asks for another name) and the one before it
  // removes some; empty after Cancel, a refusal or No to the removal.
  QString AskResultsFileName(const QString& title, const CResultsGroup& results, bool initialValues);
  // Writes the family with the options' switches, under the `wait` window
  // when given; once written, logs `savedLabel` and the file name, then the
  // families of a grouped save, the kinds asked for that the results hold
  // none of, the files of an earlier save it removed and those it left.
  bool SaveResultsGroup(CResultsGroup& results, const QString& fileName, bool initialValues,
                        const QString& savedLabel, TMessageForm* wait = nullptr);
  void CreateMenu();
  void CreateToolBar();
  void CreateStatusBar();
  void UpdateWindowList();
  // Writes the network to a file; false (and reported) when it could not.
  bool WriteStructureFile(const QString& fileName);
  // Asks where a structure without a file of its own goes; "" on Cancel.
  QString AskStructureFileName();

  std::array<QLabel*, 5> panels_{};
  QAction* windowListSeparator_ = nullptr;
  std::vector<QAction*> windowListItems_;
  bool shown_ = false;
};
