// The charts of a reach-following window: a tab bar whose pages choose what
// the charts show, the charts stacked under it, and the behaviour every such
// window shares: rubber-band zoom (drag right and down to zoom, left or up to
// undo; "Zoom all" takes the other charts along on the same x range), the
// coordinate readout in the window caption, and a double-click that enlarges
// one chart to the whole area and back.
//
// How a window uses it:
//   stack_ = new ChartStack({"Dissolved carbon", "Miscellaneous"}, 3, this, "Time Series");
//   stack_->SetSettingsSource([this] { return ReadChartSettings(workspace); });
//   connect(stack_, &ChartStack::TabChanged, this, [this](int page) { ...set tags...; Redraw(); });
//   put stack_ in the layout; stack_->Chart(k) is Chart1, Chart2, ...;
//   print with stack_->PrintedCharts() (the enlarged chart alone, or all).
// Without tabs the tab bar is hidden; SetColumns lays the charts out as a grid.
// The stack never rebuilds a chart: the window does, from its own selection.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "charts/ChartConventions.h"

class QLabel;
class QTabBar;
class QVBoxLayout;

namespace platform {
class ChartView;
}

class ChartStack : public QWidget {
  Q_OBJECT
 public:
  // Band smaller than this (in pixels, either way) does nothing.
  static constexpr int kMinimumBandWidth = 20;
  static constexpr int kMinimumBandHeight = 10;

  ChartStack(const QStringList& tabs, int chartCount, QWidget* window, const QString& caption);

  void SetSettingsSource(std::function<ChartSettings()> source) { settings_ = std::move(source); }

  // Charts in rows of this many, left to right (1, the default: stacked).
  void SetColumns(int columns);
  // What "Zoom all" gives the other charts: the band's x values on their own
  // axis (the default), or the band's own pixel rectangle.
  enum class ZoomAllRange { SameValues, SamePixels };
  void SetZoomAllRange(ZoomAllRange range) { zoomAllRange_ = range; }

  int ChartCount() const { return static_cast<int>(charts_.size()); }
  platform::ChartView* Chart(int k) const { return charts_.at(static_cast<std::size_t>(k)); }
  const std::vector<platform::ChartView*>& Charts() const { return charts_; }
  QTabBar* Tabs() const { return tabs_; }
  int Page() const;

  bool Enlarged() const { return enlarged_ != nullptr; }
  platform::ChartView* EnlargedChart() const { return enlarged_; }
  // The charts a print shows: the enlarged one alone, else all in order.
  std::vector<platform::ChartView*> PrintedCharts() const;
  // Enlarges the chart, or with one enlarged brings every chart back.
  void ToggleEnlarged(platform::ChartView* chart);

  // The rubber band's end: zooms (right and down) or undoes the zoom (left or
  // up) of the chart, and with "Zoom all" of the others too. Positions are
  // pixels of that chart.
  void ZoomBand(platform::ChartView* chart, QPoint press, QPoint release);
  // The readout for the mouse at `pos` over the chart (or the window's own
  // caption outside the plot area).
  void ShowReadout(platform::ChartView* chart, QPoint pos);

  // Stacked charts whose x axes mean the same: the plot areas of a column
  // share one left edge and one width, whatever their axis labels, legends
  // and right axes.
  void SetAlignedPlots(bool aligned);
  // Gives the charts, one above the other, the plot edges of the widest
  // labels, legend and axis among them; false (nothing changed) while one of
  // them is not shown yet.
  static bool AlignPlotEdges(const std::vector<platform::ChartView*>& charts);

  // Charts whose x is a position (a reach's place in its stream), never a
  // date: the readout gives the whole number under the mouse even with
  // "Show dates" checked.
  void SetPositionReadout(bool positions) { positionReadout_ = positions; }

  // A bold title label of a chart window (TimeTitle1, TimeTitle2).
  static QLabel* TitleLabel(QWidget* window, const QString& name);
  // The window's layout: its two titles with the stream box between them,
  // then `charts` taking the room there is; the window adds its rows under them.
  // Left, top and right margins of kWindowMargin.
  static constexpr int kWindowMargin = 8;
  static QVBoxLayout* ArrangeWindow(QWidget* window, QLabel* leftTitle, QWidget* streamBox, QLabel* rightTitle,
                                    QWidget* charts);

 signals:
  void TabChanged(int page);
  // A chart was enlarged, or the enlarged one brought back among the others.
  void EnlargedChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut();
  void AlignPlots();
  void Pressed(platform::ChartView* chart, QPoint pos, Qt::MouseButton button);
  void Moved(platform::ChartView* chart, QPoint pos);
  void Released(platform::ChartView* chart, QPoint pos, Qt::MouseButton button);
  ChartSettings Settings() const;
  bool ZoomAllowed() const;

  QWidget* form_;  // the window whose caption shows the readout
  QString caption_;
  QTabBar* tabs_;
  QWidget* area_;
  std::vector<platform::ChartView*> charts_;
  platform::ChartView* enlarged_ = nullptr;
  std::function<ChartSettings()> settings_;
  int columns_ = 1;
  ZoomAllRange zoomAllRange_ = ZoomAllRange::SameValues;
  bool positionReadout_ = false;
  bool alignedPlots_ = false;
  // Rubber band state.
  platform::ChartView* dragging_ = nullptr;
  QPoint press_;
  QPoint current_;
};
