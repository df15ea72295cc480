// A whole model run over a synthetic catchment built in memory: 50 reaches
// (a main river of 10 reaches and four tributaries of 10 reaches each),
// 6 landscape units, 10 years of daily weather. Runs it on one thread and on
// every hardware thread, side by side, and reports each run's seconds, the
// seconds of building its results group, the peak resident memory and a
// signature of the results, so that a faster change that alters them shows.
// A hash of every daily table of every reach must also agree between runs.
//
//   ModelRunBench [repeats] [threads]
//
// The last two lines are for scripts:
//   speed-up: 5.12x on 8 threads
//   signatures: 35.367203 35.367203

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "WholeRunCatchment.h"
#include "CInputSeriesContainer.h"
#include "CModel.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "support/ResultsHash.h"

namespace {

using bench::Build;
using bench::Catchment;
using bench::kDays;
using bench::kUnits;

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Timing {
  double runSeconds = 1e300;    // the best of the repeats
  double groupSeconds = 1e300;  // the best of the repeats
  long reachDays = 0;
  double signature = 0.0;
  std::uint64_t hash = 0;
};

Timing Measure(const Catchment& c, int threads, int repeats) {
  const CParSet& p = c.parameters;
  Timing timing;
  for (int r = 0; r < repeats; ++r) {
    auto building = std::chrono::steady_clock::now();
    auto results = std::make_unique<CResultsGroup>(kDays, p.reachCount, p, c.network, kUnits);
    timing.groupSeconds = std::min(timing.groupSeconds, SecondsSince(building));

    bool stop = false;
    std::vector<std::string> messages;
    CModel model(p);
    model.threadCount = threads;
    long reachDays = 0;
    CInputSeriesContainer driving = c.driving;
    const auto start = std::chrono::steady_clock::now();
    model.Run(results.get(), nullptr, nullptr, nullptr, {}, {}, {}, &stop, &driving, nullptr, c.network.get(),
              nullptr, nullptr, [&] { ++reachDays; }, false, true, false, false, false, false, false, true, false,
              false, &messages);
    timing.runSeconds = std::min(timing.runSeconds, SecondsSince(start));
    timing.reachDays = reachDays;

    const CResultsSet& outlet = *results->sets.at(c.outlet);
    timing.signature = outlet.statMean[0][0] + outlet.statMean[0][3];
    timing.hash = test::TablesHash(*results);
    // Hand the memory back, so that the next group is built from scratch as
    // the first one was.
    results.reset();
    malloc_trim(0);
  }
  return timing;
}

void Report(const char* what, const Timing& t) {
  std::printf("%-12s %8.3f s run  %8.3f s results group  %8.0f reach-days/s  signature %.9g  tables %016llx\n", what,
              t.runSeconds, t.groupSeconds, static_cast<double>(t.reachDays) / t.runSeconds, t.signature,
              static_cast<unsigned long long>(t.hash));
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : CModel::HardwareThreads();
  const Catchment c = Build();
  std::printf("%d reaches x %d landscape units x %d days; best of %d\n", c.parameters.reachCount, kUnits, kDays,
              repeats);
  const Timing one = Measure(c, 1, repeats);
  Report("1 thread", one);
  const Timing all = Measure(c, threads, repeats);
  char label[32];
  std::snprintf(label, sizeof label, "%d threads", threads);
  Report(label, all);
  std::printf("peak RSS %.0f MB\n", PeakResidentMegabytes());
  if (one.hash != all.hash) std::printf("TABLES DIFFER between 1 and %d threads\n", threads);
  std::printf("speed-up: %.2fx on %d threads\n", one.runSeconds / all.runSeconds, threads);
  std::printf("signatures: %.9g %.9g\n", one.signature, all.signature);
  return one.hash == all.hash && one.signature == all.signature ? 0 : 1;
}
