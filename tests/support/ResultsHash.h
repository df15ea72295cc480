// One hash of a run's results, bit for bit: every daily table and the
// period statistics of every reach, in id order. The whole-run benchmark
// prints it beside its timings and a test pins it for the example
// catchment, so a change that moves results is noticed.
#pragma once

#include <cstdint>
#include <cstring>

#include "CBaseSeries.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"

namespace test {

// FNV-1a over the bits of every value.
inline std::uint64_t TablesHash(const CResultsGroup& group) {
  std::uint64_t hash = 1469598103934665603ull;
  auto addValue = [&hash](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  auto add = [&addValue](const CBaseSeries& table) {
    for (const auto& row : table.values)
      for (double v : row) addValue(v);
  };
  for (const auto& [id, set] : group.sets) {
    for (const auto* list : {&set->reachDaily, &set->reachBalanceDaily, &set->landStateDaily, &set->landDailyFluxes,
                             &set->directRunoffDaily, &set->organicLayerDaily, &set->mineralLayerDaily})
      for (const CBaseSeries& t : *list) add(t);
    for (const CBaseSeries* t : {&set->soilTemperatureDaily, &set->snowDepthDaily, &set->snowPackDaily,
                                 &set->landTotals})
      add(*t);
    for (const auto* stats : {&set->statMean, &set->statMedian, &set->statPercentile, &set->statStdDev})
      for (const auto& row : *stats)
        for (double v : row) addValue(v);
  }
  return hash;
}

}  // namespace test
