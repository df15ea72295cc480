// A branched catchment built in memory, for the whole-run benchmarks and
// the tests that compare whole runs: streams of reaches with 6 landscape
// units and synthetic daily weather of its own for every reach.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CStructure.h"
#include "SyntheticCatchment.h"

namespace example {

inline constexpr int kUnitCount = 6;

struct Catchment {
  CParSet parameters;
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  CInputSeriesContainer driving;
  std::string outlet;
};

inline std::string ReachId(int stream, int reach) { return std::to_string((stream + 1) * 100 + reach + 1); }

// `streams` streams of `reachesPerStream` reaches each, `days` days from
// 1 January 2001. Stream 1 is the main river; tributary k joins its reach
// 2k + 1 where there is one.
inline Catchment Build(int streams, int reachesPerStream, int days) {
  Catchment c;
  CParSet& p = c.parameters;
  p.description = "Synthetic branched catchment";
  p.landscapeUnitCount = kUnitCount;
  p.ResetLandscapeUnits();
  for (int u = 0; u < kUnitCount; ++u) {
    p.landscapeShortNames.push_back(std::string(example::ShortName(u)) + std::to_string(u));
    p.landscapeLongNames.push_back(example::LongName(u));
    example::SetUnit(p.cellPars[u], u);
  }
  p.startDate = dateCl::Date(1, 1, 2001);
  p.timeSteps = days;
  p.riverPar = example::River(1.0);
  const double percents[kUnitCount] = {25, 20, 15, 15, 15, 10};

  std::uint32_t seed = 1;
  for (int s = 0; s < streams; ++s) {
    CStream stream;
    // Stream 0 is the main river; the tributaries join its even reaches.
    stream.Set(std::to_string(s + 1), s == 0 ? 2 : 1, s == 0 ? "Main" : "Tributary " + std::to_string(s));
    stream.SetRiverPar(example::River(s == 0 ? 1.0 : 0.3));
    for (int r = 0; r < reachesPerStream; ++r) {
      const std::string id = ReachId(s, r);
      CReach reach(id, "Reach " + id);
      reach.SetBoundaries(57.0f, -3.0f, 57.0f, -3.0f);
      if (r > 0) reach.AddInput(ReachId(s, r - 1));
      if (s == 0 && r > 0 && r % 2 == 0 && r / 2 <= streams - 1) reach.AddInput(ReachId(r / 2, reachesPerStream - 1));
      stream.reaches.push_back(reach);
      p.reachPars[id] = example::Reach(reach.name, 4000.0, s == 0 ? 4.0 : 2.0, s == 0 ? 0.004 : 0.01, 57.0, -3.0,
                                       r == 5);
      p.subPars[id] = example::SubCatchment(kUnitCount, 6.0 + r % 4, percents);
      ++p.reachCount;

      CInputSeries series(days, kInputColumnCount, 1, id);
      example::Weather(seed++).Fill(series, p.startDate, -0.1 * (reachesPerStream - r), 1.0 + 0.02 * s);
      c.driving.series.emplace(id, std::move(series));
    }
    c.network->AddStream(stream);
  }
  c.outlet = ReachId(0, reachesPerStream - 1);
  return c;
}

}  // namespace example
