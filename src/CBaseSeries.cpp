/*
 * Builds and resizes a table: the constructor rejects negative sizes and passes them to Init,
 * which grows or trims the rows, then pads or trims each row, keeping the cells that survive.
 */
#include "CBaseSeries.h"

#include <stdexcept>
#include <utility>

CBaseSeries::CBaseSeries(int rows, int columns, std::string name, const TableAllocator<double>& memory) {
  // The check comes before the cast, since -1 would otherwise become 4294967295 rows.
  if (rows < 0 || columns < 0) throw std::invalid_argument("negative table size");
  Init(static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(columns), std::move(name), memory);
}

void CBaseSeries::Init(std::uint32_t rows, std::uint32_t columns, std::string name_,
                       const TableAllocator<double>& memory) {
  rowCount = rows;
  columnCount = columns;
  name = std::move(name_);
  loaded = false;
  if (values.size() < rowCount) {
    values.reserve(rowCount);
    while (values.size() < rowCount) values.emplace_back(memory);
  }
  values.resize(rowCount, Row(memory));
  for (auto& row : values) row.resize(columnCount, 0.0);
}
