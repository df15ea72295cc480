// A run with its land phases on several threads against the same run on
// one: the same bits in every table, the same progress calls on the calling
// thread, the same exception and the same stop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../../examples/BranchedCatchment.h"
#include "CModel.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "EqnException.h"

namespace {

const std::string kExample = std::string(OSKO_TEST_DATA) + "/../../examples/catchment/catchment";
constexpr int kBranchedDays = 365;

// A catchment, the inputs of a run over it and what the run reported.
struct RunCase {
  CParSet parameters;
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  CInputSeriesContainer driving;
  std::unique_ptr<CResultsGroup> results;
  bool stop = false;
  std::string calls;  // r: reset, l: land day, h: in-stream day
  bool otherThread = false;
  std::function<void()> onLandStep;

  static RunCase Example() {
    RunCase run;
    std::string error;
    EXPECT_TRUE(run.network->ReadFile(kExample + ".ssf", &error)) << error;
    EXPECT_TRUE(run.parameters.ReadText(kExample + ".par", run.network, &error)) << error;
    EXPECT_TRUE(run.driving.Load(kExample + ".dat", run.parameters, &error)) << error;
    return run;
  }
  // Three streams of three reaches over a year: more reaches than a run on
  // two threads keeps in hand at once.
  static RunCase Branched() {
    example::Catchment c = example::Build(3, 3, kBranchedDays);
    RunCase run;
    run.parameters = c.parameters;
    run.network = c.network;
    run.driving = c.driving;
    return run;
  }

  bool Go(int threads) {
    results = std::make_unique<CResultsGroup>(parameters.timeSteps, parameters.reachCount, parameters, network,
                                              parameters.landscapeUnitCount);
    calls.clear();
    const std::thread::id caller = std::this_thread::get_id();
    auto note = [this, caller](char c) {
      calls += c;
      if (std::this_thread::get_id() != caller) otherThread = true;
    };
    RunInputs inputs;
    inputs.inputSeries = &driving;
    RunProgress progress;
    progress.stopRun = &stop;
    progress.resetProgress = [note] { note('r'); };
    progress.stepLandProgress = [this, note] {
      note('l');
      if (onLandStep) onLandStep();
    };
    progress.stepHydroProgress = [note] { note('h'); };
    ModelSwitches switches;
    switches.useSnow = true;
    switches.useEffluents = true;
    CModel model(parameters);
    model.threadCount = threads;
    std::vector<std::string> messages;
    return model.Run(results.get(), inputs, network.get(), progress, switches, &messages);
  }

  size_t Count(char c) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), c)); }
};

// Every cell of every table and statistic of every set, to compare bit for bit.
std::vector<double> Everything(const CResultsGroup& g) {
  std::vector<double> all;
  auto add = [&all](const CBaseSeries& t) {
    for (const auto& row : t.values) all.insert(all.end(), row.begin(), row.end());
  };
  for (const auto& [id, set] : g.sets) {
    for (const auto* list : {&set->reachDaily, &set->reachBalanceDaily, &set->landStateDaily, &set->landDailyFluxes,
                             &set->directRunoffDaily, &set->organicLayerDaily, &set->mineralLayerDaily})
      for (const CBaseSeries& t : *list) add(t);
    for (const CBaseSeries* t : {&set->landTotals, &set->soilTemperatureDaily, &set->snowDepthDaily,
                                 &set->snowPackDaily})
      add(*t);
    for (const auto* table : {&set->statMean, &set->statStdDev, &set->statPercentile, &set->statMinimum,
                              &set->statMaximum, &set->statSum, &set->statMedian, &set->statVariance})
      for (const auto& row : *table) all.insert(all.end(), row.begin(), row.end());
  }
  return all;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(ModelRunThreads, EveryTableHasTheBitsOfTheOneThreadRun) {
  for (RunCase (*make)() : {&RunCase::Example, &RunCase::Branched}) {
    RunCase one = make();
    ASSERT_TRUE(one.Go(1));
    const std::vector<double> reference = Everything(*one.results);
    for (int threads : {2, 8}) {
      RunCase many = make();
      ASSERT_TRUE(many.Go(threads));
      EXPECT_TRUE(SameBits(Everything(*many.results), reference)) << threads << " threads";
      // The same progress calls in the same order, all on the calling thread.
      EXPECT_EQ(many.calls, one.calls) << threads << " threads";
      EXPECT_FALSE(many.otherThread) << threads << " threads";
      EXPECT_TRUE(many.results->resultsAvailable);
    }
  }
}

TEST(ModelRunThreads, StopInALandPhaseEndsTheRunAsOnOneThread) {
  // Stop on the tenth day of the land phases of the first, fifth and last reach.
  const int days = kBranchedDays;
  for (int stopAt : {10, 4 * days + 10, 8 * days + 10}) {
    std::string calls[2];
    int index = 0;
    for (int threads : {1, 4}) {
      RunCase run = RunCase::Branched();
      int landSteps = 0;
      run.onLandStep = [&run, &landSteps, stopAt] {
        if (++landSteps == stopAt) run.stop = true;
      };
      EXPECT_FALSE(run.Go(threads));
      EXPECT_FALSE(run.results->resultsAvailable);
      calls[index++] = run.calls;
    }
    EXPECT_EQ(calls[1], calls[0]) << "stopped on land day " << stopAt;
  }
}

TEST(ModelRunThreads, TheFirstFailingReachInRunOrderIsReported) {
  // Two reaches whose weather turns impossible: the later one in run order
  // fails on an earlier day, so on several threads it tends to fail first.
  std::string what[2];
  std::string calls[2];
  int index = 0;
  for (int threads : {1, 4}) {
    RunCase run = RunCase::Branched();
    auto poison = [&run](const std::string& reach, int day) {
      CInputSeries& series = run.driving.series.at(reach);
      for (int column = 0; column < series.columns; ++column)
        series.values[static_cast<size_t>(column) * series.days + day] = std::numeric_limits<float>::infinity();
    };
    poison("202", 300);
    poison("303", 5);
    try {
      run.Go(threads);
      ADD_FAILURE() << "the run did not fail";
    } catch (const std::exception& e) {
      what[index] = e.what();
    } catch (const EqnException& e) {
      what[index] = e.equation + " on day " + std::to_string(e.timestep);
    }
    calls[index++] = run.calls;
  }
  EXPECT_EQ(what[1], what[0]);
  // The run walks 201 first: 202 failed on day 301, after 300 land days.
  const std::string firstTwo = "r" + std::string(kBranchedDays, 'l') + std::string(kBranchedDays, 'h') + "r";
  EXPECT_EQ(calls[0], firstTwo + std::string(300, 'l'));
  EXPECT_EQ(calls[1], calls[0]);
}

TEST(TableArena, RowsOfASetShareOneBlockAndCopiesOutliveIt) {
  CParSet p;
  p.startDate = dateCl::Date(1, 1, 2001);
  CBaseSeries copied;
  CBaseSeries moved;
  {
    CResultsSet set(100, p, {2001}, 2, results::kGroupLastBlock);
    const auto& rows = set.landStateDaily[1].values;
    // Consecutive rows follow each other in the block.
    EXPECT_EQ(reinterpret_cast<const char*>(rows[1].data()) - reinterpret_cast<const char*>(rows[0].data()),
              static_cast<std::ptrdiff_t>(TableArena::RowBytes(100)));
    set.landStateDaily[1].values[3][99] = 7.5;
    copied = set.landStateDaily[1];
    moved = std::move(set.landStateDaily[1]);
    // Re-sizing keeps what still fits.
    set.soilTemperatureDaily.values[0][10] = 2.0;
    set.soilTemperatureDaily.Init(2, 150, "");
    EXPECT_EQ(set.soilTemperatureDaily.values[0][10], 2.0);
    EXPECT_EQ(set.soilTemperatureDaily.values[1][149], 0.0);
  }
  // The set and its block are gone: a row left in the block would fault here.
  EXPECT_EQ(copied.values[3][99], 7.5);
  EXPECT_EQ(moved.values[3][99], 7.5);
  moved.values[3].resize(5000, 1.0);  // grows out of the block onto the heap
  EXPECT_EQ(moved.values[3][99], 7.5);
  EXPECT_EQ(moved.values[3][4999], 1.0);
}

}  // namespace
