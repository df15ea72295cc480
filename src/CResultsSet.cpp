/*
 * Holds the daily results of one simulation run for landscape units and reaches, and derives
 * summary statistics from them. The constructor checks its sizes and calls Allocate, which carves
 * every daily row from one shared arena and sizes the fit and statistic tables. CalcStatistics
 * then fills the statistic tables from the first reach block: one row for the whole run, rows
 * indexed by month number, and one row per simulated year from kFirstYearPeriod on. Percentiles
 * come last and reuse the sorted whole-run values.
 */
#include "CResultsSet.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "CParSet.h"
#include "PeriodStatistics.h"

namespace {

constexpr int kMonths = 12;

// Replaces the whole table with rows × variables zeros, so no value from an earlier size or run
// survives.
void SizeStatTable(CResultsSet::StatTable& table, std::size_t rows, int variables) {
  table.assign(rows, std::vector<double>(static_cast<std::size_t>(variables), 0.0));
}

}  // namespace

// Negative sizes throw invalid_argument only after the members are initialised, and nothing is
// allocated for them.
CResultsSet::CResultsSet(int days, const CParSet& parSet, const std::vector<int>& simulatedYears,
                         int landscapeUnitCount, int lastBlock)
    : days(days),
      landscapeUnitCount(landscapeUnitCount),
      lastBlock(lastBlock),
      startDate(parSet.startDate),
      simulatedYears(simulatedYears) {
  if (days < 0) throw std::invalid_argument("days >= 0");
  if (landscapeUnitCount < 0) throw std::invalid_argument("landscapeUnitCount >= 0");
  if (lastBlock < 0) throw std::invalid_argument("lastBlock >= 0");
  // Must be set before Allocate, which sizes each statistic table with this many columns.
  statVariableCount = results::kStatVariables;
  Allocate(days, landscapeUnitCount, lastBlock);
}

// Estimates the memory of a set before building it: cells count daily values of every unit table,
// both per-unit state series, the unit totals and the written reach block, and each row adds its
// handle and alignment slack.
double CResultsSet::BytesNeeded(unsigned days, unsigned landscapeUnitCount) {
  using namespace results;
  // A row is a vector of its own: its handle, and its start rounded up in
  // the block that holds the rows.
  constexpr double kRowOverheadBytes = sizeof(CBaseSeries::Row) + TableArena::kAlignment;
  constexpr int kUnitTables = 3 + kDirectRunoffTables + 2 * kSoilLayerTables;
  constexpr int kReachRows = static_cast<int>(kReachDailyRows) + kReachBalanceRows;
  const double d = days;
  const double u = landscapeUnitCount;
  const double cells = u * kLandTotalColumns + kUnitTables * u * d + 2.0 * u * kLandStateRows * d +
                       kReachRows * d;
  // Rows: one unit-totals row and one row per unit table for each unit, kLandStateRows rows in
  // each of the two per-unit series, and the reach rows.
  const double rows = u * (1 + kUnitTables) + 2.0 * u * kLandStateRows + kReachRows;
  return cells * sizeof(double) + rows * kRowOverheadBytes;
}

void CResultsSet::Allocate(int days, int landscapeUnitCount, int lastBlock) {
  using namespace results;
  const unsigned d = static_cast<unsigned>(days);
  const unsigned units = static_cast<unsigned>(landscapeUnitCount);

  percentileLevels.assign(std::begin(kPercentileLevels), std::end(kPercentileLevels));

  fitR2.resize(kFitEntries);
  fitRmsePercent.resize(kFitEntries);
  fitRelativeError.resize(kFitEntries);
  fitNashSutcliffe.resize(kFitEntries);
  fitPairCount.resize(kFitEntries);

  // Every daily row in one block: one request for the memory, and huge
  // pages where the system has them.
  const std::size_t dailyRows =
      static_cast<std::size_t>(units) * (3 + kDirectRunoffTables + 2 * kSoilLayerTables + 2 * kLandStateRows) +
      kReachDailyRows + kReachBalanceRows;
  // landTotals is not counted in dailyRows and is sized without this allocator; every other daily
  // series below draws from this arena.
  const TableAllocator<double> memory(std::make_shared<TableArena>(dailyRows * TableArena::RowBytes(d)));

  landTotals.Init(units, kLandTotalColumns, "");
  for (CBaseSeries* table : {&soilTemperatureDaily, &snowDepthDaily, &snowPackDaily}) {
    *table = CBaseSeries();
    table->Init(units, d, "", memory);
  }
  initialReachMasses.assign(kInitialMasses, 0.0);

  landDailyFluxes.clear();
  landStateDaily.clear();
  landDailyFluxes.reserve(units);
  landStateDaily.reserve(units);
  for (unsigned u = 0; u < units; ++u) {
    // Each unit gets its own pair of series, each with kLandStateRows rows of days cells.
    landDailyFluxes.emplace_back(kLandStateRows, days, "", memory);
    landStateDaily.emplace_back(kLandStateRows, days, "", memory);
  }

  auto sizeTables = [&](std::vector<CBaseSeries>& list, int count) {
    list.clear();
    list.reserve(static_cast<std::size_t>(count));
    // Each table has one row per landscape unit, with days cells per row.
    for (int i = 0; i < count; ++i) list.emplace_back(landscapeUnitCount, days, "", memory);
  };
  sizeTables(directRunoffDaily, kDirectRunoffTables);
  sizeTables(organicLayerDaily, kSoilLayerTables);
  sizeTables(mineralLayerDaily, kSoilLayerTables);

  // Only the first block is ever written or read: the others keep their
  // place in the lists but hold no cells, which saves a fifth of the memory
  // of a set.
  reachBalanceDaily.clear();
  reachDaily.clear();
  // Sizing to lastBlock + 1 keeps indexes 0 to lastBlock valid; the unwritten blocks stay
  // default-constructed.
  reachBalanceDaily.resize(static_cast<std::size_t>(lastBlock) + 1);
  reachDaily.resize(static_cast<std::size_t>(lastBlock) + 1);
  reachBalanceDaily[kWrittenBlock].Init(kReachBalanceRows, d, "", memory);
  reachDaily[kWrittenBlock].Init(kReachDailyRows, d, "", memory);

  ResetFitStatistics();

  // Rows below kFirstYearPeriod hold the whole-run and monthly results; each simulated year takes
  // one row after them.
  const std::size_t periods = simulatedYears.size() + kFirstYearPeriod;
  for (StatTable* table : {&statMean, &statStdDev, &statPercentile, &statMinimum, &statMaximum,
                           &statSum, &statSumSquares, &statMedian, &statRange, &statVariance,
                           &statStdError, &statUpper95}) {
    SizeStatTable(*table, periods, statVariableCount);
  }
}

void CResultsSet::ResetFitStatistics() {
  for (std::vector<double>* fit :
       {&fitR2, &fitRmsePercent, &fitRelativeError, &fitNashSutcliffe, &fitPairCount}) {
    // Every entry is set to kFitNotComputed, so a fit that is never calculated stays
    // distinguishable from a real value.
    fit->assign(results::kFitEntries, results::kFitNotComputed);
  }
}

void CResultsSet::CalcStatistics() {
  // The sorted copy from the whole-run pass is handed to CalcPercentiles so the values are not
  // sorted a second time.
  const std::vector<std::vector<double>> sorted = WholePeriodStatistics();
  MonthlyStatistics();
  YearlyStatistics();
  CalcPercentiles(sorted);
}

// Takes its argument by value, so the caller's unsorted lists stay in their day order.
std::vector<std::vector<double>> CResultsSet::Sorted(std::vector<std::vector<double>> values) {
  for (std::vector<double>& series : values) std::sort(series.begin(), series.end());
  return values;
}

// Copies days first to last inclusive from the first statVariableCount rows of the written reach
// block; an invalid range, including any call when days is 0, yields statVariableCount empty
// lists.
std::vector<std::vector<double>> CResultsSet::ReachValues(int first, int last) const {
  std::vector<std::vector<double>> values(static_cast<std::size_t>(statVariableCount));
  const CBaseSeries& reach = reachDaily[results::kWrittenBlock];
  if (first < 0 || last < first || last >= days) return values;
  for (int v = 0; v < statVariableCount; ++v) {
    const auto& row = reach.values[static_cast<std::size_t>(v)];
    values[static_cast<std::size_t>(v)].assign(row.begin() + first, row.begin() + last + 1);
  }
  return values;
}

std::vector<std::vector<double>> CResultsSet::WholePeriodStatistics() {
  // The unsorted lists are kept alongside the sorted ones because Summarise receives both.
  const std::vector<std::vector<double>> values = ReachValues(0, days - 1);
  std::vector<std::vector<double>> sorted = Sorted(values);
  const std::size_t p = results::kWholeRunPeriod;
  for (std::size_t v = 0; v < values.size(); ++v)
    StorePeriod(p, v, periodstats::Summarise(values[v], sorted[v]));
  return sorted;
}

void CResultsSet::MonthlyStatistics() {
  // The month of each day once, instead of walking the calendar per month.
  std::vector<int> monthOfDay(static_cast<std::size_t>(days));
  dateCl::Date date(startDate);
  for (int i = 0; i < days; ++i) {
    monthOfDay[static_cast<std::size_t>(i)] = date.month;
    // Steps the date one day at a time, so month boundaries and leap days follow the date class.
    date += 1.0;
  }

  const CBaseSeries& reach = reachDaily[results::kWrittenBlock];
  std::vector<std::vector<double>> values(static_cast<std::size_t>(statVariableCount));
  // Month m is stored in statistic row m; a month with no simulated days is summarised from empty
  // lists.
  for (int month = 1; month <= kMonths; ++month) {
    for (auto& list : values) list.clear();
    for (int i = 0; i < days; ++i) {
      if (monthOfDay[static_cast<std::size_t>(i)] != month) continue;
      for (int v = 0; v < statVariableCount; ++v) {
        values[static_cast<std::size_t>(v)].push_back(
            reach.values[static_cast<std::size_t>(v)][static_cast<std::size_t>(i)]);
      }
    }
    PeriodStatistics(values, month);
  }
}

void CResultsSet::YearlyStatistics() {
  if (simulatedYears.empty() || days <= 0) return;
  const int lastDay = days - 1;
  int first = 0;
  // The first year ends at the end of the start date's calendar year: a start day-of-year of 1 in
  // a 365-day year gives last = 364, days 0 to 364.
  int last = std::min(DaysInYear(startDate.year) - startDate.DayOfYear(), lastDay);
  for (std::size_t k = 0; k < simulatedYears.size(); ++k) {
    PeriodStatistics(ReachValues(first, last), results::kFirstYearPeriod + static_cast<int>(k));
    first = last + 1;
    if (k + 1 < simulatedYears.size()) {
      // Each later year adds its own length, clamped to the final day; once clamped, later years
      // get first > last and so empty lists.
      last = std::min(last + DaysInYear(simulatedYears[k + 1]), lastDay);
    }
  }
}

void CResultsSet::CalcPercentiles() { CalcPercentiles(Sorted(ReachValues(0, days - 1))); }

void CResultsSet::CalcPercentiles(const std::vector<std::vector<double>>& sorted) {
  // Resizes statPercentile to one row per percentile level, replacing the per-period sizing from
  // Allocate; with no days the rows stay zero.
  SizeStatTable(statPercentile, percentileLevels.size(), statVariableCount);
  if (days <= 0) return;
  for (std::size_t v = 0; v < sorted.size(); ++v) {
    for (std::size_t j = 0; j < percentileLevels.size(); ++j) {
      statPercentile[j][v] = Percentile(sorted[v], static_cast<unsigned>(percentileLevels[j]));
    }
  }
}

void CResultsSet::PeriodStatistics(std::vector<std::vector<double>> values, int period) {
  const std::size_t p = static_cast<std::size_t>(period);
  // Guards against writing past the period rows sized in Allocate.
  if (period < 0 || p >= statMinimum.size()) throw std::out_of_range("period < statistics rows");
  const std::size_t variables =
      std::min(values.size(), static_cast<std::size_t>(statVariableCount));
  for (std::size_t v = 0; v < variables; ++v) StorePeriod(p, v, periodstats::Summarise(values[v]));
}

void CResultsSet::StorePeriod(std::size_t p, std::size_t v, const periodstats::PeriodSummary& s) {
  statMinimum[p][v] = s.minimum;
  statMaximum[p][v] = s.maximum;
  statSum[p][v] = s.sum;
  statSumSquares[p][v] = s.sumSquares;
  // A period too short to describe keeps what its other tables held.
  if (!s.computed) return;
  statRange[p][v] = s.range;
  statMean[p][v] = s.mean;
  statVariance[p][v] = s.variance;
  statStdDev[p][v] = s.stdDev;
  statStdError[p][v] = s.stdError;
  statUpper95[p][v] = s.upper95;
  statMedian[p][v] = s.median;
}

int CResultsSet::DaysInYear(int year) {
  const dateCl::Date first(1, 1, year);
  const dateCl::Date last(12, 31, year);
  // Counts 1 January through 31 December inclusive, for example 365 when the two Julian days are
  // 364 apart.
  return static_cast<int>(last.julianDay - first.julianDay) + 1;
}

double CResultsSet::Percentile(const std::vector<double>& sorted, unsigned level) {
  return periodstats::PercentileOfSorted(sorted, level);
}
