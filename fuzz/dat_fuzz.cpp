// Driving-data reader: any bytes either add blocks whose tables match their
// day counts (never more than the run's time steps) or fail adding nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CReachPar.h"
#include "FuzzFile.h"

namespace {

constexpr int kTimeSteps = 4;

CParSet MakeParSet() {
  CParSet set;
  set.timeSteps = kTimeSteps;
  set.startDate = dateCl::Date(12, 30, 2000);
  CReachPar reach;
  reach.parameters.Value(CReachPar::Param::Latitude) = 60.0;
  reach.parameters.Value(CReachPar::Param::Longitude) = 10.0;
  set.reachPars["R1"] = reach;
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CParSet parSet = MakeParSet();
  std::string path = fuzz::WriteInput("input.dat", data, size);
  CInputSeriesContainer container;
  std::string error;
  bool ok = container.Load(path, parSet, &error);
  fuzz::Check(ok || (container.series.empty() && !error.empty()), "a failed read adds nothing and says why");
  for (const auto& [name, series] : container.series) {
    fuzz::Check(series.name == name, "stored under its own name");
    fuzz::Check(series.days >= 0 && series.days <= kTimeSteps, "never more rows than the run");
    fuzz::Check(series.values.size() == static_cast<size_t>(series.days) * kInputColumnCount, "table size");
    if (series.radiationEstimated)
      for (int d = 0; d < series.days; ++d)
        fuzz::Check(std::isfinite(series.Value(kSolarRadiation, d)), "the estimate is a number");
  }
  return 0;
}
