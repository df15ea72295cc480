#include "ProjectOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Twenty values as the block holds them, one per line.
std::string Block(const std::string& digits) {
  std::string text;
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
  EXPECT_EQ(out.str(), Block("10000001000000010001"));
}

TEST(ProjectOptions, RoundTripKeepsEveryFlag) {
  // Each flag alone, so a swapped pair in the order would show.
  for (int i = 0; i < ProjectOptions::kCount; ++i) {
    ProjectOptions written;
    written.*ProjectOptions::Order()[i] = true;
    std::stringstream io;
    WriteProjectOptions(io, written);
    ProjectOptions read;
    read.snowModel = !written.snowModel;  // something to overwrite
    ReadProjectOptions(io, read);
    EXPECT_TRUE(io) << i;
    EXPECT_EQ(read, written) << i;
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
  const char* blocks[] = {"", "1\n1\n0\n", "1\n2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n",
                          "1\nx\n"};
  for (const char* text : blocks) {
    std::istringstream in(text);
    ProjectOptions options;
    options.snowDepth = true;
    ReadProjectOptions(in, options);
    EXPECT_FALSE(in) << text;
    ProjectOptions expected;
    expected.snowDepth = true;
    EXPECT_EQ(options, expected) << text;
  }
}

}  // namespace
