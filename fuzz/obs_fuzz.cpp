// Observed-data reader: any bytes give items whose lists agree with their
// counts, or an ObsException for a date that cannot be a calendar date.
#include <cstddef>
#include <cstdint>

#include "CObsSet.h"
#include "FuzzFile.h"
#include "ObsException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteInput("input.obs", data, size);
  CObsSet set;
  try {
    fuzz::Check(set.Load(path), "an existing file reads");
  } catch (const ObsException& e) {
    fuzz::Check(e.line >= 1, "the failing line is counted from 1");
  }
  for (const auto& item : set.items) {
    fuzz::Check(item->GetCount() >= 0, "count is not negative");
    fuzz::Check(static_cast<size_t>(item->GetCount()) == item->values.size(), "count matches the values");
    fuzz::Check(item->dates.size() == item->values.size(), "one date per value");
  }
  set.Normalise();
  return 0;
}
