// The general parameters, spatial time-series and parameter history dialogs
// on the example catchment's parameter set.
#include <QListWidget>
#include <QTextEdit>
#include <memory>

#include "app/Workspace.h"
#include "dialogs/ParHistoryLog.h"
#include "dialogs/ParameterHistory.h"
#include "dialogs/SpatialTime.h"
#include "dialogs/parname.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// A workspace holding the example's set, left alive for the program's
// lifetime: the dialogs keep a reference to it.
Workspace& ExampleWorkspace(shots::Context& c) {
  auto* workspace = new Workspace;
  workspace->parSet = std::make_unique<CParSet>(c.Example().parameters);
  return *workspace;
}

}  // namespace

REGISTER_SHOT("TParNameForm", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TParNameForm>(ExampleWorkspace(c));
  form->FormShow();
  return form;
});

// Two series split from the example's driving data: the main river assigned
// to the first, the tributary half assigned to the second.
static std::unique_ptr<QWidget> SpatialShot(shots::Context& c) {
  Workspace& workspace = ExampleWorkspace(c);
  const CInputSeries& example = c.Example().drivingData.series.begin()->second;
  for (const char* name : {"upland.dat", "lowland.dat"}) {
    CInputSeries& series = workspace.inputSeries.series[name];
    series = example;
    series.name = name;
  }
  workspace.inputSeries.series["lowland.dat"].columnNames = {"101", "102", "103"};
  workspace.inputSeries.series["upland.dat"].columnNames = {"201"};
  auto form = std::make_unique<TSpatialTimeForm>(workspace);
  form->FormShow();
  form->SrcList->item(0)->setSelected(true);
  return form;
}

REGISTER_SHOT("TSpatialTimeForm", SpatialShot);

namespace {

Workspace& HistoryWorkspace(shots::Context& c) {
  Workspace& workspace = ExampleWorkspace(c);
  CParSet set = c.Example().parameters;
  set.runSucceeded = true;
  workspace.parHistory.Add(set, "Calibration", dateCl::Date(3, 2, 2026, 9, 5, 3));
  set.changeLog = {"Reach 102: Manning's n changed from 0.035 to 0.04",
                   "Landscape unit 2: soil water capacity changed from 250 to 275"};
  workspace.parHistory.Add(set, "Calibration", dateCl::Date(3, 2, 2026, 9, 41, 17));
  set.runSucceeded = false;
  workspace.parHistory.Add(set, "Scenario", dateCl::Date(3, 2, 2026, 10, 2, 40));
  return workspace;
}

}  // namespace

REGISTER_SHOT("TfrmParameterHistory", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TfrmParameterHistory>(HistoryWorkspace(c));
  form->FormShow();
  return form;
});

// At its least size every column's heading is still in view.
REGISTER_SHOT("TfrmParameterHistory-leastSize", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TfrmParameterHistory>(HistoryWorkspace(c));
  form->FormShow();
  form->resize(form->minimumSize().expandedTo(form->minimumSizeHint()));
  return form;
});

REGISTER_SHOT("TfrmParHistoryLog", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  Workspace& workspace = HistoryWorkspace(c);
  auto form = std::make_unique<TfrmParHistoryLog>(workspace);
  const CParSet set = workspace.parHistory.GetParSet("Version 2");
  for (const std::string& line : set.changeLog) form->reLog->append(QString::fromStdString(line));
  return form;
});
