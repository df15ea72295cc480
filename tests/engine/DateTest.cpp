/*
 * Checks the date class against independently computed day numbers and weekdays, then covers
 * stepping, day of year, range errors, the nine text formats, parsing back, ordering and the
 * current time. A date holds calendar fields plus a day number whose fraction is the time of day.
 * Several tests pin when one is rebuilt from the other: the field constructor derives the number,
 * += rebuilds the fields, assignment copies both, and a copy rebuilds the number from the fields.
 * The print format is program-wide state, so the test that changes it restores it with a guard.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "DATECL.h"
#include "TextFile.h"

using dateCl::Date;

namespace {

// Restores the program-wide print format after a test changes it.
class PrintFormatGuard {
 public:
  // Saves the program-wide print format at construction so the destructor puts it back even when a
  // failed assertion returns from the test early.
  PrintFormatGuard() : saved_(Date::PrintFormat()) {}
  ~PrintFormatGuard() { Date::SetPrintFormat(saved_); }

 private:
  int saved_;
};

// Each row pairs a calendar date with its day number and weekday; for example 1 January 2000 has
// day number 2451544 and weekday 7, a Saturday when 1 is Sunday.
struct KnownDate {
  int month, day, year;
  long dayNumber;  // Julian Day Number minus one
  int dayOfWeek;   // 1 = Sunday
};

// Day numbers worked out independently (proleptic Gregorian ordinal + 1721424).
const KnownDate kKnownDates[] = {
    {1, 1, 2000, 2451544, 7},  {3, 7, 2001, 2451975, 4},   {1, 5, 2003, 2452644, 1},
    {2, 28, 1900, 2415078, 4}, {3, 1, 1900, 2415079, 5},   {2, 29, 2000, 2451603, 3},
    {2, 29, 2004, 2453064, 1}, {12, 31, 1999, 2451543, 6}, {12, 31, 2000, 2451909, 1},
};

// Compares all six fields, with the time defaulting to midnight, so a date-only check also catches
// a stray hour, minute or second.
void ExpectFields(const Date& d, int month, int day, int year, int hour = 0, int minute = 0, int sec = 0) {
  EXPECT_EQ(d.month, month);
  EXPECT_EQ(d.day, day);
  EXPECT_EQ(d.year, year);
  EXPECT_EQ(d.hour, hour);
  EXPECT_EQ(d.minute, minute);
  EXPECT_EQ(d.sec, sec);
}

}  // namespace

// Each known date is checked both ways: fields to day number and weekday, and day number back to
// fields at midnight. The rows cover February and year ends in 1900, which is not a leap year, and
// in 2000, which is.
TEST(DateTest, KnownDatesConvertBothWays) {
  for (const auto& k : kKnownDates) {
    SCOPED_TRACE(std::to_string(k.day) + "/" + std::to_string(k.month) + "/" + std::to_string(k.year));
    Date fromFields(k.month, k.day, k.year);
    EXPECT_EQ(fromFields.julianDay, static_cast<double>(k.dayNumber));
    EXPECT_EQ(fromFields.dayOfWeek, k.dayOfWeek);
    Date fromNumber(k.dayNumber);
    ExpectFields(fromNumber, k.month, k.day, k.year);
    EXPECT_EQ(fromNumber.dayOfWeek, k.dayOfWeek);
  }
}

TEST(DateTest, TimeOfDayIsTheFractionOfTheDayNumber) {
  Date d(3, 7, 2001, 14, 5, 9);
  // 14:05:09 is 50400 + 300 + 9 = 50709 seconds, so the day number grows by 50709/86400, about
  // 0.587, while the weekday stays that of the whole day.
  EXPECT_DOUBLE_EQ(d.julianDay, 2451975.0 + (3600.0 * 14 + 60 * 5 + 9) / 86400.0);
  EXPECT_EQ(d.dayOfWeek, 4);
}

TEST(DateTest, SteppingCrossesMonthEndsLeapDaysAndYearEnds) {
  struct Case {
    int month, day, year;
    double days;
    int toMonth, toDay, toYear;
  } cases[] = {
      {1, 31, 2001, 1, 2, 1, 2001},  {2, 28, 1900, 1, 3, 1, 1900},   // 1900 is not a leap year
      {2, 28, 2000, 1, 2, 29, 2000}, {2, 28, 2004, 1, 2, 29, 2004},  // 2000 and 2004 are
      {2, 28, 2001, 1, 3, 1, 2001},  {12, 31, 1999, 1, 1, 1, 2000},  {1, 1, 2000, -1, 12, 31, 1999},
      {3, 1, 2000, -1, 2, 29, 2000}, {3, 1, 1900, -1, 2, 28, 1900},  {1, 1, 2001, 365, 1, 1, 2002},
      {1, 1, 2000, 366, 1, 1, 2001}, {4, 30, 2001, 31, 5, 31, 2001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year) + " + " +
                 std::to_string(c.days));
    Date d(c.month, c.day, c.year);
    d += c.days;
    ExpectFields(d, c.toMonth, c.toDay, c.toYear);
    Date e(c.month, c.day, c.year);
    // Rows that step by exactly one day also check that prefix ++ lands on the same date and
    // returns the stepped value.
    if (c.days == 1) {
      Date returned = ++e;
      ExpectFields(e, c.toMonth, c.toDay, c.toYear);
      EXPECT_EQ(returned.julianDay, e.julianDay);
    }
  }
}

TEST(DateTest, DayOfYear) {
  // Day of year counts from 1 on 1 January, so 1 March is 31 + 29 + 1 = 61 in 2000 and 31 + 28 + 1
  // = 60 in 1900; the time of day does not change it.
  EXPECT_EQ(Date(12, 31, 2000, 23, 0, 0).DayOfYear(), 366);
  EXPECT_EQ(Date(12, 31, 2001).DayOfYear(), 365);
  EXPECT_EQ(Date(12, 31, 1900).DayOfYear(), 365);
  EXPECT_EQ(Date(12, 31, 2004).DayOfYear(), 366);
  EXPECT_EQ(Date(3, 1, 2000).DayOfYear(), 61);
  EXPECT_EQ(Date(3, 1, 1900).DayOfYear(), 60);
  for (int year : {1900, 1999, 2000, 2001, 2004}) EXPECT_EQ(Date(1, 1, year, 12, 30, 0).DayOfYear(), 1);
}

TEST(DateTest, DayBeyondMonthEndKeepsFieldsUntilStepped) {
  // 31 February 2001 is accepted and kept in the fields for formatting, but its day number is that
  // of 3 March (28 days plus 3). Comparisons go by that number, and += 0 rebuilds the fields from
  // it.
  Date d(2, 31, 2001);
  EXPECT_EQ(d.Format(6), "31/2/2001");
  EXPECT_EQ(d.julianDay, Date(3, 3, 2001).julianDay);
  EXPECT_FALSE(d < Date(3, 3, 2001));
  EXPECT_TRUE(Date(3, 2, 2001) < d);
  d += 0;
  EXPECT_EQ(d.Format(6), "3/3/2001");
}

TEST(DateTest, TimeReadsBackOneSecondEarlyAfterArithmetic) {
  // Arithmetic rebuilds the fields from the fractional day number: 00:01:00 plus nothing reads
  // back as 00:00:59, while whole-day steps from midnight stay on midnight.
  Date d(1, 1, 2000, 0, 1, 0);
  d += 0;
  ExpectFields(d, 1, 1, 2000, 0, 0, 59);

  Date midnight(1, 1, 2000);
  ++midnight;
  ExpectFields(midnight, 1, 2, 2000);
  midnight += 1;
  ExpectFields(midnight, 1, 3, 2000);
}

TEST(DateTest, CopyRecomputesDayNumberAssignmentKeepsIt) {
  Date source(1, 1, 2000);
  source += 0.3;  // not a whole number of seconds
  Date assigned;
  assigned = source;
  EXPECT_EQ(assigned.julianDay, source.julianDay);
  EXPECT_EQ(assigned.dayOfWeek, source.dayOfWeek);
  // The copy rebuilds its day number from the source's whole-second fields, which read back below
  // the fractional source value, so it comes out lower; assignment keeps the exact number and the
  // weekday.
  Date copied(source);
  EXPECT_LT(copied.julianDay, source.julianDay);
  EXPECT_EQ(copied.julianDay, 2451544.0 + (3600.0 * source.hour + 60.0 * source.minute + source.sec) / 86400.0);
}

TEST(DateTest, FieldRangeErrorsNameTheFirstFailedCondition) {
  struct Case {
    int month, day, year, hour, minute, sec;
    const char* message;
  } cases[] = {
      {13, 1, 2000, 0, 0, 0, "month < 13"},  {0, 0, 2000, 24, 0, 0, "hour < 24"},   {1, 1, 2000, -1, 0, 0, "hour >= 0"},
      {1, 1, 2000, 0, 60, 0, "minute < 60"}, {1, 1, 2000, 0, -1, 0, "minute >= 0"}, {1, 1, 2000, 0, 0, 60, "sec < 60"},
      {1, 1, 2000, 0, 0, -1, "sec >= 0"},    {0, 1, 2000, 0, 0, 0, "month > 0"},    {1, 0, 2000, 0, 0, 0, "day > 0"},
      {1, 32, 2000, 0, 0, 0, "day < 32"},
  };
  // The messages show the order of the checks: month < 13 first, then the time fields, and only
  // then month > 0 and the day bounds. So {0, 0, 2000, 24, ...} fails on hour < 24, although its
  // month and day are also out of range.
  for (const auto& c : cases) {
    try {
      Date d(c.month, c.day, c.year, c.hour, c.minute, c.sec);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_NO_THROW(Date(2, 31, -200, 23, 59, 59));  // day not checked against the month, year unbounded
}

TEST(DateTest, AllNineFormats) {
  const Date d(3, 7, 2001, 14, 5, 9);
  const char* expected[] = {"3/7/2001", "Wednesday", "March",      "Wednesday, March 7, 2001", "7 March 2001",
                            "20010307", "7/3/2001",  "07/03/2001", "07/03/2001 14:05:09"};
  // Codes 0 to 8 each select a format; codes outside that range, here 9 and -1, give the same text
  // as code 7.
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(d.Format(code), expected[code]) << "code " << code;
  EXPECT_EQ(d.Format(9), "07/03/2001");
  EXPECT_EQ(d.Format(-1), "07/03/2001");

  const Date jan(1, 5, 2003);
  // Code 6 drops leading zeros (5/1/2003) where code 7 pads day and month to two digits.
  EXPECT_EQ(jan.Format(6), "5/1/2003");
  EXPECT_EQ(jan.Format(7), "05/01/2003");
  EXPECT_EQ(jan.Format(3), "Sunday, January 5, 2003");
}

TEST(DateTest, YearsBeforeTheCommonEra) {
  // For year -44, code 3 writes it as 44 B.C.E., code 4 keeps the sign, and code 5 has no text for
  // it.
  Date d(3, 7, -44);
  EXPECT_NE(d.Format(3).find(", March 7, 44 B.C.E."), std::string::npos);
  EXPECT_EQ(d.Format(4), "7 March -44 B.C.E.");
  EXPECT_EQ(d.Format(5), "invalid date");
}

TEST(DateTest, DefaultDateFormatsAsInvalid) {
  // A default date has day number and weekday 0, so every format reports it as invalid, and the
  // day-name and month-name codes have texts of their own.
  const Date d;
  EXPECT_EQ(d.julianDay, 0.0);
  EXPECT_EQ(d.dayOfWeek, 0);
  for (int code : {0, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(d.Format(code), "invalid date") << "code " << code;
  EXPECT_EQ(d.Format(1), "invalid day");
  EXPECT_EQ(d.Format(2), "invalid month");
}

// Formatting used to share one static buffer, so two dates in one expression
// printed the same text.
TEST(DateTest, TwoFormattedDatesKeepTheirOwnText) {
  // Both texts are built in one expression, so each Format call must return its own string for the
  // result to hold both dates.
  Date a(1, 1, 2000), b(12, 31, 2001);
  std::string both = a.Format(6) + " - " + b.Format(6);
  EXPECT_EQ(both, "1/1/2000 - 31/12/2001");
}

TEST(DateTest, PrintFormatChoosesTheDefaultText) {
  PrintFormatGuard guard;
  // Format with no code uses the code last given to SetPrintFormat.
  Date d(3, 7, 2001);
  Date::SetPrintFormat(0);
  EXPECT_EQ(d.Format(), "3/7/2001");
  Date::SetPrintFormat(6);
  EXPECT_EQ(d.Format(), "7/3/2001");
}

TEST(DateTest, WrittenTextParsesBack) {
  for (const auto& k : kKnownDates) {
    Date written(k.month, k.day, k.year, 14, 5, 9);
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, sec = 0;
    // Format 6 writes day/month/year unpadded, format 8 adds the time, and format 5 is eight
    // digits read back with widths 4, 2 and 2. Each parse must rebuild the same day number.
    ASSERT_EQ(textio::Scan(written.Format(6).c_str(), "%d/%d/%d", &day, &month, &year), 3);
    EXPECT_EQ(Date(month, day, year).julianDay, static_cast<double>(k.dayNumber));
    ASSERT_EQ(textio::Scan(written.Format(8).c_str(), "%d/%d/%d %d:%d:%d", &day, &month, &year, &hour, &minute, &sec),
              6);
    EXPECT_EQ(Date(month, day, year, hour, minute, sec).julianDay, written.julianDay);
    ASSERT_EQ(textio::Scan(written.Format(5).c_str(), "%4d%2d%2d", &year, &month, &day), 3);
    EXPECT_EQ(Date(month, day, year).julianDay, static_cast<double>(k.dayNumber));
  }
}

TEST(DateTest, ExtractionStepsOverADateColumn) {
  // Extraction reads over the date text so the next value lands in the double, but the date keeps
  // the day number of 1 January 2000.
  std::istringstream in("07/03/2001 42.5");
  Date d(1, 1, 2000);
  double value = 0;
  in >> d >> value;
  EXPECT_EQ(value, 42.5);
  EXPECT_EQ(d.julianDay, 2451544.0);
}

TEST(DateTest, OrdersByDayNumber) {
  // Ordering uses the fractional day number, so 06:00 sorts before 18:00 on the same day; a date
  // made from day number 2451544 equals one made from its fields.
  Date morning(1, 1, 2000, 6, 0, 0), evening(1, 1, 2000, 18, 0, 0), next(1, 2, 2000);
  EXPECT_TRUE(morning < evening);
  EXPECT_TRUE(evening < next);
  EXPECT_FALSE(next < morning);
  EXPECT_TRUE(Date(1, 1, 2000) == Date(2451544L));
}

TEST(DateTest, SetToNowGivesAValidDate) {
  Date d;
  // SetToNow must give fields that rebuild exactly its day number, with a year no earlier than
  // 2020.
  d.SetToNow();
  EXPECT_GE(d.year, 2020);
  EXPECT_EQ(d.julianDay, Date(d.month, d.day, d.year, d.hour, d.minute, d.sec).julianDay);
}
