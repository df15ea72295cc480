#include "platform/SurfaceView.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPalette>
#include <QtMath>
#include <QLabel>
#include <QPainter>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <QtDataVisualization/QValue3DAxisFormatter>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/AngledLabel.h"
#include "platform/AxisScale.h"
#include "platform/ChartDates.h"

namespace platform {

namespace {

// A day's label: its date, or its number as the number axes write them.
QString DayLabel(bool dates, const QString& format, double day) {
  return dates ? DayDate(std::round(day)).toString(format) : AxisLocale().toString(qint64(std::round(day)));
}

// How far apart an axis's labels stand: every `step` along it, from where
// `from` says: on the values the axis labels at that step (round numbers,
// dates from the first day) or from its low end on.
struct Spacing {
  enum From { kRound, kLow };
  double step = 1;
  From from = kRound;
  bool operator==(const Spacing&) const = default;
};

// An axis's labels as the view thins them: on the values a spacing gives,
// fewer where they would stand on each other. The graph's own rule split
// the range into even segments, whatever their labels' room.
class ThinnedAxisFormatter : public QValue3DAxisFormatter {
 public:
  // Labels at `spacing`, less those `leftOut`. Every change draws the
  // labels anew: only a change.
  void Show(Spacing spacing, std::vector<double> leftOut) {
    if (spacing == spacing_ && leftOut == leftOut_) return;
    spacing_ = spacing;
    leftOut_ = std::move(leftOut);
    markDirty(true);
  }
  // The values a spacing labels on the axis.
  std::vector<double> LabelledAt(Spacing spacing) const {
    const auto [lo, hi] = Range();
    return Labelled(lo, hi, spacing);
  }
  // The axis's ends. The graph keeps them in single precision, where a
  // label on an end came out a hair beyond it.
  virtual std::pair<double, double> Range() const { return {axis()->min(), axis()->max()}; }

 protected:
  // The values labelled over lo..hi at `spacing`, ascending.
  virtual std::vector<double> Labelled(double lo, double hi, Spacing spacing) const = 0;
  // Where the grid lines stand: on the labels.
  virtual std::vector<double> Lines(double lo, double hi, Spacing spacing) const { return Labelled(lo, hi, spacing); }
  virtual QString Text(double value) const = 0;

  void populateCopy(QValue3DAxisFormatter& copy) const override {
    QValue3DAxisFormatter::populateCopy(copy);
    static_cast<ThinnedAxisFormatter&>(copy).spacing_ = spacing_;
  }
  void recalculate() override {
    gridPositions().clear();
    subGridPositions().clear();
    labelPositions().clear();
    labelStrings().clear();
    const auto [lo, hi] = Range();
    if (!(hi > lo)) return;
    const auto at = [&](double value) { return float(std::clamp((value - lo) / (hi - lo), 0.0, 1.0)); };
    for (double value : Lines(lo, hi, spacing_)) gridPositions().append(at(value));
    for (double value : Labelled(lo, hi, spacing_)) {
      if (std::find(leftOut_.begin(), leftOut_.end(), value) != leftOut_.end()) continue;
      labelPositions().append(at(value));
      labelStrings().append(Text(value));
    }
  }
  QString stringForValue(qreal value, const QString&) const override { return Text(value); }

  Spacing spacing_;
  std::vector<double> leftOut_;
};

// Labels the days' axis on whole days only, every step-th day, each with
// its date or its number: dates from the first day shown, numbers on the
// multiples of the step (or from the first day); the first day alone where
// no multiple falls in the period. The graph's own segments put ticks
// between days, labelled with the day before.
class DayAxisFormatter : public ThinnedAxisFormatter {
 public:
  DayAxisFormatter(bool dates, QString format) : dates_(dates), format_(std::move(format)) {}

 protected:
  QValue3DAxisFormatter* createNewInstance() const override { return new DayAxisFormatter(dates_, format_); }
  std::vector<double> Labelled(double lo, double hi, Spacing spacing) const override {
    const double step = spacing.step;
    std::vector<double> days;
    const double first =
        dates_ || spacing.from != Spacing::kRound ? std::ceil(lo - 1e-6) : std::ceil(lo / step - 1e-9) * step;
    for (double day = first; day <= hi + 1e-6; day += step) days.push_back(day);
    if (days.empty()) days.push_back(std::ceil(lo - 1e-6));
    return days;
  }
  QString Text(double value) const override { return DayLabel(dates_, format_, value); }

 private:
  bool dates_;
  QString format_;
};

// Labels the height as every number axis: round values in one form, every
// step-th of the scale's labels (a step of 1, 2, 2.5 or 5 x 10^n that the
// scale's own step divides), or every so many of them from the bottom;
// the top alone where no two of them fit. Its ends are the scale's own.
class HeightAxisFormatter : public ThinnedAxisFormatter {
 public:
  explicit HeightAxisFormatter(const AxisScale& scale) : scale_(scale) { spacing_.step = scale.step; }
  const AxisScale& Scale() const { return scale_; }
  std::pair<double, double> Range() const override { return {scale_.minimum, scale_.maximum}; }

 protected:
  QValue3DAxisFormatter* createNewInstance() const override { return new HeightAxisFormatter(scale_); }
  std::vector<double> Labelled(double lo, double hi, Spacing spacing) const override {
    // In whole numbers of the scale's step, so that the ends come out as
    // the scale has them.
    const double base = scale_.step;
    const double times = std::max(1.0, std::round(spacing.step / base));
    const double bottom = std::round(lo / base), top = std::round(hi / base);
    double first = std::ceil(bottom / times - 1e-9) * times;
    if (spacing.from == Spacing::kLow) first = bottom;
    std::vector<double> values;
    for (double k = first; k <= top + 1e-9; k += times) values.push_back(k * base);
    if (values.size() < 2) values = {hi};
    return values;
  }
  QString Text(double value) const override { return scale_.Label(value, AxisLocale()); }

 private:
  AxisScale scale_;
};

// Labels the reaches' rows (1, 2, 3...) every step-th from the first, with a
// grid line on every row.
class RowAxisFormatter : public ThinnedAxisFormatter {
 protected:
  QValue3DAxisFormatter* createNewInstance() const override { return new RowAxisFormatter; }
  std::vector<double> Labelled(double lo, double hi, Spacing spacing) const override {
    std::vector<double> rows;
    for (double row = std::ceil(lo - 1e-6); row <= hi + 1e-6; row += spacing.step) rows.push_back(row);
    return rows;
  }
  std::vector<double> Lines(double lo, double hi, Spacing) const override {
    return Labelled(lo, hi, {1, Spacing::kLow});
  }
  QString Text(double value) const override { return QString::number(qint64(std::round(value))); }
};

// Keeps in `widest` the wider of it and `label`.
void KeepWidest(QString& widest, const QString& label, const QFontMetricsF& metrics) {
  if (metrics.horizontalAdvance(label) > metrics.horizontalAdvance(widest)) widest = label;
}

// The axis over lo..hi, widened to whole label steps so that every segment
// ends on a round label. Returns the widest of its labels' texts.
QString ScaleNumberAxis(QValue3DAxis& axis, double lo, double hi, const QFontMetricsF& metrics) {
  ScaleRequest request;
  request.lo = lo;
  request.hi = hi;
  request.anchoredLo = request.anchoredHi = true;  // the round labels beyond are the room
  AxisScale scale = ScaleAxis(request);
  scale.minimum = std::floor(scale.minimum / scale.step + 1e-9) * scale.step;
  scale.maximum = std::ceil(scale.maximum / scale.step - 1e-9) * scale.step;
  axis.setRange(float(scale.minimum), float(scale.maximum));
  axis.setSegmentCount(std::max(1, int(std::lround((scale.maximum - scale.minimum) / scale.step))));
  axis.setSubSegmentCount(1);
  axis.setFormatter(new HeightAxisFormatter(scale));
  QString widest;
  for (int k = 0; k <= axis.segmentCount(); ++k)
    KeepWidest(widest, scale.Label(scale.minimum + k * scale.step, AxisLocale()), metrics);
  return widest;
}

// The reaches' labels lie slanted along the depth, where their digits come
// out shorter than the height's: all are aimed a little above the text's.
constexpr double kSlantMargin = 2;

// How much larger than `text` the labels are drawn (LabelPointSize).
double LabelScale(const QFont& text) {
  const double digits = QFontMetricsF(text).tightBoundingRect(QStringLiteral("0123456789")).height();
  return digits > 0 ? (digits + kSlantMargin) / digits : 1;
}

// Pixels a unit of the scene spans in a w by h viewport at zoom 100.
double PixelsPerUnit(const QSizeF& viewport) { return std::min(viewport.height() / 2.5, viewport.width() / 4); }

// The graph draws a label's text at 50 points into a texture with 20
// texels of margin, and that texture's height in the label's height.
constexpr double kTexturePoints = 50, kTextureMargin = 20;
QFontMetricsF TextureMetrics(const QFont& label) {
  QFont texture = label;
  texture.setPointSizeF(kTexturePoints);
  return QFontMetricsF(texture);
}

// The graph sizes a label from its font's point size alone, in scene units:
// (0.05 + points / 500) high, a unit spanning PixelsPerUnit at zoom 100, and
// the label's texture (its text at 50 points with 20 pixels of margin) drawn
// into that height. A fixed point size drew digits that grew and shrank with
// the viewport (7 px in the window at its smallest, twice the text's in a
// large one); this one gives them the size of `text`'s digits in any
// viewport and at any zoom.
double LabelPointSize(const QFont& label, const QFont& text, const QSizeF& viewport, double zoom) {
  constexpr double kSmallest = 1;  // past a large zoom the labels cannot shrink further
  const QString digits = QStringLiteral("0123456789");
  const QFontMetricsF texture = TextureMetrics(label);
  const double digitShare = texture.tightBoundingRect(digits).height() / (texture.height() + kTextureMargin);
  const double wanted = QFontMetricsF(text).tightBoundingRect(digits).height() + kSlantMargin;
  const double pixelsPerUnit = PixelsPerUnit(viewport) * zoom / 100;
  if (digitShare <= 0 || pixelsPerUnit <= 0) return kSmallest;
  return std::max(kSmallest, 500 * (wanted / digitShare / pixelsPerUnit - 0.05));
}

// A label as drawn, in pixels: its card across and along its text, the
// ink of its text across and the card's margin around the text. The card
// is the text's line with the texture's margin on each side (measured; the
// label's height holds the margin only once).
struct LabelCard {
  double across = 0, ink = 0, length = 0, margin = 0;
};
LabelCard CardOf(const QFont& label, const QString& text, double pixelsPerUnit) {
  const QFontMetricsF texture = TextureMetrics(label);
  const double texel = (0.05 + label.pointSizeF() / 500) * pixelsPerUnit / (texture.height() + kTextureMargin);
  LabelCard card;
  card.across = texel * (texture.height() + 2 * kTextureMargin);
  card.ink = texel * texture.tightBoundingRect(text).height();
  card.length = texel * (texture.horizontalAdvance(text) + 2 * kTextureMargin);
  card.margin = texel * kTextureMargin;
  return card;
}

// The picture as the graph draws it, measured, in units of PixelsPerUnit
// at zoom 100: the box with its frame spans kBoxHalf either side of its
// middle along the days, the heights and the reaches; a target of 1 on an
// axis stands kTargetReach from the middle (the axis's end); the labels
// start kLabelGap out from the box.
constexpr double kBoxHalf[3] = {1.305, 0.684, 0.840};
constexpr double kTargetReach[3] = {1.251, 0.620, 0.786};
constexpr double kLabelGap = 0.05;
constexpr double kEdgeMargin = 4;  // pixels kept clear along the viewport's edges

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The screen's right and up in the scene, and the line of sight, for the
// graph's camera turned by `turn` and tilted down by `tilt` (radians).
struct ViewAxes {
  Vec3 right, up, sight;
  QPointF Project(const Vec3& p) const { return {Dot(p, right), Dot(p, up)}; }
};
ViewAxes AxesOf(double turn, double tilt) {
  ViewAxes axes;
  axes.right = {std::cos(turn), 0, std::sin(turn)};
  axes.up = {std::sin(turn) * std::sin(tilt), std::cos(tilt), -std::cos(turn) * std::sin(tilt)};
  const Vec3& r = axes.right;
  const Vec3& u = axes.up;
  axes.sight = {r.y * u.z - r.z * u.y, r.z * u.x - r.x * u.z, r.x * u.y - r.y * u.x};
  return axes;
}

// The labels as drawn, in pixels: the length of the widest of each axis and
// how wide a label is across its text.
struct LabelSizes {
  double days = 0, heights = 0, reaches = 0, across = 0;
};

// A point the picture must hold: a point of the scene (in units, so moving
// with the picture's scale) plus a reach in pixels (a label's length), with
// `pad` pixels around it. Screen coordinates run right and up.
struct Reach {
  QPointF units, pixels;
  double pad = 0;
};

// The side of an axis that faces the viewer, seen from above: the one
// towards the camera (both where it looks along the side).
std::vector<double> FacingSides(double towards) {
  std::vector<double> sides;
  if (towards >= -1e-9) sides.push_back(1);
  if (towards <= 1e-9) sides.push_back(-1);
  return sides;
}

// The way a day's or a reach's label card hangs from its edge on `side`
// when the view is tilted down by `tilt`: down at eye level, out from the
// box seen from above.
Vec3 DayHang(double tilt, double side) { return {0, std::cos(tilt), -side * std::sin(tilt)}; }
Vec3 ReachHang(double tilt, double side) { return {-side * std::sin(tilt), std::cos(tilt), 0}; }

// What the picture holds: the box's corners and, as the graph lays them out,
// its labels. The days' labels hang from the box's lower edge on the side
// facing the viewer, the reaches' from the lower edge on the days' last
// side, each label a flat card across its edge that tilts with the view;
// the height labels stand level beside the box's leftmost and rightmost
// upright edges. Where two sides face the viewer alike (turned exactly side
// on or front on) the graph may take either, so both are held.
std::vector<Reach> PictureReaches(const ViewAxes& axes, double turn, double tilt, const LabelSizes& labels) {
  std::vector<Reach> reaches;
  const double bx = kBoxHalf[0], by = kBoxHalf[1], bz = kBoxHalf[2], gap = kLabelGap;
  for (double x : {-bx, bx})
    for (double y : {-by, by})
      for (double z : {-bz, bz}) reaches.push_back({axes.Project({x, y, z}), {}, 1});
  const double pad = labels.across / 2 + 1;
  // A label's text starts a little way into its card.
  const double lead = labels.across / 4;
  const auto card = [&](const Vec3& from, const Vec3& to, const Vec3& along, double length) {
    const QPointF hang = -axes.Project(along) * (lead + length);
    for (const Vec3& end : {from, to}) {
      reaches.push_back({axes.Project(end), {}, pad});
      reaches.push_back({axes.Project(end), hang, pad});
    }
  };
  for (double side : FacingSides(std::cos(turn)))
    card({-bx, -by - gap, side * (bz + gap)}, {bx, -by - gap, side * (bz + gap)}, DayHang(tilt, side), labels.days);
  for (double side : FacingSides(-std::sin(turn)))
    card({side * (bx + gap), -by - gap, -bz}, {side * (bx + gap), -by - gap, bz}, ReachHang(tilt, side),
         labels.reaches);
  // The upright edges furthest left and right.
  double least = std::numeric_limits<double>::infinity(), most = -least;
  for (double x : {-bx, bx})
    for (double z : {-bz, bz}) {
      least = std::min(least, axes.Project({x, 0, z}).x());
      most = std::max(most, axes.Project({x, 0, z}).x());
    }
  for (double x : {-1.0, 1.0})
    for (double z : {-1.0, 1.0}) {
      const double across = axes.Project({x * bx, 0, z * bz}).x();
      for (const auto& [edge, direction] : {std::pair{least, -1.0}, std::pair{most, 1.0}}) {
        if (std::abs(across - edge) > 1e-9) continue;
        for (double y : {-by, by}) {
          const QPointF at = axes.Project({x * (bx + gap), y, z * (bz + gap)});
          reaches.push_back({at, {}, pad});
          reaches.push_back({at, {direction * (lead + labels.heights), 0}, pad});
        }
      }
    }
  return reaches;
}

// The rectangle the picture takes at `pixelsPerUnit` pixels a unit, around
// the box's middle, y up.
struct Bounds {
  double left, right, bottom, top;
};
Bounds BoundsAt(const std::vector<Reach>& reaches, double pixelsPerUnit) {
  Bounds b{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (const Reach& r : reaches) {
    const QPointF at = r.units * pixelsPerUnit + r.pixels;
    b.left = std::min(b.left, at.x() - r.pad);
    b.right = std::max(b.right, at.x() + r.pad);
    b.bottom = std::min(b.bottom, at.y() - r.pad);
    b.top = std::max(b.top, at.y() + r.pad);
  }
  return b;
}

// The target (-1..1 of each axis's range, as the graph takes it) that puts
// the box's middle `shift` units from the viewport's middle, or none: the
// graph keeps its target within the axes' ranges, so only a shift within
// the box's outline on the screen can be had. Of the points on the line of
// sight, the one in the middle of those within the ranges.
std::optional<QVector3D> TargetFor(const ViewAxes& axes, const QPointF& shift) {
  // The box's middle stands where the target does not: the target stands
  // at -shift on the screen.
  const Vec3 base{-shift.x() * axes.right.x - shift.y() * axes.up.x,
                  -shift.x() * axes.right.y - shift.y() * axes.up.y,
                  -shift.x() * axes.right.z - shift.y() * axes.up.z};
  const double at[3] = {base.x, base.y, base.z};
  const double along[3] = {axes.sight.x, axes.sight.y, axes.sight.z};
  double lo = -std::numeric_limits<double>::infinity(), hi = -lo;
  for (int i = 0; i < 3; ++i) {
    const double reach = kTargetReach[i];
    if (std::abs(along[i]) < 1e-9) {
      if (std::abs(at[i]) > reach) return std::nullopt;
      continue;
    }
    const double a = (-reach - at[i]) / along[i], b = (reach - at[i]) / along[i];
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
  }
  if (lo > hi) return std::nullopt;
  const double k = std::isfinite(lo) && std::isfinite(hi) ? (lo + hi) / 2 : 0;
  // The reaches' axis runs from the back of the scene to its front.
  return QVector3D(float((at[0] + k * along[0]) / kTargetReach[0]), float((at[1] + k * along[1]) / kTargetReach[1]),
                   float(-(at[2] + k * along[2]) / kTargetReach[2]));
}

// Where the picture stands at a scale: the bounds it takes there and the
// target that puts it there.
struct Standing {
  Bounds bounds;
  QVector3D target;
};

// The picture at `pixelsPerUnit`: with its labels in the middle of the
// viewport, moved by the user's offsets (`offset`, in parts of the box's
// half size on the screen), or as near to that as the target can be put.
Standing StandAt(const ViewAxes& axes, const std::vector<Reach>& reaches, double pixelsPerUnit,
                 const QPointF& offset) {
  const Bounds b = BoundsAt(reaches, pixelsPerUnit);
  double halfWidth = 0, halfHeight = 0;
  for (int i = 0; i < 8; ++i) {
    halfWidth = std::max(halfWidth, std::abs(reaches[std::size_t(i)].units.x()));
    halfHeight = std::max(halfHeight, std::abs(reaches[std::size_t(i)].units.y()));
  }
  const QPointF wanted = QPointF(-(b.left + b.right) / 2, -(b.bottom + b.top) / 2) / pixelsPerUnit +
                         QPointF(offset.x() * halfWidth, offset.y() * halfHeight);
  // Nearer the middle, step by step, where the target cannot go so far.
  double share = 1;
  std::optional<QVector3D> target = TargetFor(axes, wanted);
  for (int i = 0; i < 20 && !target; ++i) {
    share *= 0.8;
    target = TargetFor(axes, wanted * share);
  }
  if (!target) {
    share = 0;
    target = QVector3D();
  }
  const QPointF moved = wanted * share * pixelsPerUnit;
  return {{b.left + moved.x(), b.right + moved.x(), b.bottom + moved.y(), b.top + moved.y()}, *target};
}

bool Fits(const Bounds& b, const QSizeF& viewport) {
  const double w = viewport.width() / 2 - kEdgeMargin, h = viewport.height() / 2 - kEdgeMargin;
  return b.left >= -w && b.right <= w && b.bottom >= -h && b.top <= h;
}

// The camera as Data Visualization takes it, for a viewport of `viewport`
// pixels; returns the pixels a unit spans. The graph looks at the front at
// 0 degrees and from above at 90; its natural size is zoom 100; its target
// shifts the picture. The labels keep their size in pixels while the box
// scales with the viewport, so a short viewport cut them at its edges, and
// a view from above put them where no target could centre them: the box is
// drawn as large as lets it and its labels fit whole up to
// SurfaceCamera::kWholeZoom (smaller where that is what holds them), and it
// stands with its labels in the middle of the viewport, moved by the offsets.
double PlaceCamera(Q3DCamera& camera, const SurfaceCamera& view, const QSizeF& viewport, const LabelSizes& labels) {
  const double horizontal = view.rotation - 360;
  const double vertical = std::clamp(360 - view.elevation, 0, 90);
  constexpr double kFillingZoom = 80;  // the graph and its labels fill a large frame
  constexpr double kPixelsPerOffset = 250;
  const double perZoom = kFillingZoom / SurfaceCamera::kNaturalZoom;
  const double turn = qDegreesToRadians(horizontal), tilt = qDegreesToRadians(vertical);
  const ViewAxes axes = AxesOf(turn, tilt);
  const std::vector<Reach> reaches = PictureReaches(axes, turn, tilt, labels);
  // Right and up, in parts of the box's half size.
  const QPointF offset(std::clamp(view.horizontalOffset / kPixelsPerOffset, -1.0, 1.0),
                       -std::clamp(view.verticalOffset / kPixelsPerOffset, -1.0, 1.0));

  const double unit = PixelsPerUnit(viewport) / 100;
  const double whole = unit * SurfaceCamera::kWholeZoom * perZoom;
  double share = 1;
  if (unit > 0 && !Fits(StandAt(axes, reaches, whole, offset).bounds, viewport)) {
    double fits = 0.05, fails = 1;
    for (int i = 0; i < 24; ++i) {
      const double mid = (fits + fails) / 2;
      (Fits(StandAt(axes, reaches, whole * mid, offset).bounds, viewport) ? fits : fails) = mid;
    }
    share = fits;
  }
  const double zoom = view.zoom * perZoom * share;
  const double pixelsPerUnit = unit * zoom;
  camera.setCameraPosition(float(horizontal), float(vertical), float(zoom));
  camera.setTarget(pixelsPerUnit > 0 ? StandAt(axes, reaches, pixelsPerUnit, offset).target : QVector3D());
  return pixelsPerUnit;
}

// How an axis's labels lie on the screen (pixels, right and up): from a
// label to the one a unit further along the axis, the ways their text runs
// (unit vectors; both where the graph may hang them on either side), their
// cards' height, the ink of their text across it and a card's length.
struct LabelsOnScreen {
  QPointF perUnit;
  std::vector<QPointF> text;
  LabelCard card;
  // The height's: level on the screen, never turned, its ends the box's
  // floor and top.
  bool height = false;
};

// Pixels a label's ink blurs into its surroundings.
constexpr double kInkFringe = 1.5;
// Pixels the graph may draw the first label of an axis nearer the next
// than its value stands (measured: up to 4 at the least size, none in a
// large window).
constexpr double kFirstNudge = 4;

// Whether labels `units` apart along their axis keep clear of each other's
// text: far enough across their text that a card's margin does not reach
// its neighbour's ink (level labels, whose ink stands where it was
// measured: that their inks do not meet, the cards being clear), or along
// it past a whole card. Cards turned with an axis drew their text beyond
// the measured ink.
bool StandClear(const LabelsOnScreen& labels, double units) {
  const QPointF apart = labels.perUnit * units;
  const double inkApart = labels.height ? labels.card.ink + 2 * kInkFringe
                                       : (labels.card.across + labels.card.ink) / 2 + kInkFringe;
  for (const QPointF& way : labels.text) {
    const double across = std::abs(apart.x() * way.y() - apart.y() * way.x());
    const double along = std::abs(apart.x() * way.x() + apart.y() * way.y());
    if (across < inkApart + kFirstNudge && along < labels.card.length)
      return false;
  }
  return true;
}

// The spacings at which an axis's labels over lo..hi stand clear of each
// other and two of them at least are drawn (`labelled` at a spacing), so
// that a value can be read, from the one to take first: steps in whole
// numbers of `base` and 1, 2, 2.5 or 5 x 10^n; every so many of the base's
// labels from the low end, so many that the high end is labelled too (down
// to the two ends alone). For the height (`labels.height`), whose ends tell the
// floor and the top of the box, only those that label both ends. None
// where even the two ends cover each other, as where the axis points at
// the viewer: one label alone. Measured on the screen: the cards turn
// towards the viewer, so that a step that held face on let the dates cover
// each other turned or tilted, and an axis seen end on drew all its labels
// on one spot. A height of 0 to 0.8 read "0.8" alone seen from above,
// where 0.4 apart stood clear but no round step that 0.2 divides did.
std::vector<Spacing> ClearSpacings(const LabelsOnScreen& labels, double base, double lo, double hi,
                                   const std::function<std::vector<double>(Spacing)>& labelled) {
  std::vector<Spacing> spacings;
  const double span = hi - lo;
  if (!(base > 0) || !(span > 0)) return spacings;
  bool within = true;
  for (double power = std::pow(10.0, std::floor(std::log10(base))); within; power *= 10)
    for (double m : {1.0, 2.0, 2.5, 5.0}) {
      const double step = m * power, times = step / base;
      if (times < 1 - 1e-9 || std::abs(times - std::round(times)) > 1e-6) continue;
      if (step > span * (1 + 1e-9)) {
        within = false;
        break;
      }
      const std::vector<double> values = labelled({step, Spacing::kRound});
      if (values.size() < 2 || !StandClear(labels, step)) continue;
      const bool both = std::abs(values.front() - lo) < base * 1e-6 && std::abs(values.back() - hi) < base * 1e-6;
      if (both || !labels.height) spacings.push_back({step, Spacing::kRound});
    }
  const long long steps = std::llround(span / base);
  for (long long times = 2; times <= steps; ++times)
    if (steps % times == 0 && StandClear(labels, double(times) * base))
      spacings.push_back({double(times) * base, Spacing::kLow});
  return spacings;
}

// The part of the screen a label takes (pixels, right and up): from the
// edge it hangs from, `length` along `way`, `half` either side.
struct Strip {
  QPointF from, way;
  double length = 0, half = 0;
  std::array<QPointF, 4> Corners() const {
    const QPointF side(-way.y() * half, way.x() * half), to = from + way * length;
    return {from - side, from + side, to + side, to - side};
  }
};

// Whether two strips overlap: no edge of either keeps them apart.
bool Overlap(const Strip& a, const Strip& b) {
  const std::array<QPointF, 4> corners[2] = {a.Corners(), b.Corners()};
  for (const Strip* strip : {&a, &b})
    for (const QPointF& normal : {strip->way, QPointF(-strip->way.y(), strip->way.x())}) {
      double lo[2], hi[2];
      for (int i = 0; i < 2; ++i) {
        lo[i] = std::numeric_limits<double>::infinity();
        hi[i] = -lo[i];
        for (const QPointF& p : corners[i]) {
          const double at = p.x() * normal.x() + p.y() * normal.y();
          lo[i] = std::min(lo[i], at);
          hi[i] = std::max(hi[i], at);
        }
      }
      if (hi[0] <= lo[1] || hi[1] <= lo[0]) return false;
    }
  return true;
}

// A label where it stands: the ink of its text on its card.
struct PlacedLabel {
  Strip ink;
};
PlacedLabel Place(const QPointF& from, const QPointF& way, const LabelCard& card) {
  return {{from + way * card.margin, way, std::max(0.0, card.length - 2 * card.margin), card.ink / 2}};
}

// `strip` with `room` pixels more all round.
Strip Widened(const Strip& strip, double room) {
  return {strip.from - strip.way * room, strip.way, strip.length + 2 * room, strip.half + room};
}

// Pixels kept between the label of an axis seen end on and the others: the
// place of the labels is measured to a few pixels.
constexpr double kAloneRoom = 6;

// Pixels kept clear round the text of a label against another axis's: two
// texts a pixel or two apart read as one.
constexpr double kTextRoom = 2.5;

// Whether one of two labels runs into the other's text. The graph draws
// the labels' cards clear (SurfaceView), so only their texts count.
bool Covers(const PlacedLabel& a, const PlacedLabel& b) {
  return Overlap(Widened(a.ink, kTextRoom), Widened(b.ink, kTextRoom));
}

// Writes no label: the height axis of a grid without a value.
class BlankAxisFormatter : public QValue3DAxisFormatter {
 protected:
  QValue3DAxisFormatter* createNewInstance() const override { return new BlankAxisFormatter; }
  QString stringForValue(qreal, const QString&) const override { return QString(); }
};

// Whether any item of the grid has a value to draw.
bool HasValue(const SurfaceDescription& description) {
  if (description.columns.empty()) return false;
  for (const std::vector<double>& row : description.values)
    for (double v : row)
      if (std::isfinite(v)) return true;
  return false;
}

// The range of `values`, or none; a single value gets half a unit either side.
std::optional<std::pair<double, double>> Span(const std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  const auto [first, last] = std::minmax_element(values.begin(), values.end());
  if (*first < *last) return std::pair(*first, *last);
  return std::pair(*first - 0.5, *last + 0.5);
}

// Where the x and z titles stand below the graph, as fractions of its width:
// the columns of the row under it (stretches 2, 5, 3, 2).
constexpr int kTitleStretch[4] = {2, 5, 3, 2};
constexpr double kXTitleCentre = 4.5 / 12, kZTitleCentre = 8.5 / 12;

// The axis titles' font: the widget's, bold, as the flat charts' axis titles.
QFont AxisTitleFont(const QWidget& widget) {
  QFont font = widget.font();
  font.setBold(true);
  return font;
}

}  // namespace

QSurfaceDataArray* BuildSurfaceArray(const SurfaceDescription& description) {
  auto* array = new QSurfaceDataArray;
  if (!HasValue(description)) return array;
  array->reserve(static_cast<qsizetype>(description.rows.size()));
  for (std::size_t r = 0; r < description.rows.size(); ++r) {
    auto* row = new QSurfaceDataRow(static_cast<qsizetype>(description.columns.size()));
    for (std::size_t c = 0; c < description.columns.size(); ++c) {
      double y = 0;
      if (r < description.values.size() && c < description.values[r].size() &&
          std::isfinite(description.values[r][c]))
        y = description.values[r][c];
      (*row)[c].setPosition(QVector3D(float(description.columns[c]), float(y), float(description.rows[r])));
    }
    array->append(row);
  }
  return array;
}

bool SurfaceView::OpenGLAvailable() {
  QOpenGLContext context;
  if (!context.create()) return false;
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!surface.isValid()) return false;
  const bool current = context.makeCurrent(&surface);
  if (current) context.doneCurrent();
  return current;
}

SurfaceView::SurfaceView(QWidget* parent, bool openGL) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // The graph draws no title of its own.
  title_ = new QLabel(this);
  title_->setAlignment(Qt::AlignCenter);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  title_->setVisible(false);
  layout->addWidget(title_);
  yTitle_ = new AngledLabel(this);
  yTitle_->SetAngle(90);
  xTitle_ = new QLabel(this);
  zTitle_ = new QLabel(this);
  for (QWidget* title : std::initializer_list<QWidget*>{yTitle_, xTitle_, zTitle_})
    title->setFont(AxisTitleFont(*this));
  xTitle_->setAlignment(Qt::AlignCenter);
  zTitle_->setAlignment(Qt::AlignCenter);
  auto* middle = new QHBoxLayout;
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(2);
  if (openGL) {
    graph_ = new Q3DSurface;
    series_ = new QSurface3DSeries;
    series_->setDrawMode(QSurface3DSeries::DrawSurfaceAndWireframe);
    series_->setFlatShadingEnabled(false);
    graph_->addSeries(series_);
    graph_->setAxisX(new QValue3DAxis);
    graph_->setAxisY(new QValue3DAxis);
    graph_->setAxisZ(new QValue3DAxis);
    for (QValue3DAxis* axis : {graph_->axisX(), graph_->axisY(), graph_->axisZ()}) axis->setLabelAutoRotation(90);
    graph_->activeTheme()->setType(Q3DTheme::ThemeQt);
    graph_->activeTheme()->setLabelBorderEnabled(false);
    // Clear label cards: a card, larger than its text, hid the text of
    // another label it lay over where the texts stood apart (the height's
    // bottom under the first date at the box's corner). Disabled, the
    // background takes the card's margin with it and the text grows.
    graph_->activeTheme()->setLabelBackgroundColor(Qt::transparent);
    // Labels as readable as the flat charts': dark, and of one size from the
    // near end to the far one (a perspective view shrank them to a few
    // pixels there); their size follows the window's (FitView).
    graph_->activeTheme()->setLabelTextColor(Qt::black);
    graph_->setOrthoProjection(true);
    connect(graph_, &QWindow::widthChanged, this, [this] { FitView(graph_->size()); });
    connect(graph_, &QWindow::heightChanged, this, [this] { FitView(graph_->size()); });
    // Days run along a longer side than the reaches, whatever their ranges.
    graph_->setHorizontalAspectRatio(1.6);
    // The titles beside the graph stand on its background.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, graph_->activeTheme()->windowColor());
    setPalette(palette);
    setAutoFillBackground(true);
    middle->addWidget(yTitle_);
    middle->addWidget(QWidget::createWindowContainer(graph_, this), 1);
  } else {
    notice_ = new QLabel(QString::fromLatin1(kNoOpenGLNotice), this);
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    middle->addWidget(notice_, 1);
  }
  layout->addLayout(middle, 1);
  auto* below = new QHBoxLayout;
  below->setContentsMargins(0, 0, 0, 0);
  below->addStretch(kTitleStretch[0]);
  below->addWidget(xTitle_, kTitleStretch[1]);
  below->addWidget(zTitle_, kTitleStretch[2]);
  below->addStretch(kTitleStretch[3]);
  layout->addLayout(below);
  for (QWidget* title : std::initializer_list<QWidget*>{yTitle_, xTitle_, zTitle_}) title->setVisible(false);
}

QString SurfaceView::Notice() const { return notice_ ? notice_->text() : QString(); }

void SurfaceView::SetDescription(const SurfaceDescription& description) {
  description_ = description;
  title_->setText(description_.title);
  title_->setVisible(!description_.title.isEmpty());
  yTitle_->SetText(description_.yTitle);
  xTitle_->setText(description_.xTitle);
  zTitle_->setText(description_.zTitle);
  yTitle_->setVisible(graph_ && !description_.yTitle.isEmpty());
  xTitle_->setVisible(graph_ && !description_.xTitle.isEmpty());
  zTitle_->setVisible(graph_ && !description_.zTitle.isEmpty());
  if (!graph_) return;
  // Without a value there is no surface; the axes still span the days and
  // reaches asked for, the height axis without labels.
  const bool drawn = HasValue(description_);
  series_->dataProxy()->resetArray(BuildSurfaceArray(description_));
  QLinearGradient ramp;
  ramp.setColorAt(0, description_.low);
  ramp.setColorAt(1, description_.high);
  series_->setBaseGradient(ramp);
  series_->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
  graph_->axisX()->setTitle(description_.xTitle);
  graph_->axisY()->setTitle(description_.yTitle);
  graph_->axisZ()->setTitle(description_.zTitle);
  for (QAbstract3DAxis* a :
       {static_cast<QAbstract3DAxis*>(graph_->axisX()), static_cast<QAbstract3DAxis*>(graph_->axisY()),
        static_cast<QAbstract3DAxis*>(graph_->axisZ())})
    a->setTitleVisible(false);
  const QFontMetricsF metrics(font());
  widestLabels_ = {};
  graph_->axisX()->setFormatter(new DayAxisFormatter(description_.xDates, description_.xDateFormat));
  graph_->axisX()->setSubSegmentCount(1);
  if (const auto span = Span(description_.columns))
    graph_->axisX()->setRange(float(span->first), float(span->second));
  else
    graph_->axisX()->setAutoAdjustRange(true);
  for (double column : description_.columns)
    KeepWidest(widestLabels_.days, DayLabel(description_.xDates, description_.xDateFormat, column), metrics);
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const std::vector<double>& row : description_.values)
    for (double v : row)
      if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  if (drawn) {
    widestLabels_.heights = ScaleNumberAxis(*graph_->axisY(), lo, hi, metrics);
  } else {
    graph_->axisY()->setRange(0.0f, 1.0f);
    graph_->axisY()->setSegmentCount(1);
    graph_->axisY()->setFormatter(new BlankAxisFormatter);
  }
  graph_->axisZ()->setAutoAdjustRange(true);
  if (const auto span = Span(description_.rows); span && !drawn)
    graph_->axisZ()->setRange(float(span->first), float(span->second));
  if (description_.rowLines) {
    graph_->axisZ()->setFormatter(new RowAxisFormatter);
    graph_->axisZ()->setSegmentCount(std::max<int>(1, static_cast<int>(description_.rows.size()) - 1));
    graph_->axisZ()->setSubSegmentCount(1);
  } else {
    graph_->axisZ()->setFormatter(new QValue3DAxisFormatter);
    graph_->axisZ()->setLabelFormat(QStringLiteral("%.2f"));
    graph_->axisZ()->setSegmentCount(5);
  }
  for (double row : description_.rows)
    KeepWidest(widestLabels_.reaches, QString::number(row, 'f', description_.rowLines ? 0 : 2), metrics);
  FitView(graph_->size());
}

void SurfaceView::SetCamera(const SurfaceCamera& camera) {
  description_.camera = camera;
  if (!graph_) return;
  FitView(graph_->size());
}

void SurfaceView::FitView(const QSize& viewport) {
  if (!graph_ || viewport.isEmpty()) return;
  // The labels as drawn: the window's text, enlarged as LabelPointSize draws it.
  const QFontMetricsF text(font());
  const double scale = LabelScale(font());
  LabelSizes labels;
  labels.days = text.horizontalAdvance(widestLabels_.days) * scale;
  labels.heights = text.horizontalAdvance(widestLabels_.heights) * scale;
  labels.reaches = text.horizontalAdvance(widestLabels_.reaches) * scale;
  labels.across = text.height() * scale;
  const double pixelsPerUnit =
      PlaceCamera(*graph_->scene()->activeCamera(), description_.camera, QSizeF(viewport), labels);
  QFont labelFont = font();
  labelFont.setPointSizeF(
      LabelPointSize(labelFont, font(), QSizeF(viewport), graph_->scene()->activeCamera()->zoomLevel()));
  ThinLabels(labelFont, pixelsPerUnit);

  Q3DTheme& theme = *graph_->activeTheme();
  // Every new font draws every label anew: only a change that shows.
  if (labelFont.family() == theme.font().family() &&
      std::abs(labelFont.pointSizeF() - theme.font().pointSizeF()) < 0.05)
    return;
  theme.setFont(labelFont);
}

void SurfaceView::ThinLabels(const QFont& labelFont, double pixelsPerUnit) {
  const SurfaceCamera& view = description_.camera;
  const double turn = qDegreesToRadians(view.rotation - 360.0);
  const double tilt = qDegreesToRadians(std::clamp(360.0 - view.elevation, 0.0, 90.0));
  const ViewAxes axes = AxesOf(turn, tilt);
  const double bx = kBoxHalf[0], by = kBoxHalf[1], bz = kBoxHalf[2], gap = kLabelGap;
  const auto screen = [&](const Vec3& p) { return axes.Project(p) * pixelsPerUnit; };
  const auto unit = [](const QPointF& way) {
    const double length = std::hypot(way.x(), way.y());
    return length > 1e-9 ? way / length : QPointF(0, -1);
  };

  // An axis's labels: where one hangs from the box for a place along the
  // axis (-reach..reach; one place for each side or edge the graph may hang
  // it on) and the way its text runs from there on the screen.
  struct AxisLabels {
    QValue3DAxis* axis;
    ThinnedAxisFormatter* formatter;
    double base;   // the least step
    double reach;  // how far the axis's ends stand from the box's middle
    QString widest;
    std::vector<std::pair<std::function<Vec3(double)>, QPointF>> places;
    int rank;                       // which goes where labels of two axes with as many cover each other
    std::vector<Spacing> spacings;  // at which its labels stand clear of each other, the first first
    Spacing spacing;
    bool alone = false;     // one label: the axis is too short on the screen for two
    std::size_t count = 0;  // labels at the spacing
    double Along(double value) const {
      const auto [lo, hi] = formatter->Range();
      return reach * (2 * (value - lo) / (hi - lo) - 1);
    }
  };
  std::vector<AxisLabels> all;
  const auto add = [&](QValue3DAxis& axis, double reach, const QString& widest, int rank) -> AxisLabels* {
    auto* formatter = dynamic_cast<ThinnedAxisFormatter*>(axis.formatter());
    if (!formatter || !(axis.max() > axis.min())) return nullptr;
    all.push_back({&axis, formatter, 1, reach, widest, {}, rank, {}, {}});
    return &all.back();
  };
  all.reserve(3);
  // Of two sides that face the viewer alike the graph hangs the reaches'
  // labels on the days' last, the days' on the reaches' first (seen).
  const auto oneSide = [](std::vector<double> sides, double tie) {
    return sides.size() > 1 ? std::vector<double>{tie} : sides;
  };
  // Between the reaches and the heights with as many labels, the reaches'
  // labels stay (a round value's neighbours tell it).
  if (AxisLabels* reaches = add(*graph_->axisZ(), kTargetReach[2], widestLabels_.reaches, 0)) {
    for (double side : oneSide(FacingSides(-std::sin(turn)), 1))
      reaches->places.push_back({[=](double z) {
                                   return Vec3{side * (bx + gap), -by - gap, -z};
                                 },
                                 -unit(axes.Project(ReachHang(tilt, side)))});
  }
  if (AxisLabels* days = add(*graph_->axisX(), kTargetReach[0], widestLabels_.days, 1)) {
    for (double side : oneSide(FacingSides(std::cos(turn)), -1))
      days->places.push_back({[=](double x) {
                                return Vec3{x, -by - gap, side * (bz + gap)};
                              },
                              -unit(axes.Project(DayHang(tilt, side)))});
  }
  if (auto* values = dynamic_cast<HeightAxisFormatter*>(graph_->axisY()->formatter())) {
    if (AxisLabels* heights = add(*graph_->axisY(), kTargetReach[1], widestLabels_.heights, 2)) {
      heights->base = values->Scale().step;
      // Level, out from the upright edges furthest left and right: two
      // corners across the box from each other, the left one where two
      // stand alike the one further along the days or the reaches' front.
      double leftX = 0, leftZ = 0, least = std::numeric_limits<double>::infinity();
      for (double x : {1.0, -1.0})
        for (double z : {1.0, -1.0}) {
          const double across = axes.Project({x * bx, 0, z * bz}).x();
          if (across < least - 1e-9 || (across < least + 1e-9 && x + z > leftX + leftZ))
            least = across, leftX = x, leftZ = z;
        }
      for (const double direction : {-1.0, 1.0}) {
        const double x = -direction * leftX, z = -direction * leftZ;
        heights->places.push_back({[=](double y) {
                                     return Vec3{x * (bx + gap), y, z * (bz + gap)};
                                   },
                                   QPointF(direction, 0)});
      }
    }
  }

  // Each axis at a spacing that keeps its labels clear of each other.
  const QValue3DAxis* dayAxis = graph_->axisX();
  const QValue3DAxis* heightAxis = graph_->axisY();
  for (AxisLabels& labels : all) {
    if (labels.places.empty()) continue;
    LabelsOnScreen onScreen;
    const auto& hang = labels.places.front().first;
    const auto [lo, hi] = labels.formatter->Range();
    onScreen.perUnit = screen(hang(labels.Along(lo + 1))) - screen(hang(labels.Along(lo)));
    for (const auto& place : labels.places) onScreen.text.push_back(place.second);
    onScreen.card = CardOf(labelFont, labels.widest, pixelsPerUnit);
    onScreen.height = labels.axis == heightAxis;
    labels.spacings = ClearSpacings(onScreen, labels.base, lo, hi,
                                    [&](Spacing at) { return labels.formatter->LabelledAt(at); });
    labels.alone = labels.spacings.empty();
    labels.spacing = labels.alone ? Spacing{2 * (hi - lo) + labels.base} : labels.spacings.front();
  }

  // Labels of two axes that would cover each other: the one placed first
  // stays, the other goes.
  std::vector<std::pair<const AxisLabels*, PlacedLabel>> kept;
  std::map<const AxisLabels*, std::vector<double>> leftOut;
  const auto copiesAt = [&](const AxisLabels& labels, double value) {
    const LabelCard card = CardOf(labelFont, labels.widest, pixelsPerUnit);
    std::vector<PlacedLabel> copies;
    for (const auto& [hang, way] : labels.places) {
      PlacedLabel label = Place(screen(hang(labels.Along(value))), way, card);
      // A label that tells no place keeps well clear of the others.
      if (labels.alone) label.ink = Widened(label.ink, kAloneRoom);
      copies.push_back(label);
    }
    return copies;
  };
  // An axis's own labels stand clear of each other by its spacing.
  const auto clear = [&](const AxisLabels& labels, double value) {
    const std::vector<PlacedLabel> copies = copiesAt(labels, value);
    return std::none_of(copies.begin(), copies.end(), [&](const PlacedLabel& label) {
      return std::any_of(kept.begin(), kept.end(),
                         [&](const auto& other) { return other.first != &labels && Covers(label, other.second); });
    });
  };
  const auto place = [&](const AxisLabels& labels, double value) {
    if (!clear(labels, value)) {
      leftOut[&labels].push_back(value);
      return;
    }
    for (const PlacedLabel& label : copiesAt(labels, value)) kept.emplace_back(&labels, label);
  };
  const auto find = [&](const QValue3DAxis* axis) -> AxisLabels* {
    for (AxisLabels& labels : all)
      if (labels.axis == axis && !labels.places.empty() && !labels.alone) return &labels;
    return nullptr;
  };

  // First the height's lowest and highest labels (its spacing labels both),
  // so that its scale can be read: a day's or a reach's label that would
  // cover one gives way (its neighbours tell it). Seen from above the floor
  // met the first date at the box's corner, and the scale read "0.8" alone.
  std::vector<std::pair<AxisLabels*, double>> placed;
  if (AxisLabels* heights = find(heightAxis)) {
    const std::vector<double> values = heights->formatter->LabelledAt(heights->spacing);
    for (double value : {values.front(), values.back()}) {
      place(*heights, value);
      placed.emplace_back(heights, value);
    }
  }
  // Then the days' labels: a tick that no height end covers keeps its day
  // (a week's last day or a period's first date went for reach "1" at the
  // box's corner). Where the axis is seen end on its label goes for any
  // other (it tells no place).
  if (AxisLabels* days = find(dayAxis))
    for (double value : days->formatter->LabelledAt(days->spacing)) {
      place(*days, value);
      placed.emplace_back(days, value);
    }
  // Then the ends of the others, then the rest: between two axes, the one
  // with more labels gives way (its others tell it), else the one of the
  // lower rank; last the labels of an axis seen end on.
  struct Wanted {
    AxisLabels* labels;
    double value;
    bool end;
  };
  std::vector<Wanted> wanted;
  for (AxisLabels& labels : all) {
    if (labels.places.empty()) continue;
    const std::vector<double> values = labels.formatter->LabelledAt(labels.spacing);
    labels.count = values.size();
    for (std::size_t i = 0; i < values.size(); ++i)
      if (std::find(placed.begin(), placed.end(), std::pair(&labels, values[i])) == placed.end())
        wanted.push_back({&labels, values[i], i == 0 || i + 1 == values.size()});
  }
  std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
    return std::tuple(a.labels->alone, !a.end, a.labels->count, a.labels->rank) <
           std::tuple(b.labels->alone, !b.end, b.labels->count, b.labels->rank);
  });
  for (const Wanted& label : wanted) place(*label.labels, label.value);
  for (AxisLabels& labels : all) labels.formatter->Show(labels.spacing, leftOut[&labels]);
}

void SurfaceView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange && graph_) FitView(graph_->size());
}

QRect SurfaceView::GraphArea(const QSize& size) const {
  // Laid out as the widget lays out its title, axis titles and graph.
  const QFontMetrics metrics(title_->font());
  const QFontMetrics axisMetrics(xTitle_->font());
  const int band = description_.title.isEmpty() ? 0 : metrics.height() + 6;
  const int left = description_.yTitle.isEmpty() ? 0 : axisMetrics.height() + 4;
  const bool below = !description_.xTitle.isEmpty() || !description_.zTitle.isEmpty();
  const int foot = below ? axisMetrics.height() + 4 : 0;
  return QRect(left, band, std::max(1, size.width() - left), std::max(1, size.height() - band - foot));
}

QImage SurfaceView::RenderImage(const QSize& size) {
  if (!graph_ || size.isEmpty()) return QImage();
  const QRect graph = GraphArea(size);
  // The view fitted to the image, then to the window again. The graph
  // scales its viewport by the screen's device pixel ratio, also for an
  // image of its own pixels: at a ratio of 2 it drew a quarter of the picture.
  FitView(graph.size());
  Q3DScene& scene = *graph_->scene();
  const float ratio = scene.devicePixelRatio();
  scene.setDevicePixelRatio(1);
  const QImage surface = graph_->renderToImage(4, graph.size());
  scene.setDevicePixelRatio(ratio);
  FitView(graph_->size());
  QImage image(size, QImage::Format_RGB32);
  image.fill(graph_->activeTheme()->windowColor());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.drawImage(graph.topLeft(), surface);
  painter.setPen(graph_->activeTheme()->labelTextColor());
  if (graph.top() > 0) {
    painter.setFont(title_->font());
    painter.drawText(QRect(0, 0, size.width(), graph.top()), Qt::AlignCenter, description_.title);
  }
  painter.setFont(xTitle_->font());
  const int footTop = graph.bottom() + 1;
  const int foot = size.height() - footTop;
  for (const auto& [text, centre] :
       {std::pair{description_.xTitle, kXTitleCentre}, std::pair{description_.zTitle, kZTitleCentre}}) {
    const int x = graph.left() + int(std::lround(centre * graph.width()));
    painter.drawText(QRect(x - graph.width() / 4, footTop, graph.width() / 2, foot), Qt::AlignCenter, text);
  }
  if (const int left = graph.left(); left > 0) {
    painter.save();
    painter.translate(left / 2.0, graph.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-graph.height() / 2.0, -left / 2.0, graph.height(), left), Qt::AlignCenter,
                     description_.yTitle);
    painter.restore();
  }
  return image;
}

}  // namespace platform
