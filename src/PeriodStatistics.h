// Simple statistics of one period of a daily series and the percentile rule
// of the results store, on plain value lists.
#pragma once

#include <cstddef>
#include <vector>

namespace periodstats {

// A period needs this many values before anything is computed for it.
inline constexpr std::size_t kMinimumValues = 5;

// Two-sided 95 % point of the normal distribution, for the upper bound.
inline constexpr double kUpper95Factor = 1.96;

struct PeriodSummary {
  // False when the period held fewer than kMinimumValues values: then only
  // minimum, maximum, sum and sumSquares are meaningful (all 0.0) and the
  // caller leaves its other statistics as they were.
  bool computed = false;
  double minimum = 0.0;
  double maximum = 0.0;
  double sum = 0.0;
  double sumSquares = 0.0;
  double range = 0.0;
  double mean = 0.0;
  double variance = 0.0;
  double stdDev = 0.0;
  double stdError = 0.0;
  double upper95 = 0.0;
  double median = 0.0;
};

// Statistics of the values in the order given. The list is copied for the
// median, never reordered in place.
PeriodSummary Summarise(const std::vector<double>& values);
// The same, with the median taken from `sorted`, the values in ascending
// order, which a caller that sorts them anyway passes instead of a copy.
PeriodSummary Summarise(const std::vector<double>& values, const std::vector<double>& sorted);

// Sample variance around the mean, from centred sums so that large values of
// small spread keep their precision. Needs at least two values (else 0.0).
double CentredVariance(const std::vector<double>& values, double mean);

// Middle value of an ascending list (mean of the two middle values when the
// count is even); 0.0 for an empty list.
double MedianOfSorted(const std::vector<double>& sorted);

// The same median of a list in any order, found without sorting it all;
// reorders the list.
double MedianOf(std::vector<double>& values);
// Value at `level` percent of an ascending list, interpolating between
// neighbours only when the position's fraction is 0.1 or more; 0.0 for an
// empty list.
double PercentileOfSorted(const std::vector<double>& sorted, unsigned level);

}  // namespace periodstats
