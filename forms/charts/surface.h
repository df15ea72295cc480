// The surface window ("Surface"): one in-stream variable of the calibration
// results as a 3D surface over the reaches of a stream (upstream first) and a
// period of days. The period's length is the options window's surface period;
// a scroll bar picks its first day, five scroll bars turn, tilt, zoom and
// shift the view. The scenario results are never shown.
#pragma once

#include <QString>

#include "app/UpdatingForm.h"
#include "platform/SurfaceView.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class ReachSelector;

namespace platform {
class AngledLabel;
}

class TSurfaceForm : public TUpdatingForm {
  Q_OBJECT
 public:
  static constexpr int kDefaultPeriod = 20;
  // The view "Defaults" restores (its zoom, 66, differs from the opening one).
  static constexpr platform::SurfaceCamera kDefaultView{324, 336, platform::SurfaceCamera::kWholeZoom, -36, 2};
  static inline const QString kDocumentName = QStringLiteral("OSKO Surface");

  // `openGL` false shows the notice in place of the surface.
  explicit TSurfaceForm(Workspace& workspace, QWidget* parent = nullptr,
                        bool openGL = platform::SurfaceView::OpenGLAvailable());
  ~TSurfaceForm() override;

  // Shows the stream of the reach; the reach itself is not marked.
  void UpdateReach(const CReach& reach) override;
  void Redraw() override;
  // Rebuilds the surface of the chosen stream, variable and period.
  void DrawSurface();
  // Prints the titles and the surface on one page.
  bool PrintChart();

  // The shown variable's number (1..6): the time series window's variable,
  // of the radio button checked on the tab (TTimeSeriesForm::kPageTags).
  int ShownVariable() const { return variable_; }
  // One past the last day drawn (from 0).
  int EndDay() const { return endDay_; }
  void SelectTab(int tab);

  QLabel* TimeTitle1;
  QLabel* TimeTitle2;
  ReachSelector* selector;  // only its stream box is shown
  QTabBar* TabControl1;
  platform::SurfaceView* Chart1;
  QScrollBar* DayScrollBar;
  platform::AngledLabel* ProLabel1;
  QGroupBox* DeterminandGroup;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QGroupBox* ViewGroup;
  QScrollBar* RotationScroll;
  QScrollBar* ElevationScroll;
  QScrollBar* ZoomScroll;
  QGroupBox* OffsetGroup;
  QScrollBar* HOffScroll;
  QScrollBar* VOffScroll;
  QPushButton* DefaultBtn;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RadioButtonClick(QRadioButton* sender);
  void ViewScrolled();
  void DefaultBtnClick();
  // The options window's period; its default while there is none.
  int Period() const;

  int variable_ = 1;
  // Set while Defaults moves the bars, so that the camera moves once.
  bool restoringView_ = false;
  int firstDay_ = 0;
  int endDay_ = 0;
};
