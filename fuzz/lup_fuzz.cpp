// Land-use period reader. The first byte sets the number of landscape units
// (0 to 15), the rest is the file. Any bytes either give periods with one
// value per landscape unit or fail leaving the object as it was.
#include <cstddef>
#include <cstdint>

#include "CLandSeries.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int units = data[0] % 16;
  std::string path = fuzz::WriteInput("input.lup", data + 1, size - 1);
  CLandSeries land;
  std::string error;
  bool ok = land.Load(path, units, &error);
  fuzz::Check(ok || (land.periods.empty() && land.fileName.empty() && !error.empty()),
              "a failed read changes nothing and says why");
  for (const auto& [name, list] : land.periods) {
    fuzz::Check(land.Has(name), "stored names are found");
    for (const auto& item : list) {
      fuzz::Check(item.count == units && item.values.size() == static_cast<size_t>(units), "one value per unit");
      fuzz::Check(item.Contains(item.start) == (item.start.julianDay <= item.end.julianDay), "start lies inside");
    }
  }
  return 0;
}
