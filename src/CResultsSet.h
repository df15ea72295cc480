// Everything one model run computes for one reach and the sub-catchment that
// drains into it: daily series of the reach and of every landscape unit, run
// totals, period statistics, percentiles and goodness-of-fit values.
//
// A plain data holder: the run, the statistics, the goodness of fit and the
// result-file reader write the public members; windows and result files read
// them by row and column (tables are [row][day], day 0 the start date).
#pragma once

#include <cstddef>
#include <vector>

#include "CBaseSeries.h"
#include "DATECL.h"
#include "PeriodStatistics.h"

class CParSet;

namespace results {

// Rows of the written (first) table of `reachDaily`.
enum ReachDailyRow : int {
  kReachOutflow = 0,          // m3/s
  kReachVolume = 1,           // m3
  kReachPDC = 2,              // mg/l, only on days with a volume above 0
  kReachDOC = 3,              // mg/l, same rule
  kReachDIC = 4,              // mg/l, same rule
  kReachWaterTemperature = 5, // degrees C
  kReachVelocity = 6,         // m/s
  kReachDepth = 7,            // m
  kReachResidenceTime = 8,    // days
  kReachDiffuseFlow = 9,      // m3/s from the land phase
  kReachDiffuseDOC = 10,      // kg/day from the land phase
  kReachDiffuseDIC = 11,      // kg/day from the land phase
  kReachDailyRows = 12
};

// Rows of the written (first) table of `reachBalanceDaily`.
enum ReachBalanceRow : int {
  kBalanceOutflow = 0,            // m3/s
  kBalanceVolume = 1,             // m3
  kBalanceResidenceTime = 2,      // days
  kBalancePDCMass = 3,            // kg at the end of the day
  kBalanceDOCMass = 4,
  kBalanceDICMass = 5,
  kBalancePDCOutput = 6,          // kg/day with the outflow
  kBalanceDOCOutput = 7,
  kBalanceDICOutput = 8,
  kBalancePDCInput = 9,           // kg/day
  kBalanceDOCInput = 10,
  kBalanceDICInput = 11,
  kBalancePDCSettling = 12,       // kg/day
  kBalancePDCToDOC = 13,
  kBalanceDOCToPDC = 14,
  kBalanceDICToPDC = 15,
  kBalanceDICAtmosphere = 16,     // mass transfer with the atmosphere
  kBalanceMicrobialDOCToDIC = 17,
  kBalancePhotolyticDOCToDIC = 18,
  kReachBalanceRows = 19
};

// Tables of `directRunoffDaily`, each [landscape unit][day].
enum DirectRunoffTable : int {
  kRunoffFlow = 0,    // m3/s per km2
  kRunoffPDC = 1,     // kg/km2
  kRunoffDOC = 2,     // kg/km2, only on days with a volume above 0.0001
  kRunoffVolume = 3,  // m3 per km2
  kDirectRunoffTables = 4
};

// Tables of `organicLayerDaily` and `mineralLayerDaily`, each [landscape unit][day].
enum SoilLayerTable : int {
  kLayerFlow = 0,             // m3/s per km2
  kLayerFastSOC = 1,          // kg/km2
  kLayerDOC = 2,              // mg/l
  kLayerDIC = 3,              // mg/l
  kLayerDrainageVolume = 4,   // m3 per km2
  kLayerSlowSOC = 5,          // kg/km2
  kSoilLayerTables = 6
};

// Entries of `initialReachMasses` (kg at the start of day 0).
enum InitialMass : int { kInitialPDC = 0, kInitialDOC = 1, kInitialDIC = 2, kInitialMasses = 3 };

// The only table of `reachDaily` and `reachBalanceDaily` that is written or read.
inline constexpr int kWrittenBlock = 0;
// The last block index the results group passes.
inline constexpr int kGroupLastBlock = 5;

// Rows of a unit's `landStateDaily` and `landDailyFluxes` tables; columns of `landTotals`.
inline constexpr int kLandStateRows = 39;
inline constexpr int kLandTotalColumns = 39;

// Fit lists: one entry per observed-data variable code (code - 1).
inline constexpr int kFitEntries = 41;
inline constexpr double kFitNotComputed = -999.0;

// Statistics cover rows 0..5 of the written reach table.
inline constexpr int kStatVariables = 6;
// Period rows of the statistics tables.
inline constexpr int kWholeRunPeriod = 0;       // then 1..12: January..December
inline constexpr int kFirstYearPeriod = 13;     // 13 + k: k-th simulated year

inline constexpr int kPercentileLevels[] = {99, 95, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5, 1};

}  // namespace results

class CResultsSet {
 public:
  // One statistics table: [period][variable] (for `statPercentile`, after the
  // percentiles: [level][variable]).
  using StatTable = std::vector<std::vector<double>>;

  // Reads only the start date of `parSet`. Throws std::invalid_argument for a
  // negative count and std::bad_alloc when the tables do not fit in memory.
  CResultsSet(int days, const CParSet& parSet, const std::vector<int>& simulatedYears,
              int landscapeUnitCount, int lastBlock);

  // Sizes every member; called by the constructor.
  void Allocate(int days, int landscapeUnitCount, int lastBlock);
  // Every fit entry becomes "not computed".
  void ResetFitStatistics();

  // Whole-run, monthly and yearly statistics, then the percentiles.
  void CalcStatistics();
  // Returns the whole run's series in ascending order, sorted once for
  // their medians and their percentiles.
  std::vector<std::vector<double>> WholePeriodStatistics();
  void MonthlyStatistics();
  void YearlyStatistics();
  void CalcPercentiles();
  // Fills period row `period` of the statistics tables from one value list
  // per variable.
  void PeriodStatistics(std::vector<std::vector<double>> values, int period);

  static int DaysInYear(int year);
  // Value at `level` percent of an ascending list.
  static double Percentile(const std::vector<double>& sorted, unsigned level);

  // Bytes that the tables of a set of this shape hold (cells and row
  // bookkeeping), in floating point so that absurd sizes cannot wrap around.
  static double BytesNeeded(unsigned days, unsigned landscapeUnitCount);

  int days = 0;
  int landscapeUnitCount = 0;
  int lastBlock = 0;
  CBaseSeries landTotals;                        // units x 39
  std::vector<CBaseSeries> directRunoffDaily;    // 4 tables, units x days
  std::vector<CBaseSeries> organicLayerDaily;    // 6 tables, units x days
  std::vector<CBaseSeries> mineralLayerDaily;    // 6 tables, units x days
  // lastBlock + 1 tables each; only the first is sized, written and read.
  std::vector<CBaseSeries> reachDaily;           // 12 x days
  std::vector<CBaseSeries> reachBalanceDaily;    // 19 x days
  std::vector<CBaseSeries> landStateDaily;       // per unit, 39 x days
  std::vector<CBaseSeries> landDailyFluxes;      // per unit, 39 x days
  CBaseSeries soilTemperatureDaily;              // units x days
  CBaseSeries snowDepthDaily;                    // units x days
  CBaseSeries snowPackDaily;                     // units x days
  std::vector<int> percentileLevels;
  StatTable statMean;
  StatTable statStdDev;
  StatTable statPercentile;
  StatTable statMinimum;
  StatTable statMaximum;
  StatTable statSum;
  StatTable statSumSquares;
  StatTable statMedian;
  StatTable statRange;
  StatTable statVariance;
  StatTable statStdError;
  StatTable statUpper95;
  std::vector<double> fitR2;
  std::vector<double> fitRmsePercent;
  std::vector<double> fitRelativeError;
  std::vector<double> fitNashSutcliffe;
  std::vector<double> fitPairCount;
  std::vector<double> initialReachMasses;
  int statVariableCount = results::kStatVariables;
  dateCl::Date startDate;
  std::vector<int> simulatedYears;

 private:
  // Rows 0..statVariableCount-1 of the written reach table over days
  // [first, last], one list per variable.
  std::vector<std::vector<double>> ReachValues(int first, int last) const;
  // Each series in ascending order.
  static std::vector<std::vector<double>> Sorted(std::vector<std::vector<double>> values);
  void CalcPercentiles(const std::vector<std::vector<double>>& sorted);
  // Period row p, variable v of the statistics tables.
  void StorePeriod(std::size_t p, std::size_t v, const periodstats::PeriodSummary& summary);
};
