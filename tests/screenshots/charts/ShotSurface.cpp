// The surface window on the example catchment's calibration: discharge of the
// main river over the first 60 days, and water temperature over the run's
// last 60 days, as opened and looking down; looked at steeply, at the least
// size and from above; and after a calibration that was stopped, no surface.
// The 3D graph draws into its own OpenGL window, which a grab of the form
// leaves blank, so the shot lays the graph's own rendering over it.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPixmap>
#include <QScrollBar>
#include <QTabBar>
#include <QLayout>
#include <memory>

#include "CResultsGroup.h"
#include "app/Workspace.h"
#include "charts/surface.h"
#include "dialogs/Options.h"
#include "support/ExampleCatchment.h"
#include "support/Shots.h"

namespace {

// The window keeps a reference to its workspace, so the shot owns both.
struct SurfaceShot : QWidget {
  // `results` in place of the example's calibration.
  explicit SurfaceShot(shots::Context& c, std::shared_ptr<CResultsGroup> results = nullptr) {
    workspace.systemStructure = c.Example().network;
    workspace.calibrationResults = results ? results : c.Example().results;
    workspace.parSet = std::make_unique<CParSet>(c.Example().parameters);
    options = std::make_unique<TOptionsForm>();
    options->PeriodEdit->setText(QStringLiteral("60"));
    options->PeriodEdit->setModified(true);
    emit options->PeriodEdit->editingFinished();
    workspace.forms.OptionsForm = options.get();
    options->SetChartSettings(&workspace.chartSettings, &workspace.axisLimits);
    form = new TSurfaceForm(workspace, this);
    overlay = new QLabel(form);
    overlay->hide();
    // Drawn at the size the window opens with.
    resize(form->size());
  }
  ~SurfaceShot() override { delete form; }
  void resizeEvent(QResizeEvent*) override { form->resize(size()); }
  // Drawn at once: the graph's first frame can take longer than the
  // screenshot program waits.
  void showEvent(QShowEvent*) override {
    form->layout()->activate();
    if (!form->Chart1->HasGraph()) return;
    const QImage image = form->Chart1->RenderImage(form->Chart1->size());
    if (image.isNull()) return;
    overlay->setPixmap(QPixmap::fromImage(image));
    overlay->setGeometry(form->Chart1->geometry());
    overlay->show();
    overlay->raise();
  }
  Workspace workspace;
  std::unique_ptr<TOptionsForm> options;
  TSurfaceForm* form;
  QLabel* overlay;
};

REGISTER_SHOT("TSurfaceForm", [](shots::Context& c) {
  auto shot = std::make_unique<SurfaceShot>(c);
  return std::unique_ptr<QWidget>(std::move(shot));
});

REGISTER_SHOT("TSurfaceForm-temperature-last-days", [](shots::Context& c) {
  auto shot = std::make_unique<SurfaceShot>(c);
  shot->form->TabControl1->setCurrentIndex(1);
  shot->form->RadioButton3->click();
  shot->form->DayScrollBar->setValue(shot->form->DayScrollBar->maximum());
  return std::unique_ptr<QWidget>(std::move(shot));
});

// Water temperature over the run's last 60 days seen from above at 300:
// the height labelled at both ends, 8 and 16, not "16" alone.
REGISTER_SHOT("TSurfaceForm-temperature-steep", [](shots::Context& c) {
  auto shot = std::make_unique<SurfaceShot>(c);
  shot->form->TabControl1->setCurrentIndex(1);
  shot->form->RadioButton3->click();
  shot->form->DayScrollBar->setValue(shot->form->DayScrollBar->maximum());
  shot->form->ElevationScroll->setValue(300);
  return std::unique_ptr<QWidget>(std::move(shot));
});

// Looking down at the window's least size (rotation 360, elevation 300) and
// from above at the size it opens with (rotation 344, elevation 270), with
// dates: every date whole.
std::unique_ptr<QWidget> TurnedWithDates(shots::Context& c, int rotation, int elevation, bool leastSize) {
  auto shot = std::make_unique<SurfaceShot>(c);
  shot->options->DateCheck->setChecked(true);
  shot->form->RotationScroll->setValue(rotation);
  shot->form->ElevationScroll->setValue(elevation);
  if (leastSize) shot->resize(shot->form->minimumSize());
  return shot;
}

REGISTER_SHOT("TSurfaceForm-steep-least-size", [](shots::Context& c) { return TurnedWithDates(c, 360, 300, true); });
REGISTER_SHOT("TSurfaceForm-from-above", [](shots::Context& c) { return TurnedWithDates(c, 344, 270, false); });

// The group a calibration stopped in its first reach leaves: the run's
// days, no results.
REGISTER_SHOT("TSurfaceForm-stopped-run", [](shots::Context& c) {
  const CParSet& p = c.Example().parameters;
  auto stopped = std::make_shared<CResultsGroup>(static_cast<unsigned>(p.timeSteps), p.reachCount, p,
                                                 c.Example().network, static_cast<unsigned>(p.landscapeUnitCount));
  return std::unique_ptr<QWidget>(std::make_unique<SurfaceShot>(c, stopped));
});

}  // namespace
