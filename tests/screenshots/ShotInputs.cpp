// The inputs window on the example catchment: the reach chart and pies of the
// main river, and the driving data of one series.
#include <QTabWidget>
#include <memory>

#include "Options.h"
#include "Workspace.h"
#include "parform.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// The window keeps a reference to its workspace, so the shot owns both.
struct InputShot : QWidget {
  explicit InputShot(shots::Context& c) {
    const shots::ExampleCatchment& example = c.Example();
    workspace.parSet = std::make_unique<CParSet>(example.parameters);
    workspace.systemStructure = example.network;
    workspace.inputSeries = example.drivingData;
    options = std::make_unique<TOptionsForm>();
    workspace.forms.OptionsForm = options.get();
    form = new TInputForm(workspace, this);
    form->ShowTimeSeries();
  }
  ~InputShot() override { delete form; }
  void resizeEvent(QResizeEvent*) override { form->resize(size()); }
  Workspace workspace;
  std::unique_ptr<TOptionsForm> options;
  TInputForm* form;
};

std::unique_ptr<QWidget> Shot(shots::Context& c, int page) {
  auto shot = std::make_unique<InputShot>(c);
  shot->resize(900, 640);
  shot->form->PageControl1->setCurrentIndex(page);
  return shot;
}

REGISTER_SHOT("TInputForm", [](shots::Context& c) { return Shot(c, 0); });
REGISTER_SHOT("TInputForm-time-series", [](shots::Context& c) { return Shot(c, 1); });

}  // namespace
