/*
 * Finds what a window draws unreadably: chart labels the charts elided themselves, plain-text
 * labels too small for their text, charts that an enclosing scroll viewport shows only in part,
 * and table cells or header sections whose text does not fit. Each check walks all descendants
 * found by findChildren and skips widgets that are not visible. It returns one description per
 * finding, so an empty list means nothing was found. Cell text is laid out with QTextLayout in the
 * room the cell can actually reach, while header sections are measured inside the label rectangle
 * the style gives them.
 */
#include "support/ReadableCharts.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/ChartView.h"

namespace readable {

// Only the chart knows which of its texts it elided, so this just gathers ElidedTexts() and
// prefixes each with the chart's object name.
QStringList CutLabels(QWidget& window) {
  QStringList cut;
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>()) {
    if (!chart->isVisible()) continue;
    for (const QString& text : chart->ElidedTexts()) cut << chart->objectName() + ": " + text;
  }
  return cut;
}

QStringList CutTitles(QWidget& window) {
  QStringList cut;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    // Rich text is skipped, as QFontMetrics would measure its markup as if it were plain
    // characters.
    if (!label->isVisible() || label->text().isEmpty() || label->textFormat() == Qt::RichText) continue;
    const int margin = label->margin();
    // The room is the contents rectangle less the label's margin on every side. A contents rect
    // 100 wide with margin 4 leaves 92.
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics metrics(label->font());
    const QString text = label->text();
    // A wrapped label is measured at the room's width with an effectively unlimited height, so
    // extra lines show up as height. An unwrapped label is measured unbounded, as one line, so
    // overflow shows up as width.
    const QRect needed = label->wordWrap()
                             ? metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text)
                             : metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
    if (needed.width() > room.width() || needed.height() > room.height())
      cut << (label->objectName().isEmpty() ? QStringLiteral("label") : label->objectName()) + ": " + text;
  }
  return cut;
}

QStringList ClippedCharts(QWidget& window) {
  QStringList clipped;
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>()) {
    if (!chart->isVisible()) continue;
    // Every scroll area the chart sits in, up to the top-level window.
    for (QWidget* outer = chart->parentWidget(); outer; outer = outer->parentWidget()) {
      // An ancestor counts only when it is the viewport of a scroll area. Every such viewport up
      // the chain is checked, so a chart clipped by two areas gives two entries.
      auto* area = qobject_cast<QAbstractScrollArea*>(outer->parentWidget());
      if (!area || area->viewport() != outer) continue;
      // For example, a 400-wide chart placed at x = -50 in a 600-wide viewport is seen 350 wide,
      // so it is reported.
      const QRect placed(chart->mapTo(outer, QPoint(0, 0)), chart->size());
      const QRect seen = placed.intersected(outer->rect());
      if (seen != placed)
        clipped << QStringLiteral("%1: %2 x %3 of %4 x %5 in view of %6")
                       .arg(chart->objectName())
                       .arg(seen.width())
                       .arg(seen.height())
                       .arg(placed.width())
                       .arg(placed.height())
                       .arg(area->objectName().isEmpty() ? QString::fromLatin1(area->metaObject()->className())
                                                         : area->objectName());
    }
  }
  return clipped;
}

namespace {

// Margin an item view leaves on either side of a cell's text.
int TextMargin(const QWidget& view) { return view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1; }

// The room `text` needs as an item view draws it in `room`: one line, or
// wrapped at blanks when `wrap`. A line wider than the room, or more lines
// than it holds, is drawn cut short.
QSize Needed(const QString& text, const QFont& font, const QRect& room, bool wrap) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  qreal width = 0, height = 0;
  layout.beginLayout();
  // Each line is given the room's width. With ManualWrap the text breaks only at explicit line
  // separators, so a long line keeps its natural width and exceeds the room.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(room.width());
    width = std::max(width, line.naturalTextWidth());
    height += line.height();
  }
  layout.endLayout();
  // Half a pixel is subtracted before rounding up, so fractional line heights do not count as
  // overflow: 16.5 becomes 16, while 16.6 becomes 17.
  return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height - 0.5))};
}

// The part of `placed` the user can see in `area`'s viewport, or bring into
// view where the area has a scroll bar.
QRect Reachable(const QAbstractScrollArea& area, const QRect& placed) {
  // Along an axis whose scroll bar is always off, the cell is cut to the viewport. Otherwise it is
  // left whole, because scrolling can bring it into view. A cell spanning x 580..679 in a 600-wide
  // viewport keeps only 580..599.
  const QRect view = area.viewport()->rect();
  QRect seen = placed;
  if (area.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
    seen.setLeft(std::max(seen.left(), view.left()));
    seen.setRight(std::min(seen.right(), view.right()));
  }
  if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
    seen.setTop(std::max(seen.top(), view.top()));
    seen.setBottom(std::min(seen.bottom(), view.bottom()));
  }
  return seen;
}

QFont ItemFont(const QModelIndex& index, const QFont& base) {
  const QVariant font = index.data(Qt::FontRole);
  // A FontRole font fills its unset attributes from the grid's font.
  return font.isValid() ? qvariant_cast<QFont>(font).resolve(base) : base;
}

QString Name(const QWidget& grid) {
  return grid.objectName().isEmpty() ? QString::fromLatin1(grid.metaObject()->className()) : grid.objectName();
}

// The header's sections whose headings it draws cut short.
void CutSections(const QTableView& grid, const QHeaderView& header, QStringList& cut) {
  if (!header.isVisible() || !grid.model()) return;
  const bool across = header.orientation() == Qt::Horizontal;
  // The header scrolls with the grid, so it can show what the grid can.
  const Qt::ScrollBarPolicy scrolls = across ? grid.horizontalScrollBarPolicy() : grid.verticalScrollBarPolicy();
  for (int section = 0; section < header.count(); ++section) {
    if (header.isSectionHidden(section)) continue;
    const QString text = grid.model()->headerData(section, header.orientation(), Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    QStyleOptionHeader option;
    option.initFrom(&header);
    option.section = section;
    option.orientation = header.orientation();
    option.text = text;
    option.textAlignment = header.defaultAlignment();
    const QVariant font = grid.model()->headerData(section, header.orientation(), Qt::FontRole);
    // initFrom took the header's own font metrics; they are replaced only when the model supplies
    // a font for this section.
    if (font.isValid()) option.fontMetrics = QFontMetrics(qvariant_cast<QFont>(font).resolve(header.font()));
    const int at = header.sectionViewportPosition(section);
    option.rect = across ? QRect(at, 0, header.sectionSize(section), header.height())
                         : QRect(0, at, header.width(), header.sectionSize(section));
    // The style's label rectangle leaves out the section's own padding, so the heading is compared
    // with the space it is really drawn in.
    QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header);
    // The label is cut to the header viewport only when the grid cannot scroll in that direction,
    // matching Reachable for cells.
    if (scrolls == Qt::ScrollBarAlwaysOff) label = label.intersected(header.viewport()->rect());
    if (option.fontMetrics.horizontalAdvance(text) > label.width() || option.fontMetrics.height() > label.height())
      cut << QStringLiteral("%1, heading %2: %3").arg(Name(grid)).arg(section).arg(text);
  }
}

}  // namespace

QStringList CutGridTexts(QWidget& window) {
  QStringList cut;
  for (QTableView* grid : window.findChildren<QTableView*>()) {
    if (!grid->isVisible() || !grid->model()) continue;
    // Both headers are checked before the cells, so their entries come first for each grid.
    CutSections(*grid, *grid->horizontalHeader(), cut);
    CutSections(*grid, *grid->verticalHeader(), cut);
    const QAbstractItemModel& model = *grid->model();
    const int margin = TextMargin(*grid);
    for (int row = 0; row < model.rowCount(); ++row) {
      if (grid->isRowHidden(row)) continue;
      for (int column = 0; column < model.columnCount(); ++column) {
        if (grid->isColumnHidden(column)) continue;
        const QModelIndex index = model.index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        // The margin is removed only at the left and right; the full height remains for the text.
        const QRect room = Reachable(*grid, grid->visualRect(index)).adjusted(margin, 0, -margin, 0);
        const QSize needed = Needed(text, ItemFont(index, grid->font()), room, grid->wordWrap());
        if (needed.width() > room.width() || needed.height() > room.height())
          cut << QStringLiteral("%1 (row %2, column %3): %4 (needs %5 x %6, has %7 x %8)")
                     .arg(Name(*grid))
                     .arg(row)
                     .arg(column)
                     .arg(text)
                     .arg(needed.width())
                     .arg(needed.height())
                     .arg(room.width())
                     .arg(room.height());
      }
    }
  }
  return cut;
}

}  // namespace readable
