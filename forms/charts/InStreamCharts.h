// What the time series and profiles windows share: three stacked charts of
// in-stream variables of the calibration results and, when there is one, the
// scenario, whose tab pages "Dissolved carbon" and "Miscellaneous" choose the
// variables; the two titles with the stream box between them; the reach
// selector; rebuilding when the charts' inputs changed; the user's axis
// limits; the printed page.
//
// A window builds its own bottom row under ArrangeCharts(), and at each
// rebuild calls TakeInputs(), then per chart ChartBase(), its own x axis and
// series, and SetChart().
#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

#include "app/UpdatingForm.h"
#include "charts/AxisLimits.h"
#include "charts/ChartConventions.h"
#include "charts/ChartInputs.h"

class CResultsGroup;
class ChartStack;
class QLabel;
class QVBoxLayout;
class ReachSelector;

namespace platform {
class ChartView;
struct ChartDescription;
}  // namespace platform

class InStreamChartWindow : public ChartWindow, public AxisLimitWindow {
  Q_OBJECT
 public:
  struct Variable {
    QString name;
    QString unit;
  };
  // By chart tag - 1; the tag's results row is tag - 1.
  static const std::vector<Variable>& Variables();
  // The names alone, as the options window's axis limits know the charts.
  static const std::vector<QString>& VariableNames();
  // Chart tags of the tab pages "Dissolved carbon" and "Miscellaneous".
  static constexpr int kPageTags[2][3] = {{1, 4, 5}, {2, 3, 6}};

  ~InStreamChartWindow() override;

  // The network tool's reach: the selector follows it.
  void UpdateReach(const CReach& reach) override;

  // Prints the title band and the visible charts on one page.
  bool PrintCharts();

  // The charts' variables and current left-axis limits, for the user's axis limits.
  std::vector<Chart> LimitCharts() const override;
  void DrawUnderOptions() override { RedrawIfChanged(); }

  // The tag (variable number, from 1) of chart k (0, 1, 2).
  int ChartTag(int k) const { return tags_[static_cast<std::size_t>(k)]; }
  void SelectPage(int page);

  QLabel* TimeTitle1;
  QLabel* TimeTitle2;
  ReachSelector* selector;
  ChartStack* TabControl1;
  platform::ChartView* Chart1;
  platform::ChartView* Chart2;
  platform::ChartView* Chart3;

 protected:
  // The printed page is named `documentName`, `zoomedDocumentName` while a chart is enlarged.
  InStreamChartWindow(Workspace& workspace, QWidget* parent, const QString& caption, const QString& documentName,
                      const QString& zoomedDocumentName);

  // The titles and colour of the two runs' series.
  static inline const QString kSimulated = QStringLiteral("Simulated");
  static inline const QString kScenario = QStringLiteral("Scenario");
  static inline const QColor kScenarioGreen{0, 128, 0};

  bool InputsChanged() const override;

  // The window's layout with the title row and the charts; the window adds its bottom row.
  QVBoxLayout* ArrangeCharts();

  // The start of a rebuild: the results' network followed, the inputs the
  // charts are built from kept (Shown(), Scenario()).
  void TakeInputs();
  const ChartInputs& Shown() const { return shown_; }
  // The scenario shown, kept alive while it is.
  const CResultsGroup* Scenario() const { return scenario_.get(); }

  // Chart k's description before its x axis and series: the look the
  // settings give it and its left-axis maximum (absolute while that option
  // is chosen, else the user's).
  platform::ChartDescription ChartBase(int k, const ChartSettings& settings) const;
  // Chart k takes the description; a series without points stays out of the legend.
  void SetChart(int k, platform::ChartDescription& description);

 private:
  ChartInputs Current() const;

  QString documentName_;
  QString zoomedDocumentName_;
  std::vector<int> tags_{1, 4, 5};
  ChartInputs shown_;  // what the charts were last built from
  std::shared_ptr<const CResultsGroup> scenario_;
};
