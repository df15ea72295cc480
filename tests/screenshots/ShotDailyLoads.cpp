// The daily loads window on the example calibration: the daily fluxes of
// the three landscape units of the outlet reach's sub-catchment, and one
// chart enlarged with the moorland switched off.
#include <QCheckBox>
#include <memory>

#include "ChartStack.h"
#include "DailyLoads.h"
#include "LandscapeLegend.h"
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
    form = new TDailyLoadsForm(workspace, this);
    form->UpdateReach(CReach("103", ""));
  }
  ~LoadsShot() override { delete form; }
  void resizeEvent(QResizeEvent*) override { form->resize(size()); }
  Workspace workspace;
  TDailyLoadsForm* form;
};

REGISTER_SHOT("TDailyLoadsForm", [](shots::Context& c) {
  auto shot = std::make_unique<LoadsShot>(c);
  shot->resize(1280, 900);
  return shot;
});

REGISTER_SHOT("TDailyLoadsForm-enlarged", [](shots::Context& c) {
  auto shot = std::make_unique<LoadsShot>(c);
  shot->resize(1000, 700);
  shot->form->LandLegend->Box(1)->click();
  shot->form->Charts->ToggleEnlarged(shot->form->Chart(13));
  return shot;
});

}  // namespace
