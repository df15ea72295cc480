// The land-store result windows: for the sub-catchment of one reach, the daily
// series of every landscape unit of one land store (direct runoff, organic
// layer, mineral layer) of the calibration results, three variables at a
// time, with the observations of that store at that reach drawn over them.
// One window class; the three windows differ only by their table
// (LandStoreTable) and are thin subclasses (directseries, soilwaterseries,
// GWSeries).
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "app/UpdatingForm.h"
#include "charts/AxisLimits.h"
#include "charts/ChartConventions.h"
#include "ResultFileFormat.h"

class CBaseSeries;
class CResultsGroup;
class CResultsSet;
class ChartStack;
class QCheckBox;
class QFrame;
class QLabel;
class ReachSelector;

namespace platform {
class ChartView;
}

// What one land-store window shows and how it is named.
struct LandStoreTable {
  QString caption;
  // The store's tables in a results set, one per variable: [unit][day].
  std::vector<CBaseSeries> CResultsSet::*store;
  resultfile::Kind kind;  // the result file that holds the store
  QStringList tabs;
  // Variable index (chart tag) of Chart1, Chart2, Chart3 on each tab.
  std::array<std::array<int, 3>, 2> pageTags;
  // By variable index.
  QStringList chartTitles;
  QStringList axisTitles;
  std::vector<int> observedCodes;  // observation variable drawn; 0: none
  // Observations outside the run's days (start to start + days) are left out.
  bool observedWithinRun = true;
  QSize minimumSize;  // empty: none
  // Object names of the title labels and of the reach box.
  QString title1Name;
  QString title2Name;
  QString reachBoxName;
};

// Where the landscape-unit legend puts its check boxes.
struct LegendPlacement {
  int columns = 1;
  int height = 0;
  std::vector<QPoint> boxes;  // top left of box i, in the legend
};

class TLandStoreForm : public ChartWindow, public AxisLimitWindow {
  Q_OBJECT
 public:
  static const LandStoreTable& DirectRunoff();
  static const LandStoreTable& OrganicLayer();
  static const LandStoreTable& MineralLayer();
  static inline const QString kObservedTitle = QStringLiteral("Observed ");
  static constexpr int kLegendRowHeight = 15;
  // The legend's boxes, in its own pixels: as many columns of `itemWidth` as
  // fit in the width less 20 (at least one), a row of 15 pixels each.
  static LegendPlacement PlaceLegend(int legendWidth, int units, int itemWidth);
  // Pointer style of observation set k (from 0): nine styles, then again.
  static int ObservedMarker(int set);

  TLandStoreForm(const LandStoreTable& table, Workspace& workspace, QWidget* parent = nullptr);
  ~TLandStoreForm() override;

  const LandStoreTable& Table() const { return table_; }

  // The network tool's reach: the window shows its sub-catchment.
  void UpdateReach(const CReach& reach) override;
  // Rebuilds every chart from the results, observed data, selection and
  // options as they are now (DrawCharts).
  void Redraw() override;
  void DrawCharts();
  void SelectPage(int page);
  // Variable index shown by chart k (0, 1, 2).
  int ChartTag(int k) const { return tags_[static_cast<std::size_t>(k)]; }

  std::vector<Chart> LimitCharts() const override;
  void DrawUnderOptions() override { RedrawIfChanged(); }

  // The legend's check boxes, by landscape unit.
  const std::vector<QCheckBox*>& LegendBoxes() const { return boxes_; }
  int LegendColumns() const { return legendColumns_; }
  // Places the legend and its boxes for the window's width.
  void LayoutLegend();

  QLabel* Title1;  // DirectTitle1 / SoilTitle1: the stream
  QLabel* Title2;  // DirectTitle2 / SoilTitle2: the reach
  ReachSelector* selector;
  ChartStack* TabControl1;
  platform::ChartView* Chart1;
  platform::ChartView* Chart2;
  platform::ChartView* Chart3;
  QFrame* LandLegend;

 protected:
  bool InputsChanged() const override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Everything a rebuild reads; when none of it changed, a paint keeps the charts.
  struct Shown {
    const CResultsGroup* calibration = nullptr;
    bool available = false;
    std::vector<const void*> observed;
    QStringList unitNames;
    ChartSettings settings;
    std::vector<std::optional<double>> userMaxima;  // the options window's limits for the charts shown
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;
  // The units the results hold, named from the parameter set where it names them.
  QStringList UnitNames() const;
  void UpdateLegend(const QStringList& names, const std::vector<QColor>& colours);
  void BuildChart(int k, const CResultsSet* set, const dateCl::Date& start, int days,
                  const std::vector<QColor>& colours);
  void DailyCheckClick(int unit, bool checked);

  const LandStoreTable& table_;
  std::array<int, 3> tags_;
  std::vector<QCheckBox*> boxes_;
  std::vector<bool> hidden_;  // by unit: its legend box is unchecked
  int legendItemWidth_ = 16;
  int legendColumns_ = 1;
  Shown shown_;
};
