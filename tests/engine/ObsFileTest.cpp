// Reading observed-data files: blocks of a header naming the reach, a keyword
// line naming the variable and dated values.
#include <gtest/gtest.h>

#include "CObsSet.h"
#include "ObsException.h"
#include "TextFile.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> Lines(std::initializer_list<const char*> lines) { return {lines.begin(), lines.end()}; }

double Day(int day, int month, int year) { return dateCl::Date(month, day, year).julianDay; }

struct Observation {
  double day;
  double value;
};

void ExpectItem(const CObsItem& item, const std::string& reach, int type, const std::vector<Observation>& obs) {
  EXPECT_EQ(item.GetName(), reach);
  EXPECT_EQ(item.GetType(), type);
  ASSERT_EQ(item.GetCount(), static_cast<int>(obs.size()));
  ASSERT_EQ(item.dates.size(), obs.size());
  ASSERT_EQ(item.values.size(), obs.size());
  for (std::size_t i = 0; i < obs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(item.dates[i].julianDay, obs[i].day);
    EXPECT_EQ(item.dates[i].hour, 0);
    EXPECT_EQ(item.values[i], obs[i].value);
  }
}

const char* const kNoObservationText = "no observation can be read";

void ExpectSeveralFixture(const CObsSet& set) {
  ASSERT_EQ(set.items.size(), 4u);
  ExpectItem(*set.items[0], "1", 1, {{Day(1, 1, 2001), 2.5}, {Day(2, 1, 2001), 3.0}, {Day(3, 1, 2001), 4.25}});
  ExpectItem(*set.items[1], "R12", 4, {{Day(1, 1, 2001), 5.1}, {Day(15, 2, 2001), 6.2}});
  ExpectItem(*set.items[2], "5", 22, {{Day(31, 12, 2000), 0.0}});
  ExpectItem(*set.items[3], "Ab", 0, {{Day(10, 10, 2001), 1e-3}});
  EXPECT_EQ(set.GetReachNames(), (std::vector<std::string>{"1", "5", "Ab", "R12"}));
}

}  // namespace

TEST(ObsFileTest, ReadsEveryBlockOfAFileWithLfOrCrLf) {
  for (const char* name : {"obs/several.obs", "obs/several_crlf.obs"}) {
    SCOPED_TRACE(name);
    CObsSet set("Field");
    std::string error;
    ASSERT_TRUE(set.Load(test::DataPath(name), &error)) << error;
    EXPECT_EQ(set.fileName, test::DataPath(name));
    EXPECT_EQ(set.name, "Field");
    ExpectSeveralFixture(set);
  }
}

TEST(ObsFileTest, WrittenFileReadsBackTheSameObservations) {
  test::TempDir dir;
  std::string bytes = test::ReadBytes(test::DataPath("obs/several.obs"));
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(bytes.back(), '\n');
  // With and without the final line feed.
  for (const std::string& text : {bytes, bytes.substr(0, bytes.size() - 1)}) {
    CObsSet set;
    ASSERT_TRUE(set.Load(dir.Write("copy.obs", text)));
    ExpectSeveralFixture(set);
  }
}

TEST(ObsFileTest, MissingFileIsAFailureAndLeavesTheSetAlone) {
  test::TempDir dir;
  CObsSet set;
  ASSERT_TRUE(set.Load(test::DataPath("obs/several.obs")));
  std::string error;
  std::string path = dir.Path("absent.obs");
  EXPECT_FALSE(set.Load(path, &error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(set.fileName, test::DataPath("obs/several.obs"));
  EXPECT_EQ(set.items.size(), 4u);
  EXPECT_FALSE(CObsSet().Load(dir.Path("")));  // a folder is no file either
}

// A failed read used to keep the blocks before the bad line and name the
// line by its place in the block; a file of no observations loaded as empty.
TEST(ObsFileTest, RefusedFileNamesItsLineAndLeavesTheSetAsItWas) {
  test::TempDir dir;
  const std::string block = "Reach 1\nAquatic flow\n1/1/2001 1\n";
  struct Case {
    const char* name;
    std::string bytes;
    const char* where;  // what the error must hold besides the file name
  } cases[] = {
      {"bad_date.obs", test::ReadBytes(test::DataPath("obs/bad_date.obs")), "line 9: the date is not a calendar"},
      {"crlf_date.obs", "x\r\nReach 2\r\nAquatic DOC\r\n\r\n1/1/2001 3\r\n0/5/2001 4\r\n", "line 6: the date"},
      {"nan.obs", block + "2/1/2001 nan\n", "line 4: the value is not a finite number"},
      {"inf.obs", block + "2/1/2001 1\n3/1/2001 inf\n", "line 5: the value is not a finite"},
      {"minus_inf.obs", block + "2/1/2001 -INF\n", "line 4: the value is not a finite"},
      {"overflow.obs", block + "2/1/2001 1e999\n", "line 4: the value is not a finite"},
      {"empty.obs", "", kNoObservationText},
      {"headers_only.obs", "Reach 1\nAquatic flow\nReach 2\nAquatic DOC\n", kNoObservationText},
      {"no_values.obs", "Reach 1\nAquatic flow\n1/1/2001\nsome text\n", kNoObservationText},
      {"no_header.obs", "1/1/2001 4\n2/1/2001 5\n", kNoObservationText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObsSet set("Kept");
    ASSERT_TRUE(set.Load(test::DataPath("obs/several.obs")));
    std::string error;
    ObsReadCounts counts;
    counts.observations = counts.unmatchedLines = 7;
    EXPECT_FALSE(set.Load(dir.Write(c.name, c.bytes), &error, &counts));
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_EQ(counts.observations, 7);  // untouched
    EXPECT_EQ(set.fileName, test::DataPath("obs/several.obs"));
    ExpectSeveralFixture(set);
  }
}

TEST(ObsFileTest, ObservationErrorNamesTheBlockAndTheLine) {
  CObsSet set;
  ASSERT_TRUE(set.Load(test::DataPath("obs/several.obs")));
  try {
    set.Parse(Lines({"Reach 1", "Aquatic flow", "1/1/2001 1", "Reach 2", "Aquatic DOC", "1/1/2001 3", "2/1/2001 4",
                     "31/13/2001 5"}));
    FAIL() << "no ObsException";
  } catch (const ObsException& e) {
    EXPECT_EQ(e.line, 3);
    EXPECT_EQ(e.fileLine, 8);
    EXPECT_EQ(e.type, 4);
    EXPECT_EQ(e.reachName, "2");
    EXPECT_EQ(e.Describe("f.obs"),
              "f.obs, line 8: the date is not a calendar date (observation 3 of variable 4 at reach '2')");
  }
  // The lines of a section carry their numbers in the file.
  try {
    set.Parse(Lines({"Reach 3", "Aquatic DIC", "1/1/2001 1", "2/1/2001 nan"}), {11, 12, 15, 20});
    FAIL() << "no ObsException";
  } catch (const ObsException& e) {
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(e.fileLine, 20);
    EXPECT_EQ(e.reason, ObsException::kNotFinite);
  }
  // Neither failure touched the set: no items, no reach names.
  ExpectSeveralFixture(set);
}

TEST(ObsFileTest, CountsTheObservationsAndTheDataLinesThatGaveNone) {
  struct Case {
    std::vector<std::string> lines;
    int observations;
    int unmatched;
    int first;  // the line of the first data line that gave none, which the log names
  } cases[] = {
      {Lines({"Reach R1", "Aquatic flow", "1/1/2001 1", "2/1/2001 2"}), 2, 0, 0},
      // Blank lines and text before the first header are no data lines.
      {Lines({"title", "", "Reach R1", "Aquatic flow", "", "1/1/2001 1", "  \t", "2/1/2001 2", ""}), 2, 0, 0},
      // A date without a value, text, a short date, a value in words: the
      // first of a block's skipped lines is named, not its last.
      {Lines({"Reach R1", "Aquatic flow", "1/1/2001", "n/a", "5/2001 7", "3/1/2001 mg", "4/1/2001 4"}), 1, 4, 3},
      // Two blocks add up.
      {Lines({"Reach A", "Snow depth", "x", "1/1/2001 1", "Reach B", "Snow water", "y", "z"}), 1, 3, 3},
      {Lines({"Reach A", "Snow depth", "1/1/2001 1", "Reach B", "Snow water", "y", "z"}), 1, 2, 6},
  };
  for (const Case& c : cases) {
    CObsSet set;
    ObsReadCounts counts;
    ASSERT_TRUE(set.Parse(c.lines, &counts));
    EXPECT_EQ(counts.observations, c.observations) << c.lines[2];
    EXPECT_EQ(counts.unmatchedLines, c.unmatched) << c.lines[2];
    EXPECT_EQ(counts.firstUnmatchedLine, c.first) << c.lines[2];
  }
  test::TempDir dir;
  CObsSet set;
  ObsReadCounts counts;
  std::string error;
  ASSERT_TRUE(set.Load(dir.Write("some.obs", "Reach 1\r\nAquatic flow\r\n1/1/2001 1\r\nbad\r\n\r\n"), &error,
                       &counts))
      << error;
  EXPECT_EQ(counts.observations, 1);
  EXPECT_EQ(counts.unmatchedLines, 1);
}

// A Ctrl-Z in a data line cut its value short unseen ("0.0\x1A01" read as
// 0.0); then the line was skipped, counted with the lines that hold no
// observation. A line that holds a control character is refused at its
// line, wherever the character stands; the set loaded before stays.
TEST(ObsFileTest, ALineWithAControlCharacterIsRefusedAtItsLine) {
  const std::string z = "\x1A";
  const std::string damaged[] = {
      "2/1/2001 0.0" + z + "01", "2/1/2001 " + z + "0.001", "2/1/2001" + z + "0.001",
      z + "2/1/2001 7",          "2/1/2001 7" + z,          "2/1/2001 7\x7F",
  };
  for (const std::string& line : damaged) {
    SCOPED_TRACE(textio::Quote(line));
    test::TempDir dir;
    const std::string text = std::string("Reach R1\r\nAquatic flow\r\n1/1/2001 5\r\n") + line +
                             "\r\n3/1/2001 6\r\nReach R2\r\nAquatic flow\r\nbad\r\n";
    CObsSet set;
    ASSERT_TRUE(set.Load(test::DataPath("obs/several.obs")));
    std::string error;
    const std::string path = dir.Write("z.obs", text);
    EXPECT_FALSE(set.Load(path, &error));
    EXPECT_EQ(error.rfind(path + ", line 4: the line holds the control character ", 0), 0u) << error;
    ExpectSeveralFixture(set);
  }
  // A tab is a blank.
  CObsSet set;
  ObsReadCounts counts;
  ASSERT_TRUE(set.Parse(Lines({"Reach R1", "Aquatic flow", "1/1/2001\t5", "x"}), &counts));
  EXPECT_EQ(counts.observations, 1);
  EXPECT_EQ(counts.firstUnmatchedLine, 4);
}

TEST(ObsFileTest, ReachNameOfHeader) {
  struct Case {
    const char* line;
    const char* reach;
  } cases[] = {
      {"REACH 1", "1"},
      {"rEaCh: R12 upstream", "R12"},
      {"BREACH 5", "5"},
      {"REACH1", ""},  // the 1 is the skipped character
      {"Reach Ab", "Ab"},
      {"REACH", ""},
      {"REACH ", ""},
      {"Reach:\t  R3\tlower", "R3"},
      {"upper reach  x y", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(CObsSet::ReachNameOfHeader(c.line), c.reach) << c.line;
}

TEST(ObsFileTest, VariableOfKeywordTakesTheFirstKeywordOfTheTable) {
  struct Case {
    const char* line;
    int code;
  } cases[] = {
      {"Aquatic DOC mg/l", 4},
      {"MINERAL DOC before AQUATIC FLOW", 1},
      {"Aquatic volume", 2},
      {"aquatic soc", 7},
      {"Suspended sediment DIC", 9},
      {"organic doc", 15},
      {"Soil temperature (C)", 21},
      {"snow water equivalent", 23},
      {"aquatic  flow", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CObsSet::VariableOfKeyword(c.line), c.code) << c.line;
}

TEST(ObsFileTest, BlockUnderADamagedHeaderIsCountedAsSkipped) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"keyword damaged", Lines({"Raech R2", "Aquatic flow", "2/1/2001 2", "", "3/1/2001 3", "Reach R1", "Aquatic flow",
                                 "1/1/2001 1"})},
      {"no reach named", Lines({"Reach R1", "Aquatic flow", "1/1/2001 1", "Reach", "Aquatic flow", "2/1/2001 2",
                                "", "3/1/2001 3"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CObsSet set;
    ObsReadCounts counts;
    ASSERT_TRUE(set.Parse(c.lines, &counts));
    EXPECT_EQ(counts.observations, 1);
    EXPECT_EQ(counts.unmatchedLines, 2);  // the damaged block's two data lines
    ASSERT_EQ(set.items.size(), 1u);
    EXPECT_EQ(set.GetReachNames(), std::vector<std::string>{"R1"});
  }
}

TEST(ObsFileTest, LinesThatAreNotObservationsAddNone) {
  CObsSet set;
  ASSERT_TRUE(set.Parse(Lines({"Reach R1", "Aquatic flow", "12/5/2001 3.4", "", "12/5/2001", "12/5/2001 mg",
                               "some text", "5/2001 7", "15/5/2001\t8 mg/l", "  16/5/2001 9"})));
  ASSERT_EQ(set.items.size(), 1u);
  ExpectItem(*set.items[0], "R1", 1,
             {{Day(12, 5, 2001), 3.4}, {Day(15, 5, 2001), 8.0}, {Day(16, 5, 2001), 9.0}});
}

TEST(ObsFileTest, DateOutOfRangeRaisesEvenWithoutAValue) {
  struct Case {
    const char* line;
  } cases[] = {{"31/13/2001 5"}, {"0/5/2001 5"}, {"32/1/2001"}, {"1/0/2001 2"}};
  for (const Case& c : cases) {
    CObsSet set;
    try {
      set.Parse(Lines({"x", "Reach R4", "Aquatic PDC", "1/1/2001 1", "", c.line}));
      ADD_FAILURE() << c.line;
    } catch (const ObsException& e) {
      EXPECT_EQ(e.line, 3) << c.line;
      EXPECT_EQ(e.fileLine, 6) << c.line;
      EXPECT_EQ(e.type, 3);
      EXPECT_EQ(e.reachName, "R4");
    }
    EXPECT_TRUE(set.items.empty());
  }
}

TEST(ObsFileTest, ConsecutiveHeadersShareTheSecondBlock) {
  CObsSet set;
  set.Parse(Lines({"Reach A", "Reach B", "Aquatic flow", "1/1/2001 1", "2/1/2001 2"}));
  ASSERT_EQ(set.items.size(), 2u);
  // A's keyword line is B's header; its data lines run through B's block.
  ExpectItem(*set.items[0], "A", 0, {{Day(1, 1, 2001), 1.0}, {Day(2, 1, 2001), 2.0}});
  ExpectItem(*set.items[1], "B", 1, {{Day(1, 1, 2001), 1.0}, {Day(2, 1, 2001), 2.0}});
}

TEST(ObsFileTest, HeadersNearTheEndGiveEmptyItems) {
  CObsSet set;
  set.Parse(Lines({"Reach A", "Aquatic flow", "Reach B"}));
  set.Parse(Lines({"Reach C", "Aquatic DIC"}));
  ASSERT_EQ(set.items.size(), 3u);
  ExpectItem(*set.items[0], "A", 1, {});
  ExpectItem(*set.items[1], "B", 0, {});
  ExpectItem(*set.items[2], "C", 5, {});
}

TEST(ObsFileTest, LinesBeforeTheFirstHeaderAreSkippedUnlessTheyNameAReach) {
  CObsSet set;
  set.Parse(Lines({"SOURCE: lab", "1/1/2001 4", "Reach R1", "Aquatic DOC", "1/1/2001 5"}));
  ASSERT_EQ(set.items.size(), 1u);
  ExpectItem(*set.items[0], "R1", 4, {{Day(1, 1, 2001), 5.0}});

  CObsSet other;
  other.Parse(Lines({"Source: reach survey", "Aquatic DIC", "1/1/2001 4"}));
  ASSERT_EQ(other.items.size(), 1u);
  ExpectItem(*other.items[0], "survey", 5, {{Day(1, 1, 2001), 4.0}});
}

TEST(ObsFileTest, CreateItemSizesTheKthBlock) {
  std::vector<std::string> lines = Lines({"Reach A", "Aquatic flow", "1/1/2001 1", "x", "reach B", "Snow depth", "d"});
  CObsSet set;
  EXPECT_EQ(set.CountReachHeaders(lines), 2);
  std::size_t first = 0;
  std::unique_ptr<CObsItem> item = set.CreateItem(lines, 2, first);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(first, 6u);
  EXPECT_EQ(item->GetCount(), 1);
  EXPECT_EQ(item->GetName(), "B");
  EXPECT_EQ(item->GetType(), 22);
  EXPECT_EQ(set.GetReachNames(), std::vector<std::string>{"B"});
  EXPECT_EQ(set.CreateItem(lines, 3, first), nullptr);
}
