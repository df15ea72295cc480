/*
 * Tests CParHistory, a list of parameter sets stored with a run type, a run time and a success
 * flag and labelled Version 1, Version 2 and so on in order of adding. A cursor serves the Current
 * operations: Add moves it to the new entry, First sets it to the newest or oldest entry by
 * direction, and Next steps toward the other end and returns false there. GetParSet finds a stored
 * copy by label and throws std::out_of_range for an unknown one, as the Current operations do when
 * the cursor is at no entry.
 */
#include "CParHistory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

dateCl::Date At(int hour, int minute, int sec) { return dateCl::Date(3, 7, 2001, hour, minute, sec); }

// Only description, success flag and time step count are set; the history replaces the description
// with its label.
CParSet SetNamed(const std::string& description, bool succeeded, int timeSteps = 0) {
  CParSet set;
  set.description = description;
  set.runSucceeded = succeeded;
  set.timeSteps = timeSteps;
  return set;
}

// Three runs, one second apart: oldest "Version 1", newest "Version 3".
CParHistory ThreeRuns() {
  CParHistory history;
  history.Add(SetNamed("a", true), "Calibration", At(10, 0, 0));
  history.Add(SetNamed("b", false), "Scenario", At(10, 0, 1));
  history.Add(SetNamed("c", true), "Calibration", At(10, 0, 2));
  return history;
}

// Sets the walking direction, then lists names from First through each successful Next.
std::vector<std::string> Listed(CParHistory& history, int direction) {
  history.direction = direction;
  history.First();
  std::vector<std::string> names{history.CurrentSetName()};
  while (history.Next()) names.push_back(history.CurrentSetName());
  return names;
}

}  // namespace

TEST(CParHistoryTest, LabelsEachStoredCopyAndLeavesTheCallersSet) {
  CParHistory history;
  CParSet mine = SetNamed("my set", true, 365);
  // Add stores a copy, so changing mine afterwards does not reach the stored entry.
  history.Add(mine, "Calibration", At(9, 0, 0));
  EXPECT_EQ(history.CurrentSetName(), "Version 1");
  history.Add(mine, "Scenario", At(9, 5, 0));
  EXPECT_EQ(history.CurrentSetName(), "Version 2");
  EXPECT_EQ(history.CurrentRunType(), "Scenario");
  EXPECT_EQ(mine.description, "my set");

  mine.timeSteps = 1;
  EXPECT_EQ(history.GetParSet("Version 1").timeSteps, 365);
}

TEST(CParHistoryTest, WalksInBothDirections) {
  CParHistory history = ThreeRuns();
  // Direction 1 starts at the newest entry and steps toward the oldest.
  EXPECT_EQ(Listed(history, 1), (std::vector<std::string>{"Version 3", "Version 2", "Version 1"}));
  // Newest first: the failed Next leaves the cursor on the oldest entry.
  EXPECT_EQ(history.CurrentSetName(), "Version 1");
  EXPECT_EQ(Listed(history, 0), (std::vector<std::string>{"Version 1", "Version 2", "Version 3"}));
  // Oldest first: the failed Next leaves the cursor at no entry.
  EXPECT_THROW(history.CurrentSetName(), std::out_of_range);
}

TEST(CParHistoryTest, SingleEntryHasNoNextInEitherDirection) {
  for (int direction : {0, 1}) {
    CParHistory history;
    history.Add(SetNamed("x", true), "Calibration", At(8, 0, 0));
    history.direction = direction;
    history.First();
    // With one entry, First already sits on the only element, so Next fails in either direction.
    EXPECT_FALSE(history.Next()) << "direction " << direction;
  }
}

TEST(CParHistoryTest, CurrentOperationsReadTheEntryAtTheCursor) {
  CParHistory history = ThreeRuns();
  history.direction = 1;
  history.First();
  ASSERT_TRUE(history.Next());
  EXPECT_EQ(history.CurrentSetName(), "Version 2");
  EXPECT_EQ(history.CurrentRunType(), "Scenario");
  EXPECT_FALSE(history.CurrentSucceeded());
  dateCl::Date when = history.CurrentRunTime();
  // Date takes month, day and year, so At builds 7 March 2001, formatted day first with its
  // seconds kept.
  EXPECT_EQ(when.Format(dateCl::kFormatPaddedTime), "07/03/2001 10:00:01");
}

TEST(CParHistoryTest, TwoRunsInTheSameSecondAreBothKept) {
  CParHistory history;
  history.Add(SetNamed("first", true), "Calibration", At(12, 0, 0));
  // Entries with the same run time are both kept, so runs are not keyed by time alone.
  history.Add(SetNamed("second", false), "Scenario", At(12, 0, 0));
  EXPECT_EQ(history.Size(), 2u);
  EXPECT_EQ(Listed(history, 0), (std::vector<std::string>{"Version 1", "Version 2"}));
  EXPECT_TRUE(history.GetParSet("Version 1").runSucceeded);
  EXPECT_FALSE(history.GetParSet("Version 2").runSucceeded);
}

TEST(CParHistoryTest, StampsTheRunWithTheClock) {
  dateCl::Date before;
  before.SetToNow();
  CParHistory history;
  // Without an explicit time, Add stamps the run with the current clock, which must fall between
  // the two readings.
  history.Add(CParSet(), "Calibration");
  dateCl::Date after;
  after.SetToNow();
  dateCl::Date stamp = history.CurrentRunTime();
  EXPECT_LE(before.julianDay, stamp.julianDay);
  EXPECT_LE(stamp.julianDay, after.julianDay);
}

TEST(CParHistoryTest, GetParSetReturnsTheStoredCopyOrThrows) {
  CParHistory history = ThreeRuns();
  CParSet second = history.GetParSet("Version 2");
  // The returned copy carries its label as description, so the original description b does not
  // find it.
  EXPECT_EQ(second.description, "Version 2");
  EXPECT_FALSE(second.runSucceeded);
  EXPECT_THROW(history.GetParSet("Version 4"), std::out_of_range);
  EXPECT_THROW(history.GetParSet("b"), std::out_of_range);
}

TEST(CParHistoryTest, EmptyHistoryHasNoCurrentEntry) {
  CParHistory history;
  history.First();
  EXPECT_FALSE(history.Next());
  EXPECT_THROW(history.CurrentRunTime(), std::out_of_range);
}

TEST(CParHistoryTest, CopiesWalkIndependently) {
  CParHistory history = ThreeRuns();
  history.direction = 0;
  history.First();
  // The copy takes its own cursor at Version 1; moving it leaves the original's cursor where it
  // was.
  CParHistory copy = history;
  ASSERT_TRUE(copy.Next());
  EXPECT_EQ(copy.CurrentSetName(), "Version 2");
  EXPECT_EQ(history.CurrentSetName(), "Version 1");
}
