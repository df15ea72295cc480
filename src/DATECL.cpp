/*
 * Converts between calendar fields and a day number with integer Gregorian formulas, and
 * recomputes the weekday after each conversion. Each operation takes one side as given and
 * rebuilds the other. The field and copy constructors go from fields to day number. The day-number
 * constructor, += and ++ go from day number to fields. Format only reads the fields and weekday,
 * and gives an error text when they do not fit the chosen form.
 */
#include "DATECL.h"

#include <cstdlib>
#include <ctime>
#include <istream>
#include <stdexcept>

#include "TextFile.h"

namespace dateCl {

namespace {

constexpr double kSecondsPerDay = 86400.0;

constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

constexpr const char* kInvalidDate = "invalid date";
constexpr const char* kInvalidDay = "invalid day";
constexpr const char* kInvalidMonth = "invalid month";
constexpr const char* kBeforeCommonEra = " B.C.E.";

void Require(bool ok, const char* condition) {
  if (!ok) throw std::invalid_argument(condition);
}

bool MonthInRange(int month) { return month >= 1 && month <= 12; }

}  // namespace

Date::Date(long dayNumber) : julianDay(static_cast<double>(dayNumber)) { CalendarFromJulian(); }

Date::Date(int month_, int day_, int year_, int hour_, int minute_, int sec_) {
  // Order matters: the first failing condition names the error.
  Require(hour_ >= 0, "hour >= 0");
  Require(hour_ < 24, "hour < 24");
  Require(minute_ >= 0, "minute >= 0");
  Require(minute_ < 60, "minute < 60");
  Require(sec_ >= 0, "sec >= 0");
  Require(sec_ < 60, "sec < 60");
  Require(month_ > 0, "month > 0");
  Require(month_ < 13, "month < 13");
  Require(day_ > 0, "day > 0");
  Require(day_ < 32, "day < 32");
  month = static_cast<std::int16_t>(month_);
  day = static_cast<std::int16_t>(day_);
  year = static_cast<std::int16_t>(year_);
  hour = static_cast<std::int16_t>(hour_);
  minute = static_cast<std::int16_t>(minute_);
  sec = static_cast<std::int16_t>(sec_);
  JulianFromCalendar();
}

Date::Date(const Date& other)
    : month(other.month), day(other.day), year(other.year), hour(other.hour), minute(other.minute), sec(other.sec) {
  JulianFromCalendar();
}

Date& Date::operator+=(double days) {
  julianDay += days;
  CalendarFromJulian();
  return *this;
}

// The returned copy goes through the copy constructor, so its day number is rebuilt from the
// fields rather than copied.
Date Date::operator++() {
  julianDay += 1.0;
  CalendarFromJulian();
  return Date(*this);
}

void Date::UpdateDayOfWeek() {
  long n = static_cast<long>(julianDay);
  // The stored number is the Julian Day Number minus one, so n + 2 is that number plus one, which
  // is 0 on a Sunday; e.g. 1 January 2000 has n = 2451544, (n + 2) % 7 = 6, and the weekday is 7,
  // Saturday.
  dayOfWeek = static_cast<std::int8_t>((n + 2) % 7 + 1);
}

void Date::JulianFromCalendar() {
  long a = (14 - month) / 12;
  long y = year + 4800L - a;
  long m = month + 12 * a - 3;
  // a is 1 for January and February, which count as months 10 and 11 of the year before so that a
  // leap day falls last; 1 January 2000 gives a = 1, y = 6799, m = 10 and n = 2451544, one below
  // its Julian Day Number.
  long n = (153 * m + 2) / 5 + day + 365 * y + y / 4 - y / 100 + y / 400 - 32046;
  // The time becomes the fraction of the day; 14:05:09 adds 50709 / 86400.
  julianDay = static_cast<double>(n) + (3600.0 * hour + 60.0 * minute + sec) / kSecondsPerDay;
  UpdateDayOfWeek();
}

void Date::CalendarFromJulian() {
  long n = static_cast<long>(julianDay);
  // Truncating each step means a time the day number cannot hold exactly
  // reads back one second early.
  double s = (julianDay - static_cast<double>(n)) * kSecondsPerDay;
  int h = static_cast<int>(s / 3600.0);
  int mi = static_cast<int>((s - 3600.0 * h) / 60.0);
  int se = static_cast<int>(s - 3600.0 * h - 60.0 * mi);
  hour = static_cast<std::int16_t>(h);
  minute = static_cast<std::int16_t>(mi);
  sec = static_cast<std::int16_t>(se);

  // Inverse of the formula in JulianFromCalendar: b counts 400-year cycles, d counts 4-year
  // cycles, and m is the month counted from March. Day 2451544 gives b = 67, d = 99, m = 10, and
  // so 1 January 2000.
  long c = n + 32045;
  long b = (4 * c + 3) / 146097;
  c = c - (146097 * b) / 4;
  long d = (4 * c + 3) / 1461;
  c = c - (1461 * d) / 4;
  long m = (5 * c + 2) / 153;
  day = static_cast<std::int16_t>(c - (153 * m + 2) / 5 + 1);
  month = static_cast<std::int16_t>(m + 3 - 12 * (m / 10));
  year = static_cast<std::int16_t>(100 * b + d - 4800 + m / 10);
  UpdateDayOfWeek();
}

int Date::DayOfYear() const {
  Date first(1, 1, year);
  // The difference keeps this date's fraction of a day, and the cast truncates it; 1 January at
  // 12:00 gives 0.5 + 1 = 1.5, so 1.
  return static_cast<int>(julianDay - first.julianDay + 1.0);
}

Date& Date::SetToNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // POSIX localtime_r fills the caller's struct rather than shared static storage.
  localtime_r(&now, &local);
  // struct tm counts months from 0 and years from 1900.
  month = static_cast<std::int16_t>(local.tm_mon + 1);
  day = static_cast<std::int16_t>(local.tm_mday);
  year = static_cast<std::int16_t>(local.tm_year + 1900);
  hour = static_cast<std::int16_t>(local.tm_hour);
  minute = static_cast<std::int16_t>(local.tm_min);
  sec = static_cast<std::int16_t>(local.tm_sec);
  JulianFromCalendar();
  return *this;
}

std::string Date::Format(int code) const {
  // A default date has every field 0, so the numeric forms print it as an invalid date.
  const bool fieldsSet = day != 0 && month != 0 && year != 0;
  const bool weekdayKnown = dayOfWeek >= 1 && dayOfWeek <= 7;
  switch (code) {
    case kFormatMonthDayYear:
      return fieldsSet ? textio::Format("%1d/%1d/%02d", month, day, year) : kInvalidDate;
    case kFormatWeekday:
      return weekdayKnown ? kDayNames[dayOfWeek - 1] : kInvalidDay;
    case kFormatMonthName:
      return MonthInRange(month) ? kMonthNames[month - 1] : kInvalidMonth;
    case kFormatLong: {
      if (!MonthInRange(month) || !weekdayKnown) return kInvalidDate;
      std::string text = std::string(kDayNames[dayOfWeek - 1]) + ", " + kMonthNames[month - 1] + " " +
                         textio::Format("%d, %02d", day, std::abs(static_cast<int>(year)));
      // A negative year prints as its magnitude with the suffix; year -44 gives "44 B.C.E.".
      if (year < 0) text += kBeforeCommonEra;
      return text;
    }
    case kFormatDayMonthNameYear: {
      if (!MonthInRange(month) || dayOfWeek < 0 || dayOfWeek > 7) return kInvalidDate;
      std::string text = textio::Format("%d ", day) + kMonthNames[month - 1] + textio::Format(" %02d", year);
      if (year < 0) text += kBeforeCommonEra;
      return text;
    }
    case kFormatCompact:
      // Year 2001, month 3, day 7 gives 20010307; a year below 1 is refused.
      return (day != 0 && month != 0 && year >= 1) ? textio::Format("%04d%02d%02d", year, month, day) : kInvalidDate;
    case kFormatDayMonthYear:
      return fieldsSet ? textio::Format("%1d/%1d/%02d", day, month, year) : kInvalidDate;
    case kFormatPaddedTime:
      return fieldsSet ? textio::Format("%02d/%02d/%04d %02d:%02d:%02d", day, month, year, hour, minute, sec)
                       : kInvalidDate;
    case kFormatPadded:
    default:
      return fieldsSet ? textio::Format("%02d/%02d/%04d", day, month, year) : kInvalidDate;
  }
}

Date LastDayOfYear(const Date& date) {
  Date nextNewYear(1, 1, date.year + 1);
  // Built from the whole day number, so the result is at midnight; for 2000 it is one day before 1
  // January 2001.
  return Date(static_cast<long>(nextNewYear.julianDay - 1.0));
}

std::istream& operator>>(std::istream& in, Date& /*date*/) {
  std::string word;
  in >> word;
  return in;
}

}  // namespace dateCl
