// A window drawn over a workspace of its own that holds the example's set,
// network, driving data, observed data and calibration results, with the
// options window the charts take their settings from. The window keeps a
// reference to its workspace, so the shot owns both; the window fills it.
#pragma once

#include <QResizeEvent>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/Workspace.h"
#include "dialogs/Options.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace shots {

template <class Form>
class WindowShot : public QWidget {
 public:
  // `prepare` sets options (or the workspace) before the window is made.
  explicit WindowShot(Context& c, const std::function<void(TOptionsForm&)>& prepare = {}) {
    const ExampleCatchment& example = c.Example();
    workspace.parSet = std::make_unique<CParSet>(example.parameters);
    workspace.SetStructure(example.network);
    workspace.inputSeries = example.drivingData;
    workspace.observedData = example.observed;
    workspace.StructureReplaced();
    workspace.calibrationResults = example.results;
    workspace.forms.OptionsForm = &options;
    options.SetChartSettings(&workspace.chartSettings, &workspace.axisLimits);
    if (prepare) prepare(options);
    form = new Form(workspace, this);
    // Drawn at the size the window opens with.
    resize(form->size());
  }
  ~WindowShot() override { delete form; }

  // Drawn at the least size the window can be given instead.
  void AtLeastSize() { resize(form->minimumSize().expandedTo(form->minimumSizeHint())); }

  Workspace workspace;
  TOptionsForm options;
  Form* form;

 protected:
  void resizeEvent(QResizeEvent*) override { form->resize(size()); }
};

}  // namespace shots
