/*
 * Holds a window's charts under an optional tab bar in a framed area, lays them out as a grid or
 * as one enlarged chart, and turns mouse drags on a chart into zooms. Each chart's mouse signals
 * go to Pressed, Moved and Released. Pressed starts a drag only where zooming is allowed, Moved
 * updates the caption readout and the rubber band, and Released zooms. Resizes, new chart
 * descriptions and showing the stack all end in AlignPlots, which lines up the plot edges within
 * each column. The window caption comes back when the mouse leaves a chart.
 */
#include "charts/ChartStack.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "platform/ChartView.h"

namespace {

// Space around and between the stacked charts, in pixels.
constexpr int kGap = 7;
// The left and right inset of the charts inside the area; kGap is used above, below and between
// them.
constexpr int kSide = 8;

}  // namespace

ChartStack::ChartStack(const QStringList& tabs, int chartCount, QWidget* window, const QString& caption)
    : QWidget(window), form_(window), caption_(caption), tabs_(new QTabBar(this)), area_(new QFrame(this)) {
  setObjectName(QStringLiteral("TabControl1"));
  for (const QString& tab : tabs) tabs_->addTab(tab);
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  // With no tabs the bar is hidden and the area takes the whole stack.
  tabs_->setVisible(!tabs.isEmpty());
  // area_ is created as a QFrame in the initializer list, so the static cast holds.
  auto* frame = static_cast<QFrame*>(area_);
  frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(area_, 1);

  for (int k = 0; k < chartCount; ++k) {
    auto* chart = new platform::ChartView(area_);
    chart->setObjectName(QStringLiteral("Chart%1").arg(k + 1));
    chart->setToolTip(QStringLiteral("Double-click chart to enlarge / reduce"));
    chart->setMouseTracking(true);
    // Tracking is set on both the chart and its viewport so that moves arrive with no button held;
    // the filter on the viewport sees the Leave that restores the caption.
    chart->viewport()->setMouseTracking(true);
    chart->viewport()->installEventFilter(this);
    charts_.push_back(chart);
    connect(chart, &platform::ChartView::MousePressed, this,
            [this, chart](const QPoint& pos, Qt::MouseButton button) { Pressed(chart, pos, button); });
    connect(chart, &platform::ChartView::MouseMoved, this, [this, chart](const QPoint& pos) { Moved(chart, pos); });
    connect(chart, &platform::ChartView::MouseReleased, this,
            [this, chart](const QPoint& pos, Qt::MouseButton button) { Released(chart, pos, button); });
    connect(chart, &platform::ChartView::DoubleClicked, this, [this, chart] { ToggleEnlarged(chart); });
    // A new description can change the width of labels and legends, so the plots are aligned
    // again.
    connect(chart, &platform::ChartView::DescriptionSet, this, &ChartStack::AlignPlots);
  }
  connect(tabs_, &QTabBar::currentChanged, this, &ChartStack::TabChanged);
  setMinimumSize(200, 200);
}

QLabel* ChartStack::TitleLabel(QWidget* window, const QString& name) {
  auto* label = new QLabel(window);
  label->setObjectName(name);
  QFont font = label->font();
  font.setBold(true);
  font.setPixelSize(16);
  label->setFont(font);
  // A stream or reach name longer than the window is wide goes on more lines
  // instead of being cut.
  label->setWordWrap(true);
  return label;
}

QVBoxLayout* ChartStack::ArrangeWindow(QWidget* window, QLabel* leftTitle, QWidget* streamBox, QLabel* rightTitle,
                                       QWidget* charts) {
  auto* titles = new QHBoxLayout;
  titles->addWidget(leftTitle, 1);
  titles->addWidget(streamBox);
  titles->addWidget(rightTitle, 1);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, 4);
  layout->setSpacing(6);
  layout->addLayout(titles);
  layout->addWidget(charts, 1);
  return layout;
}

// currentIndex is -1 when there are no tabs; that reads as page 0.
int ChartStack::Page() const { return tabs_->currentIndex() < 0 ? 0 : tabs_->currentIndex(); }

// Without a settings source the defaults apply, with zoom all and dates on.
ChartSettings ChartStack::Settings() const { return settings_ ? settings_() : ChartSettings{}; }

std::vector<platform::ChartView*> ChartStack::PrintedCharts() const {
  // While a chart is enlarged, only that chart is printed.
  if (enlarged_) return {enlarged_};
  return charts_;
}

void ChartStack::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void ChartStack::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  AlignPlots();
}

void ChartStack::LayOut() {
  const int width = area_->width() - 2 * kSide;
  if (enlarged_) {
    enlarged_->setGeometry(kSide, kGap, width, area_->height() - 2 * kGap);
    AlignPlots();
    return;
  }
  const int columns = std::max(columns_, 1);
  // Rows round up, so 5 charts in 2 columns give 3 rows; a column count below 1 counts as 1.
  const int rows = std::max((ChartCount() + columns - 1) / columns, 1);
  // For an area 400 by 300 with 2 columns and 3 rows: width is 384, w = (384 - 7) / 2 = 188, and h
  // = (300 - 28) / 3 = 90.
  const int w = (width - (columns - 1) * kGap) / columns;
  const int h = (area_->height() - (rows + 1) * kGap) / rows;
  for (int k = 0; k < ChartCount(); ++k)
    charts_[static_cast<std::size_t>(k)]->setGeometry(kSide + (k % columns) * (w + kGap),
                                                      kGap + (k / columns) * (h + kGap), w, h);
  AlignPlots();
}

void ChartStack::SetAlignedPlots(bool aligned) {
  alignedPlots_ = aligned;
  AlignPlots();
}

void ChartStack::AlignPlots() {
  if (!alignedPlots_) return;
  // The enlarged chart alone, or the charts of each column.
  if (enlarged_) {
    // The enlarged chart stands alone, so every chart's extra margins are cleared.
    for (platform::ChartView* chart : charts_) chart->SetExtraMargins(0, 0);
    return;
  }
  const int columns = std::max(columns_, 1);
  for (int column = 0; column < columns; ++column) {
    std::vector<platform::ChartView*> stacked;
    for (int k = column; k < ChartCount(); k += columns) stacked.push_back(Chart(k));
    // A chart that cannot yet measure itself stops the whole pass; showEvent and DescriptionSet
    // run it again later.
    if (!AlignPlotEdges(stacked)) return;  // aligned once shown
  }
}

bool ChartStack::AlignPlotEdges(const std::vector<platform::ChartView*>& charts) {
  // On the left edge of the widest labels and the right edge of the widest
  // legend or axis.
  std::vector<std::pair<int, int>> natural;
  for (platform::ChartView* chart : charts) {
    const auto edges = chart->NaturalPlotEdges();
    // NaturalPlotEdges is empty until the chart can measure itself, and then no chart in this
    // column is changed.
    if (!edges) return false;
    natural.push_back(*edges);
  }
  int left = 0, right = 0;
  // Each chart is padded out to the largest left and right edges: edges (40, 10) and (55, 20) give
  // extras of (15, 10) and (0, 0).
  for (const auto& [l, r] : natural) left = std::max(left, l), right = std::max(right, r);
  for (std::size_t n = 0; n < charts.size(); ++n)
    charts[n]->SetExtraMargins(left - natural[n].first, right - natural[n].second);
  return true;
}

void ChartStack::SetColumns(int columns) {
  columns_ = std::max(columns, 1);
  LayOut();
}

void ChartStack::ToggleEnlarged(platform::ChartView* chart) {
  // Any drag in progress and its band are dropped, so the release that follows a double-click
  // finds no drag and zooms nothing.
  dragging_ = nullptr;
  chart->SetBand(QRect());
  if (!enlarged_) {
    // The other charts are hidden before the layout, so only the enlarged one is placed; when
    // reducing, all charts are laid out again before they reappear.
    for (platform::ChartView* c : charts_) c->hide();
    enlarged_ = chart;
    LayOut();
    chart->show();
  } else {
    enlarged_ = nullptr;
    LayOut();
    for (platform::ChartView* c : charts_) c->show();
  }
  emit EnlargedChanged();
}

bool ChartStack::ZoomAllowed() const {
  // Only in the window the user works in, and never on an enlarged chart.
  if (enlarged_) return false;
  // Inside an MDI area only the active subwindow may zoom. Elsewhere only the application's active
  // window may zoom, or any window while none is active.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(form_->parentWidget()))
    return !frame->mdiArea() || frame->mdiArea()->activeSubWindow() == frame;
  const QWidget* active = QApplication::activeWindow();
  return !active || active == form_->window();
}

bool ChartStack::eventFilter(QObject* watched, QEvent* event) {
  // Leaving a chart is leaving its plot area.
  if (event->type() == QEvent::Leave) form_->setWindowTitle(caption_);
  return QWidget::eventFilter(watched, event);
}

void ChartStack::ZoomBand(platform::ChartView* chart, QPoint press, QPoint release) {
  // A band no wider or taller than the minimum is taken as a click and ignored.
  if (std::abs(release.x() - press.x()) <= kMinimumBandWidth ||
      std::abs(release.y() - press.y()) <= kMinimumBandHeight)
    return;
  const bool zoomAll = Settings().zoomAll;
  // A drag up or to the left undoes the zoom instead, on every chart when zoom all is set.
  if (press.x() > release.x() || press.y() > release.y()) {
    if (zoomAll)
      for (platform::ChartView* other : charts_)
        if (other != chart) other->UndoZoom();
    chart->UndoZoom();
    return;
  }
  // "Zoom all": the other charts take the band's pixels, or its x values on
  // their own axis with the band's own y pixels.
  const double x1 = chart->PixelToValue(platform::AxisSide::Bottom, press.x());
  const double x2 = chart->PixelToValue(platform::AxisSide::Bottom, release.x());
  chart->ZoomTo(QRect(press, release));
  if (!zoomAll) return;
  for (platform::ChartView* other : charts_) {
    if (other == chart) continue;
    if (zoomAllRange_ == ZoomAllRange::SamePixels) {
      other->ZoomTo(QRect(press, release));
      continue;
    }
    // Each other chart gets the pixels where those x values fall on its own axis, with the band's
    // y pixels kept.
    const int left = static_cast<int>(other->ValueToPixel(platform::AxisSide::Bottom, x1));
    const int right = static_cast<int>(other->ValueToPixel(platform::AxisSide::Bottom, x2));
    other->ZoomTo(QRect(QPoint(left, press.y()), QPoint(right, release.y())));
  }
}

void ChartStack::ShowReadout(platform::ChartView* chart, QPoint pos) {
  const std::optional<QPointF> at = chart->ValueAt(pos);
  // With positionReadout_ set, x shows as a day number even when dates are on; outside a plot area
  // the window's own caption comes back.
  form_->setWindowTitle(at ? chartconv::ReadoutCaption(Settings().dates && !positionReadout_, at->x(), at->y())
                           : caption_);
}

void ChartStack::Pressed(platform::ChartView* chart, QPoint pos, Qt::MouseButton button) {
  if (button != Qt::LeftButton || !ZoomAllowed()) return;
  dragging_ = chart;
  press_ = current_ = pos;
}

void ChartStack::Moved(platform::ChartView* chart, QPoint pos) {
  ShowReadout(chart, pos);
  // Only the chart where the drag began draws a band; moves over other charts only update the
  // readout.
  if (dragging_ != chart) return;
  current_ = pos;
  // The band is normalized for drawing, but press_ and current_ keep their direction, which
  // ZoomBand uses to choose between zooming and undoing.
  chart->SetBand(QRect(press_, current_).normalized());
}

void ChartStack::Released(platform::ChartView* chart, QPoint pos, Qt::MouseButton button) {
  if (dragging_ != chart || button != Qt::LeftButton) return;
  dragging_ = nullptr;
  chart->SetBand(QRect());
  current_ = pos;
  ZoomBand(chart, press_, current_);
}
