// The network tool on the example catchment, with the outlet reach chosen.
#include <memory>
#include <vector>

#include "app/Network.h"
#include "app/Workspace.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

std::unique_ptr<QWidget> Tool(shots::Context& c, const QSize& size) {
  static std::vector<std::unique_ptr<Workspace>> kept;
  Workspace& w = *kept.emplace_back(std::make_unique<Workspace>());
  w.SetStructure(std::make_shared<CStructure>(*c.Example().network));
  for (const auto& [name, set] : c.Example().observed.sets) w.observedData.AddReachNames(set);
  auto tool = std::make_unique<TNetworkForm>(w);
  if (size.isValid()) tool->resize(size);
  tool->show();
  tool->ChartClickSeries("103");
  return tool;
}

REGISTER_SHOT("TNetworkForm", [](shots::Context& c) { return Tool(c, QSize()); });
// Enlarged by the user: the plan fills the window.
REGISTER_SHOT("TNetworkForm-enlarged", [](shots::Context& c) { return Tool(c, QSize(600, 700)); });

}  // namespace
