// How much a whole run costs beyond its land-phase equations: the processor
// seconds of a one-thread run of the 50-reach catchment, divided by the number of
// land-phase right-hand-side evaluations it made times the seconds of one
// evaluation, measured here on states and inputs taken from that run. 1.0
// would be a run that does nothing but evaluate the equations.
//
//   RunOverhead [repeats] [evaluations timed]
//
// Under callgrind, time a few evaluations only: valgrind --tool=callgrind
// --toggle-collect='CModel::Run*' build/bench/RunOverhead 1 1000

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CModel.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "LandPhaseDerivatives.h"
#include "WholeRunCatchment.h"

namespace {

// Seconds this thread has run on a processor: both sides of the ratio are
// taken on the calling thread, and time it spends waiting for a processor
// that other work holds does not count.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds of one evaluation of the land-phase equations, on the daily states
// and inputs of one unit of one reach of the run, cycled through so that
// every branch is taken as often as in the run.
double SecondsPerEvaluation(const bench::Catchment& c, const CResultsSet& set, const std::string& reachId,
                            long calls) {
  constexpr int kUnit = 0;
  const CCellPar& unit = c.parameters.cellPars[kUnit];
  const CSubPar& sub = c.parameters.subPars.at(reachId);
  std::vector<double> parameters(CCellPar::Param::Count), hydrology(CCellPar::Hydro::Count);
  std::vector<double> subCatchment(CSubPar::Param::Count);
  for (unsigned i = 0; i < parameters.size(); ++i) parameters[i] = unit.parameters.GetValue(i);
  for (unsigned i = 0; i < hydrology.size(); ++i) hydrology[i] = unit.hydrology.GetValue(i);
  for (unsigned i = 0; i < subCatchment.size(); ++i) subCatchment[i] = sub.parameters.GetValue(i);
  std::vector<double> inputs(land::InputCount, 0.0), derived(land::DerivedCount, 0.0);
  inputs[land::WaterInput] = 0.02;
  inputs[land::TemperatureResponse] = 0.6;
  inputs[land::OrganicRetention] = hydrology[CCellPar::Hydro::OrganicRetentionVolume];
  inputs[land::MineralRetention] = hydrology[CCellPar::Hydro::MineralRetentionVolume];
  inputs[land::MoistureResponse] = 0.8;
  inputs[land::DirectRunoffInput] = 0.001;
  const land::DayFactors day = land::ComputeDayFactors(inputs.data(), parameters.data());
  land::RhsContext context;
  context.inputs = inputs.data();
  context.parameters = parameters.data();
  context.hydrology = hydrology.data();
  context.subCatchment = subCatchment.data();
  context.derived = derived.data();
  context.day = &day;

  // The unit's states of every day, one after the other.
  const auto& rows = set.landStateDaily[kUnit].values;
  const int days = set.days;
  std::vector<double> states(static_cast<size_t>(days) * land::StateCount);
  for (int d = 0; d < days; ++d)
    for (int i = 0; i < land::StateCount; ++i) states[static_cast<size_t>(d) * land::StateCount + i] = rows[i][d];

  double dydt[land::StateCount];
  double sink = 0.0;
  const double start = ThreadSeconds();
  for (long k = 0; k < calls; ++k) {
    const double* y = states.data() + static_cast<size_t>(k % days) * land::StateCount;
    land::Equations<false>(y, dydt, context);
    sink += dydt[k % land::StateCount];
  }
  const double seconds = ThreadSeconds() - start;
  if (sink == 42.0) std::printf(" ");
  return seconds / calls;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const long calls = argc > 2 ? std::max(1L, std::atol(argv[2])) : 20'000'000L;
  bench::Catchment c = bench::Build();
  const CParSet& p = c.parameters;
  double runSeconds = 1e300;
  long long evaluations = 0;
  double perEvaluation = 1e300;
  double signature = 0.0;
  for (int r = 0; r < repeats; ++r) {
    auto results = std::make_unique<CResultsGroup>(bench::kDays, p.reachCount, p, c.network, bench::kUnits);
    bool stop = false;
    std::vector<std::string> messages;
    CModel model(p);
    model.threadCount = 1;
    const double start = ThreadSeconds();
    model.Run(results.get(), nullptr, nullptr, nullptr, {}, {}, {}, &stop, &c.driving, nullptr, c.network.get(),
              nullptr, nullptr, nullptr, false, true, false, false, false, false, false, true, false, false,
              &messages);
    runSeconds = std::min(runSeconds, ThreadSeconds() - start);
    evaluations = model.landRhsEvaluations;
    const CResultsSet& outlet = *results->sets.at(c.outlet);
    signature = outlet.statMean[0][0] + outlet.statMean[0][3];
    perEvaluation = std::min(perEvaluation, SecondsPerEvaluation(c, outlet, c.outlet, calls));
  }
  std::printf("run %.3f s of processor time on 1 thread, %lld land-phase evaluations of %.1f ns, signature %.9g\n", runSeconds,
              evaluations, perEvaluation * 1e9, signature);
  std::printf("overhead: %.2f (run / evaluations x one evaluation)\n",
              runSeconds / (static_cast<double>(evaluations) * perEvaluation));
  return 0;
}
