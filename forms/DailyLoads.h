// The daily loads window: for the sub-catchment of the chosen reach, one line
// chart per land-phase carbon flux (the first 20 of the 21) with one line per
// landscape unit, each line the unit's daily values over the last calibration
// run. The legend's check boxes show or hide a unit's line on every chart;
// the charts zoom with a rubber band ("Zoom all" takes the others along on the
// same pixels) and a double-click enlarges one.
#pragma once

#include <vector>

#include "LoadsWindow.h"

class ChartStack;
class LandscapeLegend;

class TDailyLoadsForm : public LoadsWindow {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Daily loads");
  static constexpr int kChartCount = 20;
  static constexpr int kGridColumns = 4;

  explicit TDailyLoadsForm(Workspace& workspace, QWidget* parent = nullptr);

  // The chart with tag t (0 ..) shows flux t; line i is landscape unit i.
  platform::ChartView* Chart(int tag) const;

  ChartStack* Charts;
  LandscapeLegend* LandLegend;

 protected:
  void Fill(const CResultsSet* set, const ChartSettings& settings) override;
  std::vector<platform::ChartView*> AllCharts() const override;
};
