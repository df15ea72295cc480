// The fit coefficients window on the example calibration, at the observed
// reach, and the simple statistics window at the same reach.
#include <QTabWidget>
#include <memory>
#include <vector>

#include "app/Workspace.h"
#include "loads/Coefficients.h"
#include "loads/stats.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// Each call adds a workspace to a static vector that lasts until the program ends, and the forms
// keep a reference to it. Along with the parameter set and a new structure built from the network,
// it receives the example's observed sets, the observed reach names and the calibration results.
Workspace& CalibratedWorkspace(shots::Context& c) {
  static std::vector<std::unique_ptr<Workspace>> kept;
  auto& w = *kept.emplace_back(std::make_unique<Workspace>());
  w.parSet = std::make_unique<CParSet>(c.Example().parameters);
  w.SetStructure(std::make_shared<CStructure>(*c.Example().network));
  w.observedData.sets = c.Example().observed.sets;
  w.observedData.reachNames = c.Example().observed.reachNames;
  w.calibrationResults = c.Example().results;
  return w;
}

// Every stream is searched for reach "103". If no stream has it, the first reach of the first
// stream is used. The returned reference points into the workspace's structure, so it lives as
// long as that workspace.
const CReach& ObservedReach(const Workspace& w) {
  for (const auto& stream : w.systemStructure->streams)
    for (const auto& reach : stream.second.reaches)
      if (reach.id == "103") return reach;
  return w.systemStructure->streams.begin()->second.reaches.front();
}

REGISTER_SHOT("TfrmCoefficients", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  Workspace& w = CalibratedWorkspace(c);
  auto form = std::make_unique<TfrmCoefficients>(w);
  // Each form here is shown before it is given the reach.
  form->show();
  form->UpdateReach(ObservedReach(w));
  return form;
});

REGISTER_SHOT("TfrmStats", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  Workspace& w = CalibratedWorkspace(c);
  auto form = std::make_unique<TfrmStats>(w);
  form->show();
  form->UpdateReach(ObservedReach(w));
  return form;
});

REGISTER_SHOT("TfrmStats-percentile", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  Workspace& w = CalibratedWorkspace(c);
  auto form = std::make_unique<TfrmStats>(w);
  form->show();
  form->UpdateReach(ObservedReach(w));
  // Opens the form's ninth page, which has index 8.
  form->PageControl1->setCurrentIndex(8);
  return form;
});

}  // namespace
