// Land phase of a synthetic sub-catchment: 6 landscape units over ten years.
// Reports unit-days and right-hand-side evaluations per second, and prints a
// signature of the results beside them, so that a faster change that alters
// the results is noticed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "LandModel.h"
#include "../tests/support/SyntheticCatchment.h"

namespace {

constexpr int kUnits = 6;
constexpr int kDays = 3653;  // ten years from 1 January 2001

// Sums of the outflows to the reach: any change of the results moves them.
void PrintSignature(const test::SyntheticCatchment& c, long long evaluations) {
  double flow = 0.0, doc = 0.0, dic = 0.0;
  for (int d = 0; d < kDays; ++d) {
    flow += c.flow[d];
    doc += c.doc[d];
    dic += c.dic[d];
  }
  std::printf("signature: flow %.9g doc %.9g dic %.9g evaluations %lld\n", flow, doc, dic, evaluations);
}

void BM_LandPhaseTenYears(benchmark::State& state) {
  test::SyntheticCatchment c(kUnits, kDays);
  c.options.useSnow = true;
  long long evaluations = 0;
  long long unitDays = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.Reset();
    state.ResumeTiming();
    LandModel model(c.set, c.sub, c.reach, c.results.get());
    model.Run(c.driving, nullptr, nullptr, false, c.flow, c.doc, c.dic, c.periods, c.deposition, false, true, false,
              false, false, [] {});
    evaluations += model.rhsEvaluations;
    unitDays += static_cast<long long>(kUnits) * kDays;
    benchmark::DoNotOptimize(c.flow.data());
  }
  state.counters["unit_days_per_s"] = benchmark::Counter(static_cast<double>(unitDays), benchmark::Counter::kIsRate);
  state.counters["rhs_evals_per_s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
  state.counters["rhs_evals_per_unit_day"] = static_cast<double>(evaluations) / static_cast<double>(unitDays);
  PrintSignature(c, evaluations / static_cast<long long>(state.iterations()));
}
BENCHMARK(BM_LandPhaseTenYears)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
