// The inputs window ("Parameters and Input Data"): what goes into a run. Its
// "Parameters" page draws, for the reaches of one stream, a bar chart of
// reach length and catchment area with effluent marks, and per reach a pie of
// the sub-catchment's landscape-unit percentages and one of its two
// deposition values, with a colour legend of the landscape units. Its "Time
// Series Data" page draws one driving-data series: rainfall (actual
// precipitation and HER), air temperature and soil moisture deficit.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

#include "CStream.h"
#include "app/UpdatingForm.h"

class CInputSeries;
class QComboBox;
class QFrame;
class LandscapeLegend;
class QLabel;
class QScrollArea;
class QSplitter;
class QTabWidget;
class ReachSelector;
struct ChartSettings;

namespace platform {
class AngledLabel;
class ChartView;
}  // namespace platform

// Where the "Parameters" page puts its pies: plain arithmetic, tested
// without a window.
namespace inputlayout {

// Pies smaller than this show no slice one could see or click.
inline constexpr int kSmallestPie = 96;
inline constexpr int kLargestPie = 180;
// Left of each pair of pies, room for the reach's upright name.
inline constexpr int kPieGap = 30;

// The pies of `count` reaches in rows across `areaWidth`, each pair (land use
// over deposition) `side` pixels wide, a new row when the next pair would not fit.
struct Pies {
  int side = 0;
  std::vector<QRect> landUse;
  std::vector<QRect> deposition;
  QSize extent;  // what the pies cover, for the scroll area
};
Pies LayOutPies(int areaWidth, int side, int count);
// The side that puts up to three pairs across the width, within the sizes above.
int PieSide(int areaWidth, int count);

}  // namespace inputlayout

class TInputForm : public TUpdatingForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Parameters and Input Data");
  static inline const QString kDocumentName = QStringLiteral("OSKO Inputs");

  explicit TInputForm(Workspace& workspace, QWidget* parent = nullptr);
  ~TInputForm() override;

  // On the "Parameters" page of a network of several streams: shows the
  // reach's stream. Elsewhere nothing.
  void UpdateReach(const CReach& reach) override;
  void Redraw() override;

  // Rebuilds the pies for the shown stream, then fills them and the reach chart.
  void CreatePieCharts();
  void FillReachChart();
  // Fills the three time-series charts from driving-data series inputSetIndex.
  void ShowTimeSeries();
  // Prints the active page.
  bool PrintCharts();

  // The legend's colours: the landscape units' (as every land-use pie shows
  // them), then the dry and wet deposition's.
  const std::vector<QColor>& LegendColours() const { return legendColours_; }
  int InputSetIndex() const { return inputSetIndex_; }
  bool Enlarged() const { return enlargedChart_ != nullptr; }
  // Enlarges a time-series chart to the whole page, or puts it back.
  void ChartDblClick(platform::ChartView* chart);
  const CStream& ShownStream() const { return stream_; }

  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // "Parameters"
  QWidget* TabSheet2;  // "Time Series Data"
  QSplitter* Splitter1;
  platform::ChartView* ReachChart;
  QFrame* Panel1;
  QLabel* ProLabel1;
  QScrollArea* ScrollBox1;
  LandscapeLegend* LandLegend;  // the units' colours, then the deposition's
  std::vector<platform::ChartView*> landUseCharts;
  std::vector<platform::ChartView*> depositionCharts;
  std::vector<platform::AngledLabel*> reachLabels;
  platform::ChartView* Chart1;  // rainfall
  platform::ChartView* Chart2;  // air temperature
  platform::ChartView* Chart3;  // soil moisture deficit
  QComboBox* TimeCombo;
  ReachSelector* selector;  // only its stream box (cbStreamSelection) is shown

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PageControl1Change(int page);
  void TabSheet1Show();
  void TabSheet2Show();
  void LayOutPiesAndLegend();
  void EqualisePlotHeights();
  void AlignPlotEdges();
  void TimeComboChange(int index);
  void ChartMouseMove(platform::ChartView* chart, const QPoint& pos);
  bool TimeSeriesAllowed() const;
  // The series ShowTimeSeries draws, or null without driving data.
  const CInputSeries* ShownSeries();
  bool PrintParameters(const ChartSettings& settings);
  // What the time-series charts were last drawn from: showing the page again
  // redraws them only when it differs (a year of daily bars takes a while).
  struct DrawnSeries {
    const CInputSeries* series = nullptr;
    int index = -1;
    int days = -1;
    bool shortLayout = false;
    bool dates = false, colour = false, backgrounds = false, grids = false;
    bool operator==(const DrawnSeries&) const = default;
  };
  DrawnSeries Drawing();
  DrawnSeries drawnSeries_;

  CStream stream_;
  int inputSetIndex_ = 0;
  std::vector<QColor> legendColours_;
  int shownPage_ = 0;
  platform::ChartView* enlargedChart_ = nullptr;
  QWidget* pieArea_ = nullptr;
  QWidget* timePage_ = nullptr;
};
