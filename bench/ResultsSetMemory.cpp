// Memory held by one results set per reach-day (6 landscape units), with the
// unused reach blocks left unsized (as built) and sized (the earlier layout),
// then the cost of sizing a set and of its statistics.
//
// The figure counts the bytes of every table's cells and row handles, and
// cross-checks them against the heap growth that glibc reports.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "CParSet.h"
#include "CResultsSet.h"

namespace {

constexpr int kUnits = 6;
constexpr int kDays = 3650;  // ten years

// Capacity rather than size, so room reserved but not used counts too. The outer vector's elements
// are the row handles.
double SeriesBytes(const CBaseSeries& t) {
  double bytes = static_cast<double>(t.values.capacity() * sizeof(std::vector<double>));
  for (const auto& row : t.values) bytes += static_cast<double>(row.capacity() * sizeof(double));
  return bytes;
}

double ListBytes(const std::vector<CBaseSeries>& list) {
  // The list's own elements, counted over its capacity, followed by each table's rows and cells.
  double bytes = static_cast<double>(list.capacity() * sizeof(CBaseSeries));
  for (const auto& t : list) bytes += SeriesBytes(t);
  return bytes;
}

double StatBytes(const CResultsSet::StatTable& t) {
  double bytes = static_cast<double>(t.capacity() * sizeof(std::vector<double>));
  for (const auto& row : t) bytes += static_cast<double>(row.capacity() * sizeof(double));
  return bytes;
}

double HeldBytes(const CResultsSet& s) {
  // The object itself holds the vector headers of every member; the loops below add what those
  // vectors hold on the heap.
  double bytes = sizeof(CResultsSet);
  for (const CBaseSeries* t :
       {&s.landTotals, &s.soilTemperatureDaily, &s.snowDepthDaily, &s.snowPackDaily}) {
    bytes += SeriesBytes(*t);
  }
  for (const auto* list : {&s.directRunoffDaily, &s.organicLayerDaily, &s.mineralLayerDaily,
                           &s.reachDaily, &s.reachBalanceDaily, &s.landStateDaily,
                           &s.landDailyFluxes}) {
    bytes += ListBytes(*list);
  }
  for (const auto* t : {&s.statMean, &s.statStdDev, &s.statPercentile, &s.statMinimum,
                        &s.statMaximum, &s.statSum, &s.statSumSquares, &s.statMedian,
                        &s.statRange, &s.statVariance, &s.statStdError, &s.statUpper95}) {
    bytes += StatBytes(*t);
  }
  for (const auto* fit : {&s.fitR2, &s.fitRmsePercent, &s.fitRelativeError, &s.fitNashSutcliffe,
                          &s.fitPairCount, &s.initialReachMasses}) {
    bytes += static_cast<double>(fit->capacity() * sizeof(double));
  }
  return bytes;
}

// glibc's count of bytes in allocated chunks; only differences between two calls are used.
double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// The earlier layout sized every block of the two reach lists.
void SizeUnusedBlocks(CResultsSet& s) {
  // Starts at 1: block 0 is left as construction sized it.
  for (std::size_t b = 1; b < s.reachDaily.size(); ++b) {
    s.reachDaily[b].Init(results::kReachDailyRows, static_cast<unsigned>(s.days), "");
    s.reachBalanceDaily[b].Init(results::kReachBalanceRows, static_cast<unsigned>(s.days), "");
  }
}

std::vector<int> Years(int first, int count) {
  std::vector<int> years;
  for (int i = 0; i < count; ++i) years.push_back(first + i);
  return years;
}

CParSet ParSet() {
  CParSet p;
  p.startDate = dateCl::Date(1, 1, 2001);
  return p;
}

void PrintMemoryFigure() {
  const CParSet p = ParSet();
  const double heapBefore = HeapInUse();
  // The heap is read just before and just after construction, so the growth is the set's own.
  CResultsSet s(kDays, p, Years(2001, 10), kUnits, results::kGroupLastBlock);
  const double heapAfter = HeapInUse();
  const double unsized = HeldBytes(s);
  SizeUnusedBlocks(s);
  const double heapSized = HeapInUse();
  const double sized = HeldBytes(s);

  // 100 × 30 × 365.25 = 1,095,750 reach-days.
  const double reachDays = 100.0 * 30 * 365.25;  // a 100-reach, 30-year run
  const double gib = 1024.0 * 1024.0 * 1024.0;
  std::printf("results set, %d landscape units, %d days\n", kUnits, kDays);
  std::printf("  all reach blocks sized:   %8.1f bytes per reach-day (heap %8.1f)\n",
              sized / kDays, (heapSized - heapBefore) / kDays);
  std::printf("  unused blocks unsized:    %8.1f bytes per reach-day (heap %8.1f)\n",
              unsized / kDays, (heapAfter - heapBefore) / kDays);
  std::printf("  estimate used for sizing: %8.1f bytes per reach-day\n",
              CResultsSet::BytesNeeded(kDays, kUnits) / kDays);
  // Bytes per reach-day times 1,095,750, divided by 2^30: 1,000 bytes per reach-day gives about
  // 1.02 GiB.
  std::printf("  100 reaches x 30 years:   %.2f GiB before, %.2f GiB after\n",
              sized / kDays * reachDays / gib, unsized / kDays * reachDays / gib);
}

void FillSeries(CResultsSet& s) {
  auto& reach = s.reachDaily[results::kWrittenBlock].values;
  // Only the first kStatVariables rows of the written block are filled; these are the rows
  // CalcStatistics is timed on.
  for (int v = 0; v < results::kStatVariables; ++v) {
    for (int i = 0; i < s.days; ++i) reach[v][i] = 10.0 + (v + 1) * std::sin(0.0172 * i) + 0.001 * (i % 97);
  }
}

void BM_ConstructSet(benchmark::State& state) {
  const CParSet p = ParSet();
  const int days = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // days / 365 + 1 years: 3650 days give 11 years and 10958 days give 31.
    CResultsSet s(days, p, Years(2001, days / 365 + 1), kUnits, results::kGroupLastBlock);
    benchmark::DoNotOptimize(s.reachDaily[0].values.data());
  }
}
BENCHMARK(BM_ConstructSet)->Arg(3650)->Arg(10958)->Unit(benchmark::kMillisecond);

void BM_CalcStatistics(benchmark::State& state) {
  const CParSet p = ParSet();
  const int days = static_cast<int>(state.range(0));
  CResultsSet s(days, p, Years(2001, days / 365 + 1), kUnits, results::kGroupLastBlock);
  FillSeries(s);
  for (auto _ : state) {
    s.CalcStatistics();
    // Keeps the library from treating the statistics' stores as dead.
    benchmark::ClobberMemory();
  }
  // Result signature: a change that alters the statistics shows here.
  double signature = 0.0;
  // Sums the tables left by the last iteration, which all iterations compute from the same series.
  for (const auto* t : {&s.statMean, &s.statVariance, &s.statMedian, &s.statPercentile}) {
    for (const auto& row : *t) for (double x : row) signature += x;
  }
  state.counters["signature"] = signature;
}
BENCHMARK(BM_CalcStatistics)->Arg(3650)->Arg(10958)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Printed before any benchmark runs, so nothing the benchmarks allocate enters the heap figures.
  PrintMemoryFigure();
  benchmark::Initialize(&argc, argv);
  // Returns true when arguments remain that the library did not take, and the program then exits
  // with 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
