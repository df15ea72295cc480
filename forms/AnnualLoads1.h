// The total loads by process window: for the sub-catchment of the chosen
// reach, one bar chart per land-phase carbon flux (the first 20 of the 21)
// with one bar per landscape unit, each bar the unit's total over the last
// calibration run, and a legend of the units' colours.
#pragma once

#include <vector>

#include "LoadsWindow.h"

class LandscapeLegend;
class QWidget;

class TAnnualLoads1Form : public LoadsWindow {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Total loads by process");
  // Charts Chart1 .. Chart20: the chart with tag t (0 ..) shows flux t.
  static constexpr int kChartCount = 20;
  static constexpr int kGridColumns = 4;

  explicit TAnnualLoads1Form(Workspace& workspace, QWidget* parent = nullptr);

  platform::ChartView* Chart(int tag) const { return charts_.at(static_cast<std::size_t>(tag)); }
  LandscapeLegend* LandLegend;

 protected:
  void Fill(const CResultsSet* set, const ChartSettings& settings) override;
};
