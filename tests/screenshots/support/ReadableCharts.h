// Whether a window's charts can be read at the size it has: no label cut
// short with "...", and no chart shown only in part by a scroll area around
// it (the window's own, or the main window's workspace). The screenshot
// program and the window tests ask the same questions.
#pragma once

#include <QStringList>

class QWidget;

namespace readable {

// "chart: text" for every label cut short on a shown chart of `window`.
QStringList CutLabels(QWidget& window);

// "chart: ..." for every shown chart of `window` that a scroll area around it
// clips: one whose whole rectangle is not in view.
QStringList ClippedCharts(QWidget& window);

}  // namespace readable
