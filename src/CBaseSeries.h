// A named two-dimensional table of doubles: row = variable (or landscape
// unit, or output quantity), column = day of the run, day 0 first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TableMemory.h"

class CBaseSeries {
 public:
  // A row of cells; where its memory comes from does not show in its use.
  using Row = std::vector<double, TableAllocator<double>>;

  CBaseSeries() = default;
  // Throws std::invalid_argument for a negative dimension and std::bad_alloc
  // when the cells cannot be had. New rows take their memory from `memory`.
  CBaseSeries(int rows, int columns, std::string name, const TableAllocator<double>& memory = {});

  // Sizes the table and clears `loaded`. Cells that existed and still fit keep
  // their values; new cells are 0.0. May be called again on a filled table.
  void Init(std::uint32_t rows, std::uint32_t columns, std::string name, const TableAllocator<double>& memory = {});

  std::vector<Row> values;  // values[row][column]
  std::uint32_t columnCount = 0;
  std::uint32_t rowCount = 0;
  std::string name;
  // Set by the readers of the optional input files for each table they read;
  // the land phase uses a fertiliser or litter table only when it is set.
  bool loaded = false;
};
