/*
 * Tests CInputSeries, a grid of float values by day and column that is sized at construction,
 * filled from text lines by ParseBlock and optionally given clear-sky solar radiation by
 * EstimateSolarRadiation. ParseBlock picks a layout from how many numbers the first line holds and
 * holds later lines to it, reporting the failing row and a reason through a BlockError. The solar
 * tests go from degree trigonometry through sunrise and sunset times and half-hour radiation to
 * the daily estimate, which writes the radiation column and leaves the other columns alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CInputSeries.h"
#include "DATECL.h"
#include "support/Tolerance.h"

using dateCl::Date;

namespace {

// Builds a series of the given day count with every input column, kind 1 and no name, parses the
// lines from row 0, and checks the result against expectOk, printing the parser's reason when they
// differ; the series is returned even when parsing fails.
CInputSeries Parsed(int days, const std::vector<std::string>& lines, bool expectOk = true) {
  CInputSeries s(days, kInputColumnCount, 1, "");
  CInputSeries::BlockError error;
  EXPECT_EQ(s.ParseBlock(lines, 0, &error), expectOk) << error.reason;
  return s;
}

// Collects one day's values across all columns in column order, so a whole day compares as one
// vector.
std::vector<float> Day(const CInputSeries& s, int day) {
  std::vector<float> v;
  for (int c = 0; c < kInputColumnCount; ++c) v.push_back(s.Value(c, day));
  return v;
}

}  // namespace

TEST(CInputSeriesTest, ConstructedSeriesIsZero) {
  CInputSeries s(10, 5, 1, "R1");
  EXPECT_EQ(s.days, 10);
  EXPECT_EQ(s.columns, 5);
  EXPECT_EQ(s.kind, 1);
  EXPECT_EQ(s.name, "R1");
  // Values are one flat vector of days times columns, 10 by 5 here, all zero until parsed or
  // estimated.
  EXPECT_EQ(s.values.size(), 50u);
  for (float v : s.values) EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(s.radiationEstimated);
  EXPECT_FALSE(s.shortLayout);
}

TEST(CInputSeriesTest, ParseFloatsStopsAtTheFirstNonNumber) {
  EXPECT_EQ(CInputSeries::ParseFloats("1 2.5\t-3e1  4"), (std::vector<float>{1, 2.5f, -30, 4}));
  // Parsing ends at the first token that is not a number, so "1 2 x 4" yields only the two values
  // before x, and a leading non-number yields nothing.
  EXPECT_EQ(CInputSeries::ParseFloats("1 2 x 4"), (std::vector<float>{1, 2}));
  EXPECT_TRUE(CInputSeries::ParseFloats("x 1 2").empty());
  EXPECT_TRUE(CInputSeries::ParseFloats("").empty());
}

TEST(CInputSeriesTest, LayoutsFillTheColumns) {
  struct Case {
    const char* firstLine;
    bool isShort, estimated;
    std::vector<float> day0;  // columns 0 to 4 (the radiation column before any estimate)
  } cases[] = {
      {"10 2 5 3 100", false, false, {10, 2, 5, 3, 100}},
      {"10 2 5 3", false, true, {10, 2, 5, 3, 0}},
      {"4 7", true, true, {4, 7, 7, 4, 0}},
      {"4 7 90", true, false, {4, 7, 7, 4, 90}},
      {"4 7 90 # trailing note", true, false, {4, 7, 7, 4, 90}},
  };
  // Five numbers give the full layout with radiation; four give the full layout with radiation
  // left at zero for estimating; two give the short layout, spread as a, b, b, a, so "4 7" becomes
  // 4, 7, 7, 4, 0; three add radiation to the short layout. The trailing note is ignored because
  // number parsing stops at the #.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstLine);
    CInputSeries s = Parsed(1, {c.firstLine});
    EXPECT_EQ(s.shortLayout, c.isShort);
    EXPECT_EQ(s.radiationEstimated, c.estimated);
    EXPECT_EQ(Day(s, 0), c.day0);
  }
}

TEST(CInputSeriesTest, FullLayoutAcceptsRadiationOnLaterLines) {
  // The layout comes from the first line, so a four-value first line marks radiation as estimated
  // even though the second line supplies a fifth value, which is still stored.
  CInputSeries s = Parsed(2, {"1 2 3 4", "5 6 7 8 9"});
  EXPECT_TRUE(s.radiationEstimated);
  EXPECT_EQ(Day(s, 1), (std::vector<float>{5, 6, 7, 8, 9}));
}

// A day with missing or surplus values used to read as a day of zeros.
TEST(CInputSeriesTest, BadDataLinesAreReportedWithTheirRow) {
  // Rows are zero-based line indices; a missing line is reported at the index one past the last
  // line given, and a first line fails when its number count matches neither layout.
  struct Case {
    std::vector<std::string> lines;
    std::size_t badRow;
  } cases[] = {
      {{"1", "1 2 3 4"}, 0},            // no layout
      {{"1 2 3 4 5 6", "1 2 3 4"}, 0},  // no layout
      {{"no numbers", "1 2 3 4"}, 0},
      {{"1 2 3 4 5", "1 2 3 4"}, 1},    // fewer than the first line
      {{"1 2 3 4", "1 2 x 4"}, 1},      // malformed number
      {{"1 2 3 4", "1 2 3 4 5 6"}, 1},  // more than the full layout takes
      {{"1 2", "1 2 3 4"}, 1},          // more than the short layout takes
      {{"1 2 3 4 5"}, 1},               // two days wanted, one line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    // Two days are requested so that every case needs a second line.
    CInputSeries s(2, kInputColumnCount, 1, "");
    CInputSeries::BlockError error;
    EXPECT_FALSE(s.ParseBlock(c.lines, 0, &error));
    EXPECT_EQ(error.row, c.badRow);
    EXPECT_FALSE(error.reason.empty());
  }
}

TEST(CInputSeriesTest, ColumnNamesSplitAndJoin) {
  CInputSeries s;
  // A double-quoted field keeps its comma, so the text splits into three names; joining writes
  // them back with plain commas and no quotes, so the joined text reads as four fields.
  s.SetColumnNames("1,\"2,3\",4");
  EXPECT_EQ(s.columnNames, (std::vector<std::string>{"1", "2,3", "4"}));
  EXPECT_EQ(s.GetColumnNames(), "1,2,3,4");

  CInputSeries t;
  t.SetColumnNames("");
  // An empty text still yields one empty name rather than none.
  EXPECT_EQ(t.columnNames, (std::vector<std::string>{""}));
  t.SetColumnNames("a,");
  EXPECT_EQ(t.columnNames, (std::vector<std::string>{"", "a", ""}));
  EXPECT_EQ(CInputSeries().GetColumnNames(), "");
}

TEST(CInputSeriesTest, DaysInYearAndLastDay) {
  EXPECT_EQ(CInputSeries::DaysInYear(Date(6, 1, 1900)), 365);
  // 2000 is a leap year though 1900 is not, and a time late on 31 December still counts in its
  // year, so the time of day plays no part.
  EXPECT_EQ(CInputSeries::DaysInYear(Date(6, 1, 2000)), 366);
  EXPECT_EQ(CInputSeries::DaysInYear(Date(12, 31, 2004, 23, 0, 0)), 366);
  EXPECT_EQ(CInputSeries::DaysInYear(Date(1, 1, 2001)), 365);
  // Date takes month, day and year, so this is 7 March 2001; the last day comes back at midnight
  // with the time of 14:05:09 dropped.
  Date last = dateCl::LastDayOfYear(Date(3, 7, 2001, 14, 5, 9));
  EXPECT_EQ(last.Format(8), "31/12/2001 00:00:00");
}

TEST(CInputSeriesTest, DegreeFunctions) {
  EXPECT_NEAR(CInputSeries::CosDeg(60), 0.5, 1e-15);
  EXPECT_NEAR(CInputSeries::SinDeg(30), 0.5, 1e-15);
  EXPECT_NEAR(CInputSeries::TanDeg(45), 1.0, 1e-15);
}

TEST(CInputSeriesTest, SunriseAndSunsetAreNotWrapped) {
  CInputSeries s;
  Date day(3, 20, 2001);
  // Times are in minutes; at longitude 0 and 50 N on the equinox, sunrise after 300 and sunset
  // before 1140 place both inside the day.
  s.SunriseSunset(50, 0, day);
  double rise = s.sunrise, set = s.sunset;
  EXPECT_GT(rise, 300);
  EXPECT_LT(set, 1140);
  s.SunriseSunset(50, 100, day);
  // Each degree of longitude moves both times by 4 minutes, so 100 degrees adds 4 * 100 = 400 to
  // each, and the sunset then exceeds 1440 instead of wrapping to the next day.
  EXPECT_NEAR(s.sunrise - rise, 400, 1e-9);
  EXPECT_NEAR(s.sunset - set, 400, 1e-9);
  EXPECT_GT(s.sunset, 1440);
}

TEST(CInputSeriesTest, MidnightSunSpansTheWholeDay) {
  CInputSeries s;
  // At 80 N on the June solstice the sun stays up, so sunrise lands near the 4 * 10 = 40 minute
  // longitude shift.
  s.SunriseSunset(80, 10, Date(6, 21, 2001));
  // ha = 180: sunrise = 4 * longitude - E, sunset = 4 * longitude + 1440 - E.
  EXPECT_NEAR(s.sunset - s.sunrise, 1440, 1e-9);
  EXPECT_LT(s.sunrise, 4 * 10 + 30);
}

TEST(CInputSeriesTest, HalfHourRadiationCountsDaylightOnly) {
  CInputSeries s;
  double count = 0;
  // Midnight is outside daylight, so the half-hour gives zero and leaves the count alone; the
  // count is a running total passed by reference, and the noon call adds one to it.
  EXPECT_EQ(s.HalfHourRadiation(50, 0, Date(3, 20, 2001, 0, 0, 0), count), 0.0);
  EXPECT_EQ(count, 0.0);
  double noon = s.HalfHourRadiation(50, 0, Date(3, 20, 2001, 12, 0, 0), count);
  EXPECT_EQ(count, 1.0);
  EXPECT_GT(noon, 500.0);
}

// A sun low in a daylight half-hour uses the floor of the zenith cosine.
TEST(CInputSeriesTest, LowSunUsesTheFloor) {
  CInputSeries s;
  double count = 0;
  // 80 N in late March, just before sunset.
  double r = s.HalfHourRadiation(80, 0, Date(3, 25, 2001, 18, 30, 0), count);
  EXPECT_EQ(count, 1.0);
  // The expected value is built here from the same expression with the floor substituted, so a
  // change to either side breaks the match.
  double floorValue = 1378 * 0.005 * std::exp(-3 * 200 * (0.128 - 0.054 * std::log10(200.0)));
  EXPECT_NEAR(r, floorValue, 1e-12);
}

TEST(CInputSeriesTest, ClearSkyEstimateMatchesIndependentValues) {
  // Worked out separately from the same formulas (three days from each start).
  struct Case {
    double latitude, longitude;
    int month, day, year;
    double expected[3];
  } cases[] = {
      {0, 0, 3, 20, 2001, {532.422274, 532.448706, 532.438441}},          // equinox, equator
      {51.5, -0.1, 6, 21, 2001, {415.951831, 415.980533, 415.94595}},     // summer solstice
      {51.5, -0.1, 12, 21, 2001, {63.8250929, 63.7683357, 63.7837108}},   // winter solstice
      {-33.9, 18.4, 12, 21, 2000, {495.821957, 495.850865, 495.841747}},  // southern summer, leap year
      {69.6, 18.9, 6, 21, 2001, {265.906408, 265.942786, 265.898955}},    // midnight sun
      {69.6, 18.9, 12, 21, 2001, {0, 0, 0}},                              // polar night
      {60.0, 100.0, 2, 29, 2004, {23.7424299, 24.9296308, 26.1584746}},   // shifted window, leap day
  };
  // Expected values cover three consecutive days; the polar-night case expects zero rather than
  // NaN, and the leap-day start runs into March.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.latitude) + " " + std::to_string(c.day) + "/" + std::to_string(c.month));
    CInputSeries s(3, kInputColumnCount, 1, "");
    // Day 0 radiation is preset to 999 so the check proves the estimate overwrites existing
    // values.
    s.Value(kSolarRadiation, 0) = 999.0f;
    s.EstimateSolarRadiation(c.latitude, c.longitude, Date(c.month, c.day, c.year));
    for (int d = 0; d < 3; ++d) {
      float v = s.Value(kSolarRadiation, d);
      EXPECT_FALSE(std::isnan(v));
      EXPECT_NEAR_REL(v, c.expected[d], 1e-6);
      EXPECT_EQ(s.Value(kAirTemperature, d), 0.0f);  // other columns untouched
    }
  }
}

TEST(CInputSeriesTest, EstimateLeavesTheCallersDateAlone) {
  CInputSeries s(2, kInputColumnCount, 1, "");
  Date start(1, 1, 2001);
  s.EstimateSolarRadiation(45, 0, start);
  // Only the Julian day is compared, so any stepping the estimate does through the days must
  // happen on its own copy of the date.
  EXPECT_EQ(start.julianDay, Date(1, 1, 2001).julianDay);
}
