/*
 * Loads the example catchment from the files catchment.ssf, .par, .dat and, if present, .obs in
 * one folder, then runs the model once over it. When observed data was loaded, it also computes
 * fit statistics. The reads must keep their order: the network comes first because the parameters
 * are read against it, and the parameters come before the driving data for the same reason. Any
 * failing step throws std::runtime_error, so a half-built catchment is never handed out. Shared()
 * builds a single instance on first use and returns it afterwards.
 */
#include "support/ExampleCatchment.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "CModel.h"
#include "TextFile.h"

namespace shots {

ExampleCatchment::ExampleCatchment(const std::string& folder) : folder(folder) {
  const std::string base = folder + "/catchment";
  textio::TextInput structure = textio::OpenRead(base + ".ssf");
  if (!structure) throw std::runtime_error(base + ".ssf: cannot be opened");
  structure >> *network;
  std::string error;
  if (!parameters.ReadText(base + ".par", network, &error)) throw std::runtime_error(error);
  if (!drivingData.Load(base + ".dat", parameters, &error)) throw std::runtime_error(error);
  // Observed data is optional. It is loaded only when the .obs file can be opened, and its set is
  // keyed "catchment.obs".
  if (std::ifstream(base + ".obs")) {
    CObsSet& set = observed["catchment.obs"];
    if (!set.Load(base + ".obs", &error)) throw std::runtime_error(error);
    observed.AddReachNames(set);
  }

  const CParSet& p = parameters;
  results = std::make_shared<CResultsGroup>(static_cast<unsigned>(p.timeSteps), p.reachCount, p, network,
                                            static_cast<unsigned>(p.landscapeUnitCount));
  bool stop = false;
  std::vector<std::string> messages;
  CModel model(p);
  const bool ok = model.Run(results.get(), nullptr, nullptr, nullptr, {}, {}, {}, &stop, &drivingData, nullptr,
                            network.get(), [] {}, [] {}, [] {}, /*usePrecipitation*/ false, /*useSnow*/ true,
                            /*useCoup*/ false, false, false, false, false, /*useEffluents*/ true, false, false,
                            &messages);
  if (!ok) throw std::runtime_error("the example run did not complete");
  // The statistics need observed data, so a catchment without an .obs file skips them.
  if (!observed.sets.empty()) results->CalcFitStatistics(p, -1, false, &observed);
}

const ExampleCatchment& ExampleCatchment::Shared() {
  // This is a function-local static, so it is built on the first call. If the constructor throws,
  // the next call tries again.
  static const ExampleCatchment example(OSKO_EXAMPLE_DIR);
  return example;
}

}  // namespace shots
