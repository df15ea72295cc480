// The total loads by landscape window on the example calibration: the loads of
// every flux in each landscape unit of the outlet reach's sub-catchment.
#include <memory>

#include "AnnualLoads2.h"
#include "Workspace.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// The window keeps a reference to its workspace, so the shot owns both.
struct LoadsShot : QWidget {
  explicit LoadsShot(shots::Context& c) {
    workspace.parSet = std::make_unique<CParSet>(c.Example().parameters);
    workspace.systemStructure = c.Example().network;
    workspace.calibrationResults = c.Example().results;
    form = new TAnnualLoads2Form(workspace, this);
    form->UpdateReach(CReach("103", ""));
  }
  ~LoadsShot() override { delete form; }
  void resizeEvent(QResizeEvent*) override { form->resize(size()); }
  Workspace workspace;
  TAnnualLoads2Form* form;
};

REGISTER_SHOT("TAnnualLoads2Form", [](shots::Context& c) {
  auto shot = std::make_unique<LoadsShot>(c);
  shot->resize(900, 700);
  return shot;
});

}  // namespace
