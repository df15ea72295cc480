// The distributions window on the example catchment's calibration, on each
// of its two tabs, at the size it opens with and at its least size, where
// every heading of its grid is still whole.
#include <QTabBar>
#include <memory>

#include "loads/Distributions.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

std::unique_ptr<QWidget> Shot(shots::Context& c, int tab, bool least) {
  auto shot = std::make_unique<shots::WindowShot<TDistForm>>(c);
  shot->form->TabControl1->setCurrentIndex(tab);
  if (least) shot->AtLeastSize();
  return shot;
}

REGISTER_SHOT("TDistForm", [](shots::Context& c) { return Shot(c, 0, false); });
REGISTER_SHOT("TDistForm-miscellaneous", [](shots::Context& c) { return Shot(c, 1, false); });
REGISTER_SHOT("TDistForm-leastSize", [](shots::Context& c) { return Shot(c, 0, true); });
REGISTER_SHOT("TDistForm-miscellaneous-leastSize", [](shots::Context& c) { return Shot(c, 1, true); });

}  // namespace
