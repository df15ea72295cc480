// A workspace holding the example catchment (examples/catchment): parameters,
// network, driving data and observed data loaded as the loaders do, and a
// calibration run, for the window tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Options.h"
#include "Workspace.h"

class CResultsGroup;

namespace formstest {

// Loads the example's files into the workspace; a failure fails the test.
void LoadExample(Workspace& workspace);

// Runs the workspace's parameter set over its network and driving data into a
// new results group (calibration switches of the example).
std::shared_ptr<CResultsGroup> RunExample(Workspace& workspace);

// Both: the example loaded and its calibration results in place.
void LoadAndRunExample(Workspace& workspace);

// A chart window's test: the example in the workspace (run unless `kRun` is
// false) and the options window the charts take their settings from.
template <bool kRun = true>
struct ExampleWindowTest : testing::Test {
  Workspace workspace;
  std::unique_ptr<TOptionsForm> options;

  void SetUp() override {
    if constexpr (kRun)
      LoadAndRunExample(workspace);
    else
      LoadExample(workspace);
    options = std::make_unique<TOptionsForm>();
    workspace.forms.OptionsForm = options.get();
  }
};

}  // namespace formstest
