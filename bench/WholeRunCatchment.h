// The synthetic catchment of the whole-run benchmarks, built in memory:
// 50 reaches (a main river of 10 reaches and four tributaries of 10 reaches
// each), 6 landscape units, 10 years of daily weather.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../examples/SyntheticCatchment.h"
#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CStructure.h"

namespace bench {

inline constexpr int kStreams = 5;
inline constexpr int kReachesPerStream = 10;
inline constexpr int kUnits = 6;
inline constexpr int kDays = 3653;  // 1 January 2001 to 31 December 2010

struct Catchment {
  CParSet parameters;
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  CInputSeriesContainer driving;
  std::string outlet;
};

inline std::string ReachId(int stream, int reach) { return std::to_string((stream + 1) * 100 + reach + 1); }

inline Catchment Build() {
  Catchment c;
  CParSet& p = c.parameters;
  p.description = "Synthetic benchmark catchment";
  p.landscapeUnitCount = kUnits;
  p.ResetLandscapeUnits();
  for (int u = 0; u < kUnits; ++u) {
    p.landscapeShortNames.push_back(std::string(example::ShortName(u)) + std::to_string(u));
    p.landscapeLongNames.push_back(example::LongName(u));
    example::SetUnit(p.cellPars[u], u);
  }
  p.startDate = dateCl::Date(1, 1, 2001);
  p.timeSteps = kDays;
  p.riverPar = example::River(1.0);
  const double percents[kUnits] = {25, 20, 15, 15, 15, 10};

  std::uint32_t seed = 1;
  for (int s = 0; s < kStreams; ++s) {
    CStream stream;
    // Stream 0 is the main river; the tributaries join its even reaches.
    stream.Set(std::to_string(s + 1), s == 0 ? 2 : 1, s == 0 ? "Main" : "Tributary " + std::to_string(s));
    stream.SetRiverPar(example::River(s == 0 ? 1.0 : 0.3));
    for (int r = 0; r < kReachesPerStream; ++r) {
      const std::string id = ReachId(s, r);
      CReach reach(id, "Reach " + id);
      reach.SetBoundaries(57.0f, -3.0f, 57.0f, -3.0f);
      if (r > 0) reach.AddInput(ReachId(s, r - 1));
      if (s == 0 && r > 0 && r % 2 == 0 && r / 2 <= kStreams - 1) reach.AddInput(ReachId(r / 2, kReachesPerStream - 1));
      stream.reaches.push_back(reach);
      p.reachPars[id] = example::Reach(reach.name, 4000.0, s == 0 ? 4.0 : 2.0, s == 0 ? 0.004 : 0.01, 57.0, -3.0,
                                       r == 5);
      p.subPars[id] = example::SubCatchment(kUnits, 6.0 + r % 4, percents);
      ++p.reachCount;

      CInputSeries series(kDays, kInputColumnCount, 1, id);
      example::Weather(seed++).Fill(series, p.startDate, -0.1 * (kReachesPerStream - r), 1.0 + 0.02 * s);
      c.driving.series.emplace(id, std::move(series));
    }
    c.network->AddStream(stream);
  }
  c.outlet = ReachId(0, kReachesPerStream - 1);
  return c;
}

}  // namespace bench
