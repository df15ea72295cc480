#include "CBaseSeries.h"

#include <stdexcept>
#include <utility>

CBaseSeries::CBaseSeries(int rows, int columns, std::string name) {
  if (rows < 0 || columns < 0) throw std::invalid_argument("negative table size");
  Init(static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(columns), std::move(name));
}

void CBaseSeries::Init(std::uint32_t rows, std::uint32_t columns, std::string name_) {
  rowCount = rows;
  columnCount = columns;
  name = std::move(name_);
  loaded = false;
  values.resize(rowCount);
  for (auto& row : values) row.resize(columnCount, 0.0);
}
