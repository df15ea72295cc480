// The profiles window: for one stream and one day of the run, each in-stream
// variable at every reach of the stream, upstream first, from the calibration
// and, when there is one, the scenario. It follows the stream of the reach
// chosen on the network tool; a day selector takes the reach selector's place.
#pragma once

#include <QString>

#include "charts/InStreamCharts.h"

class QLabel;
class QSlider;
class QSpinBox;

class TProfilesForm : public InStreamChartWindow {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Profiles");
  static inline const QString kDocumentName = QStringLiteral("OSKO Time Series");
  static inline const QString kZoomedDocumentName = QStringLiteral("OSKO Time Series (Zoomed)");

  explicit TProfilesForm(Workspace& workspace, QWidget* parent = nullptr);
  ~TProfilesForm() override;

  // Rebuilds the charts from the results, the selection and the options as
  // they are now (DrawProfiles).
  void Redraw() override;
  void DrawProfiles();

  // The day shown, from 1.
  int Day() const;

  QLabel* ProLabel1;
  QSlider* ReachTrackBar;  // the day, 1..days
  QSpinBox* ReachEdit;     // the day as a number, with its arrows (UpDown1)

 private:
  // Day selector range 1..days of the results shown; the day stays where it
  // is within that range.
  void SetDayRange();
  void DayChosen(int day);
  void BuildChart(int k, const ChartSettings& settings, int dayIndex);
};
