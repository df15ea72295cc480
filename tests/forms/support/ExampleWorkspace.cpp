/*
 * Loads the example catchment's network, parameters, driving data and observations into a
 * workspace, stopping the test at the first read that fails, and runs the model once over what was
 * loaded. LoadExample must come before RunExample, since the run reads the parameter set,
 * structure and input series that the load puts in place.
 */
#include "support/ExampleWorkspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CModel.h"
#include "CResultsGroup.h"
#include "app/Workspace.h"

namespace formstest {

void LoadExample(Workspace& w) {
  const std::string base = std::string(OSKO_EXAMPLE_DIR) + "/catchment";
  std::string error;
  auto network = std::make_shared<CStructure>();
  ASSERT_TRUE(network->ReadFile(base + ".ssf", &error)) << error;
  w.SetStructure(network);
  w.parSet = std::make_unique<CParSet>();
  // The parameter text is read against the network set just above, so SetStructure has to come
  // first.
  ASSERT_TRUE(w.parSet->ReadText(base + ".par", w.systemStructure, &error)) << error;
  w.StructureReplaced();
  ASSERT_TRUE(w.inputSeries.Load(base + ".dat", *w.parSet, &error)) << error;
  // operator[] makes the named observation set on first use, so the file is loaded straight into
  // the workspace's entry.
  CObsSet& set = w.observedData["catchment.obs"];
  ASSERT_TRUE(set.Load(base + ".obs", &error)) << error;
  w.observedData.AddReachNames(set);
}

std::shared_ptr<CResultsGroup> RunExample(Workspace& w) {
  const CParSet& p = *w.parSet;
  auto results = std::make_shared<CResultsGroup>(static_cast<unsigned>(p.timeSteps), p.reachCount, p,
                                                 w.systemStructure, static_cast<unsigned>(p.landscapeUnitCount));
  bool stop = false;
  RunProgress progress;
  progress.stopRun = &stop;
  ModelSwitches switches;
  switches.useSnow = true;
  switches.useEffluents = true;
  std::vector<std::string> messages;
  CModel model(p);
  // EXPECT rather than ASSERT because gtest's ASSERT macros can only return from void functions,
  // and this one returns the results.
  EXPECT_TRUE(model.Run(results.get(), w.RunInputsView(), w.systemStructure.get(), progress, switches, &messages));
  return results;
}

void LoadAndRunExample(Workspace& w) {
  LoadExample(w);
  w.calibrationResults = RunExample(w);
}

}  // namespace formstest
