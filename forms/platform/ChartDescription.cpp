/*
 * Fills a series from daily values, turns a value into the short text the series' marks show, and
 * picks one of the chart's four axis descriptions by side; the const lookup reuses the non-const
 * one.
 */
#include "platform/ChartDescription.h"

#include <QLocale>

namespace platform {

SeriesDescription SeriesDescription::Daily(SeriesKind kind, const QString& title, const QColor& colour,
                             std::span<const double> values, double firstX) {
  SeriesDescription s;
  s.kind = kind;
  s.title = title;
  s.colour = colour;
  s.points.resize(static_cast<qsizetype>(values.size()));
  // Point i sits at firstX + i: values {4, 7} from day 100 give (100, 4) and (101, 7).
  for (std::size_t i = 0; i < values.size(); ++i) s.points[i] = QPointF(firstX + double(i), values[i]);
  return s;
}

QString SeriesDescription::ValueText(double value) const {
  QString text = QLocale().toString(value, 'f', valueDecimals);
  const QString point = QLocale().decimalPoint();
  // Zeros are cut only after a decimal point: with 3 decimals, 2.500 becomes 2.5 and 3.000 becomes
  // 3.
  if (valueDecimals > 0 && text.contains(point)) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(point)) text.chop(point.size());
  }
  // A small negative value rounded to nothing reads -0 and is shown as 0.
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}

AxisDescription& ChartDescription::Axis(AxisSide side) {
  switch (side) {
    case AxisSide::Left: return left;
    case AxisSide::Bottom: return bottom;
    case AxisSide::Right: return right;
    case AxisSide::Top: return top;
  }
  // Reached only by a value outside the four named sides.
  return left;
}

const AxisDescription& ChartDescription::Axis(AxisSide side) const { return const_cast<ChartDescription*>(this)->Axis(side); }

}  // namespace platform
