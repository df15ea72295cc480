// The total loads by landscape window ("Total loads by landscape"): for the
// sub-catchment of the chosen reach, one bar chart per landscape unit with one
// bar per land-phase carbon flux (all 21), each bar the unit's total over the
// last calibration run, and a fixed legend of the flux colours.
#pragma once

#include <QColor>

#include <vector>

#include "loads/LoadsWindow.h"

class QGroupBox;
class QWidget;

class TAnnualLoads2Form : public LoadsWindow {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Total loads by landscape");
  // The legend keys the first 18 fluxes, in rows of 6.
  static constexpr int kLegendEntries = 18;
  static constexpr int kLegendColumns = 6;

  explicit TAnnualLoads2Form(Workspace& workspace, QWidget* parent = nullptr);

  // Bar k takes palette colour k mod 20: flux 20 shares flux 0's red.
  static QColor FluxColour(int flux);
  // Short captions of the legend entries, by flux.
  static const QStringList& LegendCaptions();

  // One chart per landscape unit (tag = the unit's index), in a grid of 2
  // columns and 3 rows, or with more than 6 units 3 columns and as many rows
  // as they need.
  int ChartCount() const { return static_cast<int>(charts_.size()); }
  platform::ChartView* Chart(int unit) const { return charts_.at(static_cast<std::size_t>(unit)); }
  int GridRows() const { return gridRows_; }
  int GridColumns() const { return gridCols_; }

  QGroupBox* Legend;

 protected:
  void Fill(const CResultsSet* set, const ChartSettings& settings) override;

 private:
  int gridRows_ = 3;
  int gridCols_ = 2;
};
