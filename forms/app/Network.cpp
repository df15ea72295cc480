/*
 * Turns the loaded river structure into a NetworkPlan of reach lines, end-point markers and a red
 * highlight, which NetworkPlanView paints and hit-tests inside TNetworkForm. A left click on a
 * line goes through ChartClickSeries, which selects the reach and its stream, redraws the
 * highlight and labels, and passes the reach to every registered window. DrawNetwork rebuilds the
 * plan but carries the axis range over, so the range is squared only on the first show.
 * HighlightSelection must follow each rebuild, because Build leaves no highlight.
 */
#include "app/Network.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "CObsContainer.h"
#include "CStructure.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "platform/FileEncoding.h"

namespace {

const QColor kObservedColour = Qt::blue;
const QColor kPlainColour = Qt::black;
const QColor kHighlightColour = Qt::red;

QPointF UpPoint(const CReach& r) { return {r.upstreamLongitude, r.upstreamLatitude}; }
QPointF DownPoint(const CReach& r) { return {r.downstreamLongitude, r.downstreamLatitude}; }

// Lines as wide as their stream's order when the order is shown.
int LineWidth(const CStream& stream, bool showOrder) { return showOrder ? std::max<int>(1, stream.order) : 1; }

QString Trimmed(const std::string& text) { return platform::FromFileText(text).trimmed(); }

}  // namespace

// Returns down unchanged when the reach has no downstream reach. Otherwise it returns the middle
// of the reach it flows into, taken as the centre of that reach's bounding box, which is also its
// segment's midpoint. Example: a joined reach from (2, 4) to (6, 0) gives (4, 2).
QPointF ReachGeometry(const CStructure& network, const std::string& reachId, QPointF down) {
  if (!network.HasDownstreamReach(reachId)) return down;
  const CReach joined = network.GetDownstreamReach(reachId);
  const double x0 = std::min(joined.upstreamLongitude, joined.downstreamLongitude);
  const double x1 = std::max(joined.upstreamLongitude, joined.downstreamLongitude);
  const double y0 = std::min(joined.upstreamLatitude, joined.downstreamLatitude);
  const double y1 = std::max(joined.upstreamLatitude, joined.downstreamLatitude);
  return {x0 + 0.5 * (x1 - x0), y0 + 0.5 * (y1 - y0)};
}

// Walks the streams in the order OrderedStreams(0) gives and their reaches in stored order. Only a
// stream's last reach may have its downstream end moved to a junction, and that end gets no
// marker: each reach marks its upstream end, and every reach but the last also marks its
// downstream end.
NetworkPlan NetworkPlan::Build(const CStructure& network, const CObsContainer& observed, bool showOrder) {
  NetworkPlan plan;
  for (const CStream& stream : network.OrderedStreams(0)) {
    const std::size_t count = stream.reaches.size();
    for (std::size_t k = 0; k < count; ++k) {
      const CReach& reach = stream.reaches[k];
      const bool last = k + 1 == count;
      Line line;
      line.reachId = reach.id;
      line.width = LineWidth(stream, showOrder);
      line.up = UpPoint(reach);
      line.down = last ? ReachGeometry(network, reach.id, DownPoint(reach)) : DownPoint(reach);
      line.colour = observed.HasReach(reach.id) ? kObservedColour : kPlainColour;
      // One marker size for the whole series: the last reach drawn sets it.
      plan.endPointSize = line.width + 1;
      plan.endPoints.push_back({line.up, line.colour});
      if (!last) plan.endPoints.push_back({line.down, line.colour});
      plan.lines.push_back(std::move(line));
    }
  }
  return plan;
}

void NetworkPlan::Highlight(const CStructure& network, const CReach& reach, const CStream& stream, bool showOrder) {
  // Restarts the highlight from the reach's own ends, so a second call keeps nothing of the first.
  highlight = Line{};
  highlight.reachId = reach.id;
  highlight.width = LineWidth(stream, showOrder);
  highlightMarkSize = highlight.width + 1;
  highlight.colour = kHighlightColour;
  highlight.up = UpPoint(reach);
  highlight.down = DownPoint(reach);
  if (network.HasDownstreamReach(reach.id)) {
    const CReach joined = network.GetDownstreamReach(reach.id);
    const CStream* joinedStream = network.StreamHolding(joined.id);
    // Unlike Build, the end moves only when the joined reach's stream is found and differs from
    // this one. A reach flowing into the next reach of its own stream keeps its true end.
    if (joinedStream && joinedStream->id != stream.id)
      highlight.down = ReachGeometry(network, reach.id, highlight.down);
  }
  hasHighlight = true;
}

void NetworkPlan::SquareAxes() {
  double x0 = std::numeric_limits<double>::max(), x1 = -x0, y0 = x0, y1 = -x0;
  auto take = [&](QPointF p) {
    x0 = std::min(x0, p.x());
    x1 = std::max(x1, p.x());
    y0 = std::min(y0, p.y());
    y1 = std::max(y1, p.y());
  };
  for (const Line& l : lines) {
    take(l.up);
    take(l.down);
  }
  for (const Mark& m : endPoints) take(m.at);
  if (hasHighlight) {
    take(highlight.up);
    take(highlight.down);
  }
  // Still inverted means no point was taken, so an empty plan gets the unit square.
  if (x0 > x1) {
    range = QRectF(0, 0, 1, 1);
    return;
  }
  const double dx = x1 - x0, dy = y1 - y0;
  // Pads the shorter side equally at both ends. Example: x from 0 to 10 and y from 0 to 4 give dx
  // 10 and dy 4, so y becomes −3 to 7.
  if (dx > dy) {
    y1 += (dx - dy) * 0.5;
    y0 -= (dx - dy) * 0.5;
  } else if (dy > dx) {
    x1 += (dy - dx) * 0.5;
    x0 -= (dy - dx) * 0.5;
  }
  range = QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Paints the plan and finds the line under the mouse. Latitude grows upwards.
class NetworkPlanView : public QWidget {
 public:
  explicit NetworkPlanView(TNetworkForm& tool) : QWidget(&tool), tool_(tool) {
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }

  QPointF ToPixel(QPointF plan) const {
    const QRectF r = tool_.Plan().range;
    // The plan's range is square: drawn in the largest square of the view,
    // so that an enlarged window keeps the network's shape.
    const QRectF inner = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const double side = std::min(inner.width(), inner.height());
    QRectF area(0, 0, side, side);
    area.moveCenter(inner.center());
    // A zero width or height, as when every point coincides, is taken as 1 so that the division
    // stays finite.
    const double w = r.width() > 0 ? r.width() : 1.0;
    const double h = r.height() > 0 ? r.height() : 1.0;
    // Latitude is measured up from the area's bottom. Example: a range of (0, 0) to (10, 10) in a
    // 316-pixel view gives an area from 8 to 308, so (5, 5) maps to (158, 158).
    return {area.left() + (plan.x() - r.left()) / w * area.width(),
            area.bottom() - (plan.y() - r.top()) / h * area.height()};
  }

  std::string LineAt(QPointF pixel) const {
    const NetworkPlan& plan = tool_.Plan();
    std::string best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const NetworkPlan::Line& l : plan.lines) {
      const double d = DistanceToSegment(pixel, ToPixel(l.up), ToPixel(l.down));
      // A line counts within max(4, width / 2 + 2) pixels, which is 4 for a width of 1 and 5 for a
      // width of 6. Among the lines in reach the nearest wins, and on a tie the one listed first
      // wins.
      if (d <= std::max(4.0, l.width / 2.0 + 2.0) && d < bestDistance) {
        bestDistance = d;
        best = l.reachId;
      }
    }
    return best;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const NetworkPlan& plan = tool_.Plan();
    // The highlight's marks and line come last, so they cover the ordinary line of the same reach.
    for (const NetworkPlan::Line& l : plan.lines) DrawLine(p, l);
    if (plan.showEndPoints)
      for (const NetworkPlan::Mark& m : plan.endPoints) DrawMark(p, m.at, m.colour, plan.endPointSize);
    if (plan.hasHighlight) {
      DrawMark(p, plan.highlight.up, kHighlightColour, plan.highlightMarkSize);
      DrawMark(p, plan.highlight.down, kHighlightColour, plan.highlightMarkSize);
      DrawLine(p, plan.highlight);
    }
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    setCursor(LineAt(e->position()).empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const std::string id = LineAt(e->position());
    if (!id.empty()) tool_.ChartClickSeries(id);
  }

 private:
  static constexpr double kMargin = 8.0;

  void DrawLine(QPainter& p, const NetworkPlan::Line& l) const {
    p.setPen(QPen(l.colour, l.width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(ToPixel(l.up), ToPixel(l.down));
  }

  void DrawMark(QPainter& p, QPointF at, const QColor& colour, int size) const {
    // A marker of size s spans 2s + 1 pixels, as the chart pack draws its points.
    const double half = size;
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    const QPointF c = ToPixel(at);
    p.drawRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
  }

  static double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // t is the projection of p onto ab as a fraction of its length, clamped to the segment; a
    // zero-length segment measures to a.
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::sqrt(QPointF::dotProduct(d, d));
  }

  TNetworkForm& tool_;
};

TNetworkForm::TNetworkForm(Workspace& workspace, QWidget* parent) : QWidget(parent), workspace_(workspace) {
  setWindowTitle("NetworkForm");
  windowtag::Set(*this, windowtag::TimeSeries);
  // The plan fills what the window has beyond its opening size; the
  // controls under it keep their place above the window's bottom edge.
  setMinimumSize(kOpeningSize);
  resize(kOpeningSize);

  view_ = new NetworkPlanView(*this);
  // These are fixed positions for the opening size; resizeEvent grows the view and moves the
  // controls below it from these positions.
  view_->setGeometry(15, 33, 300, 300);

  cbShowOrder = new QCheckBox("Show stream order", this);
  cbShowOrder->setGeometry(16, 336, 150, 17);
  cbShowOrder->setChecked(true);
  cbShowEnds = new QCheckBox("Show reach end points", this);
  cbShowEnds->setGeometry(160, 336, 168, 17);
  cbShowEnds->setChecked(true);
  connect(cbShowOrder, &QCheckBox::clicked, this, [this] { cbShowEndsClick(); });
  connect(cbShowEnds, &QCheckBox::clicked, this, [this] { cbShowEndsClick(); });

  // Wider columns than the fixed layout's, so that the captions fit in
  // today's larger default fonts.
  auto label = [](QWidget* parent, const QString& text, int left, int top, int width = 90) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(left, top, width, 16);
    return l;
  };
  auto* streamBox = new QGroupBox(this);
  streamBox->setGeometry(16, 352, 297, 73);
  label(streamBox, "Stream name:", 8, 16);
  label(streamBox, "Stream ID:", 8, 32);
  label(streamBox, "Stream order:", 8, 48);
  label(streamBox, "Reach count:", 150, 48);
  lblStreamName = label(streamBox, "", 100, 16, 190);
  lblStreamID = label(streamBox, "", 100, 32, 190);
  lblStreamOrder = label(streamBox, "", 100, 48, 45);
  lblReachCount = label(streamBox, "", 245, 48, 45);

  auto* reachBox = new QGroupBox(this);
  reachBox->setGeometry(16, 432, 297, 57);
  label(reachBox, "Reach name:", 8, 16);
  label(reachBox, "Reach ID:", 8, 32);
  lblReachName = label(reachBox, "", 100, 16, 190);
  lblReachID = label(reachBox, "", 100, 32, 190);
  // Records each control's opening top, so that every resize moves the controls from where they
  // started instead of adding moves up.
  for (QWidget* w : std::initializer_list<QWidget*>{cbShowOrder, cbShowEnds, streamBox, reachBox})
    belowPlan_.push_back({w, w->y()});
}

void TNetworkForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!view_) return;
  const QSize extra = size() - kOpeningSize;
  // Example: a window of 430 × 596 has 100 extra pixels each way, giving a 400 × 400 view and
  // controls 100 pixels lower. Only extra height moves the controls.
  view_->resize(300 + std::max(extra.width(), 0), 300 + std::max(extra.height(), 0));
  for (const auto& [w, top] : belowPlan_) w->move(w->x(), top + std::max(extra.height(), 0));
}

QWidget* TNetworkForm::PlanWidget() const { return view_; }

std::string TNetworkForm::ReachAt(QPointF widgetPoint) const { return view_->LineAt(widgetPoint); }

void TNetworkForm::RegisterForm(TUpdatingForm* form) {
  if (!form) return;
  if (std::find(registeredForms.begin(), registeredForms.end(), form) == registeredForms.end())
    registeredForms.emplace_back(form);
}

void TNetworkForm::UnregisterForm(TUpdatingForm* form) {
  // Also drops every entry whose window has been destroyed, since QPointer turns those entries
  // null.
  std::erase_if(registeredForms, [form](const QPointer<TUpdatingForm>& f) { return f == form || f.isNull(); });
}

void TNetworkForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show selects a reach and squares the axes; showing the window again later keeps
  // the current selection.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
}

void TNetworkForm::FormShow() {
  const CStructure* network = workspace_.systemStructure.get();
  if (network) {
    const std::vector<CStream> streams = network->OrderedStreams(0);
    if (!streams.empty()) {
      // Selects the first stream and its first reach; with no network or no streams the selection
      // stays as it was.
      selectedStream = streams.front();
      if (!selectedStream.reaches.empty()) selectedReach = selectedStream.reaches.front();
    }
  }
  DrawNetwork();
  // SquareAxes runs before HighlightSelection, on a plan that Build left without a highlight, so
  // the range covers only lines and end points.
  plan_.SquareAxes();
  HighlightSelection();
}

void TNetworkForm::SetReach(const CReach& reach) {
  selectedReach = reach;
  if (const CStructure* network = workspace_.systemStructure.get())
    if (const CStream* s = network->StreamHolding(reach.id)) selectedStream = *s;
  DrawNetwork();
  HighlightSelection();
}

void TNetworkForm::NotifyForms() {
  // Each window answers with SetReach, which rebuilds the plan; the list may
  // lose windows meanwhile, so walk a copy of it.
  const std::vector<QPointer<TUpdatingForm>> listed = registeredForms;
  // The reach is copied as well, so every window gets the clicked reach even if one window's
  // answer changes the selection.
  const CReach reach = selectedReach;
  for (const QPointer<TUpdatingForm>& form : listed)
    if (form) form->UpdateReach(reach);
}

void TNetworkForm::ChartClickSeries(const std::string& reachId) {
  const CStructure* network = workspace_.systemStructure.get();
  if (!network) return;
  const std::optional<CReach> reach = network->ReachById(reachId);
  const CStream* stream = network->StreamHolding(reachId);
  // An unknown id, or a reach held by no stream, changes nothing and tells no window.
  if (!reach || !stream) return;
  selectedReach = *reach;
  selectedStream = *stream;
  // Redraws only the highlight, not the plan, before telling the windows.
  HighlightSelection();
  NotifyForms();
}

void TNetworkForm::DrawNetwork() {
  // Build and the empty plan both come with a default range; keeping the old one stops a redraw
  // from rescaling the axes.
  const QRectF range = plan_.range;
  if (const CStructure* network = workspace_.systemStructure.get())
    plan_ = NetworkPlan::Build(*network, workspace_.observedData, cbShowOrder->isChecked());
  else
    plan_ = NetworkPlan{};
  plan_.range = range;  // the axes keep what SquareAxes gave them
  plan_.showEndPoints = cbShowEnds->isChecked();
  view_->update();
}

void TNetworkForm::HighlightSelection() {
  // Cleared first, so that a selection no longer in the network, such as after the structure is
  // replaced, shows no highlight; the labels still show that selection.
  plan_.hasHighlight = false;
  if (const CStructure* network = workspace_.systemStructure.get())
    if (network->HasReach(selectedReach.id))
      plan_.Highlight(*network, selectedReach, selectedStream, cbShowOrder->isChecked());
  UpdateLabels();
  view_->update();
}

void TNetworkForm::UpdateLabels() {
  // The stream name and the reach ID are trimmed of surrounding blanks; the other texts are shown
  // as converted.
  lblStreamName->setText(Trimmed(selectedStream.name));
  lblStreamID->setText(platform::FromFileText(selectedStream.id));
  lblStreamOrder->setText(QString::number(selectedStream.order));
  lblReachCount->setText(QString::number(selectedStream.reaches.size()));
  lblReachName->setText(platform::FromFileText(selectedReach.name));
  lblReachID->setText(Trimmed(selectedReach.id));
}

void TNetworkForm::cbShowEndsClick() {
  // Both check boxes come here. Line widths depend on Show stream order, so the plan is rebuilt,
  // and the rebuild drops the highlight, so it is set again.
  DrawNetwork();
  HighlightSelection();
}
