// Land-use period reader: any bytes either give periods with one value per
// landscape unit or fail leaving the object as it was.
#include <cstddef>
#include <cstdint>

#include "CLandSeries.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kUnits = 3;
  std::string path = fuzz::WriteInput("input.lup", data, size);
  CLandSeries land;
  std::string error;
  bool ok = land.Load(path, kUnits, &error);
  fuzz::Check(ok || (land.periods.empty() && land.fileName.empty() && !error.empty()),
              "a failed read changes nothing and says why");
  for (const auto& [name, list] : land.periods) {
    fuzz::Check(land.Has(name), "stored names are found");
    for (const auto& item : list) {
      fuzz::Check(item.count == kUnits && item.values.size() == kUnits, "one value per unit");
      fuzz::Check(item.Contains(item.start) == (item.start.julianDay <= item.end.julianDay), "start lies inside");
    }
  }
  return 0;
}
