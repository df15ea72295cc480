// The three land-store windows on the example calibration, at the main
// river's lowest sub-catchment, each on both of its tabs.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CResultsSet.h"
#include "TextFile.h"

#include "app/Workspace.h"
#include "land/GWSeries.h"
#include "land/directseries.h"
#include "land/soilwaterseries.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

template <class Form>
std::unique_ptr<QWidget> LandStore(shots::Context& c, int page) {
  auto shot = std::make_unique<shots::WindowShot<Form>>(c);
  shot->form->UpdateReach(CReach("103", ""));
  shot->form->SelectPage(page);
  return shot;
}

REGISTER_SHOT("TDirectSeriesForm", [](shots::Context& c) { return LandStore<TDirectSeriesForm>(c, 0); });
REGISTER_SHOT("TDirectSeriesForm-DOC", [](shots::Context& c) { return LandStore<TDirectSeriesForm>(c, 1); });
REGISTER_SHOT("TSoilWaterSeriesForm", [](shots::Context& c) { return LandStore<TSoilWaterSeriesForm>(c, 0); });
REGISTER_SHOT("TSoilWaterSeriesForm-solid", [](shots::Context& c) { return LandStore<TSoilWaterSeriesForm>(c, 1); });
// Two observation sets of organic-layer DOC at the reach, sampled every four
// weeks from the moorland unit's results (10 % above and below them): how
// observed points look beside the lines, each set in its own pointer style.
std::unique_ptr<QWidget> Observed(shots::Context& c) {
  static Workspace workspace;
  const shots::ExampleCatchment& example = c.Example();
  if (!workspace.parSet) {
    workspace.parSet = std::make_unique<CParSet>(example.parameters);
    workspace.SetStructure(example.network);
    workspace.StructureReplaced();
    workspace.calibrationResults = example.results;
    const CResultsSet& set = *example.results->sets.at("103");
    const auto& moor = set.organicLayerDaily[results::kLayerDOC].values[1];
    for (const auto& [name, factor] : {std::pair{"high.obs", 1.1}, std::pair{"low.obs", 0.9}}) {
      std::vector<std::string> lines = {"REACH 103", "ORGANIC DOC (mg/l)"};
      for (std::size_t d = 10; d < moor.size(); d += 28) {
        const dateCl::Date date(static_cast<long>(set.startDate.julianDay) + static_cast<long>(d));
        // In the C locale, as the observed-data files are written.
        lines.push_back(textio::Format("%d/%d/%d %f", date.day, date.month, date.year, moor[d] * factor));
      }
      CObsSet obs(name);
      obs.Parse(lines);
      workspace.observedData[name] = obs;
    }
  }
  auto form = std::make_unique<TSoilWaterSeriesForm>(workspace);
  form->UpdateReach(CReach("103", ""));
  return form;
}

REGISTER_SHOT("TSoilWaterSeriesForm-observed", Observed);
REGISTER_SHOT("TGroundSeriesForm", [](shots::Context& c) { return LandStore<TGroundSeriesForm>(c, 0); });
REGISTER_SHOT("TGroundSeriesForm-solid", [](shots::Context& c) { return LandStore<TGroundSeriesForm>(c, 1); });

}  // namespace
