// The total loads by landscape window ("Total loads by landscape"): for the
// sub-catchment of the chosen reach, one bar chart per landscape unit with one
// bar per land-phase carbon load, each bar the unit's total over the last
// calibration run, and a fixed legend keying every bar. The PDC store summed
// over days is no load: tens of thousands beside loads of hundreds, it would
// flatten every other bar, so this window leaves it out.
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
  // The legend keys every bar, in rows of 5.
  static constexpr int kLegendColumns = 5;

  explicit TAnnualLoads2Form(Workspace& workspace, QWidget* parent = nullptr);

  // The fluxes drawn, in bar order: every flux but the PDC store over time.
  static const std::vector<int>& Fluxes();
  // Bar i takes palette colour i: each of the 20 bars its own colour.
  static QColor BarColour(int bar);
  // Short captions of the legend entries, in bar order.
  static const QStringList& LegendCaptions();

  // One chart per landscape unit (tag = the unit's index), in 2 columns, or
  // with more than 6 units 3, and as many rows as the units fill; the charts
  // of a last row that is not full share its whole width.
  int ChartCount() const { return static_cast<int>(charts_.size()); }
  platform::ChartView* Chart(int unit) const { return charts_.at(static_cast<std::size_t>(unit)); }
  int GridRows() const { return gridRows_; }
  int GridColumns() const { return gridCols_; }

  QGroupBox* Legend;

 protected:
  void Fill(const CResultsSet* set, const ChartSettings& settings) override;

 private:
  int gridRows_ = 1;
  int gridCols_ = 2;
};
