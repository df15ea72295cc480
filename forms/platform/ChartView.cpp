#include "platform/ChartView.h"

#include "platform/AxisScale.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsPolygonItem>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QRubberBand>
#include <QScatterSeries>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double kMsPerDay = 86400000.0;

int Index(AxisSide side) { return static_cast<int>(side); }

Qt::Alignment AlignmentOf(AxisSide side) {
  switch (side) {
    case AxisSide::Left: return Qt::AlignLeft;
    case AxisSide::Bottom: return Qt::AlignBottom;
    case AxisSide::Right: return Qt::AlignRight;
    case AxisSide::Top: return Qt::AlignTop;
  }
  return Qt::AlignLeft;
}

bool IsHorizontal(AxisSide side) { return side == AxisSide::Bottom || side == AxisSide::Top; }

// Qt's own tick count, back when a description asks for none: the axis
// object outlives the description that set another.
constexpr int kDefaultTickCount = 5;

bool IsBar(SeriesKind kind) { return kind == SeriesKind::Bar || kind == SeriesKind::HorizontalBar; }

// Long vertical bar series in one colour are drawn as one shape; bars with
// colours, shading or blocks of their own keep one area each.
constexpr qsizetype kJoinedBarsFrom = 100;
bool JoinsBars(const SeriesDescription& s, bool threeD) {
  return s.kind == SeriesKind::Bar && s.points.size() >= kJoinedBarsFrom && s.pointColours.empty() &&
         !s.gradientBars && !threeD;
}

// Bar k in its own colour when it has one.
QColor BarColour(const SeriesDescription& s, std::size_t k) {
  return k < s.pointColours.size() && s.pointColours[k].isValid() ? s.pointColours[k] : s.colour;
}

// Spacing of bar positions: the smallest gap between neighbours, 1 for one bar.
double BarSpacing(const QList<QPointF>& points, bool horizontal) {
  std::vector<double> at;
  for (const QPointF& p : points) at.push_back(horizontal ? p.y() : p.x());
  std::sort(at.begin(), at.end());
  double spacing = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < at.size(); ++i)
    if (at[i] > at[i - 1]) spacing = std::min(spacing, at[i] - at[i - 1]);
  return std::isfinite(spacing) ? spacing : 1.0;
}

// A number axis on fixed ticks, for a change of its range: a wide range
// under the last narrow range's step (or the reverse) would lay out a tick
// item for every step in between. Null for the other axes.
QValueAxis* HoldTicks(QAbstractAxis* axis) {
  auto* v = qobject_cast<QValueAxis*>(axis);
  if (!v || qobject_cast<QCategoryAxis*>(axis)) return nullptr;
  v->setTickType(QValueAxis::TicksFixed);
  return v;
}

// Labels at the scale's round steps inside the exact range, each after `pad`.
// The chart pack finds its labels by adding the step to the first again and
// again, and leaves out one that the sum's rounding puts a hair beyond an
// end (a top of 3 under labels 2.6 + 0.1 + ...): the range it gets reaches
// that hair further, a millionth of a step, far less than a pixel.
void SetRange(QAbstractAxis* axis, double lo, double hi, const AxisScale& scale, const QString& pad) {
  if (auto* d = qobject_cast<QDateTimeAxis*>(axis)) {
    d->setRange(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(lo))),
                QDateTime::fromMSecsSinceEpoch(qint64(std::llround(hi))));
  } else if (QValueAxis* v = HoldTicks(axis)) {
    const double slack = std::isfinite(hi - lo) && hi > lo && scale.step > 0 ? scale.step * 1e-6 : 0.0;
    v->setRange(lo - slack, hi + slack);
    v->setLabelFormat(pad + scale.Format());
    if (std::isfinite(hi - lo) && hi > lo) {
      v->setTickAnchor(0.0);
      v->setTickInterval(scale.step);
      v->setTickType(QValueAxis::TicksDynamic);
    }
  } else if (axis) {
    axis->setRange(lo, hi);
  }
}

// A printed chart whose texts are cut short or overlap at their screen size
// is laid out again with its texts this much smaller, down to half their
// screen size.
constexpr double kPrintShrink = 0.9;
constexpr double kSmallestPrintedText = 0.5;

// Share of the data range kept free at each end for point markers.
constexpr double kMarkerRoom = 0.08;

// Labels a vertical axis holds whole: the chart pack cuts a label taller than
// its share of the plot (the plot's height over the label count, less padding).
int LabelsThatFit(double plotLength, const QFont& font) {
  return std::max(2, static_cast<int>(plotLength / (QFontMetricsF(font).height() + 6)));
}

// About this many steps between a number axis's labels.
int LabelSteps(const AxisDescription& axis) { return axis.labelSteps > 0 ? axis.labelSteps : 5; }

int LabelCount(const AxisScale& s) {
  if (!(s.step > 0) || !std::isfinite(s.maximum - s.minimum)) return 0;
  return static_cast<int>(std::floor(s.maximum / s.step + 1e-9) - std::ceil(s.minimum / s.step - 1e-9)) + 1;
}

// `text` broken at spaces into `lines` lines (fewer when it has fewer
// words) so that the longest is shortest: that longest width and the lines.
std::pair<double, QStringList> BalancedLines(const QString& text, const QFontMetricsF& metrics, int lines) {
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const int n = static_cast<int>(words.size());
  if (n == 0) return {0.0, QStringList{text}};
  lines = std::clamp(lines, 1, n);
  const auto joined = [&](int from, int to) { return words.mid(from, to - from).join(QLatin1Char(' ')); };
  // longest[k][from]: the least longest line that words from.. make on k + 1
  // lines; end[k][from]: where the first of those lines ends.
  std::vector<std::vector<double>> longest(lines, std::vector<double>(n, std::numeric_limits<double>::infinity()));
  std::vector<std::vector<int>> end(lines, std::vector<int>(n, n));
  for (int from = 0; from < n; ++from) longest[0][from] = metrics.horizontalAdvance(joined(from, n));
  for (int k = 1; k < lines; ++k)
    for (int from = 0; from + k < n; ++from)
      for (int to = from + 1; to + k <= n; ++to) {
        const double longer = std::max(metrics.horizontalAdvance(joined(from, to)), longest[k - 1][to]);
        if (longer < longest[k][from]) {
          longest[k][from] = longer;
          end[k][from] = to;
        }
      }
  QStringList broken;
  for (int k = lines - 1, from = 0; k >= 0; --k) {
    const int to = k == 0 ? n : end[k][from];
    broken << joined(from, to);
    from = to;
  }
  return {longest[lines - 1][0], broken};
}

// Lines as a chart's text items take them.
QString AsLines(QStringList lines) {
  for (QString& line : lines) line = line.toHtmlEscaped();
  return lines.join(QStringLiteral("<br>"));
}

// `title` as an axis writes it along `room` pixels: whole when it fits, else
// on as few lines as fit, broken at spaces so that the longest is shortest.
QString TitleAlong(const QString& title, const QFont& font, double room) {
  const QFontMetricsF metrics(font);
  // The chart pack's text items are 2 pixels wider than their text.
  constexpr double kPadding = 2;
  if (metrics.horizontalAdvance(title) + kPadding <= room) return title;
  const int words = static_cast<int>(title.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
  QStringList lines{title};
  for (int n = 2; n <= words; ++n) {
    auto [longest, broken] = BalancedLines(title, metrics, n);
    lines = broken;
    if (longest + kPadding <= room) break;
  }
  return AsLines(lines);
}

// The chart pack gives a vertical axis title the room it asks for less the
// width "..." has over the widest label: a title on lines beside labels of
// one narrow digit is cut short. Such labels start with enough no-break
// spaces to be as wide; they stand right-aligned, so nothing moves.
QString TitleRoomPad(const AxisScale& scale, const QFont& labels) {
  const QFontMetricsF metrics(labels);
  double widest = 0;
  const double first = std::ceil(scale.minimum / scale.step - 1e-9);
  const double last = std::floor(scale.maximum / scale.step + 1e-9);
  if (!(scale.step > 0) || !(last - first < 1000)) return QString();
  for (double k = first; k <= last; k += 1)
    widest = std::max(widest, metrics.horizontalAdvance(scale.Label(k * scale.step, AxisLocale())));
  const double missing = metrics.horizontalAdvance(QStringLiteral("...")) - widest;
  if (!(missing > 0)) return QString();
  const QChar space(0x00A0);
  return QString(static_cast<qsizetype>(std::ceil(missing / metrics.horizontalAdvance(space))), space);
}

// Per-point colours.
QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> PointSettings(const SeriesDescription& s) {
  QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> settings;
  for (std::size_t k = 0; k < s.pointColours.size() && k < std::size_t(s.points.size()); ++k)
    if (s.pointColours[k].isValid()) settings[int(k)][QXYSeries::PointConfiguration::Color] = s.pointColours[k];
  return settings;
}

QScatterSeries::MarkerShape ScatterShape(MarkerShape shape) {
  switch (shape) {
    case MarkerShape::Circle: return QScatterSeries::MarkerShapeCircle;
    case MarkerShape::Diamond: return QScatterSeries::MarkerShapeRotatedRectangle;
    case MarkerShape::Triangle: return QScatterSeries::MarkerShapeTriangle;
    case MarkerShape::Star: return QScatterSeries::MarkerShapeStar;
    default: return QScatterSeries::MarkerShapeRectangle;
  }
}

// The shapes Qt Charts has no marker for, drawn as an image that the series
// scales to its marker size; a null image for the others.
QImage DrawnMarker(MarkerShape shape, const QColor& colour) {
  if (shape != MarkerShape::DownTriangle && shape != MarkerShape::Cross && shape != MarkerShape::DiagonalCross &&
      shape != MarkerShape::SmallDot)
    return {};
  constexpr int kSize = 32;
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, kSize / 6.0));
  painter.setBrush(colour);
  const double a = 3, b = kSize - 3, m = kSize / 2.0;
  switch (shape) {
    case MarkerShape::DownTriangle: painter.drawPolygon(QPolygonF({QPointF(a, a), QPointF(b, a), QPointF(m, b)})); break;
    case MarkerShape::Cross:
      painter.drawLine(QPointF(m, a), QPointF(m, b));
      painter.drawLine(QPointF(a, m), QPointF(b, m));
      break;
    case MarkerShape::DiagonalCross:
      painter.drawLine(QPointF(a, a), QPointF(b, b));
      painter.drawLine(QPointF(a, b), QPointF(b, a));
      break;
    case MarkerShape::SmallDot: painter.drawEllipse(QPointF(m, m), kSize / 5.0, kSize / 5.0); break;
    default: break;
  }
  return image;
}

}  // namespace

struct ChartView::Drawn {
  SeriesKind kind;
  QAbstractSeries* series = nullptr;  // owned by the chart
  QLineSeries* upper = nullptr;       // areas and bars: owned by the area series
  QLineSeries* lower = nullptr;
  std::vector<QAreaSeries*> bars;  // bars: one area each, owned by the chart
                                   // (or, for long plain series, `series` as one shape)
  double barWidth = 0;             // in axis units

  std::vector<QAbstractSeries*> All() const {
    if (series) return {series};
    return std::vector<QAbstractSeries*>(bars.begin(), bars.end());
  }
};

ChartView::ChartView(QWidget* parent) : QChartView(new QChart, parent) {
  chart()->setAnimationOptions(QChart::NoAnimation);
  chart()->legend()->setVisible(false);
  chart()->setLocalizeNumbers(true);  // the user's decimal separator
  setRubberBand(QChartView::NoRubberBand);
  setRenderHint(QPainter::Antialiasing, true);
  setMouseTracking(true);
  foot_ = new QGraphicsSimpleTextItem(chart());
  band_ = new QRubberBand(QRubberBand::Rectangle, this);
  band_->hide();
  connect(chart(), &QChart::plotAreaChanged, this, [this] {
    // Marks and faces still belong to the last description while a new one
    // is set up; it places them itself when done.
    if (building_) return;
    PlaceFoot();
    PlaceMarks();
    CheckRoomForSize();
    FitAxisTitles();
  });
}

ChartView::~ChartView() = default;

void ChartView::SetDescription(const ChartDescription& description) {
  description_ = description;
  zoomed_ = false;
  // Day numbers are shown in local time; one offset for the whole chart.
  dateOffsetMs_ = 0;
  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top})
    if (description_.Axis(side).dateLabels) {
      const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
      dateOffsetMs_ = -1000.0 * epoch.offsetFromUtc();
    }
  building_ = true;
  // Attaching and removing series rescales the axes: they wait on fixed
  // ticks until ApplyRanges gives them their new step.
  for (QAbstractAxis* axis : axes_) HoldTicks(axis);
  BuildAxes();
  BuildSeries();
  ApplyRanges();
  ApplyLook();
  FitAxisTitles();
  building_ = false;
  CheckRoomForSize();
  emit DescriptionSet();
}

ChartView::AxisType ChartView::TypeFor(AxisSide side) const {
  const AxisDescription& axis = description_.Axis(side);
  bool used = false, pieOnly = !description_.series.empty();
  for (const SeriesDescription& s : description_.series) {
    if (s.kind == SeriesKind::Pie) continue;
    pieOnly = false;
    if (s.horizontalAxis == side || s.verticalAxis == side) used = true;
  }
  if (pieOnly) return AxisType::None;
  const bool main = side == AxisSide::Left || side == AxisSide::Bottom;
  const bool wanted = used || main || (axis.visible && (!axis.title.isEmpty() || axis.minimum || axis.maximum));
  if (!wanted) return AxisType::None;
  if (!axis.categories.empty()) return AxisType::Category;
  return axis.dateLabels ? AxisType::Date : AxisType::Value;
}

void ChartView::BuildAxes() {
  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top}) {
    const int i = Index(side);
    const AxisType type = TypeFor(side);
    // Category labels change with the data, so that axis is made afresh.
    if (axes_[i] && (type != axisTypes_[i] || type == AxisType::Category)) {
      chart()->removeAxis(axes_[i]);
      delete axes_[i];
      axes_[i] = nullptr;
    }
    axisTypes_[i] = type;
    if (type == AxisType::None || axes_[i]) continue;
    QAbstractAxis* axis = nullptr;
    switch (type) {
      case AxisType::Value: axis = new QValueAxis; break;
      case AxisType::Date: axis = new QDateTimeAxis; break;
      case AxisType::Category: {
        auto* categories = new QCategoryAxis;
        categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis = categories;
        break;
      }
      case AxisType::None: break;
    }
    chart()->addAxis(axis, AlignmentOf(side));
    axes_[i] = axis;
  }
}

void ChartView::BuildSeries() {
  const std::size_t count = description_.series.size();
  // Keep a series object where the kind at that place is unchanged; bars are
  // one area per bar and are always made afresh.
  bool madeAfresh = false;
  std::vector<bool> readd(count, false);
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    if (i < count && drawn_[i]->kind == description_.series[i].kind && !IsBar(drawn_[i]->kind)) {
      // Series draw in the order they join the chart: one kept after one
      // made afresh joins again, so the description's order stays the
      // drawing order (a line over the bars before it).
      if (madeAfresh) {
        for (QAbstractSeries* series : drawn_[i]->All()) chart()->removeSeries(series);
        readd[i] = true;
      }
      continue;
    }
    madeAfresh = true;
    if (drawn_[i]) {
      for (QAbstractSeries* series : drawn_[i]->All()) {
        chart()->removeSeries(series);
        delete series;
      }
      drawn_[i].reset();
    }
  }
  drawn_.resize(count);

  for (std::size_t i = 0; i < count; ++i) {
    const SeriesDescription& s = description_.series[i];
    const int index = static_cast<int>(i);
    const AxisSide hs = s.horizontalAxis, vs = s.verticalAxis;
    auto convert = [&](const QList<QPointF>& in) {
      if (!description_.Axis(hs).dateLabels && !description_.Axis(vs).dateLabels) return in;
      QList<QPointF> out;
      out.reserve(in.size());
      for (const QPointF& p : in) out.append(QPointF(ToQt(hs, p.x()), ToQt(vs, p.y())));
      return out;
    };

    if (!drawn_[i]) {
      auto d = std::make_unique<Drawn>();
      d->kind = s.kind;
      switch (s.kind) {
        case SeriesKind::FastLine:
        case SeriesKind::Line: d->series = new QLineSeries; break;
        case SeriesKind::Point: d->series = new QScatterSeries; break;
        case SeriesKind::Area: {
          auto* area = new QAreaSeries;
          d->upper = new QLineSeries(area);
          d->lower = new QLineSeries(area);
          area->setUpperSeries(d->upper);
          area->setLowerSeries(d->lower);
          d->series = area;
          break;
        }
        case SeriesKind::Bar:
        case SeriesKind::HorizontalBar: {
          // Each bar a rectangle between two lines, so that each is shaded
          // and clicked on its own.
          const bool horizontal = s.kind == SeriesKind::HorizontalBar;
          d->barWidth = BarSpacing(s.points, horizontal) * s.barWidth;
          if (JoinsBars(s, description_.threeD)) {
            // A daily series of bars as one shape: one area per bar makes a
            // chart of years take seconds to draw. A click still finds its bar.
            QList<QPointF> top, base;
            top.reserve(4 * s.points.size());
            base.reserve(2 * s.points.size());
            for (const QPointF& p : s.points) {
              const double a = p.x() - d->barWidth / 2, b = p.x() + d->barWidth / 2;
              top << QPointF(a, 0) << QPointF(a, p.y()) << QPointF(b, p.y()) << QPointF(b, 0);
              base << QPointF(a, 0) << QPointF(b, 0);
            }
            auto* area = new QAreaSeries;
            d->upper = new QLineSeries(area);
            d->lower = new QLineSeries(area);
            d->upper->replace(convert(top));
            d->lower->replace(convert(base));
            area->setUpperSeries(d->upper);
            area->setLowerSeries(d->lower);
            d->series = area;
            break;
          }
          for (qsizetype k = 0; k < s.points.size(); ++k) {
            const QPointF& p = s.points[k];
            const double at = horizontal ? p.y() : p.x(), value = horizontal ? p.x() : p.y();
            const double a = at - d->barWidth / 2, b = at + d->barWidth / 2;
            auto* bar = new QAreaSeries;
            auto* upper = new QLineSeries(bar);
            auto* lower = new QLineSeries(bar);
            if (horizontal) {
              upper->replace(convert({QPointF(0, b), QPointF(value, b)}));
              lower->replace(convert({QPointF(0, a), QPointF(value, a)}));
            } else {
              upper->replace(convert({QPointF(a, value), QPointF(b, value)}));
              lower->replace(convert({QPointF(a, 0), QPointF(b, 0)}));
            }
            bar->setUpperSeries(upper);
            bar->setLowerSeries(lower);
            const int point = static_cast<int>(k);
            connect(bar, &QAreaSeries::clicked, this, [this, index, point] { emit SeriesClicked(index, point); });
            d->bars.push_back(bar);
          }
          break;
        }
        case SeriesKind::Pie: d->series = new QPieSeries; break;
      }
      for (QAbstractSeries* series : d->All()) chart()->addSeries(series);
      if (auto* xy = qobject_cast<QXYSeries*>(d->series))
        connect(xy, &QXYSeries::clicked, this, [this, index](const QPointF& p) { OnSeriesClicked(index, p); });
      else if (auto* area = qobject_cast<QAreaSeries*>(d->series))
        connect(area, &QAreaSeries::clicked, this, [this, index](const QPointF& p) { OnSeriesClicked(index, p); });
      else if (auto* pie = qobject_cast<QPieSeries*>(d->series))
        connect(pie, &QPieSeries::clicked, this, [this, index](QPieSlice* slice) {
          emit SeriesClicked(index, static_cast<int>(qobject_cast<QPieSeries*>(slice->series())->slices().indexOf(slice)));
        });
      drawn_[i] = std::move(d);
    }
    Drawn& d = *drawn_[i];
    if (readd[i])
      for (QAbstractSeries* series : d.All()) chart()->addSeries(series);

    // Attach to the axes the description names, and only to those.
    QAbstractAxis* h = axes_[Index(hs)];
    QAbstractAxis* v = axes_[Index(vs)];
    for (QAbstractSeries* series : d.All()) {
      series->setName(s.title);
      if (s.kind == SeriesKind::Pie) continue;
      for (QAbstractAxis* a : series->attachedAxes())
        if (a != h && a != v) series->detachAxis(a);
      const auto attached = series->attachedAxes();
      if (h && !attached.contains(h)) series->attachAxis(h);
      if (v && !attached.contains(v)) series->attachAxis(v);
    }

    // The points, as one list.
    switch (s.kind) {
      case SeriesKind::FastLine:
      case SeriesKind::Line:
      case SeriesKind::Point: static_cast<QXYSeries*>(d.series)->replace(convert(s.points)); break;
      case SeriesKind::Area: {
        d.upper->replace(convert(s.points));
        QList<QPointF> base;
        if (!s.points.isEmpty()) base << QPointF(s.points.front().x(), 0) << QPointF(s.points.back().x(), 0);
        d.lower->replace(convert(base));
        break;
      }
      case SeriesKind::Bar:
      case SeriesKind::HorizontalBar: break;  // made with their points above
      case SeriesKind::Pie: {
        auto* pie = static_cast<QPieSeries*>(d.series);
        pie->clear();
        for (qsizetype k = 0; k < s.points.size(); ++k) {
          auto* slice = pie->append(k < s.labels.size() ? s.labels[k] : QString(), s.points[k].y());
          const QColor colour = k < qsizetype(s.pointColours.size()) ? s.pointColours[k] : s.colour;
          if (s.patterns) {
            // For printers without colour: a hatch of its own per slice.
            static const Qt::BrushStyle hatches[] = {Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern,
                                                     Qt::DiagCrossPattern, Qt::HorPattern, Qt::VerPattern,
                                                     Qt::Dense5Pattern, Qt::Dense3Pattern};
            slice->setBrush(QBrush(colour.darker(150), hatches[k % std::size(hatches)]));
          } else {
            slice->setColor(colour);
          }
          slice->setBorderColor(Qt::black);
          slice->setLabelVisible(s.marks);
        }
        break;
      }
    }
  }
}

ChartView::AxisData ChartView::DataRange(AxisSide side) const {
  AxisData data;
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  auto take = [&](double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  bool base = false;
  for (std::size_t i = 0; i < description_.series.size(); ++i) {
    const SeriesDescription& s = description_.series[i];
    if (s.kind == SeriesKind::Pie || !s.visible) continue;
    const bool onH = s.horizontalAxis == side, onV = s.verticalAxis == side;
    if (!onH && !onV) continue;
    // The position of a bar spreads half a bar either side; lengths start at 0.
    const bool horizontalBar = s.kind == SeriesKind::HorizontalBar;
    const bool isPosition = IsBar(s.kind) && (horizontalBar ? onV : onH);
    const bool isLength = (IsBar(s.kind) && !isPosition) || (s.kind == SeriesKind::Area && onV);
    const double half = drawn_[i] ? drawn_[i]->barWidth / 2 : 0;
    for (const QPointF& p : s.points) {
      const double v = onH ? p.x() : p.y();
      if (isPosition) {
        take(v - half);
        take(v + half);
      } else {
        take(v);
      }
    }
    if (isLength && !s.points.isEmpty()) base = true;
    // Markers need their reach from the point and their edge inside the
    // plot: a scatter marker's size is its width, a line's point marker's
    // its radius.
    if (s.kind == SeriesKind::Point && !s.points.isEmpty())
      data.markerPixels = std::max(data.markerPixels, s.markerSize / 2 + 2);
    else if (s.pointMarkers && !s.points.isEmpty())
      data.markerPixels = std::max(data.markerPixels, s.markerSize + 3);
  }
  if (!std::isfinite(lo)) return data;
  if (base) {
    // Bars grow from 0: that end is their base, not a value. Bars all of
    // height 0 stand on it, as those of any other height would.
    data.anchoredLo = lo >= 0;
    data.anchoredHi = hi <= 0 && !data.anchoredLo;
    take(0.0);
  }
  data.lo = lo;
  data.hi = hi;
  data.empty = false;
  // Room above the tallest value for its mark and for the top of a block.
  for (const SeriesDescription& s : description_.series) {
    const AxisSide lengthAxis = s.kind == SeriesKind::HorizontalBar ? s.horizontalAxis : s.verticalAxis;
    if (s.kind != SeriesKind::Pie && lengthAxis == side && (s.marks || (description_.threeD && IsBar(s.kind))) &&
        hi > lo) {
      data.roomHi = (hi - lo) * 0.1;
      data.anchoredHi = false;
    }
  }
  // Room for the markers of the data's first and last places.
  for (const SeriesDescription& s : description_.series)
    if (s.pointMarkers && (s.horizontalAxis == side || s.verticalAxis == side) && hi > lo) {
      data.roomLo = std::max(data.roomLo, (hi - lo) * kMarkerRoom);
      data.roomHi = std::max(data.roomHi, (hi - lo) * kMarkerRoom);
      break;
    }
  return data;
}

double ChartView::PlotLength(AxisSide side) const {
  const QRectF plot = chart()->plotArea();
  const double length = IsHorizontal(side) ? plot.width() : plot.height();
  if (length > 1) return length;
  // Not laid out yet: most of the widget.
  return 0.8 * (IsHorizontal(side) ? width() : height());
}

void ChartView::ApplyRanges() {
  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top}) {
    const int i = Index(side);
    const AxisDescription& axis = description_.Axis(side);
    const AxisData data = DataRange(side);
    ScaleRequest request;
    request.lo = data.lo;
    request.hi = data.hi;
    request.fixedLo = axis.minimum;
    request.fixedHi = axis.maximum;
    request.steps = LabelSteps(axis);
    request.roomLo = data.roomLo;
    request.roomHi = data.roomHi;
    request.anchoredLo = data.anchoredLo;
    request.anchoredHi = data.anchoredHi;
    markerPixels_[i] = data.empty ? 0.0 : data.markerPixels;
    roomLength_[i] = PlotLength(side);
    if (markerPixels_[i] > 0 && data.hi > data.lo) {
      // That many pixels of a plot that the room itself makes longer in value.
      const double pixels = markerPixels_[i];
      const double room = pixels * (data.hi - data.lo) / std::max(roomLength_[i] - 2 * pixels, 2 * pixels);
      request.roomLo = std::max(request.roomLo, room);
      request.roomHi = std::max(request.roomHi, room);
    }
    if (axisTypes_[i] == AxisType::Value) {
      scales_[i] = FittedScale(side, request);
    } else {
      // Dates and categories: the data with their room, labels of their own.
      double lo = request.fixedLo.value_or(data.lo - (request.fixedLo ? 0 : request.roomLo));
      double hi = request.fixedHi.value_or(data.hi + (request.fixedHi ? 0 : request.roomHi));
      if (!(lo < hi)) {
        const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
        if (!axis.minimum) lo -= pad;
        if (!axis.maximum || !(lo < hi)) hi = lo + 2 * pad;
      }
      scales_[i] = AxisScale{lo, hi, RoundStep(hi - lo, request.steps), 0, false};
    }
    ranges_[i] = shown_[i] = {scales_[i].minimum, scales_[i].maximum};
    ShowRange(side);
  }
}

AxisScale ChartView::FittedScale(AxisSide side, ScaleRequest request) {
  AxisScale scale = ScaleAxis(request);
  const int i = Index(side);
  if (IsHorizontal(side) || !axes_[i]) return scale;
  labelFit_[i] = LabelsThatFit(PlotLength(side), axes_[i]->labelsFont());
  // Fewer, wider steps until every label has the height it needs.
  while (LabelCount(scale) > labelFit_[i] && request.steps > 1) {
    --request.steps;
    scale = ScaleAxis(request);
  }
  return scale;
}

void ChartView::CheckRoomForSize() {
  // Markers keep their room in pixels and vertical labels their height: a
  // plot resized far enough asks for the ranges again (once the layout is
  // done), unless the user zoomed.
  if (zoomed_ || rangesQueued_) return;
  bool again = false;
  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top}) {
    const int i = Index(side);
    if (markerPixels_[i] > 0 && std::fabs(PlotLength(side) - roomLength_[i]) > 2) again = true;
    if (labelFit_[i] > 0 && axes_[i] && LabelsThatFit(PlotLength(side), axes_[i]->labelsFont()) != labelFit_[i])
      again = true;
  }
  if (!again) return;
  rangesQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        rangesQueued_ = false;
        if (zoomed_) return;
        ApplyRanges();
        PlaceMarks();
        emit DescriptionSet();  // new labels: a stack aligns its plots again
      },
      Qt::QueuedConnection);
}

void ChartView::FitAxisTitles() {
  const double room = chart()->plotArea().height();
  if (!(room > 1)) return;  // not laid out yet
  for (AxisSide side : {AxisSide::Left, AxisSide::Right}) {
    QAbstractAxis* a = axes_[Index(side)];
    const QString& title = description_.Axis(side).title;
    if (!a || title.isEmpty()) continue;
    const QString text = TitleAlong(title, a->titleFont(), room);
    if (a->titleText() != text) a->setTitleText(text);
    const QString pad = text != title && axisTypes_[Index(side)] == AxisType::Value
                            ? TitleRoomPad(scales_[Index(side)], a->labelsFont())
                            : QString();
    if (pad != labelPads_[Index(side)]) {
      labelPads_[Index(side)] = pad;
      ShowRange(side);
    }
  }
}

void ChartView::ApplyLook() {
  QChart& c = *chart();
  c.setLocale(AxisLocale());  // the labels AxisScale writes, thousands grouped
  QString title;
  for (const QString& line : description_.title)
    title += (title.isEmpty() ? QString() : QStringLiteral("<br>")) + line.toHtmlEscaped();
  c.setTitle(description_.titleShown ? title : QString());
  QFont titleFont = c.titleFont();
  titleFont.setBold(true);
  c.setTitleFont(titleFont);
  c.setTitleBrush(Qt::black);

  if (description_.backgroundGradient) {
    QLinearGradient g;
    switch (description_.gradientDirection) {
      case GradientDirection::TopBottom: g = QLinearGradient(0, 0, 0, 1); break;
      case GradientDirection::BottomTop: g = QLinearGradient(0, 1, 0, 0); break;
      case GradientDirection::LeftRight: g = QLinearGradient(0, 0, 1, 0); break;
      case GradientDirection::RightLeft: g = QLinearGradient(1, 0, 0, 0); break;
    }
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, description_.gradientStart);
    g.setColorAt(1, description_.gradientEnd);
    c.setBackgroundBrush(g);
  } else {
    c.setBackgroundBrush(description_.panelColour);
  }
  c.setBackgroundRoundness(0);
  c.setPlotAreaBackgroundVisible(description_.plotColour.isValid());
  if (description_.plotColour.isValid()) c.setPlotAreaBackgroundBrush(description_.plotColour);
  c.setDropShadowEnabled(false);

  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top}) {
    QAbstractAxis* a = axes_[Index(side)];
    if (!a) continue;
    const AxisDescription& s = description_.Axis(side);
    a->setVisible(s.visible);
    a->setTitleText(s.title);
    a->setTitleVisible(!s.title.isEmpty());
    a->setTitleBrush(s.titleColour);
    a->setGridLineVisible(s.grid);
    a->setMinorGridLineVisible(false);
    a->setLabelsVisible(s.labels);
    a->setReverse(s.inverted);
    a->setLabelsColor(Qt::black);
    a->setLinePenColor(Qt::black);
    a->setGridLineColor(QColor(0, 0, 0, 60));
    if (auto* k = qobject_cast<QCategoryAxis*>(a)) {
      // A category axis is a value axis too: ask for it first.
      k->setStartValue(shown_[Index(side)].first);
      for (const auto& [value, label] : s.categories) k->append(label, value);
    } else if (auto* v = qobject_cast<QValueAxis*>(a)) {
      v->setMinorTickCount(s.minorTicks);
      v->setTickCount(s.tickCount > 1 ? s.tickCount : kDefaultTickCount);
    } else if (auto* d = qobject_cast<QDateTimeAxis*>(a)) {
      d->setFormat(s.dateFormat);
      d->setTickCount(s.tickCount > 1 ? s.tickCount : kDefaultTickCount);
    }
  }

  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    const SeriesDescription& s = description_.series[i];
    Drawn& d = *drawn_[i];
    for (QAbstractSeries* series : d.All()) series->setVisible(s.visible);
    QPen pen(s.colour);
    pen.setWidthF(s.lineWidth);
    switch (s.kind) {
      case SeriesKind::FastLine:
      case SeriesKind::Line: {
        auto* line = static_cast<QLineSeries*>(d.series);
        line->setPen(pen);
        line->setPointsVisible(s.pointMarkers);
        if (s.pointMarkers) line->setMarkerSize(s.markerSize);
        line->setPointsConfiguration(PointSettings(s));
        break;
      }
      case SeriesKind::Point: {
        auto* scatter = static_cast<QScatterSeries*>(d.series);
        scatter->setMarkerSize(s.markerSize);
        scatter->setMarkerShape(ScatterShape(s.marker));
        scatter->setLightMarker(DrawnMarker(s.marker, s.colour));
        scatter->setColor(s.colour);
        scatter->setBorderColor(s.outlineColour.isValid() ? s.outlineColour : s.colour);
        scatter->setPointsConfiguration(PointSettings(s));
        break;
      }
      case SeriesKind::Area:
      case SeriesKind::Bar:
      case SeriesKind::HorizontalBar: {
        const auto all = d.All();
        for (std::size_t k = 0; k < all.size(); ++k) {
          auto* area = static_cast<QAreaSeries*>(all[k]);
          const QColor colour = IsBar(s.kind) ? BarColour(s, k) : s.colour;
          if (IsBar(s.kind) && s.gradientBars) {
            // Light to dark across each bar.
            QLinearGradient g = s.kind == SeriesKind::Bar ? QLinearGradient(0, 0, 1, 0) : QLinearGradient(0, 0, 0, 1);
            g.setCoordinateMode(QGradient::ObjectBoundingMode);
            g.setColorAt(0, colour.lighter(170));
            g.setColorAt(0.5, colour);
            g.setColorAt(1, colour.darker(140));
            area->setBrush(g);
          } else {
            area->setBrush(colour);
          }
          QPen edge(s.outline ? (s.outlineColour.isValid() ? s.outlineColour : colour.darker(150)) : Qt::transparent);
          edge.setWidthF(1.0);
          area->setPen(edge);
          area->setPointLabelsVisible(false);
        }
        break;
      }
      case SeriesKind::Pie: break;
    }
  }

  QLegend* legend = c.legend();
  legend->setVisible(description_.legend);
  // A series name too long for the legend ends in "..."; the pointer shows it whole.
  legend->setShowToolTips(true);
  switch (description_.legendPlace) {
    case LegendPlace::Top: legend->setAlignment(Qt::AlignTop); break;
    case LegendPlace::Bottom: legend->setAlignment(Qt::AlignBottom); break;
    case LegendPlace::Left: legend->setAlignment(Qt::AlignLeft); break;
    case LegendPlace::Right: legend->setAlignment(Qt::AlignRight); break;
  }
  legend->setReverseMarkers(description_.legendReversed);
  legend->setBackgroundVisible(!description_.legendTransparent);
  if (description_.legendRect.isEmpty()) {
    legend->attachToChart();
  } else {
    legend->detachFromChart();
    legend->setGeometry(QRectF(description_.legendRect));
  }
  legend->setLabelColor(Qt::black);
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    // One entry per described series: a series of bars shows its first bar.
    const bool show = description_.series[i].showInLegend && description_.series[i].visible;
    const auto all = drawn_[i]->All();
    for (std::size_t k = 0; k < all.size(); ++k)
      for (QLegendMarker* m : legend->markers(all[k])) m->setVisible(show && k == 0);
  }
  // Entries that appear or go are laid out now, not at the next resize.
  if (QGraphicsLayout* entries = legend->layout()) entries->invalidate();
  if (QGraphicsLayout* layout = c.layout()) layout->invalidate();

  // Marks: each point's value in the series' own value text, drawn by the
  // view so that the text is the series' (the chart's labels know only %g).
  for (QGraphicsSimpleTextItem* mark : marks_) delete mark;
  marks_.clear();
  markPoints_.clear();
  for (std::size_t i = 0; i < description_.series.size(); ++i) {
    const SeriesDescription& s = description_.series[i];
    if (!s.marks || s.kind == SeriesKind::Pie) continue;
    for (const QPointF& p : s.points) {
      const double value = s.kind == SeriesKind::HorizontalBar ? p.x() : p.y();
      auto* mark = new QGraphicsSimpleTextItem(s.ValueText(value), chart());
      mark->setZValue(100);
      marks_.push_back(mark);
      markPoints_.push_back({int(i), p});
    }
  }
  for (QGraphicsPolygonItem* face : faces_) delete face;
  faces_.clear();
  faceBars_.clear();
  if (description_.threeD)
    for (std::size_t i = 0; i < description_.series.size(); ++i) {
      const SeriesDescription& s = description_.series[i];
      if (!IsBar(s.kind)) continue;
      for (qsizetype k = 0; k < s.points.size(); ++k)
        for (int face = 0; face < 2; ++face) {  // the side, then the top
          const QColor colour = BarColour(s, static_cast<std::size_t>(k));
          auto* item = new QGraphicsPolygonItem(chart());
          item->setBrush(face == 0 ? colour.darker(160) : colour.lighter(130));
          item->setPen(QPen(colour.darker(200), 0.5));
          faces_.push_back(item);
          faceBars_.push_back({int(i), int(k)});
        }
    }
  PlaceMarks();

  const int foot = description_.foot.isEmpty() ? 0 : QFontMetrics(foot_->font()).height() + 2;
  c.setMargins(QMargins(description_.margin + extraLeft_, description_.margin, description_.margin + extraRight_,
                        description_.margin + foot));
  foot_->setText(description_.foot);
  foot_->setVisible(!description_.foot.isEmpty());
  PlaceFoot();
}

void ChartView::PlaceMarks() {
  const QRectF plot = chart()->plotArea();
  auto toChart = [this](AxisSide h, AxisSide v, QPointF value) {
    const QPointF at(ValueToPixel(h, value.x()), ValueToPixel(v, value.y()));
    return chart()->mapFromScene(mapToScene(at.toPoint()));
  };
  // Blocks: a side face to the right and a top face behind each bar, `depth`
  // pixels up and to the right.
  for (std::size_t k = 0; k < faces_.size(); k += 2) {
    const auto [series, point] = faceBars_[k];
    const SeriesDescription& s = description_.series[series];
    const QPointF& p = s.points[point];
    const double half = drawn_[series]->barWidth / 2;
    const bool horizontal = s.kind == SeriesKind::HorizontalBar;
    // Corners of the front face in chart pixels.
    const QPointF a = horizontal ? toChart(s.horizontalAxis, s.verticalAxis, {0, p.y() - half})
                                 : toChart(s.horizontalAxis, s.verticalAxis, {p.x() - half, 0});
    const QPointF b = horizontal ? toChart(s.horizontalAxis, s.verticalAxis, {p.x(), p.y() + half})
                                 : toChart(s.horizontalAxis, s.verticalAxis, {p.x() + half, p.y()});
    const QRectF whole = QRectF(a, b).normalized();
    // A bar beyond an axis' end (a limit of the user's) is cut at the plot's
    // edge, as its front is: the face at its end is gone, and the face along
    // it ends at the edge too.
    const QRectF front = whole.intersected(plot);
    const bool cut = horizontal ? whole.right() > plot.right() + 0.5 : whole.top() < plot.top() - 0.5;
    const QPointF d(description_.depth, -description_.depth);
    QPolygonF side({front.topRight(), front.topRight() + d, front.bottomRight() + d, front.bottomRight()});
    QPolygonF top({front.topLeft(), front.topLeft() + d, front.topRight() + d, front.topRight()});
    if (cut) (horizontal ? top : side) = (horizontal ? top : side).intersected(QPolygonF(plot));
    faces_[k]->setPolygon(side);
    faces_[k + 1]->setPolygon(top);
    const bool inside = !front.isEmpty() && plot.adjusted(-1, -1, 1, 1).contains(front.center());
    faces_[k]->setVisible(inside && !(cut && horizontal));
    faces_[k + 1]->setVisible(inside && !(cut && !horizontal));
  }
  for (std::size_t k = 0; k < marks_.size(); ++k) {
    const auto& [series, p] = markPoints_[k];
    const SeriesDescription& s = description_.series[series];
    // Beside the point: above it, right of a horizontal bar's end.
    const QPointF at(ValueToPixel(s.horizontalAxis, p.x()), ValueToPixel(s.verticalAxis, p.y()));
    const QPointF inChart = chart()->mapFromScene(mapToScene(at.toPoint()));
    const QRectF box = marks_[k]->boundingRect();
    const double lift = description_.threeD && IsBar(s.kind) ? description_.depth : 0;
    const QPointF corner = s.kind == SeriesKind::HorizontalBar
                               ? QPointF(inChart.x() + 3 + lift, inChart.y() - box.height() / 2 - lift)
                               : QPointF(inChart.x() - box.width() / 2 + lift / 2, inChart.y() - box.height() - 3 - lift);
    marks_[k]->setPos(corner);
    marks_[k]->setVisible(plot.adjusted(-1, -1, 1, 1).contains(inChart));
  }
}

void ChartView::PlaceFoot() {
  if (!foot_ || description_.foot.isEmpty()) return;
  const QRectF box = foot_->boundingRect();
  // Inside the chart's drawn background, which the chart's layout insets
  // from its rectangle: in the room the margins keep for it.
  QRectF area = chart()->rect();
  if (const QGraphicsLayout* layout = chart()->layout()) {
    qreal left = 0, top = 0, right = 0, bottom = 0;
    layout->getContentsMargins(&left, &top, &right, &bottom);
    area.adjust(left, top, -right, -bottom);
  }
  foot_->setPos(area.center().x() - box.width() / 2, area.bottom() - box.height() - description_.margin);
}

double ChartView::ToQt(AxisSide side, double value) const {
  return description_.Axis(side).dateLabels ? (value - kDayOfUnixEpoch) * kMsPerDay + dateOffsetMs_ : value;
}

double ChartView::FromQt(AxisSide side, double value) const {
  return description_.Axis(side).dateLabels ? (value - dateOffsetMs_) / kMsPerDay + kDayOfUnixEpoch : value;
}

QRect ChartView::PlotRect() const {
  const QRectF scene = chart()->mapRectToScene(chart()->plotArea());
  return mapFromScene(scene).boundingRect();
}

std::optional<QPointF> ChartView::ValueAt(QPoint pixel) const {
  const QRect plot = PlotRect();
  if (pixel.x() <= plot.left() || pixel.x() >= plot.right() || pixel.y() <= plot.top() || pixel.y() >= plot.bottom())
    return std::nullopt;
  return QPointF(PixelToValue(AxisSide::Bottom, pixel.x()), PixelToValue(AxisSide::Left, pixel.y()));
}

double ChartView::PixelToValue(AxisSide side, double pixel) const {
  const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
  const QPointF origin = mapFromScene(plot.topLeft());
  const auto [lo, hi] = shown_[Index(side)];
  const bool inverted = description_.Axis(side).inverted;
  double t = IsHorizontal(side) ? (pixel - origin.x()) / plot.width() : (origin.y() + plot.height() - pixel) / plot.height();
  if (inverted) t = 1 - t;
  return lo + t * (hi - lo);
}

double ChartView::ValueToPixel(AxisSide side, double value) const {
  const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
  const QPointF origin = mapFromScene(plot.topLeft());
  const auto [lo, hi] = shown_[Index(side)];
  double t = (value - lo) / (hi - lo);
  if (description_.Axis(side).inverted) t = 1 - t;
  return IsHorizontal(side) ? origin.x() + t * plot.width() : origin.y() + plot.height() - t * plot.height();
}

std::pair<double, double> ChartView::AxisRange(AxisSide side) const { return shown_[Index(side)]; }

std::pair<double, double> ChartView::DescribedRange(AxisSide side) const { return ranges_[Index(side)]; }

void ChartView::ShowRange(AxisSide side) {
  const int i = Index(side);
  const auto [lo, hi] = shown_[i];
  // A zoomed range is labelled by the same rule, over what it shows.
  AxisScale scale = scales_[i];
  if (shown_[i] != ranges_[i]) {
    ScaleRequest request;
    request.fixedLo = lo;
    request.fixedHi = hi;
    request.steps = LabelSteps(description_.Axis(side));
    scale = FittedScale(side, request);
  }
  SetRange(axes_[i], ToQt(side, lo), ToQt(side, hi), scale, labelPads_[i]);
}

void ChartView::ZoomTo(const QRect& pixels) {
  const QRect r = pixels.normalized();
  std::array<std::pair<double, double>, 4> next = shown_;
  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top}) {
    const bool h = IsHorizontal(side);
    double a = PixelToValue(side, h ? r.left() : r.top());
    double b = PixelToValue(side, h ? r.right() : r.bottom());
    if (a > b) std::swap(a, b);
    if (!(a < b)) return;  // nothing to zoom into
    next[Index(side)] = {a, b};
  }
  shown_ = next;
  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top}) ShowRange(side);
  zoomed_ = true;
  RepaintWhole();
}

// The view repaints only what it finds changed: after a zoom, labels and
// line pieces of the range before stayed where the band had been.
void ChartView::RepaintWhole() { viewport()->update(); }

void ChartView::UndoZoom() {
  shown_ = ranges_;
  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top}) ShowRange(side);
  zoomed_ = false;
  PlaceMarks();
  RepaintWhole();
}

void ChartView::SetBand(const QRect& pixels) {
  if (pixels.isEmpty()) {
    band_->hide();
    return;
  }
  band_->setGeometry(pixels.normalized());
  band_->show();
}

void ChartView::Print(QPainter& painter, const QRect& target, double textSize) {
  if (target.isEmpty()) return;
  const QSizeF screen = ScreenSizeOf(painter, target);
  const QRectF saved = chart()->geometry();
  const QSizeF logical = screen / FitForPrint(screen, textSize);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  scene()->render(&painter, QRectF(target), QRectF(QPointF(0, 0), logical), Qt::IgnoreAspectRatio);
  painter.restore();
  BackToScreen(saved);
}

double ChartView::PrintedTextSize(const QPainter& painter, const QRect& target) {
  if (target.isEmpty()) return 1.0;
  const QRectF saved = chart()->geometry();
  const double size = FitForPrint(ScreenSizeOf(painter, target), 1.0);
  BackToScreen(saved);
  return size;
}

QSizeF ChartView::ScreenSizeOf(const QPainter& painter, const QRect& target) {
  // A screen of the page's physical size, so that texts and lines keep
  // their screen size in inches on paper.
  const QPaintDevice* device = painter.device();
  const double scale = device ? std::max(1.0, device->logicalDpiX() / 96.0) : 1.0;
  return QSizeF(target.size()) / scale;
}

double ChartView::FitForPrint(const QSizeF& screen, double textSize) {
  // Category names on more lines where a text would be cut short or run
  // into another; a text still cut short or run into another (numbers
  // along an axis, say) is laid out as on a larger screen, so smaller on
  // paper, where the same labels stand further apart for their size.
  for (double size = textSize;; size *= kPrintShrink) {
    bool whole = false;
    for (int lines = 1;; ++lines) {
      LayOutForPrint(screen / size);
      whole = ElidedTexts().isEmpty() && !TextsRunTogether();
      if (whole || !SetCategoryLines(lines + 1)) break;
    }
    if (whole || size * kPrintShrink < kSmallestPrintedText) return size;
    SetCategoryLines(1);
  }
}

void ChartView::LayOutForPrint(const QSizeF& size) {
  chart()->setGeometry(QRectF(QPointF(0, 0), size));
  scene()->setSceneRect(QRectF(QPointF(0, 0), size));
  if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
}

bool ChartView::SetCategoryLines(int lines) {
  bool changed = false;
  for (AxisSide side : {AxisSide::Left, AxisSide::Bottom, AxisSide::Right, AxisSide::Top}) {
    if (axisTypes_[Index(side)] != AxisType::Category) continue;
    auto* k = static_cast<QCategoryAxis*>(axes_[Index(side)]);
    const QFontMetricsF metrics(k->labelsFont());
    const auto& categories = description_.Axis(side).categories;
    const QStringList shown = k->categoriesLabels();
    for (qsizetype c = 0; c < shown.size() && c < qsizetype(categories.size()); ++c) {
      const QStringList onLines = BalancedLines(categories[std::size_t(c)].second, metrics, lines).second;
      const QString text = onLines.size() > 1 ? AsLines(onLines) : categories[std::size_t(c)].second;
      if (text == shown[c]) continue;
      k->replaceLabel(shown[c], text);
      changed = true;
    }
  }
  return changed;
}

void ChartView::BackToScreen(const QRectF& geometry) {
  SetCategoryLines(1);
  chart()->setGeometry(geometry);
  scene()->setSceneRect(geometry);
}

QImage ChartView::Render(const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  const QSize saved = this->size();
  resize(size);
  chart()->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
  scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size)));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    scene()->render(&painter, QRectF(image.rect()), QRectF(QPointF(0, 0), QSizeF(size)));
  }
  resize(saved);
  chart()->setGeometry(QRectF(QPointF(0, 0), QSizeF(saved)));
  scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(saved)));
  return image;
}

QList<QPointF> ChartView::DrawnPoints(int series) const {
  if (series < 0 || series >= int(drawn_.size())) return {};
  const Drawn& d = *drawn_[series];
  const SeriesDescription& s = description_.series[series];
  QList<QPointF> out;
  if (auto* xy = qobject_cast<QXYSeries*>(d.series)) {
    out = xy->points();
  } else if (d.kind == SeriesKind::Area) {
    out = d.upper->points();
  } else if (IsBar(d.kind) && d.upper) {
    // Bars joined into one shape: four corners a bar, the top two its level.
    const QList<QPointF> corners = d.upper->points();
    for (qsizetype k = 0; k + 3 < corners.size(); k += 4)
      out << QPointF((corners[k + 1].x() + corners[k + 2].x()) / 2, corners[k + 1].y());
  } else if (IsBar(d.kind)) {
    // The edge away from the base: its middle is the position, its level the value.
    const bool horizontal = d.kind == SeriesKind::HorizontalBar;
    for (QAreaSeries* bar : d.bars) {
      const QList<QPointF> far = bar->upperSeries()->points();
      const QList<QPointF> near = bar->lowerSeries()->points();
      out << (horizontal ? QPointF(far[1].x(), (far[1].y() + near[1].y()) / 2)
                         : QPointF((far[0].x() + far[1].x()) / 2, far[0].y()));
    }
  } else if (auto* pie = qobject_cast<QPieSeries*>(d.series)) {
    const auto slices = pie->slices();
    for (qsizetype k = 0; k < slices.size(); ++k) out << QPointF(double(k), slices[k]->value());
    return out;
  }
  for (QPointF& p : out) p = QPointF(FromQt(s.horizontalAxis, p.x()), FromQt(s.verticalAxis, p.y()));
  return out;
}

void ChartView::OnSeriesClicked(int series, const QPointF& value) {
  const SeriesDescription& s = description_.series[series];
  const Drawn& d = *drawn_[series];
  const double x = FromQt(s.horizontalAxis, value.x()), y = FromQt(s.verticalAxis, value.y());
  int best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (qsizetype k = 0; k < s.points.size(); ++k) {
    const QPointF& p = s.points[k];
    double distance;
    if (s.kind == SeriesKind::Bar)
      distance = std::fabs(p.x() - x) <= d.barWidth / 2 ? 0 : std::fabs(p.x() - x);
    else if (s.kind == SeriesKind::HorizontalBar)
      distance = std::fabs(p.y() - y) <= d.barWidth / 2 ? 0 : std::fabs(p.y() - y);
    else
      distance = std::hypot((p.x() - x) / std::max(1e-300, ranges_[Index(s.horizontalAxis)].second -
                                                                ranges_[Index(s.horizontalAxis)].first),
                            (p.y() - y) / std::max(1e-300, ranges_[Index(s.verticalAxis)].second -
                                                                ranges_[Index(s.verticalAxis)].first));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(k);
    }
  }
  if (best >= 0) emit SeriesClicked(series, best);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  QChartView::mousePressEvent(event);
  emit MousePressed(event->position().toPoint(), event->button());
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  QChartView::mouseMoveEvent(event);
  emit MouseMoved(event->position().toPoint());
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  QChartView::mouseReleaseEvent(event);
  emit MouseReleased(event->position().toPoint(), event->button());
}

void ChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  QChartView::mouseDoubleClickEvent(event);
  emit DoubleClicked(event->position().toPoint());
}

std::optional<std::pair<int, int>> ChartView::NaturalPlotEdges() {
  // Laid out now rather than at the next paint, but only once shown at its
  // size: a layout forced on a hidden chart leaves items at the wrong size.
  if (!isVisible()) return std::nullopt;
  if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
  const QRectF plot = chart()->plotArea();
  const int left = static_cast<int>(std::lround(plot.left())) - extraLeft_;
  const int right = static_cast<int>(std::lround(chart()->size().width() - plot.right())) - extraRight_;
  return std::pair{left, right};
}

void ChartView::SetExtraMargins(int left, int right) {
  left = std::max(left, 0);
  right = std::max(right, 0);
  if (left == extraLeft_ && right == extraRight_) return;
  extraLeft_ = left;
  extraRight_ = right;
  QMargins margins = chart()->margins();
  margins.setLeft(description_.margin + extraLeft_);
  margins.setRight(description_.margin + extraRight_);
  chart()->setMargins(margins);
}

std::vector<QGraphicsTextItem*> ChartView::ShownTexts() const {
  // The chart pack draws every text it lays out as a text item.
  std::vector<QGraphicsTextItem*> shown;
  std::vector<QGraphicsItem*> items{chart()};
  while (!items.empty()) {
    QGraphicsItem* item = items.back();
    items.pop_back();
    for (QGraphicsItem* child : item->childItems()) items.push_back(child);
    auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
    if (text && text->isVisible()) shown.push_back(text);
  }
  return shown;
}

QStringList ChartView::ElidedTexts() {
  if (isVisible())
    if (QGraphicsLayout* layout = chart()->layout()) layout->activate();
  // A text that does not fit ends with "...".
  QStringList elided;
  for (const QGraphicsTextItem* text : ShownTexts()) {
    const QString shown = text->toPlainText();
    if (shown.contains(QStringLiteral("...")) || shown.contains(QChar(0x2026))) elided << shown;
  }
  return elided;
}

bool ChartView::TextsRunTogether() const {
  // Each line's letters, as the font measures them, in scene pixels, and a
  // pixel round them: the boxes of lines may overlap where their letters
  // keep clear, but letters two pixels apart read as one word.
  std::vector<std::pair<const QGraphicsTextItem*, QRectF>> inks;
  for (const QGraphicsTextItem* text : ShownTexts()) {
    const QFontMetricsF metrics(text->font());
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
      const QTextLayout* layout = block.layout();
      for (int l = 0; layout && l < layout->lineCount(); ++l) {
        const QTextLine line = layout->lineAt(l);
        const QString letters = block.text().mid(line.textStart(), line.textLength()).trimmed();
        if (letters.isEmpty()) continue;
        const QPointF baseline = layout->position() + QPointF(line.naturalTextRect().left(), line.y() + line.ascent());
        const QRectF ink = metrics.tightBoundingRect(letters).translated(baseline);
        inks.emplace_back(text, text->mapRectToScene(ink).adjusted(-1, -1, 1, 1));
      }
    }
  }
  for (std::size_t a = 0; a < inks.size(); ++a)
    for (std::size_t b = a + 1; b < inks.size(); ++b)
      if (inks[a].first != inks[b].first && inks[a].second.intersects(inks[b].second)) return true;
  return false;
}

void ChartView::resizeEvent(QResizeEvent* event) {
  QChartView::resizeEvent(event);
  PlaceFoot();
}

}  // namespace platform
