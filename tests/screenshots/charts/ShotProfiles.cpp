// The profiles window on the example catchment's calibration: the main
// river's three reaches on one winter day, on each of the two tabs.
#include <QSpinBox>
#include <memory>

#include "charts/Profiles.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

std::unique_ptr<QWidget> Shot(shots::Context& c, int page) {
  auto shot = std::make_unique<shots::WindowShot<TProfilesForm>>(c);
  shot->form->UpdateReach(CReach("103", ""));
  shot->form->ReachEdit->setValue(100);
  shot->form->SelectPage(page);
  return shot;
}

REGISTER_SHOT("TProfilesForm", [](shots::Context& c) { return Shot(c, 0); });
REGISTER_SHOT("TProfilesForm-miscellaneous", [](shots::Context& c) { return Shot(c, 1); });

}  // namespace
