// The inputs window on the example catchment: the reach chart and pies of the
// main river, and the driving data of one series.
#include <QTabWidget>
#include <memory>

#include "land/parform.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

std::unique_ptr<QWidget> Shot(shots::Context& c, int page) {
  auto shot = std::make_unique<shots::WindowShot<TInputForm>>(c);
  shot->form->ShowTimeSeries();
  shot->form->PageControl1->setCurrentIndex(page);
  return shot;
}

REGISTER_SHOT("TInputForm", [](shots::Context& c) { return Shot(c, 0); });
REGISTER_SHOT("TInputForm-time-series", [](shots::Context& c) { return Shot(c, 1); });

}  // namespace
