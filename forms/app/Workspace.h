// The objects every window of the program works on: the loaded parameter
// set, network, inputs, observations and results, the run history, and the
// shared windows made at start-up. One instance, owned by the main window;
// every other window receives a reference to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "CAbsSeries.h"
#include "CDepSeries.h"
#include "CEffSeries.h"
#include "CFertSeries.h"
#include "CInputSeriesContainer.h"
#include "CLandSeries.h"
#include "CModel.h"
#include "CObsContainer.h"
#include "CParHistory.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CStructure.h"
#include "charts/ChartSettings.h"

class MainWindowLink;
class Tosko98form;
class TAboutBox;
class TChartValueLog;
class TLogForm;
class TMessageForm;
class TRunForm;
class TOptionsForm;
class TParNameForm;
class TSpatialTimeForm;
class TfrmParameterHistory;
class TfrmParHistoryLog;
class TNetworkForm;

// The windows made once at start-up and kept for the program's lifetime, in
// the order they are made. Guarded pointers: a window that is gone reads null.
struct SharedWindows {
  QPointer<Tosko98form> osko98form;
  QPointer<TAboutBox> AboutBox;
  QPointer<TChartValueLog> ChartValueLog;
  QPointer<TLogForm> LogForm;
  QPointer<TMessageForm> MessageForm;
  QPointer<TRunForm> RunForm;
  QPointer<TOptionsForm> OptionsForm;
  QPointer<TParNameForm> ParNameForm;
  QPointer<TSpatialTimeForm> SpatialTimeForm;
  QPointer<TfrmParameterHistory> frmParameterHistory;
  QPointer<TfrmParHistoryLog> frmParHistoryLog;
};

class Workspace {
 public:
  static inline const std::string versionString = "2.0.0 BETA 14";

  Workspace() = default;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Takes the network in place of the current one (null drops it) and
  // points the observed data at it.
  void SetStructure(std::shared_ptr<CStructure> network);
  // For readers that replace `systemStructure` through its reference: points
  // the observed data at whatever network is held now.
  void StructureReplaced();

  // Takes the set in place of the current one. A network built from a
  // parameter file holds that file's in-stream values in its one stream,
  // which is what the run reads: it takes the new set's, as it would have
  // been built from it.
  void SetParameters(std::unique_ptr<CParSet> set);

  // The loaded inputs as the model run takes them; the pointers stay valid
  // until a load replaces or empties a list.
  RunInputs RunInputsView();

  // Whether a save of the group is offered before it is lost: it holds the
  // results of a completed run or of result files read back, not saved
  // since. A stopped or failed run leaves incomplete results, never offered.
  static bool UnsavedResults(const std::shared_ptr<CResultsGroup>& results) {
    return results && results->resultsAvailable && !results->saved;
  }

  // Drops every series of a list kind.
  void ClearEffluentSeries() { effluentSeries.clear(); }
  void ClearAbstractionSeries() { abstractionSeries.clear(); }
  void ClearAquaticPDCSeries() { aquaticPDCSeries.clear(); }

  // Made before the loaded objects below and dropped after them.
  CInputSeriesContainer inputSeries;
  std::vector<std::unique_ptr<CEffSeries>> effluentSeries;
  std::vector<std::unique_ptr<CAbsSeries>> abstractionSeries;
  std::vector<std::unique_ptr<CAbsSeries>> aquaticPDCSeries;
  CParHistory parHistory;
  CObsContainer observedData;  // its `structure` always points at systemStructure

  std::unique_ptr<CParSet> parSet;
  // Shared: the parameter readers take it by reference and a results group
  // keeps the network it was built on alive after a load replaces it here.
  std::shared_ptr<CStructure> systemStructure;
  std::unique_ptr<CFertSeries> fertiliserSeries;
  std::unique_ptr<CFertSeries> terrestrialPDCSeries;
  std::unique_ptr<CDepSeries> depositionSeries;
  std::unique_ptr<CLandSeries> landUseSeries;
  // Shared, so that a window painting during a run never sees freed results.
  std::shared_ptr<CResultsGroup> calibrationResults;
  std::shared_ptr<CResultsGroup> scenarioResults;

  // The main window as its child windows reach it; null without one.
  MainWindowLink* mainWindow = nullptr;
  QPointer<TNetworkForm> networkTool;  // null while the tool is closed
  bool stopRun = false;                // the model run's stop flag

  // What the chart windows draw with; the options window edits both.
  ChartSettings chartSettings;
  UserAxisLimits axisLimits;

  SharedWindows forms;
};
