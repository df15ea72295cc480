// What every chart window shares: the chart and print settings as one value, the look those settings give a chart, the x axis and
// x values of a daily chart, and the coordinate readout text.
//
// How a chart window uses it, at each rebuild of its charts:
//   const ChartSettings settings = ReadChartSettings(workspace);
//   platform::ChartDescription description;
//   ApplyAppearance(description, settings, name, unit);           // background, grids, titles
//   ApplyDailyAxis(description, settings, start, days);           // x range and labels
//   series.points = DailyPoints(row, DailyFirstX(settings.dates, start), days);
//   ... add the series, then chart->SetDescription(description);
// The readout (ReadoutCaption) and the zoom and enlarge behaviour live in
// ChartStack, which holds the charts of a window.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <span>

#include "DATECL.h"
#include "charts/ChartPageLayout.h"
#include "charts/ChartSettings.h"

class Workspace;

namespace platform {
struct ChartDescription;
}

// The chart settings as the options window has set them; the defaults while
// there is no options window.
ChartSettings ReadChartSettings(const Workspace& workspace);

namespace chartconv {

// Background gradient end colours of the daily charts.
inline const QColor kLightBlue{128, 128, 255};
inline const QColor kGray{128, 128, 128};
inline const QString kDateLabels = QStringLiteral("dd/MM/yyyy");
// The window's own caption comes back when the mouse leaves a plot area.
inline const QString kReadoutPrefix = QStringLiteral("Time Series [x: ");

// Background gradient, axis grids, the chart's title (the variable's name)
// and its left-axis title (the unit).
void ApplyAppearance(platform::ChartDescription& description, const ChartSettings& settings, const QString& name,
                     const QString& unit);

// The x axis of a daily chart: with dates, from the start date to start +
// days, labelled "dd/mm/yyyy"; without, from 1 to days. Fixed limits, so a
// rebuild replaces whatever range a zoom had set.
void ApplyDailyAxis(platform::ChartDescription& description, const ChartSettings& settings, const dateCl::Date& start, int days);

// The x value of day 0: the start date's date value, or 1.
double DailyFirstX(bool dates, const dateCl::Date& start);
// Day i at (firstX + i, values[i]), for the first `days` values (fewer when
// the row holds fewer).
QList<QPointF> DailyPoints(std::span<const double> values, double firstX, int days);

// The x position of a calendar date on a daily chart (an observation's day).
double DailyX(bool dates, const dateCl::Date& start, const dateCl::Date& date);

// The caption while the mouse is over a chart's plot area:
// "Time Series [x: " x ", y: " y "]", x a short date or a whole day number,
// y in general format with 3 digits.
QString ReadoutCaption(bool dates, double x, double y);

}  // namespace chartconv
