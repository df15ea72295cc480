// Runs the example catchment (or any folder holding catchment.par,
// catchment.ssf, catchment.dat and, optionally, catchment.obs) and prints a
// summary of the run.
//
//   run_example examples/catchment

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CInputSeriesContainer.h"
#include "CModel.h"
#include "CObsContainer.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "EqnException.h"
#include "TextFile.h"

namespace {

// The inputs of one run, filled in order by Load; the network is shared because the parameter
// reader and the results group both take it.
struct Catchment {
  CParSet parameters;
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  CInputSeriesContainer drivingData;
  CObsContainer observed;
};

// Reads the structure first, since the parameter reader takes the network, and the parameters
// before the driving data, since its loader takes them; stops at the first failure with `error`
// set.
bool Load(const std::string& folder, Catchment& c, std::string& error) {
  const std::string base = folder + "/catchment";
  {
    textio::TextInput in = textio::OpenRead(base + ".ssf");
    if (!in) {
      error = base + ".ssf: cannot be opened";
      return false;
    }
    // A parse failure in the structure file arrives as an exception and is turned into the same
    // false-and-message return as the other readers.
    try {
      in >> *c.network;
    } catch (const std::exception& e) {
      error = base + ".ssf: " + e.what();
      return false;
    }
  }
  if (!c.parameters.ReadText(base + ".par", c.network, &error)) return false;
  if (!c.drivingData.Load(base + ".dat", c.parameters, &error)) return false;
  // The observations file is optional: only whether it opens is tested, and without it `observed`
  // stays empty, which later skips the whole fit section.
  std::ifstream probe(base + ".obs");
  if (probe) {
    // The set is keyed by the fixed name "catchment.obs" whatever folder was given.
    CObsSet& set = c.observed["catchment.obs"];
    if (!set.Load(base + ".obs", &error)) return false;
    c.observed.AddReachNames(set);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <catchment folder>\n", argv[0]);
    return 2;
  }
  Catchment c;
  std::string error;
  if (!Load(argv[1], c, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const CParSet& p = c.parameters;
  // The results are sized from the parameter file just read: days, reaches and landscape units.
  CResultsGroup results(static_cast<unsigned>(p.timeSteps), p.reachCount, p, c.network,
                        static_cast<unsigned>(p.landscapeUnitCount));

  std::printf("Catchment: %s\n", p.description.c_str());
  std::printf("Run: %d days from %s, %d reaches in %zu streams, %d landscape units\n", p.timeSteps,
              p.startDate.Format(dateCl::kFormatDayMonthYear).c_str(), p.reachCount, c.network->streams.size(),
              p.landscapeUnitCount);

  bool stop = false;
  long landDays = 0, reachDays = 0;
  std::vector<std::string> messages;
  // The timing includes building the model as well as the run.
  const auto start = std::chrono::steady_clock::now();
  bool ok = false;
  try {
    CModel model(p);
    // The two counting callbacks tally land-phase and in-stream days for the summary; the switches
    // match those make_catchment uses for the run its observations come from, so an unchanged
    // example folder is compared against the same kind of run.
    ok = model.Run(&results, nullptr, nullptr, nullptr, {}, {}, {}, &stop, &c.drivingData, nullptr,
                   c.network.get(), [] {}, [&] { ++landDays; }, [&] { ++reachDays; },
                   /*usePrecipitation*/ false, /*useSnow*/ true, /*useCoup*/ false, false, false, false, false,
                   /*useEffluents*/ true, false, false, &messages);
  } catch (const RunRefused& e) {
    std::fprintf(stderr, "The run was refused: %s\n", e.what());
    return 1;
  } catch (const EqnException& e) {
    std::fprintf(stderr, "Equation %d (%s, %s) failed on day %d\n", e.code, e.phase.c_str(), e.equation.c_str(),
                 e.timestep);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "The run failed: %s\n", e.what());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A false return from Run is reported as a stopped run, after the elapsed time has been taken.
  if (!ok) {
    std::fprintf(stderr, "The run was stopped.\n");
    return 1;
  }
  std::printf("Finished in %.2f s (%ld land-phase days, %ld in-stream days)\n", seconds, landDays, reachDays);
  for (const std::string& m : messages) std::printf("  %s\n", m.c_str());

  std::printf("\n%-6s %-14s %10s %10s %9s %9s %9s %8s\n", "Reach", "Name", "Q mean", "Q max", "PDC", "DOC", "DIC",
              "Temp");
  std::printf("%-6s %-14s %10s %10s %9s %9s %9s %8s\n", "", "", "m3/s", "m3/s", "mg/l", "mg/l", "mg/l", "C");
  // One row per reach: columns 0, 2, 3, 4 and 5 of the whole-run mean fill the table, and column 1
  // is left out; `at` requires every result reach to have parameters.
  for (const auto& [id, set] : results.sets) {
    const auto& whole = set->statMean[0];
    const auto& maximum = set->statMaximum[0];
    const CReachPar& reach = p.reachPars.at(id);
    std::printf("%-6s %-14s %10.4f %10.4f %9.3f %9.3f %9.3f %8.2f\n", id.c_str(), reach.name.c_str(), whole[0],
                maximum[0], whole[2], whole[3], whole[4], whole[5]);
  }

  if (!c.observed.sets.empty()) {
    results.CalcFitStatistics(p, -1, false, &c.observed);
    std::printf("\nFit against the observed data:\n%-6s %-10s %7s %9s %9s %7s %6s\n", "Reach", "Variable", "r2",
                "RMSE %", "Rel. err", "NSE", "Pairs");
    const char* names[] = {"flow", "volume", "PDC", "DOC", "DIC"};
    for (const auto& [id, set] : results.sets)
      for (int v = 0; v < 5; ++v)
        if (set->fitPairCount[v] != -999.0)
          std::printf("%-6s %-10s %7.3f %9.2f %9.3f %7.3f %6.0f\n", id.c_str(), names[v], set->fitR2[v],
                      set->fitRmsePercent[v], set->fitRelativeError[v], set->fitNashSutcliffe[v],
                      set->fitPairCount[v]);
  }
  return 0;
}
