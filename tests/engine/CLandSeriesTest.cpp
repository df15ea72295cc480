/*
 * Tests CLandSeries, which reads a land-use file of reach records, each a reach name, a period
 * count and that many periods of start date, end date and values, into lists of CLandItem looked
 * up by reach name. The constructor takes a path and unit count and throws textio::FileError on a
 * bad file, while Load reports through a bool and an error text and keeps the previously loaded
 * contents and file name when it fails. A CLandItem holds one period and answers whether a date
 * falls in it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CLandSeries.h"
#include "TextFile.h"
#include "support/TempDir.h"

using dateCl::Date;

namespace {

// Unit count passed to every load; each period read then reports this count and holds this many
// values.
constexpr int kUnits = 6;

}  // namespace

TEST(CLandSeriesTest, ReadsPeriodsLfAndCrLf) {
  // The same content with LF and with CRLF line endings must read identically.
  for (const char* file : {"lup/periods.lup", "lup/periods_crlf.lup"}) {
    SCOPED_TRACE(file);
    CLandSeries land(test::DataPath(file), kUnits);
    EXPECT_EQ(land.fileName, test::DataPath(file));
    ASSERT_TRUE(land.Has("R1"));
    const auto& r1 = land.Get("R1");
    ASSERT_EQ(r1.size(), 2u);
    EXPECT_EQ(r1[0].start.julianDay, Date(1, 1, 2000).julianDay);
    EXPECT_EQ(r1[0].end.julianDay, Date(12, 31, 2000).julianDay);
    EXPECT_EQ(r1[0].count, kUnits);
    EXPECT_EQ(r1[0].values, (std::vector<double>{10, 20, 30, 40, 0, 0}));
    EXPECT_EQ(r1[1].start.julianDay, Date(1, 1, 2001).julianDay);  // written 1-1-2001
    EXPECT_EQ(r1[1].GetValues(), (std::vector<double>{50, 50, 0, 0, 0, 0}));

    ASSERT_TRUE(land.Has("R2"));
    EXPECT_EQ(land.Get("R2")[0].values[0], 100.0);
    EXPECT_TRUE(land.Has("R3"));  // a record of no periods
    EXPECT_TRUE(land.Get("R3").empty());
    // Get on an absent reach returns an empty list without adding the reach, so Has is still false
    // afterwards.
    EXPECT_FALSE(land.Has("R4"));
    EXPECT_TRUE(land.Get("R4").empty());
    EXPECT_FALSE(land.Has("R4"));
  }
}

TEST(CLandSeriesTest, ContainsBothEndsAtMidnight) {
  CLandSeries land(test::DataPath("lup/periods.lup"), kUnits);
  const CLandItem& year2000 = land.Get("R1")[0];
  EXPECT_TRUE(year2000.Contains(Date(1, 1, 2000)));
  EXPECT_TRUE(year2000.Contains(Date(12, 31, 2000)));
  // The end bound is midnight at the start of 31 December, so one second later is outside;
  // Contains compares full times, not calendar days.
  EXPECT_FALSE(year2000.Contains(Date(12, 31, 2000, 0, 0, 1)));
  EXPECT_FALSE(year2000.Contains(Date(1, 1, 2001)));
  EXPECT_FALSE(year2000.Contains(Date(12, 31, 1999, 23, 59, 59)));
}

TEST(CLandSeriesTest, LaterRecordReplacesEarlierAndOverlapsStayInOrder) {
  test::TempDir dir;
  // A record may sit on one line. R1 appears twice: the second record replaces the first, and its
  // two periods keep file order though the second lies inside the first.
  std::string path = dir.Write("twice.lup",
                               "R1 1 1/1/2000 2/1/2000 1 1\n"
                               "R1 2 1/1/2000 31/1/2000 2 2 15/1/2000 20/1/2000 3 3\n");
  CLandSeries land(path, 2);
  const auto& r1 = land.Get("R1");
  ASSERT_EQ(r1.size(), 2u);
  EXPECT_EQ(r1[0].values[0], 2.0);
  EXPECT_EQ(r1[1].values[0], 3.0);
}

TEST(CLandSeriesTest, WrittenPeriodsReadBack) {
  test::TempDir dir;
  std::ostringstream out;
  textio::Classic(out);
  const std::vector<std::string> reaches = {"R1", "R2"};
  for (const auto& reach : reaches) {
    out << reach << "\r\n3\r\n";
    for (int p = 0; p < 3; ++p) {
      Date start(1 + p, 1, 1999 + p), end(1 + p, 28, 1999 + p);
      out << start.Format(dateCl::kFormatDayMonthYear) << ' ' << end.Format(dateCl::kFormatDayMonthYear);
      // Seventeen significant digits let each double read back exactly, which allows the exact
      // comparison below; for p = 0 and u = 1 the value is 100/3 + 1.
      for (int u = 0; u < 3; ++u) out << ' ' << textio::Format("%.17g", (p + 1) * 100.0 / 3 + u);
      out << "\r\n";
    }
  }
  CLandSeries land;
  std::string error;
  ASSERT_TRUE(land.Load(dir.Write("round.lup", out.str()), 3, &error)) << error;
  for (const auto& reach : reaches) {
    const auto& list = land.Get(reach);
    ASSERT_EQ(list.size(), 3u);
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(list[p].start.julianDay, Date(1 + p, 1, 1999 + p).julianDay);
      EXPECT_EQ(list[p].end.julianDay, Date(1 + p, 28, 1999 + p).julianDay);
      for (int u = 0; u < 3; ++u) EXPECT_EQ(list[p].values[u], (p + 1) * 100.0 / 3 + u);
    }
  }
}

// An empty file would stand in for the loaded periods without a word.
TEST(CLandSeriesTest, FileWithoutAPeriodIsRefused) {
  test::TempDir dir;
  // The third text has records whose period counts are zero, so it is refused even though each
  // record parses.
  for (const char* text : {"", " \r\n", "101 0\r\n102 0\r\n"}) {
    SCOPED_TRACE(text);
    CLandSeries land;
    std::string error;
    EXPECT_FALSE(land.Load(dir.Write("empty.lup", text), kUnits, &error));
    EXPECT_NE(error.find("empty.lup: the file holds no land-use period"), std::string::npos) << error;
  }
}

// Unreadable records used to end the file silently (and a missing file gave
// an object without periods), so a broken file looked loaded.
TEST(CLandSeriesTest, BadFilesFailNamingTheLineAndChangeNothing) {
  test::TempDir dir;
  // Loading good.lup first lets each case show that a failed Load keeps R1, adds nothing from R9
  // and keeps the earlier file name.
  const std::string good = dir.Write("good.lup", "R1 1 1/1/2000 2/1/2000 5 5\n");
  // Line numbers are 1-based; when the text ends before a record is complete, as after the lone
  // R8, the count of two billion or the single value 1, the error names the line after the last
  // one, and a bad month names the failed check instead.
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no such file
    const char* where;
  } cases[] = {
      {"missing.lup", nullptr, "missing.lup"},
      {"nocount.lup", "R9 1 1/1/2000 2/1/2000 1 2\nR8\n", "line 3:"},
      {"wordcount.lup", "R9\nmany\n", "line 2:"},
      {"negative.lup", "R9 -1\n", "line 1:"},
      {"huge.lup", "R9 2000000000\n1/1/2000 2/1/2000 1 2\n", "line 3:"},
      {"badvalue.lup", "R9 1\n1/1/2000 2/1/2000 1 x\n", "line 2:"},
      {"fewvalues.lup", "R9 1\n1/1/2000 2/1/2000\n1\n", "line 4:"},
      {"baddate.lup", "R9 1\n1/1/2000\n32/1/2000 1 2\n", "line 3:"},
      {"badmonth.lup", "R9 1\n1/13/2000 2/1/2000 1 2\n", "month < 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.bytes ? dir.Write(c.name, c.bytes) : dir.Path(c.name);
    CLandSeries land;
    ASSERT_TRUE(land.Load(good, 2));
    std::string error;
    EXPECT_FALSE(land.Load(path, 2, &error));
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_TRUE(land.Has("R1"));
    EXPECT_FALSE(land.Has("R9"));
    EXPECT_EQ(land.fileName, good);
    // The constructor reports the same failures by throwing instead of returning false.
    EXPECT_THROW(CLandSeries(path, 2), textio::FileError);
  }
}
