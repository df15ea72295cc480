// The distributions window on the example catchment's calibration, on each
// of its two tabs.
#include <QTabBar>
#include <memory>

#include "loads/Distributions.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

std::unique_ptr<QWidget> Shot(shots::Context& c, int tab) {
  auto shot = std::make_unique<shots::WindowShot<TDistForm>>(c);
  shot->form->TabControl1->setCurrentIndex(tab);
  return shot;
}

REGISTER_SHOT("TDistForm", [](shots::Context& c) { return Shot(c, 0); });
REGISTER_SHOT("TDistForm-miscellaneous", [](shots::Context& c) { return Shot(c, 1); });

}  // namespace
