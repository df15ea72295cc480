/*
 * Tests for CResultsGroup, which builds one CResultsSet for each reach of a CStructure network,
 * keyed by reach id, together with the list of calendar years the run covers. The group holds a
 * shared pointer to the network. Before it allocates anything, it checks that the sets plus the
 * working arrays of the run's threads fit in the memory available. It builds the sets on a given
 * number of threads. ResultsGroupBuild lets a test set the memory the group sees and a hook called
 * before each set is built. Cells flattens every table of a set, so sets built in different ways
 * can be compared whole.
 */
#include "CResultsGroup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CParSet.h"
#include "CStructure.h"
#include "MemoryBudget.h"
#include "support/MemoryLimits.h"
#include "support/TempDir.h"

namespace {

// Takes day, month and year, and passes them on in dateCl::Date's order of month, day, year.
CParSet ParSetStarting(int day, int month, int year) {
  CParSet p;
  p.startDate = dateCl::Date(month, day, year);
  return p;
}

CStream StreamOf(const std::string& id, unsigned short order, const std::vector<std::string>& reachIds) {
  CStream s;
  s.Set(id, order, "stream " + id);
  // Each reach gets the id r and the name "reach " followed by r.
  for (const auto& r : reachIds) s.reaches.emplace_back(r, "reach " + r);
  return s;
}

std::shared_ptr<CStructure> Network(const std::vector<CStream>& streams) {
  auto n = std::make_shared<CStructure>();
  for (const auto& s : streams) n->AddStream(s);
  return n;
}

std::vector<std::string> SetIds(const CResultsGroup& g) {
  std::vector<std::string> ids;
  for (const auto& [id, set] : g.sets) ids.push_back(id);
  return ids;
}

TEST(CResultsGroup, HoldsOneSetPerReachInIdTextOrder) {
  // The reach ids "R2", "R10" and "R1" come from two streams, and the sets come out in text order:
  // R1, R10, R2.
  const auto net = Network({StreamOf("1", 2, {"R2", "R10"}), StreamOf("2", 1, {"R1"})});
  const CResultsGroup g(365, 3, ParSetStarting(1, 1, 2001), net, 6);
  EXPECT_EQ(SetIds(g), (std::vector<std::string>{"R1", "R10", "R2"}));
  for (const auto& [id, set] : g.sets) {
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->days, 365);
    EXPECT_EQ(set->landscapeUnitCount, 6);
    // With six landscape units, each set's lastBlock is 5 and it holds six daily reach tables.
    EXPECT_EQ(set->lastBlock, 5);
    EXPECT_EQ(set->simulatedYears, g.simulatedYears);
    EXPECT_EQ(set->reachDaily.size(), 6u);
  }
}

TEST(CResultsGroup, StreamsWithoutReachesAndEmptyNetworksGiveNoSets) {
  const CParSet p = ParSetStarting(1, 1, 2001);
  // An empty network gives no sets, and so does a stream without reaches; only reach A of the
  // second stream yields a set.
  EXPECT_TRUE(CResultsGroup(10, 0, p, Network({}), 6).sets.empty());
  const CResultsGroup g(10, 1, p, Network({StreamOf("1", 1, {}), StreamOf("2", 1, {"A"})}), 6);
  EXPECT_EQ(SetIds(g), (std::vector<std::string>{"A"}));
}

TEST(CResultsGroup, StartsWithItsFlagsClearAndTheCallersCounts) {
  // The reach count of 4 is stored as given even though the network has one reach, so the group's
  // counts come from the caller, not from the network.
  const CResultsGroup g(30, 4, ParSetStarting(1, 1, 2001), Network({StreamOf("1", 1, {"A"})}), 3);
  EXPECT_FALSE(g.saved);
  EXPECT_FALSE(g.resultsAvailable);
  EXPECT_FALSE(g.dateColumn);
  EXPECT_EQ(g.days, 30);
  EXPECT_EQ(g.reachCount, 4);
  EXPECT_EQ(g.landscapeUnitCount, 3);
  EXPECT_FALSE(g.out.is_open());
  EXPECT_TRUE(g.parameterFileLine.empty());
  EXPECT_TRUE(g.createdLine.empty());
  EXPECT_EQ(CResultsGroup::versionString, "2.0.0 BETA 14");
}

TEST(CResultsGroup, YearListRunsFromTheStartYearToTheLastDaysYear) {
  struct Case {
    int day, month, year;
    unsigned days;
    std::vector<int> years;
  };
  // The last day counted is the start plus days minus 1. So 1 January 2001 plus 365 days ends on
  // 31 December 2001, while 366 days reaches 2002, and 0 days gives no years at all.
  const Case cases[] = {
      {1, 1, 2001, 365, {2001}},
      {1, 1, 2001, 366, {2001, 2002}},
      {15, 3, 1995, 700, {1995, 1996, 1997}},  // last day 11 February 1997
      {31, 12, 1999, 1, {1999}},
      {31, 12, 1999, 2, {1999, 2000}},
      {1, 1, 2001, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << "/" << c.year << " + " << c.days);
    const CResultsGroup g(c.days, 1, ParSetStarting(c.day, c.month, c.year),
                          Network({StreamOf("1", 1, {"A"})}), 6);
    EXPECT_EQ(g.simulatedYears, c.years);
    // statMean holds one row per simulated year plus 13 more.
    EXPECT_EQ(g.sets.at("A")->statMean.size(), c.years.size() + 13);
  }
}

// The workspace replaces its network while results stay on screen.
TEST(CResultsGroup, KeepsItsNetworkWhenTheCallerDropsIt) {
  auto net = Network({StreamOf("7", 1, {"X", "Y"})});
  const CResultsGroup g(5, 2, ParSetStarting(1, 1, 2001), net, 6);
  // Dropping the caller's pointer must not free the network, because the group keeps its own
  // reference.
  net.reset();
  ASSERT_NE(g.structure, nullptr);
  ASSERT_EQ(g.structure->streams.size(), 1u);
  // reaches.at(1) is the second reach added, Y.
  EXPECT_EQ(g.structure->streams.at("7").reaches.at(1).id, "Y");
}

TEST(CResultsGroup, RefusesAMissingNetwork) {
  // A null network is refused with std::invalid_argument.
  EXPECT_THROW(CResultsGroup(5, 1, CParSet(), nullptr, 6), std::invalid_argument);
}

// Far beyond any machine: refused with a message before anything is allocated.
TEST(CResultsGroup, AGroupThatCannotFitInMemoryFailsWithAClearError) {
  const auto net = Network({StreamOf("1", 1, {"A", "B"})});
  // Both counts still fit in a 32-bit unsigned value; the message must give the run's sizes and
  // the memory available, with its 10 % margin.
  for (unsigned days : {2'000'000'000u, 4'000'000'000u}) {
    try {
      CResultsGroup g(days, 2, ParSetStarting(1, 1, 2001), net, 6);
      FAIL() << "a group of " << days << " days was built";
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("Not enough memory for a run of 2 reaches over " + std::to_string(days) +
                          " days with 6 landscape units ("),
                std::string::npos)
          << text;
      EXPECT_NE(text.find(" MB available, of which 10 % is kept free)."), std::string::npos) << text;
    }
  }
}

// The run that fills a group works beside it on the group's threads: memory
// that holds the sets and a one-thread run's arrays refuses the group of a
// run on two, though one thread is enough to build its one set.
TEST(CResultsGroup, MemoryCheckCountsTheArraysOfTheRunsThreads) {
  const auto net = Network({StreamOf("1", 1, {"A"})});
  const unsigned days = 400;
  const double sets = CResultsSet::BytesNeeded(days, 3);
  test::TempDir dir;
  ResultsGroupBuild build;
  // The memory is set so that, once 10 % is kept free, what is left equals the sets plus the
  // midpoint between the one-thread and two-thread working arrays. The sets fit with a one-thread
  // run's arrays but not with a two-thread run's.
  build.memory = test::MemoryAvailable(
      dir, (sets + (memorybudget::RunWorkingBytes(days, 1) + memorybudget::RunWorkingBytes(days, 2)) / 2.0) /
               (1.0 - memorybudget::kMarginShare));
  // The sixth argument is the number of threads and the seventh the build settings.
  EXPECT_EQ(CResultsGroup(days, 1, ParSetStarting(1, 1, 2001), net, 3, 1, build).sets.size(), 1u);
  try {
    CResultsGroup g(days, 1, ParSetStarting(1, 1, 2001), net, 3, 2, build);
    FAIL() << "a group for a run on two threads was built";
  } catch (const std::runtime_error& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.find("Not enough memory for a run of 1 reaches over 400 days with 3 landscape units ("), 0u)
        << text;
    EXPECT_NE(text.find(" MB available, of which 10 % is kept free)."), std::string::npos) << text;
  }
}

// Each set is made whole on one of the building threads. Memory running out
// on any of them, not only on the caller's, is the refusal with the sizes.
TEST(CResultsGroup, MemoryRunningOutOnAnyBuildingThreadIsRefusedWithTheSizes) {
  const auto net = Network({StreamOf("1", 1, {"A", "B", "C", "D", "E", "F"})});
  const std::thread::id caller = std::this_thread::get_id();
  for (const bool onCaller : {true, false}) {
    SCOPED_TRACE(onCaller ? "the calling thread" : "a helper thread");
    std::mutex mutex;
    std::condition_variable failedNow;
    bool failed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    ResultsGroupBuild build;
    // Throws std::bad_alloc on exactly one thread: the first hook call on the chosen kind of
    // thread, either the caller's or a helper's. The failed flag stops a second throw.
    build.beforeEachSet = [&] {
      std::unique_lock lock(mutex);
      if (!failed && (std::this_thread::get_id() == caller) == onCaller) {
        failed = true;
        failedNow.notify_all();
        throw std::bad_alloc();
      }
      // The other threads hold their set until the chosen one has failed.
      failedNow.wait_until(lock, deadline, [&] { return failed; });
    };
    try {
      CResultsGroup g(30, 6, ParSetStarting(1, 1, 2001), net, 3, 3, build);
      ADD_FAILURE() << "a group was built";
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.find("Not enough memory for a run of 6 reaches over 30 days with 3 landscape units ("), 0u)
          << text;
      // The refusal must end with " MB needed).", which is 12 characters.
      EXPECT_EQ(text.substr(text.size() - 12), " MB needed).") << text;
    }
    // This shows that the hook ran on the chosen kind of thread, so the refusal came from that
    // thread's bad_alloc.
    EXPECT_TRUE(failed);
  }
}

// Every daily table, statistics table and fit list of a set, in one list.
std::vector<std::vector<double>> Cells(const CResultsSet& s) {
  std::vector<std::vector<double>> cells;
  auto table = [&cells](const CBaseSeries& t) {
    // A table's row and column counts are pushed before its rows, so two tables of different shape
    // cannot compare equal on their values alone.
    cells.push_back({static_cast<double>(t.rowCount), static_cast<double>(t.columnCount)});
    for (const auto& row : t.values) cells.emplace_back(row.begin(), row.end());
  };
  for (const auto* list : {&s.reachDaily, &s.reachBalanceDaily, &s.landStateDaily, &s.landDailyFluxes,
                           &s.directRunoffDaily, &s.organicLayerDaily, &s.mineralLayerDaily})
    for (const CBaseSeries& t : *list) table(t);
  for (const CBaseSeries* t : {&s.landTotals, &s.soilTemperatureDaily, &s.snowDepthDaily, &s.snowPackDaily}) table(*t);
  for (const auto* stats : {&s.statMean, &s.statStdDev, &s.statPercentile, &s.statMinimum, &s.statMaximum,
                            &s.statSum, &s.statSumSquares, &s.statMedian, &s.statRange, &s.statVariance,
                            &s.statStdError, &s.statUpper95})
    cells.insert(cells.end(), stats->begin(), stats->end());
  for (const auto* list : {&s.fitR2, &s.fitRmsePercent, &s.fitRelativeError, &s.fitNashSutcliffe, &s.fitPairCount,
                           &s.initialReachMasses})
    cells.push_back(*list);
  return cells;
}

// The sets are built on several threads at once; each must read as a fresh
// set built alone, whatever the threads outnumber or are outnumbered by.
TEST(CResultsGroup, SetsBuiltOnSeveralThreadsReadAsOnOne) {
  // Reach B appears in both streams, so eight listed reaches give seven sets.
  const auto net = Network({StreamOf("1", 2, {"A", "B", "C", "D", "E"}), StreamOf("2", 1, {"F", "B", "G"})});
  const CParSet p = ParSetStarting(30, 12, 2003);
  const CResultsGroup single(400, 8, p, net, 3, 1);
  ASSERT_EQ(single.sets.size(), 7u);
  // A set built directly with the group's last block is the reference that every set built by a
  // group must equal.
  const CResultsSet fresh(400, p, single.simulatedYears, 3, results::kGroupLastBlock);
  for (const auto& [id, set] : single.sets) EXPECT_EQ(Cells(*set), Cells(fresh)) << id;
  // Zero threads and sixteen threads, more threads than there are sets, must give the same sets as
  // one thread.
  for (int threads : {0, 2, 3, 16}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    const CResultsGroup g(400, 8, p, net, 3, threads);
    ASSERT_EQ(SetIds(g), SetIds(single));
    for (const auto& [id, set] : g.sets) {
      EXPECT_EQ(set->days, 400);
      EXPECT_EQ(set->startDate, p.startDate);
      EXPECT_EQ(set->simulatedYears, single.simulatedYears);
      EXPECT_EQ(Cells(*set), Cells(fresh)) << id;
    }
  }
}

TEST(CResultsGroup, CalcStatisticsDescribesEverySet) {
  CResultsGroup g(40, 2, ParSetStarting(1, 1, 2001), Network({StreamOf("1", 1, {"A", "B"})}), 6);
  double level = 1.0;
  for (auto& [id, set] : g.sets) {
    // Sets are visited in id order, so A's outflow is filled with 1 and B's with 2.
    auto& flow = set->reachDaily[results::kWrittenBlock].values[results::kReachOutflow];
    std::fill(flow.begin(), flow.end(), level);
    level += 1.0;
  }
  // With a constant outflow, every statistic checked here equals the constant. Row 13 is the last
  // of statMean's 14 rows: one simulated year plus 13.
  g.CalcStatistics();
  EXPECT_EQ(g.sets.at("A")->statMean[0][0], 1.0);
  EXPECT_EQ(g.sets.at("B")->statMean[0][0], 2.0);
  EXPECT_EQ(g.sets.at("B")->statPercentile[6][0], 2.0);
  EXPECT_EQ(g.sets.at("B")->statMean[13][0], 2.0);
}

}  // namespace
