// Seconds to write the whole result family of a run at the highest detail
// level (every switch on, one file per kind, headers and date column), against
// the bytes written; then the same family read back.
//
// Two groups: the model run of the example catchment (examples/catchment,
// run here as run_example runs it), and a larger synthetic group (10 reaches
// in 3 streams, 6 landscape units, 3 years, filled with varied values). The
// signature (bytes written and a checksum of the files) is printed beside the
// figures, so a faster change that alters the files is noticed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CInputSeriesContainer.h"
#include "CModel.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CStructure.h"
#include "ResultFileFormat.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUnits = 6;
// 365 + 366 + 365 days, 1996 being a leap year, so the synthetic tables run from 1 January 1995 to
// 31 December 1997.
constexpr int kDays = 1096;  // 1995-1997
constexpr int kStreams = 3;
// Reaches of each stream in stream order: 5 + 3 + 2 gives the 10 reaches of the synthetic group.
constexpr int kReachesPerStream[kStreams] = {5, 3, 2};

// A parameter set, the network it refers to and the results group built over them. The network is
// a shared pointer because ReadText and the group constructors are handed that pointer itself.
struct Run {
  CParSet parameters;
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  std::unique_ptr<CResultsGroup> group;
};

// The example catchment's files, found from this source's place in the tree.
fs::path ExampleFolder() { return fs::path(__FILE__).parent_path().parent_path() / "examples" / "catchment"; }

// Loads the example catchment and runs the model on it; null, with the reason, when it cannot.
std::unique_ptr<Run> ExampleRun(std::string& error) {
  auto run = std::make_unique<Run>();
  // One base path; the network, parameter and weather files differ only in the extension appended
  // to it.
  const std::string base = (ExampleFolder() / "catchment").string();
  {
    // The network is read first because ReadText below is given it, so the parameters are read
    // against the reaches it holds.
    std::ifstream in(base + ".ssf", std::ios::binary);
    if (!in) {
      error = base + ".ssf: cannot be opened (the example catchment is not there)";
      return nullptr;
    }
    // A malformed network file throws from the stream extraction, and the message is turned into
    // the error string.
    try {
      in >> *run->network;
    } catch (const std::exception& e) {
      error = base + ".ssf: " + e.what();
      return nullptr;
    }
  }
  CParSet& p = run->parameters;
  // ReadText and Load set the error themselves on failure, so only null is returned here.
  if (!p.ReadText(base + ".par", run->network, &error)) return nullptr;
  CInputSeriesContainer driving;
  if (!driving.Load(base + ".dat", p, &error)) return nullptr;
  // Sized from the parameter file's time steps, reach count and landscape unit count, so this must
  // follow ReadText.
  run->group = std::make_unique<CResultsGroup>(static_cast<unsigned>(p.timeSteps), p.reachCount, p, run->network,
                                               static_cast<unsigned>(p.landscapeUnitCount));
  bool stop = false;
  std::vector<std::string> messages;
  try {
    CModel model(p);
    // A false return from Run is reported as a stop; an exception from the model becomes the error
    // below.
    if (!model.Run(run->group.get(), nullptr, nullptr, nullptr, {}, {}, {}, &stop, &driving, nullptr,
                   run->network.get(), [] {}, [] {}, [] {}, false, true, false, false, false, false, false, true,
                   false, false, &messages)) {
      error = "the example run was stopped";
      return nullptr;
    }
  } catch (const std::exception& e) {
    error = std::string("the example run failed: ") + e.what();
    return nullptr;
  }
  // Set after the run, so the written files carry the date column that the highest detail level
  // asks for.
  run->group->dateColumn = true;
  return run;
}

void FillTable(CBaseSeries& table, std::uint32_t seed) {
  for (std::size_t r = 0; r < table.values.size(); ++r) {
    for (std::size_t c = 0; c < table.values[r].size(); ++c) {
      // A spread of values without a generator. With seed 1, row 0 and column 0, x = 2654435761 %
      // 100000 = 35761, and fmod(35761, 9) = 4, so the cell is 10^1 × 1.35761 = 13.5761. Exponents
      // run from -3 up to 5, so the cells span several orders of magnitude.
      const double x = static_cast<double>((seed * 2654435761u + r * 40503u + c * 97u) % 100000u);
      table.values[r][c] = std::pow(10.0, std::fmod(x, 9.0) - 3.0) * (1.0 + x / 100000.0);
    }
  }
}

// Builds the group in memory with no input files: units, streams and reaches are named, then every
// filled table gets varied values.
std::unique_ptr<Run> SyntheticRun() {
  auto run = std::make_unique<Run>();
  CParSet& p = run->parameters;
  p.landscapeUnitCount = kUnits;
  for (int k = 0; k < kUnits; ++k) {
    p.landscapeShortNames.push_back("Unit" + std::to_string(k + 1));
    p.landscapeLongNames.push_back("Landscape unit " + std::to_string(k + 1));
  }
  p.startDate = dateCl::Date(1, 1, 1995);
  p.timeSteps = kDays;
  p.description = "Synthetic benchmark catchment";
  int reachNumber = 0;
  for (int s = 0; s < kStreams; ++s) {
    CStream stream;
    stream.Set(std::to_string(s + 1), static_cast<std::uint16_t>(kStreams - s), "Stream " + std::to_string(s + 1));
    for (int r = 0; r < kReachesPerStream[s]; ++r) {
      // The reach numbers run on across the streams: stream 1 holds reaches 1 to 5, stream 2 holds
      // 6 to 8, and stream 3 holds 9 and 10.
      const std::string id = std::to_string(++reachNumber);
      stream.reaches.emplace_back(id, "Reach " + id);
      p.reachPars[id].name = "Reach " + id;
    }
    run->network->AddStream(stream);
  }
  // Taken from the counter after the loop: 10 reaches.
  p.reachCount = reachNumber;
  run->group = std::make_unique<CResultsGroup>(kDays, reachNumber, p, run->network, kUnits);
  std::uint32_t seed = 1;
  // Each table takes the next seed, so no two tables hold the same pattern. Only block 0 of the
  // two reach lists is filled.
  for (auto& [id, set] : run->group->sets) {
    FillTable(set->reachDaily[0], seed++);
    FillTable(set->reachBalanceDaily[0], seed++);
    FillTable(set->landTotals, seed++);
    for (auto* list : {&set->landDailyFluxes, &set->landStateDaily, &set->directRunoffDaily,
                       &set->organicLayerDaily, &set->mineralLayerDaily}) {
      for (CBaseSeries& t : *list) FillTable(t, seed++);
    }
  }
  // Statistics are computed from the filled tables, so the statistics written are not all zero.
  run->group->CalcStatistics();
  run->group->dateColumn = true;
  return run;
}

// Bytes of every file in the folder and an FNV-1a checksum over them in name
// order, the creation-date lines left out of the checksum (they change daily).
std::pair<std::uintmax_t, std::uint64_t> Signature(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  // Sorting makes the checksum independent of the order in which the directory lists its files.
  std::sort(files.begin(), files.end());
  std::uintmax_t bytes = 0;
  // The 64-bit FNV-1a offset basis and prime. getline drops the line breaks, so they never enter
  // the checksum, although they count in the bytes.
  std::uint64_t hash = 1469598103934665603ull;
  for (const fs::path& f : files) {
    bytes += fs::file_size(f);
    std::ifstream in(f, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // The skipped lines still count in the bytes, which come from the file sizes.
      if (line.rfind(resultfile::kCreatedPrefix, 0) == 0) continue;
      for (char c : line) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
  }
  return {bytes, hash};
}

fs::path Folder() {
  // The same fixed folder on every call; create_directories does not fail when it already exists.
  fs::path folder = fs::temp_directory_path() / "osko-bench-resultfiles";
  fs::create_directories(folder);
  return folder;
}

void WriteFamily(benchmark::State& state, const Run& run, const char* label) {
  const fs::path folder = Folder();
  const std::string name = (folder / "run.dsd").string();
  for (auto _ : state) {
    std::string error;
    // Each iteration writes the family over the same name, so the folder ends up holding one
    // family.
    if (!run.group->SaveResults(name, &run.parameters, 7, 1, resultfile::kSingleFile, true, true, true, false,
                                false, false, true, &error)) {
      // The loop stops at the first failure, and the signature below is taken over whatever was
      // written.
      state.SkipWithError(error.c_str());
      break;
    }
  }
  const auto [bytes, hash] = Signature(folder);
  // One family's bytes times the iterations, so the library reports bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["bytes_written"] = static_cast<double>(bytes);
  state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  std::printf("%s: %d reaches, %d days, %d landscape units; signature: %ju bytes, checksum %016llx\n",
              label, static_cast<int>(run.group->sets.size()), run.group->days,
              run.group->landscapeUnitCount, bytes, static_cast<unsigned long long>(hash));
  // Removed so that the next benchmark's signature sees only its own files.
  fs::remove_all(folder);
}

void BM_WriteExampleRunFamily(benchmark::State& state) {
  std::string error;
  const auto run = ExampleRun(error);
  if (!run) {
    state.SkipWithError(error.c_str());
    // The state loop is still entered, as the library expects; after SkipWithError it runs no
    // iteration.
    for (auto _ : state) {
    }
    return;
  }
  WriteFamily(state, *run, "example run");
}

// The group is built before WriteFamily's timed loop starts, so only the writing is timed.
void BM_WriteSyntheticFamily(benchmark::State& state) { WriteFamily(state, *SyntheticRun(), "synthetic group"); }

void BM_ReadResultFamily(benchmark::State& state) {
  const auto run = SyntheticRun();
  const fs::path folder = Folder();
  const std::string name = (folder / "run.dsd").string();
  // Written once, outside the timing; its result is not checked, so a failed write shows as a Load
  // error in the loop.
  run->group->SaveResults(name, &run->parameters, 7, 1, resultfile::kSingleFile, true, true, true, false, false,
                          false, true);
  double checksum = 0.0;
  for (auto _ : state) {
    // A new group is built in every iteration, so each read starts empty; building it counts in
    // the time.
    CResultsGroup fresh(kDays, run->parameters.reachCount, run->parameters, run->network, kUnits);
    std::string error;
    if (!fresh.Load(name, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    // Row 0 of block 0 on the last day, for the set that comes first in the group's ordering of
    // sets.
    checksum = fresh.sets.begin()->second->reachDaily[0].values[0][kDays - 1];
  }
  std::printf("signature: first reach's last outflow read back %.6g\n", checksum);
  fs::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_WriteExampleRunFamily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSyntheticFamily)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadResultFamily)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
