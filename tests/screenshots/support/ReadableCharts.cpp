#include "support/ReadableCharts.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include "platform/ChartView.h"

namespace readable {

QStringList CutLabels(QWidget& window) {
  QStringList cut;
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>()) {
    if (!chart->isVisible()) continue;
    for (const QString& text : chart->ElidedTexts()) cut << chart->objectName() + ": " + text;
  }
  return cut;
}

QStringList ClippedCharts(QWidget& window) {
  QStringList clipped;
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>()) {
    if (!chart->isVisible()) continue;
    // Every scroll area the chart sits in, up to the top-level window.
    for (QWidget* outer = chart->parentWidget(); outer; outer = outer->parentWidget()) {
      auto* area = qobject_cast<QAbstractScrollArea*>(outer->parentWidget());
      if (!area || area->viewport() != outer) continue;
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

}  // namespace readable
