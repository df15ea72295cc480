// The daily loads window: for the sub-catchment of the chosen reach, one line
// chart per land-phase carbon flux (the first 20 of the 21) with one line per
// landscape unit, each line the unit's daily values over the last calibration
// run. The legend's check boxes show or hide a unit's line on every chart;
// the charts zoom with a rubber band ("Zoom all" takes the others along on the
// same pixels) and a double-click enlarges one.
#pragma once

#include <vector>

#include "loads/LoadsWindow.h"

class ChartStack;
class LandscapeLegend;

class TDailyLoadsForm : public LoadsWindow {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Daily loads");
  static constexpr int kChartCount = 20;
  // Five columns, so that the first row holds the five totals, and every
  // chart of the grid wide and high enough for its title, the vertical
  // "kg C / ha", its value labels and its month labels; the grid scrolls in
  // a window too small for that.
  static constexpr int kGridColumns = 5;
  static constexpr QSize kSmallestChart{228, 126};
  // The whole grid, every chart in view, at the size the workspace of a
  // 1280 x 800 screen holds (its frame takes that workspace's height).
  static constexpr QSize kOpeningSize{1264, 637};
  // Dates under the charts of the grid; an enlarged chart shows whole days.
  static inline const QString kGridDateLabels = QStringLiteral("MM/yyyy");

  explicit TDailyLoadsForm(Workspace& workspace, QWidget* parent = nullptr);

  // The chart with tag t (0 ..) shows flux t; line i is landscape unit i.
  platform::ChartView* Chart(int tag) const;

  ChartStack* Charts;
  LandscapeLegend* LandLegend;

 protected:
  void Fill(const CResultsSet* set, const ChartSettings& settings) override;
  std::vector<platform::ChartView*> AllCharts() const override;
};
