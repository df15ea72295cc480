// The time series window: for one reach, the daily in-stream results of the
// calibration and, when there is one, the scenario, with the observed data of
// that reach, on three stacked charts whose tab pages choose the variables.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "AxisLimits.h"
#include "ChartConventions.h"
#include "ChartInputs.h"
#include "UpdatingForm.h"

class CResultsGroup;
class ChartStack;
class QLabel;
class ReachSelector;

namespace platform {
class ChartView;
}

class TTimeSeriesForm : public ChartWindow, public AxisLimitWindow {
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
  static inline const QString kCaption = QStringLiteral("Time Series");
  static inline const QString kDocumentName = QStringLiteral("Zudidered OSKO-C Time Series");
  static inline const QString kZoomedDocumentName = QStringLiteral("Zudidered OSKO-C Time Series (Zoomed)");

  explicit TTimeSeriesForm(Workspace& workspace, QWidget* parent = nullptr);
  ~TTimeSeriesForm() override;

  // The network tool's reach: the window shows it and tells the tool back.
  void UpdateReach(const CReach& reach) override;

  // Rebuilds the charts from the results, the observed data, the selection
  // and the options as they are now (DrawSeries).
  void Redraw() override;
  void DrawSeries();

  // Prints the title band and the visible charts on one page.
  void PrintCharts();

  // The charts' variables and current left-axis limits, for the user's axis limits.
  std::vector<Chart> LimitCharts() const override;
  // The axis-limit entries of a stack of three variable charts: chart k
  // shows variable tags[k] (from 1).
  static std::vector<Chart> VariableCharts(const ChartStack& stack, const std::vector<int>& tags);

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
  bool InputsChanged() const override;

 private:
  ChartInputs Current() const;
  void BuildChart(int k, const ChartSettings& settings, int days);

  std::vector<int> tags_{1, 4, 5};
  ChartInputs shown_;  // what the charts were last built from
  std::shared_ptr<const CResultsGroup> scenario_;  // kept alive while shown
};
