// Driving-data reader. The first byte sets the run's time steps (0 to 255),
// the rest is the file. Any bytes either add blocks whose tables match their
// day counts (never more than the run's time steps) or fail adding nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CReachPar.h"
#include "FuzzFile.h"

namespace {

// Reaches R1 and R2 give blocks without radiation a place for the estimate.
CParSet MakeParSet() {
  CParSet set;
  set.startDate = dateCl::Date(12, 30, 2000);
  CReachPar reach;
  reach.parameters.Value(CReachPar::Param::Latitude) = 60.0;
  reach.parameters.Value(CReachPar::Param::Longitude) = 10.0;
  set.reachPars["R1"] = reach;
  reach.parameters.Value(CReachPar::Param::Latitude) = -78.0;
  set.reachPars["R2"] = reach;
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static CParSet parSet = MakeParSet();
  parSet.timeSteps = data[0];
  std::string path = fuzz::WriteInput("input.dat", data + 1, size - 1);
  CInputSeriesContainer container;
  std::string error;
  bool ok = container.Load(path, parSet, &error);
  fuzz::Check(ok || (container.series.empty() && !error.empty()), "a failed read adds nothing and says why");
  for (const auto& [name, series] : container.series) {
    fuzz::Check(series.name == name, "stored under its own name");
    fuzz::Check(series.days >= 0 && series.days <= parSet.timeSteps, "never more rows than the run");
    fuzz::Check(series.values.size() == static_cast<size_t>(series.days) * kInputColumnCount, "table size");
    if (series.radiationEstimated)
      for (int d = 0; d < series.days; ++d)
        fuzz::Check(std::isfinite(series.Value(kSolarRadiation, d)), "the estimate is a number");
  }
  return 0;
}
