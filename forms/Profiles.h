// The profiles window: for one stream and one day of the run, each in-stream
// variable at every reach of the stream, upstream first, from the calibration
// and, when there is one, the scenario. It follows the stream of the reach
// chosen on the network tool; a day selector takes the reach selector's place.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "AxisLimits.h"
#include "ChartInputs.h"
#include "UpdatingForm.h"

class CResultsGroup;
class ChartStack;
class QLabel;
class QSlider;
class QSpinBox;
class ReachSelector;

namespace platform {
class ChartView;
}

class TProfilesForm : public ChartWindow, public AxisLimitWindow {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Profiles");
  static inline const QString kDocumentName = QStringLiteral("OSKO Time Series");
  static inline const QString kZoomedDocumentName = QStringLiteral("OSKO Time Series (Zoomed)");

  explicit TProfilesForm(Workspace& workspace, QWidget* parent = nullptr);
  ~TProfilesForm() override;

  // The network tool's reach: the window shows that reach's stream on the
  // same day and does not tell the tool back.
  void UpdateReach(const CReach& reach) override;

  // Rebuilds the charts from the results, the selection and the options as
  // they are now (DrawProfiles).
  void Redraw() override;
  void DrawProfiles();

  // Prints the title band and the visible charts on one page.
  void PrintCharts();

  std::vector<Chart> LimitCharts() const override;

  // The day shown, from 1.
  int Day() const;
  // The tag (variable number, from 1) of chart k (0, 1, 2).
  int ChartTag(int k) const { return tags_[static_cast<std::size_t>(k)]; }
  void SelectPage(int page);

  QLabel* TimeTitle1;
  QLabel* TimeTitle2;
  ReachSelector* selector;  // its stream box only: the window shows whole streams
  ChartStack* TabControl1;
  platform::ChartView* Chart1;
  platform::ChartView* Chart2;
  platform::ChartView* Chart3;
  QLabel* ProLabel1;
  QSlider* ReachTrackBar;  // the day, 1..days
  QSpinBox* ReachEdit;     // the day as a number, with its arrows (UpDown1)

 protected:
  bool InputsChanged() const override;

 private:
  ChartInputs Current() const;
  // Day selector range 1..days of the results shown; the day stays where it
  // is within that range.
  void SetDayRange();
  void DayChosen(int day);
  void BuildChart(int k, const ChartSettings& settings, int dayIndex);

  std::vector<int> tags_{1, 4, 5};
  ChartInputs shown_;  // what the charts were last built from
  std::shared_ptr<const CResultsGroup> scenario_;  // kept alive while shown
};
