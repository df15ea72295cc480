/*
 * Unit tests for CParSet: what a new set holds, how ResetLandscapeUnits rebuilds the per-unit cell
 * blocks from landscapeUnitCount, how the static SplitNameList splits a comma-separated name line,
 * and whether copies, moves and swaps carry every member. FilledSet puts something in each member,
 * including a start date with a sub-second fraction. ExpectSameContent compares two sets member by
 * member. Scribble changes one value in each kind of block, so a later comparison with an
 * untouched reference shows whether a copy and its source share storage.
 */
#include "CParSet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using CP = CCellPar::Param;
using Names = std::vector<std::string>;

// Returns true only when every current value in the cell's initial-value, parameter and hydrology
// containers is exactly 0.0. The tests use it to show that new or reset units carry no values
// over.
bool AllCellValuesZero(const CCellPar& cell) {
  for (const CParContainer* c : {&cell.initialValues, &cell.parameters, &cell.hydrology})
    for (const CPar& p : c->pars)
      if (p.currentValue != 0.0) return false;
  return true;
}

// A default set must hold six all-zero landscape units, a river block whose parameters container
// has two entries, and nothing else: no reaches, sub-catchments, log lines, names or counts, and
// both flags clear.
TEST(CParSet, NewSetHoldsSixZeroUnitsAndNothingElse) {
  const CParSet set;
  EXPECT_EQ(set.description, "");
  EXPECT_EQ(set.fileName, "<none>");
  EXPECT_EQ(set.landscapeUnitCount, 6);
  ASSERT_EQ(set.cellPars.size(), 6u);
  for (const CCellPar& cell : set.cellPars) EXPECT_TRUE(AllCellValuesZero(cell));
  for (const CPar& p : set.riverPar.initialValues.pars) EXPECT_EQ(p.currentValue, 0.0);
  EXPECT_EQ(set.riverPar.parameters.Size(), 2u);
  EXPECT_TRUE(set.reachPars.empty());
  EXPECT_TRUE(set.subPars.empty());
  EXPECT_TRUE(set.changeLog.empty());
  EXPECT_TRUE(set.landscapeLongNames.empty());
  EXPECT_TRUE(set.landscapeShortNames.empty());
  EXPECT_EQ(set.timeSteps, 0);
  EXPECT_EQ(set.reachCount, 0);
  EXPECT_FALSE(set.changed);
  EXPECT_FALSE(set.runSucceeded);
  // Compared by day number against a default-constructed date, so any default time of day must
  // match as well.
  EXPECT_EQ(set.startDate.julianDay, dateCl::Date().julianDay);
}

// The value written into unit 0 before the reset must be gone afterwards. Resizing the existing
// vector down to three would keep it, so this shows that the units are rebuilt.
TEST(CParSet, ResetLandscapeUnitsFollowsCountAndDropsValues) {
  CParSet set;
  set.cellPars[0].parameters.Value(CP::LitterFall) = 5.0;
  set.landscapeUnitCount = 3;
  set.ResetLandscapeUnits();
  ASSERT_EQ(set.cellPars.size(), 3u);
  for (const CCellPar& cell : set.cellPars) EXPECT_TRUE(AllCellValuesZero(cell));
  // A count of zero, and a negative count, must both leave no units. A value of -1 that was read
  // as a huge unsigned size would allocate instead.
  for (int n : {0, -1}) {
    set.landscapeUnitCount = n;
    set.ResetLandscapeUnits();
    EXPECT_TRUE(set.cellPars.empty()) << n;
  }
}

TEST(CParSet, SplitNameListCases) {
  const std::string longName(300, 'x');
  struct Case {
    std::string line;
    Names names;
  };
  // Each case pairs a line with the names it must give. Names split at commas outside quotes,
  // blanks are kept, the quotes themselves are dropped, an empty line gives one empty name, a
  // trailing comma adds an empty name, and a byte above 127 passes through unchanged.
  const std::vector<Case> cases = {
      {"Forest,Moorland,Arable", {"Forest", "Moorland", "Arable"}},
      {"Forest, Moorland, Arable", {"Forest", " Moorland", " Arable"}},
      {"Forest,\"Rough, grazing\",Arable", {"Forest", "Rough, grazing", "Arable"}},
      {"", {""}},
      {",,,", {"", "", "", ""}},
      {"Forest,", {"Forest", ""}},
      {" Forest ", {" Forest "}},
      {"\"\"", {""}},
      {"a\nb,c", {"ab,c"}},  // a line feed toggles quoting like a quote
      {"Bog\xB0,Heath", {"Bog\xB0", "Heath"}},
      {longName + ",short", {std::string(256, 'x'), "short"}},  // a name is cut at 256
  };
  for (const Case& c : cases) {
    Names names;
    CParSet::SplitNameList(names, c.line);
    EXPECT_EQ(names, c.names) << "line: " << c.line;
  }
}

// SplitNameList appends after the entries already in the list and never clears it, so successive
// lines build up in call order.
TEST(CParSet, SplitNameListAppendsToTheList) {
  Names names{"kept"};
  CParSet::SplitNameList(names, "Forest,Moorland");
  CParSet::SplitNameList(names, "Arable");
  EXPECT_EQ(names, (Names{"kept", "Forest", "Moorland", "Arable"}));
}

// A set with something in every member, and a start date whose day number
// holds a fraction finer than a second.
CParSet FilledSet() {
  CParSet set;
  set.landscapeUnitCount = 2;
  set.ResetLandscapeUnits();
  set.landscapeShortNames = {"F", "M"};
  set.landscapeLongNames = {"Forest", "Moorland"};
  set.changed = true;
  set.timeSteps = 365;
  set.reachCount = 2;
  // The date constructor here takes month, day and year first, then the time of day.
  set.startDate = dateCl::Date(1, 1, 2000, 6, 30, 15);
  // A quarter second as a fraction of a day (0.25 / 86400) gives the day number a part finer than
  // a second. A round trip through whole seconds would lose it, and the exact comparison in
  // ExpectSameContent would then fail.
  set.startDate.julianDay += 0.25 / 86400.0;
  set.description = "Test catchment";
  set.fileName = "test.par";
  set.cellPars[1].parameters.Value(CP::OrganicB1) = 1.25;
  set.riverPar.parameters.Value(CRiverPar::Param::WaterTemperatureLag) = 0.5;
  // The ids "2" and "10" are chosen because their text order differs from their numeric order;
  // CopyIsDeepBothWays checks this ordering at its end.
  for (const char* id : {"2", "10"}) {
    CReachPar reach;
    reach.name = std::string("Reach ") + id;
    reach.parameters.Value(CReachPar::Param::Length) = 1000.0;
    set.reachPars.emplace(id, reach);
    // Built for two landscape units, to match landscapeUnitCount; the two percentages add up to
    // 100.
    CSubPar sub(2);
    sub.landscapePercent.Value(0) = 40.0;
    sub.landscapePercent.Value(1) = 60.0;
    set.subPars.emplace(id, sub);
  }
  set.AddChangeLogEntry("F organic layer b1 changed from 0 to 1.25");
  set.runSucceeded = true;
  return set;
}

void ExpectSameContent(const CParSet& a, const CParSet& b) {
  EXPECT_EQ(a.landscapeShortNames, b.landscapeShortNames);
  EXPECT_EQ(a.landscapeLongNames, b.landscapeLongNames);
  EXPECT_EQ(a.changed, b.changed);
  EXPECT_EQ(a.timeSteps, b.timeSteps);
  EXPECT_EQ(a.reachCount, b.reachCount);
  EXPECT_EQ(a.startDate.julianDay, b.startDate.julianDay);  // exact, fraction included
  // The formatted text, with its padded time, is compared as well as the raw day number, so a copy
  // that rounds the day number or a copy that changes the date's fields both show up.
  EXPECT_EQ(a.startDate.Format(dateCl::kFormatPaddedTime), b.startDate.Format(dateCl::kFormatPaddedTime));
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.fileName, b.fileName);
  ASSERT_EQ(a.cellPars.size(), b.cellPars.size());
  // Only the entries that FilledSet or Scribble set are compared; the rest of each block is left
  // at its default.
  EXPECT_EQ(a.cellPars[1].parameters.GetValue(CP::OrganicB1), b.cellPars[1].parameters.GetValue(CP::OrganicB1));
  EXPECT_EQ(a.riverPar.parameters.GetValue(1), b.riverPar.parameters.GetValue(1));
  ASSERT_EQ(a.reachPars.size(), b.reachPars.size());
  ASSERT_EQ(a.subPars.size(), b.subPars.size());
  for (const auto& [id, reach] : a.reachPars) EXPECT_EQ(b.reachPars.at(id).name, reach.name);
  for (const auto& [id, sub] : a.subPars)
    EXPECT_EQ(b.subPars.at(id).landscapePercent.GetValue(1), sub.landscapePercent.GetValue(1));
  EXPECT_EQ(a.changeLog, b.changeLog);
  EXPECT_EQ(a.landscapeUnitCount, b.landscapeUnitCount);
  EXPECT_EQ(a.runSucceeded, b.runSucceeded);
}

// Changes a value in every kind of block of `set`.
void Scribble(CParSet& set) {
  set.cellPars[1].parameters.Value(CP::OrganicB1) = -1.0;
  set.riverPar.parameters.Value(CRiverPar::Param::WaterTemperatureLag) = -1.0;
  set.reachPars.at("2").parameters.Value(CReachPar::Param::Length) = -1.0;
  set.reachPars.at("2").name = "renamed";
  set.subPars.at("10").landscapePercent.Value(1) = -1.0;
  set.landscapeShortNames[0] = "renamed";
  set.AddChangeLogEntry("later edit");
}

// Scribbling on a copy must leave its source as FilledSet made it, and scribbling on the source
// must leave an earlier copy untouched. Both directions are checked because a block shared between
// the two sets would fail one or the other.
TEST(CParSet, CopyIsDeepBothWays) {
  const CParSet reference = FilledSet();
  CParSet source = FilledSet();
  CParSet copy(source);
  ExpectSameContent(copy, reference);
  Scribble(copy);
  ExpectSameContent(source, reference);

  CParSet copy2(source);
  Scribble(source);
  ExpectSameContent(copy2, reference);

  // Reach ids are ordered as text, so "10" comes before "2".
  EXPECT_EQ(copy2.reachPars.begin()->first, "10");
}

// std::swap moves through a temporary, so this covers move construction and move assignment. Both
// must keep the exact day number, fraction included.
TEST(CParSet, MovedSetKeepsExactStartDate) {
  const CParSet reference = FilledSet();
  CParSet source = FilledSet();
  CParSet moved(std::move(source));
  ExpectSameContent(moved, reference);
  CParSet swapped;
  std::swap(swapped, moved);
  ExpectSameContent(swapped, reference);
}

// Log lines are stored exactly as given and in call order: a byte above 127, trailing blanks and
// an empty line all survive, and a copy carries the whole log.
TEST(CParSet, ChangeLogKeepsLinesUnchangedInCallOrder) {
  CParSet set;
  const Names lines = {
      "F response to a 10\xB0 change in temperature changed from 0 to 2",
      "Reach 3 (Upper Dee) slope changed from 0.001 to 0.002",
      "Reach Upper Dee Landscape unit percent changed from 50 to 45",
      "Minimum water temperature changed from 0 to 1.5  ",
      "",
  };
  for (const std::string& line : lines) set.AddChangeLogEntry(line);
  EXPECT_EQ(set.changeLog, lines);
  const CParSet copy(set);
  EXPECT_EQ(copy.changeLog, lines);
}

}  // namespace
