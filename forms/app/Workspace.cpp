/*
 * Keeps the workspace's loaded objects consistent when one of them is replaced, and gathers the
 * loaded inputs into the view of non-owning pointers that a run takes.
 */
#include "app/Workspace.h"

void Workspace::SetStructure(std::shared_ptr<CStructure> network) {
  systemStructure = std::move(network);
  StructureReplaced();
}

void Workspace::SetParameters(std::unique_ptr<CParSet> set) {
  parSet = std::move(set);
  // Only a generated network with exactly one stream takes the new set's riverPar; a null set, a
  // missing network or a network that was read from a file is left as it is.
  if (parSet && systemStructure && systemStructure->generated && systemStructure->streams.size() == 1)
    systemStructure->streams.begin()->second.SetRiverPar(parSet->riverPar);
}

void Workspace::StructureReplaced() { observedData.structure = systemStructure.get(); }

RunInputs Workspace::RunInputsView() {
  RunInputs inputs;
  inputs.fertiliserSeries = fertiliserSeries.get();
  inputs.terrestrialPDCSeries = terrestrialPDCSeries.get();
  inputs.depositionSeries = depositionSeries.get();
  // Each list gives one pointer per owned series, in list order.
  for (auto& s : effluentSeries) inputs.effluentSeries.push_back(s.get());
  for (auto& s : abstractionSeries) inputs.abstractionSeries.push_back(s.get());
  for (auto& s : aquaticPDCSeries) inputs.aquaticPDCSeries.push_back(s.get());
  inputs.inputSeries = &inputSeries;
  inputs.landUseSeries = landUseSeries.get();
  return inputs;
}
