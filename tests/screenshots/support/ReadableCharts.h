// Whether a window's charts and grids can be read at the size it has: no
// label or grid text cut short with "...", and no chart shown only in part by
// a scroll area around it (the window's own, or the main window's
// workspace). The screenshot program and the window tests ask the same
// questions.
#pragma once

#include <QStringList>

class QWidget;

namespace readable {

// "chart: text" for every label cut short on a shown chart of `window`.
QStringList CutLabels(QWidget& window);

// "label: text" for every shown text label of `window` outside its charts
// and grids (the window's titles, readouts) whose text its label cannot
// hold: one line wider than the label, or wrapped into more lines than it is
// high.
QStringList CutTitles(QWidget& window);

// "chart: ..." for every shown chart of `window` that a scroll area around it
// clips: one whose whole rectangle is not in view.
QStringList ClippedCharts(QWidget& window);

// "grid (row r, column c): text" and "grid, heading i: text" for every text
// of a shown grid that is drawn cut short: a cell too narrow or too low for
// it, a header section too narrow for its heading, or either running past
// the grid's edge where the grid cannot scroll to it. The cells of the
// heading row and column are cells like the others.
QStringList CutGridTexts(QWidget& window);

}  // namespace readable
