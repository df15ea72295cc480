// What the three loads windows (total loads by process, by landscape, daily
// loads) share: a reach-following window on the calibration results with the
// stream and reach titles, the reach selector under the charts, the 21
// land-phase carbon fluxes, and the landscape units as they were when the
// window opened (names and colours, the same on every chart and legend).
//
// A loads window builds its controls, calls Arrange with its chart area and
// legend, and implements Fill; the base rebuilds (Fill) on every selection
// change, on show, and on a paint that finds the results or the chart options
// changed since the last rebuild.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

#include <optional>

#include "app/UpdatingForm.h"
#include "charts/AxisLimits.h"
#include "charts/ChartConventions.h"
#include "ResultFileFormat.h"

class CResultsGroup;
class CResultsSet;
class QLabel;
class ReachSelector;

namespace platform {
class ChartView;
struct ChartDescription;
}  // namespace platform

namespace loads {

// Flux k is entry k + 3 of a unit's run totals and row k of its daily fluxes.
const QStringList& LandFluxNames();
// Flux 1 sums the PDC store over the days: a store times days, no load.
inline constexpr int kPdcStoreOverTime = 1;
inline const QString kLoadUnit = QStringLiteral("kg C / ha");
inline const QString kDailyLoadUnit = QStringLiteral("kg C / ha / day");
inline const QString kStoreOverTimeUnit = QString::fromUtf8("kg C × days / ha");
// The value axis of a flux's run totals and of its daily values: a day's
// share of the store summed over days is that day's store.
inline QString TotalUnit(int flux) { return flux == kPdcStoreOverTime ? kStoreOverTimeUnit : kLoadUnit; }
inline QString DailyUnit(int flux) { return flux == kPdcStoreOverTime ? kLoadUnit : kDailyLoadUnit; }

}  // namespace loads

class LoadsWindow : public ChartWindow, public AxisLimitWindow {
  Q_OBJECT
 public:
  // The landscape units the window shows, fixed when it opened.
  struct Units {
    int count = 0;
    QStringList shortNames;
    QStringList longNames;
    std::vector<QColor> colours;  // the series colour sequence, one per unit
  };

  // The network tool's reach: the window shows it and tells the tool back.
  void UpdateReach(const CReach& reach) override;
  // Rebuilds the titles and charts from the results, the selection and the
  // chart options as they are now.
  void Redraw() override;

  const Units& LandscapeUnits() const { return units_; }

  // Every chart, known to the options window by its title.
  std::vector<Chart> LimitCharts() const override;
  void DrawUnderOptions() override { RedrawIfChanged(); }

  QLabel* Title1;  // the stream's name
  QLabel* Title2;  // "Results for Reach " and the reach id
  ReachSelector* selector;

 protected:
  bool InputsChanged() const override;
  // `kind`: the kind of result file whose values the window shows.
  LoadsWindow(Workspace& workspace, QWidget* parent, const QString& caption, int tag, resultfile::Kind kind);

  // The window's rows: the titles with the stream box, `charts` taking the
  // room there is, `legend` (may be null) and the reach selector.
  void Arrange(QWidget* charts, QWidget* legend);
  // The same rows for a grid of many small charts, with the legend between
  // the reach selectors: the grid scrolls rather than shrink below its
  // minimum size, where the charts' labels would be cut short.
  void ArrangeGrid(QWidget* grid, QWidget* legend);

  // Refills every chart for the shown reach's results set (null when the
  // results hold none for it).
  virtual void Fill(const CResultsSet* set, const ChartSettings& settings) = 0;

  // A bar chart of loads as the options have it: background gradient, axis
  // grids, gradient or plain bars, 3D or flat; the title, `unit` on the
  // value axis from 0 up, no labels under the bars (a click tells them).
  static platform::ChartDescription BarChart(const ChartSettings& settings, const QString& title,
                                             const QString& unit = loads::kLoadUnit);
  // The widget holding `count` charts (tags 0 ..) in rows of `columns`, none
  // smaller than `smallest`, each reporting its clicks; they join charts_.
  // The rows share the height; the charts of a row its width, so that a last
  // row that is not full leaves no part of the area empty.
  QWidget* MakeChartGrid(int count, int columns, const QSize& smallest = QSize(40, 30));
  std::vector<platform::ChartView*> charts_;  // of MakeChartGrid, by tag
  // The window's charts in component order.
  virtual std::vector<platform::ChartView*> AllCharts() const { return charts_; }
  // The options window's y-axis limit for the chart titled as `description`.
  void ApplyUserMaximum(platform::ChartDescription& description) const;

  // The results shown, kept alive while they are.
  const CResultsGroup* Results() const;


 private:
  // Everything a rebuild reads; a paint rebuilds only when it changed.
  struct Shown {
    const CResultsGroup* calibration = nullptr;
    bool available = false;
    ChartSettings settings;
    std::vector<std::optional<double>> userMaxima;  // one per chart
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;

  Units units_;
  resultfile::Kind kind_;
  Shown shown_;
};
