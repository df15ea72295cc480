// Reader of the point and diffuse input series files (.abs, .api, .ets, .dts,
// .ofd, .tpi). The first byte picks the kind (low two bits) and the run
// length (0 to 63 days), the rest is the file. Any bytes either give tables
// of the object's dimensions or fail leaving the object as it was.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "CAbsSeries.h"
#include "CDepSeries.h"
#include "CEffSeries.h"
#include "CFertSeries.h"
#include "FuzzFile.h"

namespace {

constexpr int kLandscapeUnits = 6;

std::unique_ptr<CSeriesFile> Make(uint8_t selector) {
  const int days = selector >> 2;
  switch (selector & 3) {
    case 0: return std::make_unique<CAbsSeries>(days);
    case 1: return std::make_unique<CEffSeries>(days, 4);
    case 2: return std::make_unique<CDepSeries>(days, 4);
    default: return std::make_unique<CFertSeries>(days, kLandscapeUnits);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool marksLoaded = (data[0] & 3) != 0;  // abstraction tables are not marked
  std::unique_ptr<CSeriesFile> file = Make(data[0]);
  std::string path = fuzz::WriteInput("input.ets", data + 1, size - 1);
  std::string error;
  bool ok = file->Load(path, &error);
  fuzz::Check(ok || (file->series.empty() && file->fileName.empty() && !error.empty()),
              "a failed read changes nothing and says why");
  const auto rows = static_cast<size_t>(file->valuesPerDay);
  const auto days = static_cast<size_t>(file->days);
  for (const auto& [name, table] : file->series) {
    fuzz::Check(table.rowCount == rows && table.columnCount == days, "dimensions");
    fuzz::Check(table.values.size() == rows, "rows");
    for (const auto& row : table.values) fuzz::Check(row.size() == days, "columns");
    fuzz::Check(table.loaded == marksLoaded, "marked loaded by its kind");
  }
  return 0;
}
