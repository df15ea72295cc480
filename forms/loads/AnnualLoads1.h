// The total loads by process window ("Total loads by process"): for the
// sub-catchment of the chosen reach, one bar chart per land-phase carbon flux
// (the first 20 of the 21) with one bar per landscape unit, each bar the
// unit's total over the last calibration run, and a legend of the units'
// colours.
#pragma once

#include <vector>

#include "loads/LoadsWindow.h"

class LandscapeLegend;
class QWidget;

class TAnnualLoads1Form : public LoadsWindow {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Total loads by process");
  // Charts Chart1 .. Chart20: the chart with tag t (0 ..) shows flux t.
  static constexpr int kChartCount = 20;
  // Five columns, so that the first row holds the five totals, and every
  // chart wide and high enough for its title, the vertical unit (the PDC
  // store's "kg C × days / ha" on two lines beside labels up to "100,000")
  // and its value labels; the grid scrolls in a window too small for that.
  static constexpr int kGridColumns = 5;
  static constexpr QSize kSmallestChart{240, 120};
  // The whole grid at a size the workspace of a 1280 x 800 screen holds.
  static constexpr QSize kOpeningSize{1264, 630};

  explicit TAnnualLoads1Form(Workspace& workspace, QWidget* parent = nullptr);

  platform::ChartView* Chart(int tag) const { return charts_.at(static_cast<std::size_t>(tag)); }
  LandscapeLegend* LandLegend;

 protected:
  void Fill(const CResultsSet* set, const ChartSettings& settings) override;
};
