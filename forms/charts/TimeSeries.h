// The time series window: for one reach, the daily in-stream results of the
// calibration and, when there is one, the scenario, with the observed data of
// that reach, on three stacked charts whose tab pages choose the variables.
#pragma once

#include <QString>

#include "charts/InStreamCharts.h"

class TTimeSeriesForm : public InStreamChartWindow {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Time Series");
  static inline const QString kDocumentName = QStringLiteral("Zudidered OSKO-C Time Series");
  static inline const QString kZoomedDocumentName = QStringLiteral("Zudidered OSKO-C Time Series (Zoomed)");

  explicit TTimeSeriesForm(Workspace& workspace, QWidget* parent = nullptr);
  ~TTimeSeriesForm() override;

  // Rebuilds the charts from the results, the observed data, the selection
  // and the options as they are now (DrawSeries).
  void Redraw() override;
  void DrawSeries();

 private:
  void BuildChart(int k, const ChartSettings& settings, int days);
};
