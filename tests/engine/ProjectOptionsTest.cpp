/*
 * Checks that the twenty project option switches are written as one 0 or 1 per line with CRLF
 * endings and are read back into the same members. The expected order comes from a table written
 * out by hand, not from the order the reader and writer share. Reading accepts any whitespace
 * between values and stops after the twentieth. The three grouping switches act as one choice in
 * which the last set switch wins. Any unreadable value fails the stream and leaves the options as
 * they were.
 */
#include "ProjectOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace {

// Twenty values as the block holds them, one per line.
std::string Block(const std::string& digits) {
  std::string text;
  // Each digit is followed by CRLF, the line ending the writer produces; for example, "10" gives
  // "1\r\n0\r\n".
  for (char c : digits) text += std::string(1, c) + "\r\n";
  return text;
}

TEST(ProjectOptions, WritesTwentyLinesInBlockOrder) {
  ProjectOptions options;
  options.organicFertiliser = true;
  options.dateColumn = true;
  options.groupStream = true;
  options.usePrecipitation = true;
  std::ostringstream out;
  WriteProjectOptions(out, options);
  // Ones at positions 0, 7, 15 and 19 of kBlockOrder: organic fertiliser, date column, stream
  // grouping and precipitation.
  EXPECT_EQ(out.str(), Block("10000001000000010001"));
}

// The block order as the options window's rules list it, written out here
// rather than taken from ProjectOptions::Order(), which the reader and the
// writer share (a swapped pair there would survive any round trip).
const std::pair<bool ProjectOptions::*, const char*> kBlockOrder[ProjectOptions::kCount] = {
    {&ProjectOptions::organicFertiliser, "OFertCheck"},
    {&ProjectOptions::organicPdc, "PDCCheck"},
    {&ProjectOptions::multipleGrowthPeriods, "GrowthCheck"},
    {&ProjectOptions::depositionSeries, "DepCheck"},
    {&ProjectOptions::effluentSeries, "EffCheck"},
    {&ProjectOptions::abstractionSeries, "AbsCheck"},
    {&ProjectOptions::landscapeUnitPeriods, "LandCheck"},
    {&ProjectOptions::dateColumn, "cbFileDate"},
    {&ProjectOptions::landPhaseEquationOutput, "CellBalCheck"},
    {&ProjectOptions::dailyLoads, "DailyCheck"},
    {&ProjectOptions::instreamEquationOutput, "RiverBalCheck"},
    {&ProjectOptions::soilTemperature, "SoilTempCheck"},
    {&ProjectOptions::snowDepth, "SnowDepthCheck"},
    {&ProjectOptions::snowWater, "SnowWaterCheck"},
    {&ProjectOptions::groupSingle, "rbResultsGroupSingle"},
    {&ProjectOptions::groupStream, "rbResultsGroupStream"},
    {&ProjectOptions::groupReach, "rbResultsGroupReach"},
    {&ProjectOptions::coupTemperature, "COUPCheck"},
    {&ProjectOptions::snowModel, "SnowCheck"},
    {&ProjectOptions::usePrecipitation, "PrecipCheck"},
};

TEST(ProjectOptions, EachOptionIsWrittenAndReadOnItsOwnLine) {
  for (int i = 0; i < ProjectOptions::kCount; ++i) {
    const auto& [member, control] = kBlockOrder[i];
    std::string digits(ProjectOptions::kCount, '0');
    digits[i] = '1';
    ProjectOptions alone;
    alone.*member = true;

    std::ostringstream out;
    WriteProjectOptions(out, alone);
    EXPECT_EQ(out.str(), Block(digits)) << control;

    std::istringstream in(Block(digits));
    ProjectOptions read;
    ReadProjectOptions(in, read);
    // The stream must still be good after the twentieth value, so the trailing line ending must
    // not make the read fail.
    EXPECT_TRUE(in) << control;
    EXPECT_EQ(read, alone) << control;
  }
}

TEST(ProjectOptions, GroupingSwitchesActAsRadioButtons) {
  struct Case {
    const char* grouping;  // the three grouping values as read
    bool single, stream, reach;
  };
  const Case cases[] = {
      {"100", true, false, false}, {"110", false, true, false}, {"101", false, false, true},
      {"111", false, false, true}, {"000", false, false, false}, {"010", false, true, false},
  };
  for (const Case& c : cases) {
    // Fourteen ones, then the three grouping values at positions 14 to 16, then three more ones,
    // twenty values in all.
    std::istringstream in(Block(std::string("11111111111111") + c.grouping + "111"));
    ProjectOptions options;
    ReadProjectOptions(in, options);
    ASSERT_TRUE(in) << c.grouping;
    EXPECT_EQ(options.groupSingle, c.single) << c.grouping;
    EXPECT_EQ(options.groupStream, c.stream) << c.grouping;
    EXPECT_EQ(options.groupReach, c.reach) << c.grouping;
    EXPECT_TRUE(options.usePrecipitation);
  }
}

TEST(ProjectOptions, BlanksAndLfLinesAreAccepted) {
  // Values are split on any whitespace: the empty line is skipped, and the fourth line carries the
  // last eighteen values, with multipleGrowthPeriods first and usePrecipitation last.
  std::istringstream in("  1\n0\n\n 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\nrest");
  ProjectOptions options;
  ReadProjectOptions(in, options);
  ASSERT_TRUE(in);
  EXPECT_TRUE(options.organicFertiliser);
  EXPECT_TRUE(options.multipleGrowthPeriods);
  EXPECT_TRUE(options.usePrecipitation);
  std::string rest;
  in >> rest;
  EXPECT_EQ(rest, "rest");  // nothing is read after the twentieth value
}

TEST(ProjectOptions, UnreadableBlockFailsAndChangesNothing) {
  // An empty block, a block of only three values, a 2 where only 0 or 1 may stand, and a letter.
  const char* blocks[] = {"", "1\n1\n0\n", "1\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n",
                          "1\nx\n"};
  for (const char* text : blocks) {
    std::istringstream in(text);
    ProjectOptions options;
    options.snowDepth = true;
    ReadProjectOptions(in, options);
    // Failure shows only in the stream state. The options must still hold snowDepth and nothing
    // else.
    EXPECT_FALSE(in) << text;
    ProjectOptions expected;
    expected.snowDepth = true;
    EXPECT_EQ(options, expected) << text;
  }
}

}  // namespace
