// The four parameter editors opened on the example catchment (two streams,
// three landscape units), each on a page that shows its kind of values.
#include <QTabWidget>
#include <memory>
#include <vector>

#include "app/Workspace.h"
#include "editors/CellParEdit.h"
#include "editors/ReachParEdit.h"
#include "editors/RiverParEdit.h"
#include "editors/SubParEdit.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// Each editor works on a workspace of its own, kept until the program ends.
Workspace& ExampleWorkspace(shots::Context& c) {
  // The static vector keeps every workspace until the program ends, and each call appends a new
  // one, so no two editors share a workspace. Holding them by unique_ptr keeps each Workspace at a
  // fixed address when the vector grows, so the references already handed out stay valid.
  static std::vector<std::unique_ptr<Workspace>> kept;
  auto& w = *kept.emplace_back(std::make_unique<Workspace>());
  w.parSet = std::make_unique<CParSet>(c.Example().parameters);
  // The network goes into a new CStructure, so the structure this workspace holds is not the
  // example's own object.
  w.SetStructure(std::make_shared<CStructure>(*c.Example().network));
  return w;
}

// The set is loaded first, then shown, and Apply is disabled last. The river editor's first shot
// uses the same order.
REGISTER_SHOT("TCellParEditForm", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TCellParEditForm>(ExampleWorkspace(c));
  form->LoadFromParSet();
  form->ShowValues();
  form->DisableApply();
  return form;
});

// This shot selects the landscape unit at index 1, the second of the example's three. It sets the
// lock check and then switches to page 1, without calling ShowValues or DisableApply.
REGISTER_SHOT("TCellParEditForm-locked", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TCellParEditForm>(ExampleWorkspace(c));
  form->LoadFromParSet();
  form->SelectUnit(1);
  form->LockCellParCheck->setChecked(true);
  form->PageControl1->setCurrentIndex(1);
  return form;
});

REGISTER_SHOT("TRiverParEditForm", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TRiverParEditForm>(ExampleWorkspace(c));
  form->LoadFromParSet();
  form->ShowValues();
  form->DisableApply();
  return form;
});

REGISTER_SHOT("TRiverParEditForm-initial", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TRiverParEditForm>(ExampleWorkspace(c));
  form->LoadFromParSet();
  form->ShowValues();
  form->PageControl1->setCurrentIndex(1);
  return form;
});

// This editor gets no load call. Only its first shot clears the modified state.
REGISTER_SHOT("TReachParEditForm", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TReachParEditForm>(ExampleWorkspace(c));
  form->ClearModified();
  return form;
});

REGISTER_SHOT("TReachParEditForm-flow", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TReachParEditForm>(ExampleWorkspace(c));
  form->PageControl1->setCurrentIndex(1);
  return form;
});

REGISTER_SHOT("TReachParEditForm-effluent", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TReachParEditForm>(ExampleWorkspace(c));
  // The effluent box is clicked, so its click signal runs before the page is chosen.
  form->STWCheck->click();
  form->PageControl1->setCurrentWidget(form->TabSheet7);
  return form;
});

REGISTER_SHOT("TSubParEditForm", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  return std::make_unique<TSubParEditForm>(ExampleWorkspace(c));
});

REGISTER_SHOT("TSubParEditForm-landuse", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  auto form = std::make_unique<TSubParEditForm>(ExampleWorkspace(c));
  // The tab is found as the parent of SubLandGroup, so the shot does not depend on that tab's
  // index.
  form->PageControl1->setCurrentWidget(form->SubLandGroup->parentWidget());
  return form;
});

}  // namespace
