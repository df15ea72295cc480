// The distributions window on the example catchment's calibration, on each
// of its two tabs.
#include <QTabBar>
#include <memory>

#include "Distributions.h"
#include "Workspace.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// The window keeps a reference to its workspace, so the shot owns both.
struct DistShot : QWidget {
  explicit DistShot(shots::Context& c) {
    workspace.systemStructure = c.Example().network;
    workspace.calibrationResults = c.Example().results;
    form = new TDistForm(workspace, this);
    resize(form->size());
  }
  ~DistShot() override { delete form; }
  void resizeEvent(QResizeEvent*) override { form->resize(size()); }
  Workspace workspace;
  TDistForm* form;
};

std::unique_ptr<QWidget> Shot(shots::Context& c, int tab) {
  auto shot = std::make_unique<DistShot>(c);
  shot->resize(900, 680);
  shot->form->TabControl1->setCurrentIndex(tab);
  return shot;
}

REGISTER_SHOT("TDistForm", [](shots::Context& c) { return Shot(c, 0); });
REGISTER_SHOT("TDistForm-miscellaneous", [](shots::Context& c) { return Shot(c, 1); });

}  // namespace
