// A cell of a read-only grid of results (statistics, fit coefficients): its
// text left-aligned in the heading column and right-aligned elsewhere, the
// heading row and column on the button colour. A cell past the grid's rows or
// columns is left alone.
#pragma once

#include <QString>
#include <QTableWidget>

inline void SetGridCell(QTableWidget& grid, int column, int row, const QString& text) {
  if (column >= grid.columnCount() || row >= grid.rowCount()) return;
  auto* item = grid.item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled);
    if (row == 0 || column == 0) item->setBackground(grid.palette().button());
    grid.setItem(row, column, item);
  }
  item->setText(text);
  item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
}
