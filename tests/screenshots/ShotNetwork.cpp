// The network tool on the example catchment, with the outlet reach chosen.
#include <memory>
#include <vector>

#include "Network.h"
#include "Workspace.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

REGISTER_SHOT("TNetworkForm", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  static std::vector<std::unique_ptr<Workspace>> kept;
  Workspace& w = *kept.emplace_back(std::make_unique<Workspace>());
  w.SetStructure(std::make_shared<CStructure>(*c.Example().network));
  for (const auto& [name, set] : c.Example().observed.sets) w.observedData.AddReachNames(set);
  auto tool = std::make_unique<TNetworkForm>(w);
  tool->show();
  tool->ChartClickSeries("103");
  return tool;
});

}  // namespace
