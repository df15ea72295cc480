/*
 * Draws a page control's tabs on as many rows as the widget's width needs, in place of the
 * control's own single-row tab bar, which it hides. Place is the one layout routine: it packs the
 * shown tabs into rows, moves the current page's row to the bottom and gives each tab a rectangle.
 * Row count, hit testing, height and drawing all run Place again at the widget's width. The fixed
 * height is recomputed at construction, on each resize and when SetTabVisible reports a change,
 * while a change of page only repaints.
 */
#include "platform/TabRows.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace platform {

namespace {
// The page control's property naming the rows that stand for its tab bar.
constexpr char kRowsProperty[] = "tabRows";
}  // namespace

TabRows::TabRows(QTabWidget* pages, QWidget* parent) : QWidget(parent), pages_(pages) {
  pages_->tabBar()->hide();
  // The control carries a pointer to its rows so that the static SetTabVisible can reach them from
  // the control alone.
  pages_->setProperty(kRowsProperty, QVariant::fromValue<QObject*>(this));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(heightForWidth(width()));
  // A new current page only reorders the rows and never changes their count, so a repaint is
  // enough; qOverload picks the update overload that takes no arguments.
  connect(pages_, &QTabWidget::currentChanged, this, qOverload<>(&QWidget::update));
}

void TabRows::SetTabVisible(QTabWidget* pages, int index, bool visible) {
  pages->setTabVisible(index, visible);
  // When no rows were registered, the cast yields null and only the control's own visibility
  // changes.
  if (auto* rows = qobject_cast<TabRows*>(pages->property(kRowsProperty).value<QObject*>())) rows->TabsChanged();
}

void TabRows::TabsChanged() {
  // Showing or hiding a tab can add or remove a row, so the fixed height is recomputed before the
  // layout is told.
  setFixedHeight(heightForWidth(width()));
  updateGeometry();
  update();
}

std::vector<int> TabRows::ShownTabs() const {
  std::vector<int> shown;
  for (int i = 0; i < pages_->count(); ++i)
    if (pages_->isTabVisible(i)) shown.push_back(i);
  return shown;
}

QSize TabRows::TabSize(int index) const {
  QStyleOptionTab option;
  option.initFrom(this);
  option.shape = QTabBar::RoundedNorth;
  option.text = pages_->tabText(index);
  const QFontMetrics metrics = fontMetrics();
  // The text's width and height plus the style's tab padding are handed to sizeFromContents, which
  // adds the style's frame around them.
  const QSize text(metrics.horizontalAdvance(option.text) + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                   metrics.height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
  return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this);
}

std::vector<TabRows::PlacedTab> TabRows::Place(int width) const {
  // Rows in page order, each as full as the width allows.
  std::vector<std::vector<int>> rows;
  int used = 0;
  const std::vector<int> shown = ShownTabs();
  for (int i : shown) {
    const int w = TabSize(i).width();
    // A tab starts a new row only when it would overflow a row that already holds something, so a
    // tab wider than the widget still gets a row of its own. With width 100 and tabs 40, 40 and
    // 40, the rows are [40, 40] and [40].
    if (rows.empty() || (used + w > width && !rows.back().empty())) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(i);
    used += w;
  }
  // The current page's row moves next to the page; the others keep their order above it.
  const int current = pages_->currentIndex();
  auto currentRow = std::find_if(rows.begin(), rows.end(), [current](const std::vector<int>& r) {
    return std::find(r.begin(), r.end(), current) != r.end();
  });
  // Rotating moves the current page's row to the end, the bottom next to the page, and keeps the
  // others in order: rows A, B, C with the current page in A become B, C, A.
  if (currentRow != rows.end()) std::rotate(currentRow, currentRow + 1, rows.end());

  std::vector<PlacedTab> placed;
  int height = 0;
  // Every row is as tall as the tallest shown tab, so row r starts at r times that height.
  for (int i : shown) height = std::max(height, TabSize(i).height());
  const int rowCount = static_cast<int>(rows.size());
  for (int r = 0; r < rowCount; ++r) {
    const std::vector<int>& row = rows[static_cast<std::size_t>(r)];
    int natural = 0;
    for (int index : row) natural += TabSize(index).width();
    // Every row but a lone one is stretched to the full width.
    const int extra = rowCount > 1 ? std::max(0, width - natural) : 0;
    const int y = r * height;  // the last row touches the page
    int x = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
      // Each tab takes the difference of two running fractions of the extra width, so the shares
      // add up exactly to it. With extra 10 over 3 tabs, the shares are 3 (10/3), 3 (20/3 - 3) and
      // 4 (30/3 - 6).
      const int share = extra * static_cast<int>(k + 1) / static_cast<int>(row.size()) -
                        extra * static_cast<int>(k) / static_cast<int>(row.size());
      const int w = TabSize(row[k]).width() + share;
      // Rows are numbered from the bottom, so the last row, r = rowCount - 1, is row 0.
      placed.push_back({row[k], QRect(x, y, w, height), rowCount - 1 - r, k == 0, k + 1 == row.size()});
      x += w;
    }
  }
  return placed;
}

int TabRows::RowCount() const {
  int rows = 0;
  // With no shown tabs, Place returns nothing and the count is 0.
  for (const PlacedTab& tab : Place(width())) rows = std::max(rows, tab.row + 1);
  return rows;
}

int TabRows::TabAt(const QPoint& point) const {
  for (const PlacedTab& tab : Place(width()))
    if (tab.rect.contains(point)) return tab.index;
  return -1;
}

int TabRows::heightForWidth(int width) const {
  int height = 0;
  // This is the row count times the common tab height, and 0 when no tab is shown.
  for (const PlacedTab& tab : Place(width)) height = std::max(height, tab.rect.bottom() + 1);
  return height;
}

QSize TabRows::sizeHint() const {
  int width = 0;
  for (int i : ShownTabs()) width += TabSize(i).width();
  // The preferred width puts every shown tab on a single row.
  return QSize(width, height());
}

QSize TabRows::minimumSizeHint() const {
  int width = 0;
  for (int i : ShownTabs()) width = std::max(width, TabSize(i).width());
  // The narrowest useful width is that of the widest tab, which then sits alone on its row.
  return QSize(width, height());
}

void TabRows::resizeEvent(QResizeEvent*) { setFixedHeight(heightForWidth(width())); }

std::vector<TabRows::DrawnTab> TabRows::Drawn() const {
  std::vector<DrawnTab> drawn;
  const int current = pages_->currentIndex();
  for (const PlacedTab& tab : Place(width()))
    drawn.push_back({tab.index, tab.rect, pages_->tabText(tab.index), tab.index == current, tab.first, tab.last});
  // The current tab last, over its neighbours.
  std::stable_partition(drawn.begin(), drawn.end(), [](const DrawnTab& tab) { return !tab.selected; });
  return drawn;
}

void TabRows::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  for (const DrawnTab& tab : Drawn()) {
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = QTabBar::RoundedNorth;
    option.text = tab.text;
    option.rect = tab.rect;
    option.position = tab.first && tab.last ? QStyleOptionTab::OnlyOneTab
                      : tab.first           ? QStyleOptionTab::Beginning
                      : tab.last            ? QStyleOptionTab::End
                                            : QStyleOptionTab::Middle;
    // The state copied from the widget would otherwise mark every tab as focused, hovered or
    // selected.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
    if (tab.selected) option.state |= QStyle::State_Selected;
    painter.drawControl(QStyle::CE_TabBarTab, option);
  }
}

void TabRows::mousePressEvent(QMouseEvent* event) {
  const int index = TabAt(event->position().toPoint());
  // Only a left press on a tab switches the page; a press between or beside the tabs gives -1 and
  // is ignored.
  if (index >= 0 && event->button() == Qt::LeftButton) pages_->setCurrentIndex(index);
}

}  // namespace platform
