/*
 * Checks CBaseSeries, a table of double cells in nested vectors. A new table has the requested row
 * and column counts, zero cells, the given name and loaded false. Init resizes in place, keeping
 * the cells inside both the old and the new bounds, zeroing the rest and clearing loaded. A
 * negative size throws std::invalid_argument. ExpectShape compares the counts with the vectors,
 * and Filled sets every cell to one value for the resize checks.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CBaseSeries.h"

namespace {

void ExpectShape(const CBaseSeries& t, std::uint32_t rows, std::uint32_t columns) {
  EXPECT_EQ(t.rowCount, rows);
  EXPECT_EQ(t.columnCount, columns);
  ASSERT_EQ(t.values.size(), rows);
  for (const auto& row : t.values) EXPECT_EQ(row.size(), columns);
}

CBaseSeries Filled(int rows, int columns, double value) {
  CBaseSeries t(rows, columns, "");
  for (auto& row : t.values)
    for (double& cell : row) cell = value;
  return t;
}

}  // namespace

TEST(CBaseSeriesTest, ConstructedTablesAreZeroAndNotLoaded) {
  CBaseSeries year(1, 365, "");
  ExpectShape(year, 1, 365);
  for (double v : year.values[0]) EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(year.loaded);

  CBaseSeries noDays(4, 0, "flows");
  ExpectShape(noDays, 4, 0);
  EXPECT_EQ(noDays.name, "flows");

  CBaseSeries empty;
  ExpectShape(empty, 0, 0);
  EXPECT_TRUE(empty.name.empty());
  EXPECT_FALSE(empty.loaded);
}

TEST(CBaseSeriesTest, InitShrinksAndGrowsKeepingCellsThatFit) {
  CBaseSeries t = Filled(3, 5, 7.0);
  t.Init(2, 3, "smaller");
  ExpectShape(t, 2, 3);
  for (const auto& row : t.values)
    for (double v : row) EXPECT_EQ(v, 7.0);
  EXPECT_EQ(t.name, "smaller");

  t.Init(3, 6, "larger");
  ExpectShape(t, 3, 6);
  // Only the 2x3 corner left by the shrink keeps 7.0. Row 2 and columns 3 to 5 are new after
  // growing to 3x6, so cells such as (2,0) or (0,4) must read 0.0.
  for (std::uint32_t r = 0; r < 3; ++r)
    for (std::uint32_t c = 0; c < 6; ++c) EXPECT_EQ(t.values[r][c], (r < 2 && c < 3) ? 7.0 : 0.0) << r << "," << c;
}

TEST(CBaseSeriesTest, InitClearsLoaded) {
  CBaseSeries t(1, 1, "");
  t.loaded = true;
  t.Init(1, 1, "");
  EXPECT_FALSE(t.loaded);
}

TEST(CBaseSeriesTest, NegativeSizeIsRefused) {
  EXPECT_THROW(CBaseSeries(-1, 3, ""), std::invalid_argument);
  EXPECT_THROW(CBaseSeries(3, -1, ""), std::invalid_argument);
}
