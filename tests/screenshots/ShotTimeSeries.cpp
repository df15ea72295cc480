// The time series window on the example calibration: the main river's
// lowest reach with its observed discharge and DOC, and the second page.
#include <QTabBar>
#include <memory>

#include "ChartStack.h"
#include "TimeSeries.h"
#include "Workspace.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// The window reads the workspace for as long as it lives.
Workspace& ExampleWorkspace(shots::Context& c) {
  static Workspace workspace;
  const shots::ExampleCatchment& example = c.Example();
  if (!workspace.parSet) {
    workspace.parSet = std::make_unique<CParSet>(example.parameters);
    workspace.SetStructure(example.network);
    workspace.observedData = example.observed;
    workspace.StructureReplaced();
    workspace.calibrationResults = example.results;
  }
  return workspace;
}

std::unique_ptr<QWidget> TimeSeries(shots::Context& c, int page) {
  auto form = std::make_unique<TTimeSeriesForm>(ExampleWorkspace(c));
  form->resize(900, 640);
  form->UpdateReach(CReach("103", ""));
  form->SelectPage(page);
  return form;
}

REGISTER_SHOT("TTimeSeriesForm", [](shots::Context& c) { return TimeSeries(c, 0); });
REGISTER_SHOT("TTimeSeriesForm-miscellaneous", [](shots::Context& c) { return TimeSeries(c, 1); });

}  // namespace
