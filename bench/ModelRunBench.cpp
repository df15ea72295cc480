// A whole model run over a synthetic catchment built in memory: by default
// 50 reaches (a main river of 10 reaches and four tributaries of 10 reaches
// each), 6 landscape units, 10 years of daily weather. Runs it on one thread
// and on `threads` threads (every hardware thread unless told), side by side,
// and reports each run's seconds, the seconds of building its results group,
// the peak resident memory and a signature of the results, so that a faster
// change that alters them shows. A hash of every daily table of every reach
// must also agree between runs.
//
//   ModelRunBench [--reaches N] [--years N] [repeats] [threads]
//
// N reaches (a multiple of 5) make five streams of N / 5 reaches. The first
// results group of the process is built, on `threads` threads, before
// anything else and reported alone: its memory is new to the process, as on
// a user's first run. Each run's own group is built on the run's threads,
// where earlier ones were freed.
//
// The last lines are for scripts:
//   cold results group: 0.812 s on 8 threads
//   warm results group: 0.205 s on 8 threads
//   peak memory: 1408 MB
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

using bench::Catchment;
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

// The results group of a run of `c` on `threads` threads, as the program builds it.
std::unique_ptr<CResultsGroup> NewGroup(const Catchment& c, int threads) {
  const CParSet& p = c.parameters;
  return std::make_unique<CResultsGroup>(static_cast<unsigned>(p.timeSteps), p.reachCount, p, c.network, kUnits,
                                         threads);
}

// Hands a group's memory back, so that the next group is built from scratch
// as the first one was.
void Drop(std::unique_ptr<CResultsGroup>& group) {
  group.reset();
  malloc_trim(0);
}

Timing Measure(const Catchment& c, int threads, int repeats) {
  Timing timing;
  for (int r = 0; r < repeats; ++r) {
    auto building = std::chrono::steady_clock::now();
    auto results = NewGroup(c, threads);
    timing.groupSeconds = std::min(timing.groupSeconds, SecondsSince(building));

    bool stop = false;
    std::vector<std::string> messages;
    CModel model(c.parameters);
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
    Drop(results);
  }
  return timing;
}

void Report(const char* what, const Timing& t) {
  std::printf("%-12s %8.3f s run  %8.3f s results group  %8.0f reach-days/s  signature %.9g  tables %016llx\n", what,
              t.runSeconds, t.groupSeconds, static_cast<double>(t.reachDays) / t.runSeconds, t.signature,
              static_cast<unsigned long long>(t.hash));
}

struct Options {
  int reaches = bench::kStreams * bench::kReachesPerStream;
  int years = bench::kYears;
  int repeats = 1;
  int threads = CModel::HardwareThreads();
};

// False, with the usage said, for anything it cannot read.
bool ReadOptions(int argc, char** argv, Options& options) {
  std::vector<const char*> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if ((word == "--reaches" || word == "--years") && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || n < 1 || n > 100000) return false;
      (word == "--reaches" ? options.reaches : options.years) = static_cast<int>(n);
    } else if (word.rfind("--", 0) == 0) {
      return false;
    } else {
      positional.push_back(argv[i]);
    }
  }
  if (positional.size() > 2 || options.reaches % bench::kStreams != 0) return false;
  if (positional.size() > 0) options.repeats = std::max(1, std::atoi(positional[0]));
  if (positional.size() > 1) options.threads = std::max(1, std::atoi(positional[1]));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ReadOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: ModelRunBench [--reaches N (a multiple of %d)] [--years N] [repeats] [threads]\n",
                 bench::kStreams);
    return 2;
  }
  const Catchment c = bench::Build(o.reaches, o.years);
  std::printf("%d reaches x %d landscape units x %d days; best of %d\n", c.parameters.reachCount, kUnits,
              c.parameters.timeSteps, o.repeats);

  const auto building = std::chrono::steady_clock::now();
  auto cold = NewGroup(c, o.threads);
  const double coldSeconds = SecondsSince(building);
  Drop(cold);

  const Timing one = Measure(c, 1, o.repeats);
  Report("1 thread", one);
  const Timing all = Measure(c, o.threads, o.repeats);
  char label[32];
  std::snprintf(label, sizeof label, "%d threads", o.threads);
  Report(label, all);
  if (one.hash != all.hash) std::printf("TABLES DIFFER between 1 and %d threads\n", o.threads);
  std::printf("cold results group: %.3f s on %d threads\n", coldSeconds, o.threads);
  std::printf("warm results group: %.3f s on %d threads\n", all.groupSeconds, o.threads);
  std::printf("peak memory: %.0f MB\n", PeakResidentMegabytes());
  std::printf("speed-up: %.2fx on %d threads\n", one.runSeconds / all.runSeconds, o.threads);
  std::printf("signatures: %.9g %.9g\n", one.signature, all.signature);
  return one.hash == all.hash && one.signature == all.signature ? 0 : 1;
}
