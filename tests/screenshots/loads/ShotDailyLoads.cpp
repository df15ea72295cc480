// The daily loads window on the example calibration: the daily fluxes of
// the three landscape units of the outlet reach's sub-catchment, and one
// chart enlarged with the moorland switched off.
#include <QCheckBox>
#include <memory>

#include "charts/ChartStack.h"
#include "land/LandscapeLegend.h"
#include "loads/DailyLoads.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

REGISTER_SHOT("TDailyLoadsForm", [](shots::Context& c) {
  auto shot = std::make_unique<shots::WindowShot<TDailyLoadsForm>>(c);
  shot->form->UpdateReach(CReach("103", ""));
  return shot;
});

REGISTER_SHOT("TDailyLoadsForm-enlarged", [](shots::Context& c) {
  auto shot = std::make_unique<shots::WindowShot<TDailyLoadsForm>>(c);
  shot->form->UpdateReach(CReach("103", ""));
  shot->form->LandLegend->Box(1)->click();
  shot->form->Charts->ToggleEnlarged(shot->form->Chart(13));
  return shot;
});

}  // namespace
