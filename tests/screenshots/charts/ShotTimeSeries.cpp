// The time series window on the example calibration: the main river's
// lowest reach with its observed discharge and DOC, and the second page.
#include <QTabBar>
#include <memory>

#include "charts/ChartStack.h"
#include "charts/TimeSeries.h"
#include "support/Shots.h"
#include "support/WindowShot.h"

namespace {

std::unique_ptr<QWidget> TimeSeries(shots::Context& c, int page) {
  auto shot = std::make_unique<shots::WindowShot<TTimeSeriesForm>>(c);
  shot->form->UpdateReach(CReach("103", ""));
  shot->form->SelectPage(page);
  return shot;
}

REGISTER_SHOT("TTimeSeriesForm", [](shots::Context& c) { return TimeSeries(c, 0); });
REGISTER_SHOT("TTimeSeriesForm-miscellaneous", [](shots::Context& c) { return TimeSeries(c, 1); });

}  // namespace
