// The program's one date type: a calendar date with a time of day, kept both
// as calendar fields and as a day number (Julian Day Number minus one, plus
// the fraction of the day elapsed). Arithmetic and ordering use the day number.
#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace dateCl {

// Codes of the text formats of Date::Format.
enum FormatCode : int {
  kFormatMonthDayYear = 0,      // 3/7/2001
  kFormatWeekday = 1,           // Wednesday
  kFormatMonthName = 2,         // March
  kFormatLong = 3,              // Wednesday, March 7, 2001
  kFormatDayMonthNameYear = 4,  // 7 March 2001
  kFormatCompact = 5,           // 20010307
  kFormatDayMonthYear = 6,      // 7/3/2001 (every file writes this one)
  kFormatPadded = 7,            // 07/03/2001 (also every unknown code)
  kFormatPaddedTime = 8,        // 07/03/2001 14:05:09
};

class Date {
 public:
  // All fields zero, day number 0.
  Date() = default;
  // Midnight of the given day number.
  explicit Date(long dayNumber);
  // Throws std::invalid_argument naming the first violated range condition.
  // A day beyond the month's end is kept as given; the day number then lies
  // in the following month.
  Date(int month, int day, int year, int hour = 0, int minute = 0, int sec = 0);
  // Recomputes the day number from the fields, so a fraction of the day finer
  // than a second is dropped.
  Date(const Date& other);
  // Member by member: the target is identical to the source.
  Date& operator=(const Date& other) = default;
  virtual ~Date() = default;

  Date& operator+=(double days);
  // Prefix increment; returns a copy of the new value.
  Date operator++();
  bool operator<(const Date& other) const { return julianDay < other.julianDay; }
  bool operator==(const Date& other) const { return julianDay == other.julianDay; }

  // 1 for 1 January; the time of day does not count.
  int DayOfYear() const;
  // Fields from the local clock.
  Date& SetToNow();

  // The date as text in the given format; an unknown code gives format 7.
  // A date that does not fit the format gives "invalid date", "invalid day"
  // or "invalid month".
  std::string Format(int code) const;
  // Format in the program-wide print format.
  std::string Format() const { return Format(PrintFormat()); }

  // Atomic: two runs or writers in one process may set it at once.
  static void SetPrintFormat(int code) { printFormat.store(code, std::memory_order_relaxed); }
  static int PrintFormat() { return printFormat.load(std::memory_order_relaxed); }

  void UpdateDayOfWeek();
  void CalendarFromJulian();
  void JulianFromCalendar();

  double julianDay = 0.0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t year = 0;
  std::int8_t dayOfWeek = 0;  // 1 = Sunday ... 7 = Saturday; 0 in a default date
  std::int16_t hour = 0;
  std::int16_t minute = 0;
  std::int16_t sec = 0;

 private:
  // Month/day/year until a writer switches to day/month/year.
  static inline std::atomic<int> printFormat{kFormatMonthDayYear};
};

// A year that a date holds and a file can carry back: not 0 (a date with
// year 0 prints as no date), within 16 bits. Every reader of dates asks this.
inline bool IsFileYear(int year) { return year != 0 && year >= INT16_MIN && year <= INT16_MAX; }

// 31 December of the date's year, at 00:00.
Date LastDayOfYear(const Date& date);

// Steps over one whitespace-delimited word (a date column); the date keeps
// its value.
std::istream& operator>>(std::istream& in, Date& date);

}  // namespace dateCl
