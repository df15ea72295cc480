// The example catchment (examples/catchment) loaded and run once, for
// windows that are drawn filled with real results.
#pragma once

#include <memory>
#include <string>

#include "CInputSeriesContainer.h"
#include "CObsContainer.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CStructure.h"

namespace shots {

class ExampleCatchment {
 public:
  // Loads the catchment from `folder` and runs it; throws std::runtime_error
  // naming the file or the step that failed.
  explicit ExampleCatchment(const std::string& folder);
  // The catchment of OSKO_EXAMPLE_DIR, made on first use.
  static const ExampleCatchment& Shared();

  std::string folder;
  CParSet parameters;
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  CInputSeriesContainer drivingData;
  CObsContainer observed;
  std::shared_ptr<CResultsGroup> results;
};

}  // namespace shots
