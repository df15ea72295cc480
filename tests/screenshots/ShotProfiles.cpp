// The profiles window on the example catchment's calibration: the main
// river's three reaches on one winter day, on each of the two tabs.
#include <QSpinBox>
#include <memory>

#include "Profiles.h"
#include "Workspace.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// The window keeps a reference to its workspace, so the shot owns both.
struct ProfilesShot : QWidget {
  explicit ProfilesShot(shots::Context& c) {
    workspace.parSet = std::make_unique<CParSet>(c.Example().parameters);
    workspace.SetStructure(c.Example().network);
    workspace.calibrationResults = c.Example().results;
    form = new TProfilesForm(workspace, this);
  }
  ~ProfilesShot() override { delete form; }
  void resizeEvent(QResizeEvent*) override { form->resize(size()); }
  Workspace workspace;
  TProfilesForm* form;
};

std::unique_ptr<QWidget> Shot(shots::Context& c, int page) {
  auto shot = std::make_unique<ProfilesShot>(c);
  shot->resize(900, 640);
  shot->form->UpdateReach(CReach("103", ""));
  shot->form->ReachEdit->setValue(100);
  shot->form->SelectPage(page);
  return shot;
}

REGISTER_SHOT("TProfilesForm", [](shots::Context& c) { return Shot(c, 0); });
REGISTER_SHOT("TProfilesForm-miscellaneous", [](shots::Context& c) { return Shot(c, 1); });

}  // namespace
