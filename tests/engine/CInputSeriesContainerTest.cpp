/*
 * Tests how CInputSeriesContainer::Load reads a series file. The first line gives the days per
 * block and the second the block count; each block is then a name line followed by one row of
 * numbers per day. Five values fill every column. A row without radiation leaves the radiation to
 * be estimated, from the latitude when the name is a reach of the parameter set. Three values fill
 * the five columns as a, b, b, a, c. Each test builds a parameter set with MakeParSet, loads a
 * file, and reads the columns back through Get and Column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CReachPar.h"
#include "TextFile.h"
#include "support/TempDir.h"
#include "support/Tolerance.h"

namespace {

// R2 at 51.5 N, 0.1 W; R3 at the equator; runs start on 21 June 2001.
CParSet MakeParSet(int timeSteps) {
  // timeSteps is the run length T, which caps how many rows of a block a series keeps. Only R2 and
  // R3 are reaches, so a block under any other name has no latitude for a radiation estimate.
  CParSet set;
  set.timeSteps = timeSteps;
  set.startDate = dateCl::Date(6, 21, 2001);
  CReachPar r2;
  r2.parameters.Value(CReachPar::Param::Latitude) = 51.5;
  r2.parameters.Value(CReachPar::Param::Longitude) = -0.1;
  set.reachPars["R2"] = r2;
  set.reachPars["R3"] = CReachPar();
  return set;
}

// Copies `days` floats from the column's start pointer, so each column is read as one contiguous
// run of the series' length; the vector lets EXPECT_EQ compare the whole column at once.
std::vector<float> Column(const CInputSeries& s, int column) {
  return std::vector<float>(s.Column(column), s.Column(column) + s.days);
}

// Clear-sky values of 51.5 N, 0.1 W from 21 June 2001, worked out separately.
const double kLondonSolstice[] = {415.951831, 415.980533, 415.94595};

}  // namespace

TEST(CInputSeriesContainerTest, ReadsFullLayoutBlocksLfAndCrLf) {
  // The LF and CR LF files must give identical series, since the reader drops either line end.
  for (const char* file : {"dat/full.dat", "dat/full_crlf.dat"}) {
    SCOPED_TRACE(file);
    CInputSeriesContainer c;
    std::string error;
    ASSERT_TRUE(c.Load(test::DataPath(file), MakeParSet(3), &error)) << error;
    EXPECT_EQ(c.daysPerBlock, 3);
    EXPECT_EQ(c.blockCount, 2);
    ASSERT_EQ(c.series.size(), 2u);

    const CInputSeries* r1 = c.Get("R1");  // header "  R1 " trimmed
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->kind, 1);
    EXPECT_EQ(r1->days, 3);
    EXPECT_EQ(r1->fileName, test::DataPath(file));
    EXPECT_FALSE(r1->radiationEstimated);
    EXPECT_FALSE(r1->shortLayout);
    EXPECT_TRUE(r1->columnNames.empty());
    EXPECT_EQ(Column(*r1, kSoilMoistureDeficit), (std::vector<float>{1.5f, 1.6f, 1.7f}));
    EXPECT_EQ(Column(*r1, kHer), (std::vector<float>{2.5f, 2.6f, 2.7f}));
    EXPECT_EQ(Column(*r1, kAirTemperature), (std::vector<float>{10, 11, 12}));
    EXPECT_EQ(Column(*r1, kPrecipitation), (std::vector<float>{3.5f, 3.6f, 3.7f}));
    EXPECT_EQ(Column(*r1, kSolarRadiation), (std::vector<float>{120, 121, 122}));

    const CInputSeries* r2 = c.Get("R2");
    ASSERT_NE(r2, nullptr);
    // The R2 block carries no radiation, so the value is estimated from R2's latitude; the
    // relative tolerance allows for storing the estimate as a float.
    EXPECT_TRUE(r2->radiationEstimated);
    EXPECT_EQ(Column(*r2, kAirTemperature), (std::vector<float>{-2, -3, -4}));
    for (int d = 0; d < 3; ++d) EXPECT_NEAR_REL(r2->Value(kSolarRadiation, d), kLondonSolstice[d], 1e-6);
  }
}

TEST(CInputSeriesContainerTest, ReadsShortLayoutBlocksLfAndCrLf) {
  for (const char* file : {"dat/short.dat", "dat/short_crlf.dat"}) {
    SCOPED_TRACE(file);
    CInputSeriesContainer c;
    std::string error;
    ASSERT_TRUE(c.Load(test::DataPath(file), MakeParSet(2), &error)) << error;
    const CInputSeries* r3 = c.Get("R3");
    ASSERT_NE(r3, nullptr);
    EXPECT_TRUE(r3->shortLayout);
    EXPECT_FALSE(r3->radiationEstimated);
    // a, b, c -> columns a, b, b, a, c
    EXPECT_EQ(Column(*r3, kSoilMoistureDeficit), (std::vector<float>{4, 5}));
    EXPECT_EQ(Column(*r3, kHer), (std::vector<float>{7, 8}));
    EXPECT_EQ(Column(*r3, kAirTemperature), (std::vector<float>{7, 8}));
    EXPECT_EQ(Column(*r3, kPrecipitation), (std::vector<float>{4, 5}));
    EXPECT_EQ(Column(*r3, kSolarRadiation), (std::vector<float>{90, 91}));

    const CInputSeries* r2 = c.Get("R2");
    ASSERT_NE(r2, nullptr);
    EXPECT_TRUE(r2->shortLayout);
    EXPECT_TRUE(r2->radiationEstimated);
    EXPECT_EQ(Column(*r2, kPrecipitation), (std::vector<float>{4, 5}));
    for (int d = 0; d < 2; ++d) EXPECT_NEAR_REL(r2->Value(kSolarRadiation, d), kLondonSolstice[d], 1e-6);
  }
}

TEST(CInputSeriesContainerTest, WrittenValuesReadBackExactly) {
  // Blocks written with enough digits for a float read back bit for bit.
  test::TempDir dir;
  // Five days and two blocks with CR LF ends. Each value is printed with %.9g, which keeps enough
  // significant digits for any float to read back unchanged: d=1, c=3 gives 1.1, which is stored
  // as a float and printed as 1.10000002.
  const int days = 5;
  std::string bytes = textio::Format("%d\r\n2\r\n", days);
  for (const char* name : {"R1", "R3"}) {
    bytes += std::string(name) + "\r\n";
    for (int d = 0; d < days; ++d) {
      for (int c = 0; c < kInputColumnCount; ++c)
        bytes += textio::Format("%.9g ", static_cast<double>(static_cast<float>(d * 1.1 + c / 3.0 - 1)));
      bytes += "\r\n";
    }
  }
  CInputSeriesContainer c;
  std::string error;
  ASSERT_TRUE(c.Load(dir.Write("round.dat", bytes), MakeParSet(days), &error)) << error;
  // Exact ==, not a tolerance: the expected value goes through the same double-to-float cast as
  // the written one.
  for (const char* name : {"R1", "R3"})
    for (int d = 0; d < days; ++d)
      for (int col = 0; col < kInputColumnCount; ++col)
        EXPECT_EQ(c.Get(name)->Value(col, d), static_cast<float>(d * 1.1 + col / 3.0 - 1)) << name << d << col;
}

TEST(CInputSeriesContainerTest, BlockLengthAgainstRunLength) {
  // A longer block supplies its first T rows; the next header is still found by D.
  CInputSeriesContainer shortRun;
  // With T=2 and D=3, R1 keeps rows 1 and 2, and its third row is passed over. R2 is still read
  // from its own header, giving -2 and -3.
  ASSERT_TRUE(shortRun.Load(test::DataPath("dat/full.dat"), MakeParSet(2)));
  EXPECT_EQ(shortRun.Get("R1")->days, 2);
  EXPECT_EQ(Column(*shortRun.Get("R1"), kAirTemperature), (std::vector<float>{10, 11}));
  EXPECT_EQ(Column(*shortRun.Get("R2"), kAirTemperature), (std::vector<float>{-2, -3}));

  // A shorter block never reads past its end (into the next header): the series
  // keeps its own length and the run refuses it.
  CInputSeriesContainer longRun;
  // With T=10 and D=3, Load succeeds and days stays 3, not 10.
  ASSERT_TRUE(longRun.Load(test::DataPath("dat/full.dat"), MakeParSet(10)));
  EXPECT_EQ(longRun.Get("R1")->days, 3);
  EXPECT_EQ(Column(*longRun.Get("R1"), kAirTemperature), (std::vector<float>{10, 11, 12}));
  EXPECT_EQ(longRun.Get("R2")->days, 3);
}

// Refused at load before: no reach, so no latitude for the estimate.
TEST(CInputSeriesContainerTest, StationBlocksWithoutRadiationAreKeptForTheRunToEstimate) {
  test::TempDir dir;
  CInputSeriesContainer c;
  std::string error;
  // Two days per block and three blocks. North and R2 have four values per row and South has two,
  // so no block carries radiation.
  ASSERT_TRUE(c.Load(dir.Write("stations.dat", "2\n3\nNorth\n1 2 3 4\n1 2 3 4\nSouth\n5 6\n7 8\nR2\n1 2 3 4\n1 2 3 4\n"),
                     MakeParSet(2), &error))
      << error;
  struct Case {
    const char* name;
    bool byReach;
    bool shortLayout;
  } cases[] = {{"North", true, false}, {"South", true, true}, {"R2", false, false}};
  for (const Case& k : cases) {
    const CInputSeries* s = c.Get(k.name);
    ASSERT_NE(s, nullptr) << k.name;
    EXPECT_TRUE(s->radiationEstimated) << k.name;
    EXPECT_EQ(s->radiationByReach, k.byReach) << k.name;
    EXPECT_EQ(s->shortLayout, k.shortLayout) << k.name;
    // North and South are not reaches of the parameter set, so they are flagged radiationByReach
    // and hold zero radiation after Load; R2, a reach, is already estimated.
    if (k.byReach) {
      EXPECT_EQ(Column(*s, kSolarRadiation), (std::vector<float>{0, 0})) << k.name;
    }
  }
  EXPECT_NEAR_REL(c.Get("R2")->Value(kSolarRadiation, 0), kLondonSolstice[0], 1e-6);
  // South's second value of each row, 6 and 8, fills the air temperature column, as the b of the
  // short layout.
  EXPECT_EQ(Column(*c.Get("South"), kAirTemperature), (std::vector<float>{6, 8}));
}

TEST(CInputSeriesContainerTest, TextAfterTheNumbersIsNoBadValue) {
  test::TempDir dir;
  CInputSeriesContainer c;
  std::string error;
  // Words after the five numbers do not fail the row, and the 7 after the note reaches no column.
  // 1e-40 is below the smallest normal float but still finite, so it loads as a subnormal, while
  // the overflow cases below fail.
  ASSERT_TRUE(c.Load(dir.Write("notes.dat", "2\n1\nR1\n1 2 3 4 5 mm per day\n1e-40 2 3 4 5\t# a note 7\n"),
                     MakeParSet(2), &error))
      << error;
  EXPECT_EQ(Column(*c.Get("R1"), kSoilMoistureDeficit), (std::vector<float>{1.0f, 1e-40f}));
  EXPECT_EQ(Column(*c.Get("R1"), kSolarRadiation), (std::vector<float>{5.0f, 5.0f}));
}

TEST(CInputSeriesContainerTest, FirstBlockOfANameStays) {
  test::TempDir dir;
  // A second Load into the same container adds R9, while R1 keeps its block from full.dat.
  // daysPerBlock becomes 1, the value from the second file's first line.
  std::string second = dir.Write("second.dat", "1\n2\nR1\n9 9 9 9 9\nR9\n8 8 8 8 8\n");
  CInputSeriesContainer c;
  ASSERT_TRUE(c.Load(test::DataPath("dat/full.dat"), MakeParSet(1)));
  ASSERT_TRUE(c.Load(second, MakeParSet(1)));
  EXPECT_EQ(c.series.size(), 3u);
  EXPECT_EQ(c.Get("R1")->Value(kSoilMoistureDeficit, 0), 1.5f);
  EXPECT_EQ(c.Get("R1")->fileName, test::DataPath("dat/full.dat"));
  EXPECT_EQ(c.Get("R9")->fileName, second);
  EXPECT_EQ(c.daysPerBlock, 1);

  // Within one file as well, the first R7 block is kept: HER reads 1, not 2.
  std::string dup = dir.Write("dup.dat", "1\n2\nR7\n1 1 1 1 1\nR7\n2 2 2 2 2\n");
  ASSERT_TRUE(c.Load(dup, MakeParSet(1)));
  EXPECT_EQ(c.Get("R7")->Value(kHer, 0), 1.0f);
}

TEST(CInputSeriesContainerTest, LookupsNeverAddEntries) {
  CInputSeriesContainer c;
  ASSERT_TRUE(c.Load(test::DataPath("dat/full.dat"), MakeParSet(3)));
  // Get of an unknown name and GetByIndex outside 0..size-1 return nullptr; the size check after
  // them shows that the lookups created no entry.
  EXPECT_EQ(c.Get("R5"), nullptr);
  EXPECT_EQ(c.GetByIndex(2), nullptr);
  EXPECT_EQ(c.GetByIndex(-1), nullptr);
  EXPECT_EQ(c.series.size(), 2u);
  EXPECT_EQ(c.GetByIndex(0)->name, "R1");
  EXPECT_EQ(c.GetByIndex(1)->name, "R2");
}

TEST(CInputSeriesContainerTest, HeaderOfBlanksNamesTheEmptyString) {
  test::TempDir dir;
  // A header of spaces and a tab before CR LF trims to the empty name, which Get then finds like
  // any other key.
  std::string path = dir.Write("blank.dat", "1\n1\n   \t\r\n1 2 3 4 5\n");
  CInputSeriesContainer c;
  ASSERT_TRUE(c.Load(path, MakeParSet(1)));
  ASSERT_NE(c.Get(""), nullptr);
}

TEST(CInputSeriesContainerTest, ParseIntReadsTheLeadingInteger) {
  // Set to -7 first so the test shows it is written: 365 is taken from "  365 days" despite the
  // trailing word, and the failed parse of "days" leaves 365 in place.
  int v = -7;
  EXPECT_TRUE(CInputSeriesContainer::ParseInt("  365 days", v));
  EXPECT_EQ(v, 365);
  EXPECT_FALSE(CInputSeriesContainer::ParseInt("days", v));
  EXPECT_EQ(v, 365);
}

// Missing, truncated and malformed files used to load as zeros and report success.
TEST(CInputSeriesContainerTest, BadFilesFailNamingTheLineAndChangeNothing) {
  test::TempDir dir;
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no such file
    const char* where;
  } cases[] = {
      {"missing.dat", nullptr, "missing.dat"},
      {"empty.dat", "", "line 1:"},
      {"nocount.dat", "3\n", "line 2:"},
      {"words.dat", "days\n1\nR1\n1 2 3 4 5\n", "line 1:"},
      {"negative.dat", "1\n-2\n", "line 2:"},
      {"huge.dat", "1\n2000000000\nR1\n1 2 3 4 5\n", "line 5:"},
      {"truncated.dat", "3\n1\nR1\n1 2 3 4 5\n1 2 3 4 5\n", "line 6:"},
      {"crlftrunc.dat", "2\r\n2\r\nR1\r\n1 2 3 4 5\r\n1 2 3 4 5\r\nR5\r\n1 2 3 4 5\r\n", "line 8:"},
      {"onevalue.dat", "1\n1\nR1\n7\n", "line 4:"},
      {"badnumber.dat", "2\n1\nR1\n1 2 3 4 5\n1 2 x 4 5\n", "line 5: value 3 \"x\" is not a number"},
      {"toomany.dat", "2\n1\nR1\n1 2 3 4\n1 2 3 4 5 6\n", "line 5:"},
      // A value gone wrong is named on its own line: a bad first line used to
      // pass as a shorter layout and fail on the next line.
      {"badfirst.dat", "2\n1\nR1\n1 2 x 4 5\n1 2 3 4 5\n", "line 4: value 3 \"x\" is not a number"},
      {"commafirst.dat", "2\n1\nR1\n1,5 2 3 4 5\n1 2 3 4 5\n", "line 4: value 2 \",5\" is not a number"},
      {"nanfirst.dat", "2\n1\nR1\n1 2 nan 4\n1 2 3 4\n", "line 4: value 3 \"nan\" is not a finite number"},
      {"inflast.dat", "2\n1\nR1\n1 2 3 4 5\n1 2 3 4 -inf\n", "line 5: value 5 \"-inf\" is not a finite"},
      {"overflow.dat", "2\n1\nR1\n1 2 3 4 5\n1 1e39 3 4 5\n", "line 5: value 2 \"1e39\" is not a finite"},
      {"badshort.dat", "2\n1\nR1\n1 2\n1 ? 3\n", "line 5: value 2 \"?\" is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A case with null bytes is never written, so Load meets a path with no file behind it.
    std::string path = c.bytes ? dir.Write(c.name, c.bytes) : dir.Path(c.name);
    CInputSeriesContainer loaded;
    // Each case starts from a container that already holds full.dat, and keeps a copy of it. A
    // failed Load must leave the series, their values and both block counts as they were.
    ASSERT_TRUE(loaded.Load(test::DataPath("dat/full.dat"), MakeParSet(2)));
    const CInputSeriesContainer before = loaded;
    std::string error;
    EXPECT_FALSE(loaded.Load(path, MakeParSet(2), &error));
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_EQ(loaded.series.size(), before.series.size());
    EXPECT_EQ(loaded.Get("R1")->values, before.Get("R1")->values);
    EXPECT_EQ(loaded.daysPerBlock, before.daysPerBlock);
    EXPECT_EQ(loaded.blockCount, before.blockCount);
  }
}
