/*
 * Tests that check how a parameter set is read from and written to its line-based text file.
 * ReadText parses a file into a CParSet. When it is given no network, or an empty one, it builds a
 * single stream of chained reaches; when it is given a loaded network, it leaves that network as
 * it is. WriteText writes CR LF lines and orders the reach blocks by a descending walk of the
 * network it is given. Helpers load the LF fixture as lines so that each case can replace one
 * line, rejoin the lines with CR LF, and read the result from a temporary directory. Failure cases
 * check that the error names the path and line, and that the earlier set, file name and network
 * are kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CParSet.h"
#include "CStructure.h"
#include "TextFile.h"
#include "support/TempDir.h"

namespace {

// The CR LF fixture; its bytes are what WriteText must reproduce exactly, whichever fixture
// variant was read.
const std::string kFixture = "par/catchment.par";  // 3 landscape units, reaches R1, R2, R3
// The 1-based file line of the first reach block's id, just after the 79 header lines. Each block
// takes seven lines, so its name is at +1, its reach value line with the switch at +6, and the
// next block's id at +7.
constexpr int kFirstReachLine = 80;

// Flattens a container to its current values, so that EXPECT_EQ compares whole blocks and prints
// them on a mismatch.
std::vector<double> Values(const CParContainer& c) {
  std::vector<double> v;
  for (const CPar& p : c.pars) v.push_back(p.currentValue);
  return v;
}

// Compares every field the text format carries, but not fileName or changed. Reach and
// sub-catchment blocks are matched by id rather than by position. An ASSERT failure here returns
// only from this helper, which stops indexing past a shorter container.
void ExpectSameSet(const CParSet& a, const CParSet& b) {
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.landscapeShortNames, b.landscapeShortNames);
  EXPECT_EQ(a.landscapeLongNames, b.landscapeLongNames);
  EXPECT_EQ(a.landscapeUnitCount, b.landscapeUnitCount);
  EXPECT_EQ(a.timeSteps, b.timeSteps);
  EXPECT_EQ(a.reachCount, b.reachCount);
  EXPECT_EQ(a.startDate.julianDay, b.startDate.julianDay);
  ASSERT_EQ(a.cellPars.size(), b.cellPars.size());
  for (std::size_t u = 0; u < a.cellPars.size(); ++u) {
    EXPECT_EQ(Values(a.cellPars[u].initialValues), Values(b.cellPars[u].initialValues)) << u;
    EXPECT_EQ(Values(a.cellPars[u].parameters), Values(b.cellPars[u].parameters)) << u;
    EXPECT_EQ(Values(a.cellPars[u].hydrology), Values(b.cellPars[u].hydrology)) << u;
  }
  EXPECT_EQ(Values(a.riverPar.initialValues), Values(b.riverPar.initialValues));
  EXPECT_EQ(Values(a.riverPar.parameters), Values(b.riverPar.parameters));
  ASSERT_EQ(a.reachPars.size(), b.reachPars.size());
  // SCOPED_TRACE labels any mismatch below with the reach id it came from.
  for (const auto& [id, reach] : a.reachPars) {
    SCOPED_TRACE(id);
    ASSERT_EQ(b.reachPars.count(id), 1u);
    const CReachPar& other = b.reachPars.at(id);
    EXPECT_EQ(reach.name, other.name);
    EXPECT_EQ(reach.effluentSwitch, other.effluentSwitch);
    EXPECT_EQ(Values(reach.parameters), Values(other.parameters));
  }
  ASSERT_EQ(a.subPars.size(), b.subPars.size());
  for (const auto& [id, sub] : a.subPars) {
    SCOPED_TRACE(id);
    ASSERT_EQ(b.subPars.count(id), 1u);
    EXPECT_EQ(Values(sub.parameters), Values(b.subPars.at(id).parameters));
    EXPECT_EQ(Values(sub.landscapePercent), Values(b.subPars.at(id).landscapePercent));
    EXPECT_EQ(Values(sub.deposition), Values(b.subPars.at(id).deposition));
  }
}

// The fixture's lines (LF), so that cases can change one of them.
std::vector<std::string> FixtureLines() {
  // Reads the LF variant so that getline yields lines without a trailing CR. Vector index n holds
  // file line n+1.
  std::istringstream in(test::ReadBytes(test::DataPath("par/catchment_lf.par")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last one included, ends in CR LF, which is the form the writer itself
  // produces.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Reads text with no network loaded; fails the test when the read fails.
struct Loaded {
  CParSet set;
  // Starts out null, so ReadText builds a network into it.
  std::shared_ptr<CStructure> network;
};

// Uses EXPECT rather than ASSERT, so a failed read still returns what was filled and the test goes
// on; the reader's error message is printed with the failure.
Loaded ReadOk(const test::TempDir& dir, const std::string& text) {
  Loaded loaded;
  std::string error;
  EXPECT_TRUE(loaded.set.ReadText(dir.Write("in.par", text), loaded.network, &error)) << error;
  return loaded;
}

// lineNumber is 1-based, so 16 replaces the date line; at() throws for a line past the fixture's
// end.
Loaded ReadWithLine(const test::TempDir& dir, int lineNumber, const std::string& content) {
  std::vector<std::string> lines = FixtureLines();
  lines.at(static_cast<std::size_t>(lineNumber - 1)) = content;
  return ReadOk(dir, Joined(lines));
}

// Both the CR LF and the LF fixture must parse to the same values. Writing the result with the
// network the reader built must then give the CR LF fixture's bytes, and reading that output with
// the network passed in must keep the same pointer.
TEST(ParameterTextTest, FixtureRoundTripsToTheByte) {
  for (const char* name : {"par/catchment.par", "par/catchment_lf.par"}) {
    SCOPED_TRACE(name);
    CParSet set;
    std::shared_ptr<CStructure> network;
    std::string error;
    ASSERT_TRUE(set.ReadText(test::DataPath(name), network, &error)) << error;

    EXPECT_EQ(set.fileName, test::DataPath(name));
    EXPECT_EQ(set.description, "Dee test set");
    EXPECT_EQ(set.landscapeShortNames, (std::vector<std::string>{"Arable", "Forest", "Moor"}));
    EXPECT_EQ(set.landscapeLongNames, (std::vector<std::string>{"Arable land", "Forest", "Upland moor"}));
    EXPECT_EQ(set.landscapeUnitCount, 3);
    ASSERT_EQ(set.cellPars.size(), 3u);
    EXPECT_EQ(set.startDate.Format(dateCl::kFormatDayMonthYear), "7/3/2001");
    EXPECT_EQ(set.timeSteps, 365);
    EXPECT_EQ(set.cellPars[0].parameters.GetValue(12), 1e-05);
    // The value is compared exactly against the six-digit text, so any extra digits in the fixture
    // are not expected back.
    EXPECT_EQ(set.cellPars[1].parameters.GetValue(16), 1.23457e+06);  // written with six digits
    EXPECT_EQ(set.cellPars[2].hydrology.GetValue(4), 9.5);
    EXPECT_EQ(set.riverPar.parameters.GetValue(1), 0.25);
    EXPECT_EQ(set.reachCount, 3);
    const CSubPar& sub = set.subPars.at("R2");
    EXPECT_EQ(sub.parameters.GetValue(CSubPar::Param::Area), 25.0);
    EXPECT_EQ(sub.parameters.GetValue(CSubPar::Param::HenryConstant), 30.4);
    EXPECT_EQ(sub.parameters.GetValue(CSubPar::Param::MaxInfiltration), 10.0);
    EXPECT_EQ(sub.landscapePercent.GetValue(2), 33.4);
    EXPECT_EQ(sub.deposition.GetValue(0), 0.02);
    const CReachPar& reach = set.reachPars.at("R2");
    EXPECT_EQ(reach.name, "Middle Dee");
    EXPECT_TRUE(reach.effluentSwitch);
    EXPECT_FALSE(set.reachPars.at("R1").effluentSwitch);
    EXPECT_EQ(reach.parameters.GetValue(22), 0.046);
    // Parameter 23 reads as 0 even though the switch is on: the switch goes to effluentSwitch and
    // not into the parameter list.
    EXPECT_EQ(reach.parameters.GetValue(23), 0.0);
    // A successful read leaves the set marked unchanged.
    EXPECT_FALSE(set.changed);

    // Written with the network it built: the same bytes (CR LF); read
    // again: the same set.
    test::TempDir dir;
    ASSERT_NE(network, nullptr);
    ASSERT_TRUE(set.WriteText(dir.Path("out.par"), *network, &error)) << error;
    // The comparison is always against the CR LF fixture, even when the LF one was read, so the
    // writer's line ending does not follow the input's.
    EXPECT_EQ(test::ReadBytes(dir.Path("out.par")), test::ReadBytes(test::DataPath(kFixture)));
    CParSet again;
    std::shared_ptr<CStructure> kept = network;
    ASSERT_TRUE(again.ReadText(dir.Path("out.par"), kept, &error)) << error;
    ExpectSameSet(set, again);
    EXPECT_EQ(kept, network);
  }
}

// With no network passed, the reader builds one that is marked changed and generated and is named
// after the description. It holds one stream with id "1" and order 0, and its reaches are in file
// order, each taking the one before it as its only input. A reach's downstream coordinates are
// parameters 2 and 3 of its own block, and the next reach's upstream coordinates are those same
// values, while the first reach starts at 0,0.
TEST(ParameterTextTest, ReadWithoutNetworkBuildsOneChainedStream) {
  CParSet set;
  std::shared_ptr<CStructure> network;
  ASSERT_TRUE(set.ReadText(test::DataPath(kFixture), network));
  ASSERT_NE(network, nullptr);
  EXPECT_TRUE(network->changed);
  EXPECT_TRUE(network->generated);
  EXPECT_EQ(network->systemName, "Dee test set");
  ASSERT_EQ(network->streams.size(), 1u);
  const CStream& stream = network->GetStream("1");
  EXPECT_EQ(stream.order, 0);
  EXPECT_EQ(stream.name, "Dee test set");
  EXPECT_EQ(Values(stream.riverPar.initialValues), Values(set.riverPar.initialValues));
  EXPECT_EQ(Values(stream.riverPar.parameters), Values(set.riverPar.parameters));
  ASSERT_EQ(stream.reaches.size(), 3u);
  const CReach& r1 = stream.reaches[0];
  const CReach& r2 = stream.reaches[1];
  const CReach& r3 = stream.reaches[2];
  EXPECT_EQ(r1.id, "R1");
  EXPECT_EQ(r1.name, "Upper Dee");
  EXPECT_TRUE(r1.inputs.empty());
  EXPECT_EQ(r2.inputs, std::vector<std::string>{"R1"});
  EXPECT_EQ(r3.inputs, std::vector<std::string>{"R2"});
  EXPECT_EQ(r1.upstreamLatitude, 0.0f);
  EXPECT_EQ(r1.upstreamLongitude, 0.0f);
  EXPECT_EQ(r1.downstreamLatitude, 57.1f);
  // Cast to float because the reach stores coordinates as float; comparing with the same cast
  // keeps the equality exact.
  EXPECT_EQ(r2.upstreamLatitude, static_cast<float>(set.reachPars.at("R1").parameters.GetValue(2)));
  EXPECT_EQ(r2.upstreamLongitude, static_cast<float>(set.reachPars.at("R1").parameters.GetValue(3)));
  EXPECT_EQ(r3.downstreamLongitude, -3.125f);
}

// A network that already has a stream is kept: same pointer, name, flags and reaches. The
// parameter blocks are still read into the set.
TEST(ParameterTextTest, ReadWithNetworkLoadedLeavesItAlone) {
  auto loaded = std::make_shared<CStructure>();
  loaded->systemName = "Loaded";
  CStream stream;
  stream.Set("S", 3, "Other");
  stream.AppendChainedReach("X1", "x", 1.0f, 2.0f);
  loaded->AddStream(stream);
  std::shared_ptr<CStructure> network = loaded;
  // A copy taken before the read, so that the reaches can be compared afterwards.
  const CStructure before = *loaded;

  CParSet set;
  ASSERT_TRUE(set.ReadText(test::DataPath(kFixture), network));
  EXPECT_EQ(network, loaded);
  EXPECT_EQ(network->systemName, "Loaded");
  EXPECT_FALSE(network->changed);
  EXPECT_FALSE(network->generated);
  EXPECT_EQ(network->streams.size(), 1u);
  EXPECT_EQ(network->GetStream("S").reaches, before.GetStream("S").reaches);
  EXPECT_EQ(set.reachPars.size(), 3u);
}

TEST(ParameterTextTest, NameLines) {
  struct Case {
    std::string shortLine;
    std::string longLine;
    std::vector<std::string> shortNames;
    std::size_t longCount;
  };
  const Case cases[] = {
      {" A , B ", "Arable land,Forest", {"A ", " B"}, 2},  // the line is trimmed, the names are not
      {"\"x,y\",z", "a,b", {"x,y", "z"}, 2},               // quotes keep a comma
      {"", "", {""}, 1},                                   // one unit with an empty name
      {"p,q,r", "Long p,Long q", {"p", "q", "r"}, 2},      // the short names count
      {"\t, ,", "", {"", " ", ""}, 1},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortLine);
    std::vector<std::string> lines = FixtureLines();
    lines[1] = c.shortLine;
    lines[2] = c.longLine;
    Loaded loaded = ReadOk(dir, Joined(lines));
    EXPECT_EQ(loaded.set.landscapeShortNames, c.shortNames);
    EXPECT_EQ(loaded.set.landscapeLongNames.size(), c.longCount);
    EXPECT_EQ(loaded.set.landscapeUnitCount, static_cast<int>(c.shortNames.size()));
    EXPECT_EQ(loaded.set.cellPars.size(), c.shortNames.size());
    // Each sub-catchment's landscape percentages are also sized to the unit count read from the
    // names.
    EXPECT_EQ(loaded.set.subPars.at("R1").landscapePercent.Size(), c.shortNames.size());
  }
}

// The count comes from the four names, so the reader keeps units 0 to 3 and drops the last two
// values of each line. Unit 3 got u+1 = 4.
TEST(ParameterTextTest, FewerNamesThanValuesDropsTheExtraUnits) {
  // A set with four names and six landscape-unit blocks writes six values a
  // line; reading that file gives four units.
  CParSet set;
  set.landscapeShortNames = {"a", "b", "c", "d"};
  set.landscapeLongNames = {"A", "B", "C", "D"};
  set.startDate = dateCl::Date(3, 7, 2001);
  for (int u = 0; u < 6; ++u) set.cellPars[u].parameters.Value(0) = u + 1;
  CStructure empty;
  test::TempDir dir;
  // An empty structure has no streams, so no reach blocks are written.
  ASSERT_TRUE(set.WriteText(dir.Path("six.par"), empty));
  CParSet back;
  std::shared_ptr<CStructure> network;
  ASSERT_TRUE(back.ReadText(dir.Path("six.par"), network));
  EXPECT_EQ(back.landscapeUnitCount, 4);
  ASSERT_EQ(back.cellPars.size(), 4u);
  EXPECT_EQ(back.cellPars[3].parameters.GetValue(0), 4.0);
  // No reaches: one stream without reaches, which walks safely.
  ASSERT_NE(network, nullptr);
  EXPECT_TRUE(network->GetStream("1").reaches.empty());
  EXPECT_TRUE(network->OrderedReachIds(CStructure::kDescending).empty());
}

TEST(ParameterTextTest, ValueLinesStartDateAndSwitch) {
  test::TempDir dir;
  const std::string reachLine =
      "1000\t5\t57.1\t-3.5\t0.3\t0.6\t12.5\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\t20\t21\t22\t23\t";
  struct DateCase {
    const char* line;
    const char* expected;
  };
  for (const DateCase& c : {DateCase{"7/3/2001", "7/3/2001"}, DateCase{"7-3-2001", "7/3/2001"},
                            DateCase{"7 / 3 / 2001", "7/3/2001"}, DateCase{"31.12.1999 extra", "31/12/1999"}}) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ReadWithLine(dir, 16, c.line).set.startDate.Format(dateCl::kFormatDayMonthYear), c.expected);
  }

  struct SwitchCase {
    const char* tail;
    bool on;
  };
  for (const SwitchCase& c : {SwitchCase{"0", false}, SwitchCase{"2", true}, SwitchCase{"-1 trailing", true}}) {
    SCOPED_TRACE(c.tail);
    Loaded loaded = ReadWithLine(dir, kFirstReachLine + 6, reachLine + c.tail);
    const CReachPar& reach = loaded.set.reachPars.at("R1");
    EXPECT_EQ(reach.effluentSwitch, c.on);
    // The 23rd value on the line, 23, lands in parameter 22. Parameter 23 stays 0 because the
    // switch is kept apart from it.
    EXPECT_EQ(reach.parameters.GetValue(22), 23.0);
    EXPECT_EQ(reach.parameters.GetValue(23), 0.0);
  }

  // More values than landscape units: the rest is ignored; a single-value
  // line takes its first number.
  Loaded more = ReadWithLine(dir, 4, "1 2 3 4 5");
  EXPECT_EQ(more.set.cellPars[2].initialValues.GetValue(0), 3.0);
  Loaded single = ReadWithLine(dir, 72, " 8.5\tcomment");
  EXPECT_EQ(single.set.riverPar.initialValues.GetValue(0), 8.5);
}

TEST(ParameterTextTest, NamesWithBlanksKeepThemInTheNetwork) {
  test::TempDir dir;
  std::vector<std::string> lines = FixtureLines();
  lines[kFirstReachLine - 1 + 1] = "  Upper  ";  // name line of the first block
  Loaded loaded = ReadOk(dir, Joined(lines));
  // The set keeps the trimmed name, while the built network keeps the line exactly as written.
  EXPECT_EQ(loaded.set.reachPars.at("R1").name, "Upper");
  EXPECT_EQ(loaded.network->GetStream("1").reaches[0].name, "  Upper  ");
}

// A second block under one id would be dropped, and its reach's water with it.
TEST(ParameterTextTest, ReachIdTwiceIsRefusedAtItsLine) {
  test::TempDir dir;
  std::vector<std::string> lines = FixtureLines();
  lines[kFirstReachLine - 1 + 7] = "R1";
  CParSet set;
  std::shared_ptr<CStructure> network;
  std::string error;
  EXPECT_FALSE(set.ReadText(dir.Write("in.par", Joined(lines)), network, &error));
  EXPECT_NE(error.find("line " + std::to_string(kFirstReachLine + 7) + ": reach id \"R1\" appears twice"),
            std::string::npos)
      << error;
  EXPECT_FALSE(network);
}

// An empty network is no network loaded: the reader builds its one stream.
TEST(ParameterTextTest, EmptyNetworkGetsTheBuiltStream) {
  test::TempDir dir;
  CParSet set;
  // Non-null but without streams, so it is treated as no network and filled in place.
  auto network = std::make_shared<CStructure>();
  std::string error;
  ASSERT_TRUE(set.ReadText(dir.Write("in.par", Joined(FixtureLines())), network, &error)) << error;
  ASSERT_EQ(network->streams.size(), 1u);
  EXPECT_TRUE(network->generated);
  // The built stream has one reach for each of the three reach blocks.
  EXPECT_EQ(network->GetStream("1").reaches.size(), static_cast<std::size_t>(set.reachCount));
}

TEST(ParameterTextTest, BrokenFilesFailAndLeaveWhatWasLoaded) {
  struct Case {
    const char* what;
    int line;             // line to change (1-based), or 0 to cut the file
    std::string content;  // new content, or the number of lines kept when cutting
    int reportedLine;
  };
  const Case cases[] = {
      {"cut after the description", 0, "1", 2},
      {"cut inside the unit lines", 0, "40", 41},
      {"cut inside a reach block", 0, "84", 85},
      {"cut before the last reach line", 0, "99", 100},
      {"a value that is not a number", 20, "0.1\tabc\t0.3\t", 20},
      {"fewer values than landscape units", 5, "1\t2\t", 5},
      {"an empty value line", 72, "", 72},
      {"a date without numbers", 16, "March 7th", 16},
      {"month 13", 16, "31/13/2001", 16},
      {"year 0, which no date text can carry", 16, "1/1/0", 16},
      {"an infinite value", 20, "1e999\t0\t0\t", 20},
      {"a value that is not a number (NaN)", 21, "0\tnan\t0\t", 21},
      {"time steps not a whole number", 17, "many", 17},
      {"negative time steps", 17, "-5", 17},
      {"negative reach count", 79, "-1", 79},
      {"reach count beyond the blocks present", 79, "4", 101},
      {"huge reach count", 79, "2000000000", 101},
      {"reach line without its switch", 86,
       "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\t20\t21\t22\t23\t", 86},
      {"reach line with 22 values", 86,
       "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\t20\t21\t22", 86},
      // As an earlier writer left a unit named Moor": the units after it
      // would run into its name.
      {"a short name leaves a double quote open", 2, "Forest,Moor\",Arable", 2},
      {"a long name leaves a double quote open", 3, "\"Forest\",\"Moor", 3},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = FixtureLines();
    if (c.line == 0)
      lines.resize(std::stoul(c.content));
    else
      lines.at(static_cast<std::size_t>(c.line - 1)) = c.content;
    const std::string path = dir.Write("bad.par", Joined(lines));

    // Loads the intact fixture first, so there is a set and a network whose survival the failed
    // read can be checked against.
    Loaded loaded = ReadOk(dir, Joined(FixtureLines()));
    const std::shared_ptr<CStructure> network = loaded.network;
    std::shared_ptr<CStructure> pointer = network;
    CParSet before = loaded.set;
    std::string error;
    EXPECT_FALSE(loaded.set.ReadText(path, pointer, &error));
    EXPECT_NE(error.find(path + ", line " + std::to_string(c.reportedLine) + ": "), std::string::npos) << error;
    ExpectSameSet(loaded.set, before);
    EXPECT_EQ(loaded.set.fileName, before.fileName);
    EXPECT_EQ(pointer, network);

    // With no network loaded, none is created.
    CParSet fresh;
    std::shared_ptr<CStructure> none;
    EXPECT_FALSE(fresh.ReadText(path, none));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(fresh.fileName, CParSet::kNoFileName);
  }
  CParSet set;
  std::shared_ptr<CStructure> none;
  std::string error;
  // A missing file fails too, and its name appears in the error.
  EXPECT_FALSE(set.ReadText(dir.Path("missing.par"), none, &error));
  EXPECT_NE(error.find("missing.par"), std::string::npos);
  EXPECT_EQ(none, nullptr);
}

// A set built in code, for the writer's cases.
CParSet SmallSet() {
  CParSet set;
  set.description = "Small";
  set.landscapeUnitCount = 2;
  set.ResetLandscapeUnits();
  set.landscapeShortNames = {"A", "B"};
  set.landscapeLongNames = {"Arable land", "Forest"};
  set.startDate = dateCl::Date(3, 7, 2001);
  set.timeSteps = 10;
  set.cellPars[0].initialValues.Value(0) = 0.5571234;
  set.cellPars[1].initialValues.Value(0) = 0.00001;
  for (const char* id : {"a1", "b1", "c1"}) {
    CReachPar reach;
    reach.name = std::string("reach ") + id;
    reach.parameters.Value(2) = 50.5;
    reach.parameters.Value(23) = 1.0;  // not written: the switch travels alone
    set.reachPars.emplace(id, reach);
    CSubPar sub(2);
    sub.parameters.Value(CSubPar::Param::Area) = 3.0;
    sub.landscapePercent.Value(0) = 60;
    sub.landscapePercent.Value(1) = 40;
    set.subPars.emplace(id, sub);
  }
  set.reachPars.at("b1").effluentSwitch = true;
  set.reachCount = 3;
  return set;
}

// Stream H (order 2) holds c1 and b1, and stream L (order 1) holds a1 and x9. The writer emits H's
// blocks before L's, so the order is c1, b1, a1, and x9 is skipped because the set has no block
// for it. The network's walk direction and current stream are set beforehand so the test can check
// they are restored.
TEST(ParameterTextTest, WriterFollowsTheDescendingWalkAndCountsWhatItWrites) {
  CParSet set = SmallSet();
  CStructure network;
  CStream low;
  low.Set("L", 1, "low");
  low.AppendChainedReach("a1", "", 0, 0);
  low.AppendChainedReach("x9", "", 0, 0);  // no blocks in the set: left out
  CStream high;
  high.Set("H", 2, "high");
  high.AppendChainedReach("c1", "", 0, 0);
  high.AppendChainedReach("b1", "", 0, 0);
  network.AddStream(low);
  network.AddStream(high);
  network.walkDirection = CStructure::kAscending;
  network.FirstStream();

  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(set.WriteText(dir.Path("small.par"), network, &error)) << error;
  // Writing leaves the caller's walk direction and position on stream L unchanged.
  EXPECT_EQ(network.walkDirection, CStructure::kAscending);  // the walk is not touched
  EXPECT_EQ(network.CurrentStream().id, "L");

  const std::string bytes = test::ReadBytes(dir.Path("small.par"));
  std::istringstream in(bytes);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Every line must end with CR before the LF, including the last one.
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  // 79 header lines plus seven lines for each of the three blocks written.
  ASSERT_EQ(lines.size(), 79u + 3 * 7);
  EXPECT_EQ(lines[0], "Small");
  EXPECT_EQ(lines[1], "A,B");
  EXPECT_EQ(lines[2], "Arable land,Forest");
  // Six significant digits, with a tab after each unit's value: 0.5571234 becomes 0.557123.
  EXPECT_EQ(lines[3], "0.557123\t1e-05\t");
  EXPECT_EQ(lines[15], "7/3/2001");
  EXPECT_EQ(lines[16], "10");
  EXPECT_EQ(lines[71], "0");
  // The reach count written is the number of blocks actually written.
  EXPECT_EQ(lines[78], "3");
  EXPECT_EQ(lines[79], "c1");
  EXPECT_EQ(lines[79 + 7], "b1");
  EXPECT_EQ(lines[79 + 14], "a1");
  EXPECT_EQ(lines[80], "reach c1");
  EXPECT_EQ(lines[81], "3");
  EXPECT_EQ(lines[82], "60\t40\t");
  EXPECT_EQ(lines[83], "0\t0\t0\t0\t0\t0\t0\t");
  EXPECT_EQ(lines[84], "0\t0\t");
  // The reach value line of c1: 23 values (Value(2) is 50.5), then the switch 0. Parameter 23, set
  // to 1.0, is not written.
  EXPECT_EQ(lines[85], "0\t0\t50.5\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
  // b1's switch line ends with its switch, 1.
  EXPECT_EQ(lines[85 + 7].substr(lines[85 + 7].size() - 2), "\t1");

  // Reading back with a copy of the non-empty network leaves that network in place. The read-back
  // value is the six-digit 0.557123, and parameter 23 comes back 0.
  std::shared_ptr<CStructure> kept = std::make_shared<CStructure>(network);
  CParSet back;
  ASSERT_TRUE(back.ReadText(dir.Path("small.par"), kept, &error)) << error;
  EXPECT_EQ(back.cellPars[0].initialValues.GetValue(0), 0.557123);
  EXPECT_TRUE(back.reachPars.at("b1").effluentSwitch);
  EXPECT_EQ(back.reachPars.at("b1").parameters.GetValue(23), 0.0);
  EXPECT_EQ(back.reachCount, 3);
}

// An unwritable directory fails, and the error names the file.
TEST(ParameterTextTest, WriterReportsWhatItCannotWrite) {
  CStructure network;
  CStream stream;
  stream.AppendChainedReach("a1", "", 0, 0);
  network.AddStream(stream);
  test::TempDir dir;
  std::string error;

  EXPECT_FALSE(SmallSet().WriteText(dir.Path("no/such/dir/x.par"), network, &error));
  EXPECT_NE(error.find("x.par"), std::string::npos);

  // A sub-catchment block without its parameters (as a lookup that inserts
  // one leaves it) cannot be written: failure, and no half-written file.
  CParSet set = SmallSet();
  // A default-constructed sub-catchment block replaces a1's. The write fails and leaves no file
  // behind.
  set.subPars["a1"] = CSubPar();
  EXPECT_FALSE(set.WriteText(dir.Path("half.par"), network, &error));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("half.par")));

  // Fewer landscape-unit blocks than the count says.
  set = SmallSet();
  // One unit block short of landscapeUnitCount also makes the write fail.
  set.cellPars.pop_back();
  EXPECT_FALSE(set.WriteText(dir.Path("units.par"), network, &error));
}

// Names with a leading or trailing blank or tab, or with a comma, are written in double quotes,
// and plain names are not. The 36 bytes checked start just after the first CR LF, so they cover
// the whole short-name line and the start of the long-name line.
TEST(ParameterTextTest, NamesTheSplitWouldChangeAreQuoted) {
  CParSet set = SmallSet();
  set.landscapeUnitCount = 4;
  set.ResetLandscapeUnits();
  set.landscapeShortNames = {" lead", "x,y", "plain", "trail\t"};
  set.landscapeLongNames = {"Arable land", "Forest", "Moor", "Bog"};
  // Resizes every sub-catchment's percentages to the new count of four units.
  for (auto& [id, sub] : set.subPars) sub.SetLandscapeUnits(4);
  set.cellPars[2].initialValues.Value(0) = 1e-310;  // six digits of a tiny value still read back
  CStructure network;
  CStream stream;
  stream.AppendChainedReach("a1", "", 0, 0);
  network.AddStream(stream);
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(set.WriteText(dir.Path("names.par"), network, &error)) << error;
  std::string bytes = test::ReadBytes(dir.Path("names.par"));
  EXPECT_EQ(bytes.substr(bytes.find("\r\n") + 2, 36), "\" lead\",\"x,y\",plain,\"trail\t\"\r\nArable");

  CParSet back;
  std::shared_ptr<CStructure> none;
  ASSERT_TRUE(back.ReadText(dir.Path("names.par"), none, &error)) << error;
  EXPECT_EQ(back.landscapeShortNames, set.landscapeShortNames);
  // The short names read back exactly as set, with their blanks, comma and tab.
  EXPECT_EQ(back.cellPars[2].initialValues.GetValue(0), 1e-310);
}

// The writer refuses a NaN, with an error that mentions "finite", and a default Date. The undated
// write leaves no file behind.
TEST(ParameterTextTest, WriterRefusesWhatCouldNotBeReadBack) {
  CStructure network;
  test::TempDir dir;
  std::string error;
  CParSet nan = SmallSet();
  nan.cellPars[1].hydrology.Value(2) = std::nan("");
  EXPECT_FALSE(nan.WriteText(dir.Path("nan.par"), network, &error));
  EXPECT_NE(error.find("finite"), std::string::npos) << error;
  CParSet undated = SmallSet();
  undated.startDate = dateCl::Date();
  EXPECT_FALSE(undated.WriteText(dir.Path("undated.par"), network, &error));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("undated.par")));
}

// A unit named so that the line split would drop its quote used to be
// written as it stands: the file read back with fewer units, and said OK.
TEST(ParameterTextTest, AwkwardUnitNamesComeBackOrTheSaveNamesTheUnit) {
  // For each name, the .par writer either refuses it with the stated reason or writes it so that
  // both name lists read back unchanged. The XML writer refuses only the entries marked
  // xmlRefused.
  const struct {
    const char* what;
    std::string name;
    const char* parRefusal;  // why the .par writer refuses the name, or null when it comes back
    bool xmlRefused = false;  // the XML writer refuses it, which its reader would refuse or change
  } cases[] = {
      {"a quote at the end", "Moor\"", "holds a double quote"},
      {"quotes around it", "\"Moor\"", "holds a double quote"},
      {"a quote and a comma", "Moor\", \"Bog", "holds a double quote"},
      {"a comma", "Moor,Bog", nullptr},
      {"a comma alone", ",", nullptr},
      {"a leading blank", " Moor", nullptr},
      {"a trailing blank", "Moor ", nullptr},
      {"tabs at both ends", "\tMoor\t", nullptr},
      {"empty", "", nullptr},
      {"Windows-1252 letters", "M\xF6\xF6r \xE9t\xE9", nullptr},
      {"UTF-8 letters", "Mo\xC3\xB6r", nullptr},
      {"a line break", "Moor\nBog", "holds a line break"},
      {"a CR", "Moor\rBog", "holds a line break", true},
      {"a form feed", "Moor\fBog", "holds the control character \\x0C", true},
      {"a tab", "Moor\tBog", nullptr},
      {"as long as a name field", std::string(CParSet::kMaxNameLength, 'm'), nullptr},
      {"as long as a name field, quoted for its comma", "Moor," + std::string(CParSet::kMaxNameLength - 5, 'm'),
       nullptr},
      {"as long as a name field, quoted for its blanks", " " + std::string(CParSet::kMaxNameLength - 2, 'm') + " ",
       nullptr},
      {"as long as a name field in Windows-1252 letters", std::string(CParSet::kMaxNameLength, '\xF6'), nullptr},
      {"longer than a name field", std::string(CParSet::kMaxNameLength + 1, 'm'), "is longer than 256 characters"},
      {"longer than a name field, with a comma", "Moor," + std::string(CParSet::kMaxNameLength - 4, 'm'),
       "is longer than 256 characters"},
  };
  CStructure network;
  CStream stream;
  stream.AppendChainedReach("a1", "", 0, 0);
  network.AddStream(stream);
  test::TempDir dir;
  for (const auto& c : cases) {
    // The awkward name is the middle one of three, as short and as long name.
    CParSet set = SmallSet();
    set.landscapeUnitCount = 3;
    set.ResetLandscapeUnits();
    for (auto& [id, sub] : set.subPars) sub.SetLandscapeUnits(3);
    set.landscapeShortNames = {"Forest", c.name, "Arable"};
    set.landscapeLongNames = set.landscapeShortNames;
    for (const char* kind : {"short", "long"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + kind + " name, .par");
      CParSet one = set;
      (kind == std::string("short") ? one.landscapeLongNames : one.landscapeShortNames)[1] = "Moorland";
      const std::string path = dir.Path(std::string(kind) + ".par");
      // Removes the file from the previous case so that the existence check covers this write
      // only.
      std::filesystem::remove(path);
      std::string error;
      const bool written = one.WriteText(path, network, &error);
      if (c.parRefusal) {
        EXPECT_FALSE(written);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // Units are numbered from 1 in the error, so index 1 is "landscape unit 2". The name
        // appears as textio::Quote renders it, followed by the reason.
        EXPECT_NE(error.find(std::string("the ") + kind + " name of landscape unit 2, " + textio::Quote(c.name) +
                             ", " + c.parRefusal),
                  std::string::npos)
            << error;
        continue;
      }
      ASSERT_TRUE(written) << error;
      CParSet back;
      std::shared_ptr<CStructure> none;
      ASSERT_TRUE(back.ReadText(path, none, &error)) << error;
      EXPECT_EQ(back.landscapeUnitCount, 3);
      EXPECT_EQ(back.landscapeShortNames, one.landscapeShortNames);
      EXPECT_EQ(back.landscapeLongNames, one.landscapeLongNames);
    }
    // The XML file carries the long names only, as both names.
    SCOPED_TRACE(std::string(c.what) + ", .xml");
    std::string error;
    if (c.xmlRefused) {
      const std::string path = dir.Path(std::string(c.what) + ".xml");
      EXPECT_FALSE(set.WriteXml(path, network, &error));
      EXPECT_FALSE(std::filesystem::exists(path));
      EXPECT_NE(error.find("the long name of landscape unit 2 holds the control character"), std::string::npos)
          << error;
      continue;
    }
    ASSERT_TRUE(set.WriteXml(dir.Path("set.xml"), network, &error)) << error;
    CParSet back;
    std::shared_ptr<CStructure> built;
    ASSERT_TRUE(back.ReadXml(dir.Path("set.xml"), built, &error)) << error;
    EXPECT_EQ(back.landscapeUnitCount, 3);
    EXPECT_EQ(back.landscapeLongNames, set.landscapeLongNames);
    // The XML round trip gives the long names as both the long and the short names.
    EXPECT_EQ(back.landscapeShortNames, set.landscapeLongNames);
  }
}

// The river block reads one value per line, five initial values and then two parameters, and
// ignores trailing text. Too few lines throw invalid_argument. A reach line takes 23
// blank-separated values and then an integer switch, and a switch that is not a number throws.
TEST(ParameterTextTest, BlockReadersOnStreams) {
  CRiverPar river;
  std::istringstream riverLines("1\n2 junk\n3\n4\n5\n6\n7\n");
  riverLines >> river;
  EXPECT_EQ(Values(river.initialValues), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Values(river.parameters), (std::vector<double>{6, 7}));
  std::istringstream shortLines("1\n2\n");
  EXPECT_THROW(river.Read(shortLines), std::invalid_argument);

  CReachPar reach;
  std::istringstream reachLine("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 1\n");
  reachLine >> reach;
  EXPECT_TRUE(reach.effluentSwitch);
  EXPECT_EQ(reach.parameters.GetValue(22), 22.0);
  std::istringstream badSwitch("0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 x\n");
  EXPECT_THROW(reach.Read(badSwitch), std::invalid_argument);
}

}  // namespace
