// The options window, one picture per page, opened on the example
// catchment's parameter set.
#include <QCheckBox>
#include <QTabWidget>
#include <memory>

#include "dialogs/Options.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// Each call builds a new options form on its own copy of the example's parameter set, and the
// member pointer picks the page. For example, passing &TOptionsForm::LogSheet shows the log page.
// FormShow runs before the page is chosen.
std::unique_ptr<QWidget> OptionsPage(shots::Context& c, QWidget* TOptionsForm::*page) {
  auto set = std::make_shared<CParSet>(c.Example().parameters);
  auto form = std::make_unique<TOptionsForm>();
  // The lambda holds the shared pointer by value, so the copied set lives as long as the form
  // keeps the lambda. Each call hands the form only the raw pointer.
  form->SetParSetSource([set] { return set.get(); });
  form->FormShow();
  form->PageControl1->setCurrentWidget((*form).*page);
  return form;
}

REGISTER_SHOT("TOptionsForm-charts", [](shots::Context& c) { return OptionsPage(c, &TOptionsForm::ChartsSheet); });
REGISTER_SHOT("TOptionsForm-log", [](shots::Context& c) {
  auto form = OptionsPage(c, &TOptionsForm::LogSheet);
  // The cast holds because OptionsPage always returns a TOptionsForm. Clicking the check box,
  // rather than setting it, also sends its click signal.
  static_cast<TOptionsForm*>(form.get())->LogFileCheck->click();
  return form;
});
REGISTER_SHOT("TOptionsForm-landscape",
              [](shots::Context& c) { return OptionsPage(c, &TOptionsForm::LandscapeSheet); });
REGISTER_SHOT("TOptionsForm-printing", [](shots::Context& c) { return OptionsPage(c, &TOptionsForm::PrintingSheet); });
REGISTER_SHOT("TOptionsForm-inputs", [](shots::Context& c) { return OptionsPage(c, &TOptionsForm::InputsSheet); });
REGISTER_SHOT("TOptionsForm-results", [](shots::Context& c) { return OptionsPage(c, &TOptionsForm::ResultsSheet); });
REGISTER_SHOT("TOptionsForm-submodels",
              [](shots::Context& c) { return OptionsPage(c, &TOptionsForm::SubModelsSheet); });
REGISTER_SHOT("TOptionsForm-observed", [](shots::Context& c) { return OptionsPage(c, &TOptionsForm::ObservedSheet); });

}  // namespace
