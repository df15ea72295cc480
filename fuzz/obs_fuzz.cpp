// Observed-data reader: any bytes give items whose lists agree with their
// counts and hold at least one observation, or a refusal naming the file
// that leaves the set as it was.
#include <cstddef>
#include <cstdint>

#include "CObsSet.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteInput("input.obs", data, size);
  CObsSet set;
  std::string error;
  ObsReadCounts counts;
  if (set.Load(path, &error, &counts)) {
    fuzz::Check(counts.observations > 0, "a file read holds an observation");
    fuzz::Check(counts.unmatchedLines >= 0, "unmatched lines are not negative");
  } else {
    fuzz::Check(error.rfind(path, 0) == 0, "the refusal names the file");
    fuzz::Check(set.items.empty() && set.reachNames.empty(), "a refused read leaves the set as it was");
  }
  int observations = 0;
  for (const auto& item : set.items) {
    fuzz::Check(item->GetCount() >= 0, "count is not negative");
    fuzz::Check(static_cast<size_t>(item->GetCount()) == item->values.size(), "count matches the values");
    fuzz::Check(item->dates.size() == item->values.size(), "one date per value");
    observations += item->GetCount();
  }
  fuzz::Check(observations == counts.observations, "the count is the observations read");
  set.Normalise();
  return 0;
}
