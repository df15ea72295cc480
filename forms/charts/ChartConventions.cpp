/*
 * Turns the workspace's chart settings into the look and daily x axis of a chart description, and
 * maps daily values and calendar dates to x positions. Every x helper follows one rule: with dates
 * on, x is the date's chart day; with dates off, the start date sits at x = 1 and each later day
 * adds one. ReadoutCaption turns a chart point back into the window caption text.
 */
#include "charts/ChartConventions.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include <cmath>

#include "app/Workspace.h"
#include "platform/ChartDates.h"
#include "platform/ChartDescription.h"
#include "platform/NumberFormat.h"

ChartSettings ReadChartSettings(const Workspace& workspace) {
  return workspace.chartSettings;
}

namespace chartconv {

void ApplyAppearance(platform::ChartDescription& description, const ChartSettings& settings, const QString& name,
                     const QString& unit) {
  description.title = QStringList{name};
  description.backgroundGradient = settings.backgrounds;
  description.left.title = unit;
  description.left.grid = settings.grids;
  description.bottom.grid = settings.grids;
}

void ApplyDailyAxis(platform::ChartDescription& description, const ChartSettings& settings, const dateCl::Date& start, int days) {
  platform::AxisDescription& x = description.bottom;
  x.dateLabels = settings.dates;
  x.dateFormat = kDateLabels;
  x.minimum = DailyFirstX(settings.dates, start);
  // With dates the range ends `days` after the start's chart day; without, it runs 1 to days, so
  // days = 30 gives 1..30.
  x.maximum = settings.dates ? platform::ChartDay(start) + days : static_cast<double>(days);
}

double DailyFirstX(bool dates, const dateCl::Date& start) { return dates ? platform::ChartDay(start) : 1.0; }

QList<QPointF> DailyPoints(std::span<const double> values, double firstX, int days) {
  // A negative `days` counts as zero, and a shorter row yields only its own values: 5 values with
  // days = 7 give 5 points.
  const std::size_t n = std::min(values.size(), static_cast<std::size_t>(std::max(days, 0)));
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(n));
  for (std::size_t i = 0; i < n; ++i) points.append(QPointF(firstX + static_cast<double>(i), values[i]));
  return points;
}

double DailyX(bool dates, const dateCl::Date& start, const dateCl::Date& date) {
  const double day = platform::ChartDay(date);
  // Without dates the start maps to 1, so a date three chart days after the start gives 4.
  return dates ? day : day - platform::ChartDay(start) + 1.0;
}

QString ReadoutCaption(bool dates, double x, double y) {
  QString xText;
  if (dates) {
    xText = platform::ShortDate(x);
  } else {
    // The day number is cut toward zero, so 3.7 reads as 3.
    xText = QString::number(static_cast<long long>(std::trunc(x)));
  }
  return kReadoutPrefix + xText + QStringLiteral(", y: ") + platform::FormatGeneral(y, 3) + QStringLiteral("]");
}

}  // namespace chartconv
