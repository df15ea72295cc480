// Input series reader (effluent layout): any bytes either give tables of the
// object's dimensions or fail leaving the object as it was.
#include <cstddef>
#include <cstdint>

#include "CEffSeries.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kDays = 3, kValues = 4;
  std::string path = fuzz::WriteInput("input.ets", data, size);
  CEffSeries series(kDays, kValues);
  std::string error;
  bool ok = series.Load(path, &error);
  fuzz::Check(ok || (series.series.empty() && series.fileName.empty() && !error.empty()),
              "a failed read changes nothing and says why");
  for (const auto& [name, table] : series.series) {
    fuzz::Check(table.rowCount == kValues && table.columnCount == kDays, "dimensions");
    fuzz::Check(table.values.size() == kValues, "rows");
    for (const auto& row : table.values) fuzz::Check(row.size() == kDays, "columns");
    fuzz::Check(table.loaded, "marked loaded");
  }
  return 0;
}
