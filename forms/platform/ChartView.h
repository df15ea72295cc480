// Draws a ChartDescription with Qt Charts. The view keeps the last description it
// was given (Description()) and the zoom the user made; a new description replaces
// both. Mouse actions are reported as signals in widget pixels; the window
// decides what they mean (rubber band, readout, enlarge).
#pragma once

#include <QChartView>
#include <QImage>
#include <QRect>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/AxisScale.h"
#include "platform/ChartDescription.h"

class QAbstractAxis;
class QAbstractSeries;
class QGraphicsPolygonItem;
class QGraphicsSimpleTextItem;
class QGraphicsTextItem;
class QRubberBand;

namespace platform {

class ChartView : public QChartView {
  Q_OBJECT

 public:
  explicit ChartView(QWidget* parent = nullptr);
  ~ChartView() override;

  // Draws the description; series whose kind is unchanged keep their Qt
  // objects and get their points as one whole list.
  void SetDescription(const ChartDescription& description);
  const ChartDescription& Description() const { return description_; }

  // The rectangle inside the axes, in widget pixels.
  QRect PlotRect() const;
  // Axis value at a widget pixel (x for the bottom and top axes, y for the
  // left and right ones) and back. Date axes in day numbers.
  double PixelToValue(AxisSide side, double pixel) const;
  double ValueToPixel(AxisSide side, double value) const;
  // The bottom and left axes' values at a widget pixel strictly inside the
  // plot area (the coordinate readout); none elsewhere.
  std::optional<QPointF> ValueAt(QPoint pixel) const;
  // The range an axis shows now, zoom included.
  std::pair<double, double> AxisRange(AxisSide side) const;
  // The range the description gives an axis, the user's zoom aside.
  std::pair<double, double> DescribedRange(AxisSide side) const;

  // Zooms every axis to the widget-pixel rectangle; UndoZoom returns to the
  // ranges of the description.
  void ZoomTo(const QRect& pixels);
  void UndoZoom();
  bool IsZoomed() const { return zoomed_; }

  // A frame over the chart, for the window's rubber band; an empty
  // rectangle hides it.
  void SetBand(const QRect& pixels);

  // Draws the chart into a rectangle of a page (printer pixels), laid out
  // for the rectangle's size in inches so that texts print at `textSize` of
  // their screen size, with category names on more lines or the texts
  // smaller where one would be cut short or overlap another. The painter's
  // state and the screen's labels are restored afterwards.
  void Print(QPainter& painter, const QRect& target, double textSize = 1.0);
  // The share of their screen size at which the chart's texts print whole
  // in that rectangle: 1, or less down to a half.
  double PrintedTextSize(const QPainter& painter, const QRect& target);
  // The chart drawn to an image of the given size.
  QImage Render(const QSize& size);

  // The points of series i as the chart holds them, in the description's
  // units (pie: (index, value)).
  QList<QPointF> DrawnPoints(int series) const;

  // Where the chart's own layout puts the plot area's edges: its left edge
  // from the chart's left edge and its right edge from the chart's right
  // edge (margins, axis labels and titles, a legend beside the plot), extra
  // room left aside. Charts stacked one above another take the room that
  // brings their plot areas to one left edge and one width, so a day or a
  // reach is at the same x on each, whatever their labels. None while the
  // chart is not shown.
  std::optional<std::pair<int, int>> NaturalPlotEdges();
  void SetExtraMargins(int left, int right);

  // The texts the chart's layout has cut short for want of room (title,
  // axis titles, tick labels, legend entries), as drawn with their "...";
  // empty when every text is whole. Lays the chart out first when shown.
  QStringList ElidedTexts();

 signals:
  void MousePressed(const QPoint& pos, Qt::MouseButton button);
  void MouseMoved(const QPoint& pos);
  void MouseReleased(const QPoint& pos, Qt::MouseButton button);
  void DoubleClicked(const QPoint& pos);
  // A click on point `point` of series `series` (indexes into Description().series).
  void SeriesClicked(int series, int point);
  // A new description has been drawn.
  void DescriptionSet();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RepaintWhole();
  struct Drawn;
  enum class AxisType { None, Value, Date, Category };

  void BuildSeries();
  void BuildAxes();
  void ApplyRanges();
  // The axis on that side set to its shown range.
  void ShowRange(AxisSide side);
  void ApplyLook();
  void PlaceFoot();
  void PlaceMarks();
  AxisType TypeFor(AxisSide side) const;
  // What the series on an axis ask of its range.
  struct AxisData {
    double lo = 0.0, hi = 1.0;
    bool empty = true;
    bool anchoredLo = false, anchoredHi = false;  // bars' base
    double roomLo = 0.0, roomHi = 0.0;            // in axis units
    double markerPixels = 0.0;                     // room markers need, in pixels
  };
  AxisData DataRange(AxisSide side) const;
  double PlotLength(AxisSide side) const;
  // The scale of `request`, with as many steps as the plot holds labels of
  // (vertical axes) at their whole height.
  AxisScale FittedScale(AxisSide side, ScaleRequest request);
  void CheckRoomForSize();
  // A vertical axis title longer than the plot is high goes on lines that
  // fit rather than be cut short.
  void FitAxisTitles();
  // Printing: the size in screen pixels of a rectangle of a page; the
  // chart laid out for it with its texts at `textSize` or less, the size
  // they are whole and clear at returned; laid out at `size`; category
  // labels on up to `lines` lines, 1 for the screen's (false when none
  // changed); and the screen's labels and layout back.
  static QSizeF ScreenSizeOf(const QPainter& painter, const QRect& target);
  double FitForPrint(const QSizeF& screen, double textSize);
  void LayOutForPrint(const QSizeF& size);
  bool SetCategoryLines(int lines);
  void BackToScreen(const QRectF& geometry);
  // The chart's shown text items, and whether the letters of two of them
  // overlap.
  std::vector<QGraphicsTextItem*> ShownTexts() const;
  bool TextsRunTogether() const;
  double ToQt(AxisSide side, double value) const;
  double FromQt(AxisSide side, double value) const;
  void OnSeriesClicked(int series, const QPointF& value);

  ChartDescription description_;
  std::vector<std::unique_ptr<Drawn>> drawn_;
  std::array<QAbstractAxis*, 4> axes_{};
  std::array<AxisType, 4> axisTypes_{};
  std::array<std::pair<double, double>, 4> ranges_{};  // of the description
  std::array<std::pair<double, double>, 4> shown_{};   // zoom included
  std::array<AxisScale, 4> scales_{};                   // of the description
  std::array<QString, 4> labelPads_{};                  // before each label: FitAxisTitles
  std::array<double, 4> markerPixels_{};                // room the markers asked for
  std::array<double, 4> roomLength_{};                  // plot length that room was worked out for
  std::array<int, 4> labelFit_{};                       // labels a vertical axis had room for
  bool rangesQueued_ = false;
  bool building_ = false;  // inside SetDescription
  bool zoomed_ = false;
  double dateOffsetMs_ = 0;  // local time of day numbers on date axes
  QGraphicsSimpleTextItem* foot_ = nullptr;
  std::vector<QGraphicsSimpleTextItem*> marks_;      // owned by the chart
  std::vector<std::pair<int, QPointF>> markPoints_;  // series and point of each mark
  std::vector<QGraphicsPolygonItem*> faces_;         // 3D bars: side and top, owned by the chart
  std::vector<std::pair<int, int>> faceBars_;        // series and point of each face
  QRubberBand* band_ = nullptr;
  int extraLeft_ = 0;  // room added left and right of the layout's own
  int extraRight_ = 0;
};

}  // namespace platform
