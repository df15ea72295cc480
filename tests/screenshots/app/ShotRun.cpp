// The run window while the example catchment runs, and the main window and
// its log once the calibration is done.
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/Log.h"
#include "app/RunForm.h"
#include "app/StartUp.h"
#include "app/mainmenu.h"
#include "platform/fakes/FakeServices.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// A run window with a workspace of its own.
class RunWindowShot : public TRunForm {
 public:
  explicit RunWindowShot(std::unique_ptr<Workspace> workspace) : TRunForm(*workspace), workspace_(std::move(workspace)) {}

 private:
  std::unique_ptr<Workspace> workspace_;
};

// Halfway through the third of the five reaches; with `description` in
// place of the example's.
std::unique_ptr<QWidget> RunWindowDuringRun(shots::Context& c, const std::string& description = {}) {
  auto workspace = std::make_unique<Workspace>();
  workspace->parSet = std::make_unique<CParSet>(c.Example().parameters);
  if (!description.empty()) workspace->parSet->description = description;
  const int days = workspace->parSet->timeSteps;
  auto form = std::make_unique<RunWindowShot>(std::move(workspace));
  form->show();  // sizes the bars
  form->LandProgBar->setValue(days + 1);
  form->pbHydro->setValue(days / 2);
  form->pbTotal->setValue(2 * 2 * days + days + days / 2);
  return form;
}

// The example's files opened through File, Open and one calibration run.
std::unique_ptr<QWidget> MainWindowAfterRun(shots::Context& c) {
  auto main = std::make_unique<Tosko98form>();
  CreateSharedWindows(*main);
  main->resize(1200, 800);
  auto& dialogs = platform::fakes::Current().fileDialogs;
  const QString base = QString::fromStdString(c.Example().folder) + "/catchment";
  for (const char* extension : {".par", ".ssf", ".dat", ".obs"}) {
    dialogs.Choose({base + extension});
    main->FileOpenClick();
  }
  main->RunCalibrationClick();
  return main;
}

// The log by itself, taken out of the main window after the run at the size
// it has there; the main window stays hidden and goes with it.
class LogAfterRun : public QWidget {
 public:
  explicit LogAfterRun(std::unique_ptr<QWidget> main) : main_(std::move(main)) {
    TLogForm* log = static_cast<Tosko98form&>(*main_).workspace.forms.LogForm;
    auto* frame = qobject_cast<QMdiSubWindow*>(log->parentWidget());
    const QSize opening = frame->contentsRect().size();
    frame->setWidget(nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(log);
    log->show();
    setWindowTitle(log->windowTitle());
    resize(opening);
  }

 private:
  std::unique_ptr<QWidget> main_;  // frees the log too
};

REGISTER_SHOT("TRunForm", [](shots::Context& c) { return RunWindowDuringRun(c); });

// A description in the files' Windows-1252, one of its words wider than the
// window: that word ends inside the window with "…".
REGISTER_SHOT("TRunForm-longDescription", [](shots::Context& c) {
  return RunWindowDuringRun(c, "Kalibrierung J\xFCrgen \x80 Allt_M\xF6r_Einzugsgebiet_mit_allen_f\xFCnf_"
                               "Abschnitten_und_Beobachtungen_2003_bis_2005 zweiter Lauf");
});
REGISTER_SHOT("Tosko98form-afterRun", MainWindowAfterRun);
REGISTER_SHOT("TLogForm", [](shots::Context& c) -> std::unique_ptr<QWidget> {
  return std::make_unique<LogAfterRun>(MainWindowAfterRun(c));
});

}  // namespace
