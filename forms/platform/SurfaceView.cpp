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
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/AngledLabel.h"
#include "platform/AxisScale.h"
#include "platform/ChartDates.h"

namespace platform {

namespace {

// Labels an axis whose values are day numbers with their dates.
class DateAxisFormatter : public QValue3DAxisFormatter {
 public:
  explicit DateAxisFormatter(QString format) : format_(std::move(format)) {}

 protected:
  QValue3DAxisFormatter* createNewInstance() const override { return new DateAxisFormatter(format_); }
  void populateCopy(QValue3DAxisFormatter& copy) const override {
    QValue3DAxisFormatter::populateCopy(copy);
    static_cast<DateAxisFormatter&>(copy).format_ = format_;
  }
  QString stringForValue(qreal value, const QString&) const override {
    // A hair up, so that a label value a rounding short of a whole day keeps its day.
    return DayDate(value + 1e-6).toString(format_);
  }

 private:
  QString format_;
};

// Labels a number axis as every chart does: round steps, one form.
class ScaleAxisFormatter : public QValue3DAxisFormatter {
 public:
  explicit ScaleAxisFormatter(const AxisScale& scale) : scale_(scale) {}

 protected:
  QValue3DAxisFormatter* createNewInstance() const override { return new ScaleAxisFormatter(scale_); }
  void populateCopy(QValue3DAxisFormatter& copy) const override {
    QValue3DAxisFormatter::populateCopy(copy);
    static_cast<ScaleAxisFormatter&>(copy).scale_ = scale_;
  }
  QString stringForValue(qreal value, const QString&) const override { return scale_.Label(value, AxisLocale()); }

 private:
  AxisScale scale_;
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
  axis.setFormatter(new ScaleAxisFormatter(scale));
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

// The graph sizes a label from its font's point size alone, in scene units:
// (0.05 + points / 500) high, a unit spanning PixelsPerUnit at zoom 100, and
// the label's texture (its text at 50 points with 20 pixels of margin) drawn
// into that height. A fixed point size drew digits that grew and shrank with
// the viewport (7 px in the window at its smallest, twice the text's in a
// large one); this one gives them the size of `text`'s digits in any
// viewport and at any zoom.
double LabelPointSize(const QFont& label, const QFont& text, const QSizeF& viewport, double zoom) {
  constexpr double kTexturePoints = 50, kTextureMargin = 20;
  constexpr double kSmallest = 1;  // past a large zoom the labels cannot shrink further
  const QString digits = QStringLiteral("0123456789");
  QFont texture = label;
  texture.setPointSizeF(kTexturePoints);
  const QFontMetricsF textureMetrics(texture);
  const double digitShare =
      textureMetrics.tightBoundingRect(digits).height() / (textureMetrics.height() + kTextureMargin);
  const double wanted = QFontMetricsF(text).tightBoundingRect(digits).height() + kSlantMargin;
  const double pixelsPerUnit = PixelsPerUnit(viewport) * zoom / 100;
  if (digitShare <= 0 || pixelsPerUnit <= 0) return kSmallest;
  return std::max(kSmallest, 500 * (wanted / digitShare / pixelsPerUnit - 0.05));
}

// The pixels the labels take outside the box: the days' labels hang slanted
// below its front edge, at most their length and a line deep; the
// height's and the reaches' stand beside it; the top height label reaches
// half a line above it.
struct LabelRoom {
  double above = 0, below = 0, side = 0;
};

// The box as the graph draws it at the aspect ratios set below, in units of
// PixelsPerUnit at zoom 100 (measured): half its length along the days, its
// height and its depth along the reaches.
constexpr double kHalfLength = 1.33, kHalfHeight = 0.665, kHalfDepth = 0.83;
constexpr double kEdgeMargin = 4;  // pixels kept clear along the viewport's edges

// The camera as Data Visualization takes it, for a viewport of `viewport`
// pixels. The graph looks at the front at 0 degrees and from above at 90;
// its natural size is zoom 100; its target shifts the picture by a fraction
// of the graph (-1..1). The labels keep their size in pixels while the box
// scales with the viewport, so a short viewport cut the days' labels at its
// bottom edge: there the box is drawn smaller, by the share that lets it
// and its labels fit whole up to SurfaceCamera::kWholeZoom, and it stands
// with its labels in the middle of the viewport.
void PlaceCamera(Q3DCamera& camera, const SurfaceCamera& view, const QSizeF& viewport, const LabelRoom& room) {
  const double horizontal = view.rotation - 360;
  const double vertical = std::clamp(360 - view.elevation, 0, 90);
  constexpr double kFillingZoom = 80;  // the graph and its labels fill a large frame
  constexpr double kPixelsPerOffset = 250;
  const double perZoom = kFillingZoom / SurfaceCamera::kNaturalZoom;
  const double across = std::clamp(-view.horizontalOffset / kPixelsPerOffset, -1.0, 1.0);

  // The box's half width and height on the screen, in units.
  const double turn = qDegreesToRadians(horizontal), tilt = qDegreesToRadians(vertical);
  const double halfWidth = kHalfLength * std::abs(std::cos(turn)) + kHalfDepth * std::abs(std::sin(turn));
  const double halfHeight =
      kHalfHeight * std::cos(tilt) +
      (kHalfLength * std::abs(std::sin(turn)) + kHalfDepth * std::abs(std::cos(turn))) * std::sin(tilt);
  // The target moved along the days moves the box across the screen and,
  // turned and tilted, up or down as well.
  const double shift = std::abs(across) * kHalfLength * std::abs(std::cos(turn));
  const double lift = std::abs(across) * kHalfLength * std::abs(std::sin(turn)) * std::sin(tilt);
  const double unit = PixelsPerUnit(viewport) / 100;
  double share = 1;
  if (unit > 0) {
    const double fitsHigh =
        (viewport.height() - room.above - room.below - 2 * kEdgeMargin) / (2 * (halfHeight + lift));
    const double fitsWide = (viewport.width() / 2 - room.side - kEdgeMargin) / (halfWidth + shift);
    share = std::clamp(std::min(fitsHigh, fitsWide) / unit / (SurfaceCamera::kWholeZoom * perZoom), 0.05, 1.0);
  }
  const double zoom = view.zoom * perZoom * share;
  camera.setCameraPosition(float(horizontal), float(vertical), float(zoom));

  // Looked at below its middle by as much as the labels below outweigh
  // those above, the box and its labels stand in the middle.
  const double rise = kHalfHeight * std::cos(tilt) * unit * zoom;
  const double centred = rise > 0 ? (room.above - room.below) / 2 / rise : 0;
  camera.setTarget(QVector3D(float(across),
                             float(std::clamp(view.verticalOffset / kPixelsPerOffset + centred, -1.0, 1.0)), 0.0f));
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
  if (description_.xDates) {
    graph_->axisX()->setAutoAdjustRange(true);
    graph_->axisX()->setSegmentCount(5);
    graph_->axisX()->setFormatter(new DateAxisFormatter(description_.xDateFormat));
    if (const auto span = Span(description_.columns); span && !drawn)
      graph_->axisX()->setRange(float(span->first), float(span->second));
    for (double column : description_.columns)
      KeepWidest(widestLabels_.days, DayDate(column).toString(description_.xDateFormat), metrics);
  } else if (!description_.columns.empty()) {
    const auto [first, last] = std::minmax_element(description_.columns.begin(), description_.columns.end());
    widestLabels_.days = ScaleNumberAxis(*graph_->axisX(), *first, *last, metrics);
  }
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const std::vector<double>& row : description_.values)
    for (double v : row)
      if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  if (drawn) {
    widestLabels_.beside = ScaleNumberAxis(*graph_->axisY(), lo, hi, metrics);
  } else {
    graph_->axisY()->setRange(0.0f, 1.0f);
    graph_->axisY()->setSegmentCount(1);
    graph_->axisY()->setFormatter(new BlankAxisFormatter);
  }
  graph_->axisZ()->setAutoAdjustRange(true);
  if (const auto span = Span(description_.rows); span && !drawn)
    graph_->axisZ()->setRange(float(span->first), float(span->second));
  graph_->axisZ()->setLabelFormat(description_.rowLines ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
  graph_->axisZ()->setSegmentCount(
      description_.rowLines ? std::max<int>(1, static_cast<int>(description_.rows.size()) - 1) : 5);
  for (double row : description_.rows)
    KeepWidest(widestLabels_.beside, QString::number(row, 'f', description_.rowLines ? 0 : 2), metrics);
  FitView(graph_->size());
}

void SurfaceView::SetCamera(const SurfaceCamera& camera) {
  description_.camera = camera;
  if (!graph_) return;
  FitView(graph_->size());
}

void SurfaceView::FitView(const QSize& viewport) {
  if (!graph_ || viewport.isEmpty()) return;
  // The labels' room as drawn: the window's text, enlarged as LabelPointSize draws it.
  const QFontMetricsF text(font());
  const double scale = LabelScale(font());
  const double line = text.height() * scale;
  const double days = text.horizontalAdvance(widestLabels_.days) * scale;
  LabelRoom room;
  room.above = line / 2;
  room.below = days + line;
  // The first day's label reaches out beside the box too.
  room.side = std::max(text.horizontalAdvance(widestLabels_.beside) * scale, days / 2) + line;
  PlaceCamera(*graph_->scene()->activeCamera(), description_.camera, QSizeF(viewport), room);

  Q3DTheme& theme = *graph_->activeTheme();
  QFont labels = font();
  labels.setPointSizeF(
      LabelPointSize(labels, font(), QSizeF(viewport), graph_->scene()->activeCamera()->zoomLevel()));
  // Every new font draws every label anew: only a change that shows.
  if (labels.family() == theme.font().family() && std::abs(labels.pointSizeF() - theme.font().pointSizeF()) < 0.05)
    return;
  theme.setFont(labels);
}

void SurfaceView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange && graph_) FitView(graph_->size());
}

QImage SurfaceView::RenderImage(const QSize& size) {
  if (!graph_ || size.isEmpty()) return QImage();
  // Laid out as the widget lays out its title, axis titles and graph.
  const QFontMetrics metrics(title_->font());
  const QFontMetrics axisMetrics(xTitle_->font());
  const int band = description_.title.isEmpty() ? 0 : metrics.height() + 6;
  const int left = description_.yTitle.isEmpty() ? 0 : axisMetrics.height() + 4;
  const bool below = !description_.xTitle.isEmpty() || !description_.zTitle.isEmpty();
  const int foot = below ? axisMetrics.height() + 4 : 0;
  const QRect graph(left, band, std::max(1, size.width() - left), std::max(1, size.height() - band - foot));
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
  if (band > 0) {
    painter.setFont(title_->font());
    painter.drawText(QRect(0, 0, size.width(), band), Qt::AlignCenter, description_.title);
  }
  painter.setFont(xTitle_->font());
  const int footTop = graph.bottom() + 1;
  for (const auto& [text, centre] :
       {std::pair{description_.xTitle, kXTitleCentre}, std::pair{description_.zTitle, kZTitleCentre}}) {
    const int x = graph.left() + int(std::lround(centre * graph.width()));
    painter.drawText(QRect(x - graph.width() / 4, footTop, graph.width() / 2, foot), Qt::AlignCenter, text);
  }
  if (left > 0) {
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
