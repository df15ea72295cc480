// A workspace holding the example catchment (examples/catchment): parameters,
// network, driving data and observed data loaded as the loaders do, and a
// calibration run, for the window tests.
#pragma once

#include <memory>

class CResultsGroup;
class Workspace;

namespace formstest {

// Loads the example's files into the workspace; a failure fails the test.
void LoadExample(Workspace& workspace);

// Runs the workspace's parameter set over its network and driving data into a
// new results group (calibration switches of the example).
std::shared_ptr<CResultsGroup> RunExample(Workspace& workspace);

// Both: the example loaded and its calibration results in place.
void LoadAndRunExample(Workspace& workspace);

}  // namespace formstest
