// The distributions window: for three in-stream variables of the chosen
// reach, the frequency distribution of their daily calibration results (bars)
// with the cumulative share drawn over it, and a grid of their whole-run
// statistics. The scenario results are never shown.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QRect>
#include <QString>

#include "app/UpdatingForm.h"
#include "app/WindowTag.h"
#include "charts/AxisLimits.h"
#include "platform/ChartDescription.h"

class CStructure;
class QLabel;
class QTabBar;
class QTableWidget;
class ReachSelector;
namespace platform { class ChartView; }

class TDistForm : public TUpdatingForm, public AxisLimitWindow {
  Q_OBJECT
 public:
  explicit TDistForm(Workspace& workspace, QWidget* parent = nullptr);

  void UpdateReach(const CReach& reach) override;
  void Redraw() override { DrawDistributions(); }
  // Rebuilds titles, charts and grid from the current selection.
  void DrawDistributions();
  // Prints the titles, the three charts and the statistics grid on one page.
  bool PrintCharts();
  static inline const QString kDocumentName = QStringLiteral("OSKO Distributions");

  // Variable index (row of the daily in-stream table) each chart shows.
  int ChartVariable(int chart) const;

  // The three charts, known to the options window by their variables.
  std::vector<Chart> LimitCharts() const override;
  // Rebuilds when the options window changed a chart's y-axis limit.
  void DrawUnderOptions() override;

  QLabel* DistTitle1;
  QLabel* DistTitle2;
  QTabBar* TabControl1;
  platform::ChartView* Chart1;
  platform::ChartView* Chart2;
  platform::ChartView* Chart3;
  QTableWidget* StatsTable;
  ReachSelector* selector;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The least size, widened where the grid's headings need it.
  static constexpr int kLeastWidth = 720;
  static constexpr int kLeastHeight = 625;

  std::vector<QString> ChartVariableNames() const;
  // Sizes the grid's heading column to its headings and gives the grid the
  // least width at which every heading and value is whole; returns it.
  int FitStatisticsColumns();
  void PaintStatistics(class QPainter& painter, const QRect& target) const;
  // The chart of one variable, empty of data when the reach has no results.
  platform::ChartDescription DistributionChart(int variable, const class CResultsSet* set) const;
  void FillStatistics(int column, int variable, const class CResultsSet* set);

  std::shared_ptr<const CStructure> shownNetwork_;
  std::vector<std::optional<double>> shownMaxima_;  // the limits of the last rebuild
};
