// The total loads by process window on the example calibration: the loads of
// the three landscape units of the outlet reach's sub-catchment.
#include <memory>

#include "loads/AnnualLoads1.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

REGISTER_SHOT("TAnnualLoads1Form", [](shots::Context& c) {
  auto shot = std::make_unique<shots::WindowShot<TAnnualLoads1Form>>(c);
  shot->form->UpdateReach(CReach("103", ""));
  return shot;
});

}  // namespace
