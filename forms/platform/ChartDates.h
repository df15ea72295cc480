// Day numbers of the chart axes (whole days since 30 December 1899) for the
// engine's dates.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <cmath>

#include "DATECL.h"
#include "platform/ChartDescription.h"

namespace platform {

inline QDate ToQDate(const dateCl::Date& date) { return QDate(date.year, date.month, date.day); }

// Day number of the date; day d of a run is ChartDay(start) + d.
inline double ChartDay(const dateCl::Date& date) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(ToQDate(date)));
}

// The date of a day number's whole day.
inline QDate DayDate(double dayNumber) { return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dayNumber))); }

// A day number as the user's short date (the readout of a date axis).
inline QString ShortDate(double dayNumber) { return QLocale().toString(DayDate(dayNumber), QLocale::ShortFormat); }

}  // namespace platform
