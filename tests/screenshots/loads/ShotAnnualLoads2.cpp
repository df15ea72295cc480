// The total loads by landscape window on the example calibration: the loads of
// every flux in each landscape unit of the outlet reach's sub-catchment.
#include <memory>

#include "loads/AnnualLoads2.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

REGISTER_SHOT("TAnnualLoads2Form", [](shots::Context& c) {
  auto shot = std::make_unique<shots::WindowShot<TAnnualLoads2Form>>(c);
  shot->form->UpdateReach(CReach("103", ""));
  return shot;
});

}  // namespace
