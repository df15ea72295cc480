#include "app/Workspace.h"

void Workspace::SetStructure(std::shared_ptr<CStructure> network) {
  systemStructure = std::move(network);
  StructureReplaced();
}

void Workspace::StructureReplaced() { observedData.structure = systemStructure.get(); }

RunInputs Workspace::RunInputsView() {
  RunInputs inputs;
  inputs.fertiliserSeries = fertiliserSeries.get();
  inputs.terrestrialPDCSeries = terrestrialPDCSeries.get();
  inputs.depositionSeries = depositionSeries.get();
  for (auto& s : effluentSeries) inputs.effluentSeries.push_back(s.get());
  for (auto& s : abstractionSeries) inputs.abstractionSeries.push_back(s.get());
  for (auto& s : aquaticPDCSeries) inputs.aquaticPDCSeries.push_back(s.get());
  inputs.inputSeries = &inputSeries;
  inputs.landUseSeries = landUseSeries.get();
  return inputs;
}
