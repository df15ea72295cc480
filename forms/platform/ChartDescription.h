// A chart as a plain value: what the windows build at every redraw and what
// tests read back. ChartView draws it; nothing here knows about Qt Charts.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

namespace platform {

enum class SeriesKind { FastLine, Line, Point, Bar, HorizontalBar, Area, Pie };
enum class AxisSide { Left, Bottom, Right, Top };
enum class GradientDirection { TopBottom, BottomTop, LeftRight, RightLeft };
enum class LegendPlace { Top, Bottom, Left, Right };
enum class MarkerShape { Square, Circle, Diamond, Triangle, DownTriangle, Cross, DiagonalCross, Star, SmallDot };

// Day numbers of dates on chart axes count whole days from 30 December 1899,
// so day d of a run that starts on day number s is plotted at s + d.
inline constexpr double kDayOfUnixEpoch = 25569.0;  // 1 January 1970

struct AxisDescription {
  bool visible = true;
  // Each end scales itself to the data unless fixed.
  std::optional<double> minimum;
  std::optional<double> maximum;
  bool inverted = false;
  // Labels as dates ("dd/MM/yyyy" by default) instead of numbers; values are
  // day numbers (see kDayOfUnixEpoch).
  bool dateLabels = false;
  QString dateFormat = QStringLiteral("dd/MM/yyyy");
  // Labels at given values instead of numbers (bar names, reach ids).
  std::vector<std::pair<double, QString>> categories;
  QString title;
  QColor titleColour = Qt::black;
  bool grid = true;
  int minorTicks = 0;
  bool labels = true;
  int tickCount = 0;  // 0: the chart's default
  // Number axes: about this many steps between labels; 0: 5. Their range,
  // steps and label form follow the chart layer's one rule (AxisScale).
  int labelSteps = 0;
};

struct SeriesDescription {
  SeriesKind kind = SeriesKind::Line;
  QString title;
  QColor colour = Qt::blue;
  // x, y of each point. Bars: x is the bar's position, y its length;
  // horizontal bars: y the position, x the length. Pie: y is each slice's
  // value.
  QList<QPointF> points;
  QStringList labels;               // per point: bar names, pie slice names
  std::vector<QColor> pointColours;  // per point; empty: the series colour
  AxisSide horizontalAxis = AxisSide::Bottom;
  AxisSide verticalAxis = AxisSide::Left;
  bool showInLegend = true;
  // A hidden series keeps its points but is neither drawn, listed in the
  // legend nor counted in the axes' own ranges.
  bool visible = true;
  bool marks = false;  // each point's value written beside it
  double lineWidth = 1.0;
  double markerSize = 4.0;  // points, in pixels
  // Lines: a marker of markerSize on every point, with room kept around the
  // data so no marker is cut at the plot's edge (values at places, such as
  // reaches, joined only to guide the eye).
  bool pointMarkers = false;
  MarkerShape marker = MarkerShape::Square;
  bool gradientBars = false;  // bars shaded from the colour to white
  double barWidth = 0.7;      // fraction of the distance between positions
  bool outline = true;        // bars and areas: a darker edge
  bool patterns = false;      // pie slices hatched instead of filled
  QColor outlineColour;       // invalid: darker than the fill
  int valueDecimals = 3;      // value-to-text: up to this many decimals

  // A daily series: point i at (firstX + i, values[i]).
  static SeriesDescription Daily(SeriesKind kind, const QString& title, const QColor& colour,
                          std::span<const double> values, double firstX);
  // The value of point i as text (thousands grouped, up to valueDecimals).
  QString ValueText(double value) const;
};

struct ChartDescription {
  QStringList title;  // lines of the title; empty: none
  bool titleShown = true;  // false: the title names the chart without being drawn
  QString foot;       // line under the chart
  AxisDescription left, bottom, right, top;
  std::vector<SeriesDescription> series;
  bool legend = false;
  LegendPlace legendPlace = LegendPlace::Right;
  bool legendReversed = false;     // last series first
  bool legendTransparent = true;  // false: a framed white box behind the entries
  QRect legendRect;                // chart pixels; empty: beside the plot
  bool backgroundGradient = false;
  QColor gradientStart = Qt::white;
  QColor gradientEnd = QColor(128, 128, 255);
  GradientDirection gradientDirection = GradientDirection::TopBottom;
  QColor panelColour = Qt::white;  // behind everything when no gradient
  QColor plotColour;               // inside the axes; invalid: transparent
  bool threeD = false;             // bars drawn as blocks: a shaded side and top
  int depth = 8;                   // of those blocks, in pixels
  int margin = 4;                  // pixels around the plot

  AxisDescription& Axis(AxisSide side);
  const AxisDescription& Axis(AxisSide side) const;
};

}  // namespace platform
