#include "PeriodStatistics.h"

#include <algorithm>
#include <cmath>

namespace periodstats {

namespace {

// Everything but the median.
PeriodSummary SummariseInOrder(const std::vector<double>& values) {
  PeriodSummary s;
  const std::size_t n = values.size();
  if (n < kMinimumValues) return s;

  s.computed = true;
  s.minimum = values.front();
  s.maximum = values.front();
  for (double x : values) {
    if (x < s.minimum) s.minimum = x;
    if (x > s.maximum) s.maximum = x;
    s.sum += x;
    s.sumSquares += x * x;
  }
  const double count = static_cast<double>(n);
  s.range = s.maximum - s.minimum;
  s.mean = s.sum / count;
  s.variance = CentredVariance(values, s.mean);
  s.stdDev = std::sqrt(std::fabs(s.variance));
  s.stdError = s.stdDev / std::sqrt(count);
  s.upper95 = kUpper95Factor * s.stdDev + s.mean;
  return s;
}

}  // namespace

PeriodSummary Summarise(const std::vector<double>& values) {
  PeriodSummary s = SummariseInOrder(values);
  if (!s.computed) return s;
  std::vector<double> scratch(values);
  s.median = MedianOf(scratch);
  return s;
}

PeriodSummary Summarise(const std::vector<double>& values, const std::vector<double>& sorted) {
  PeriodSummary s = SummariseInOrder(values);
  if (s.computed) s.median = MedianOfSorted(sorted);
  return s;
}

double CentredVariance(const std::vector<double>& values, double mean) {
  const std::size_t n = values.size();
  if (n < 2) return 0.0;
  // The second sum corrects for the rounding of the mean itself.
  double squares = 0.0;
  double deviations = 0.0;
  for (double x : values) {
    const double d = x - mean;
    squares += d * d;
    deviations += d;
  }
  const double count = static_cast<double>(n);
  return (squares - deviations * deviations / count) / (count - 1.0);
}

double MedianOfSorted(const std::vector<double>& sorted) {
  const std::size_t n = sorted.size();
  if (n == 0) return 0.0;
  const std::size_t h = n / 2;
  if (n % 2 == 1) return sorted[h];
  return (sorted[h - 1] + sorted[h]) * 0.5;
}

double MedianOf(std::vector<double>& values) {
  const std::size_t n = values.size();
  if (n == 0) return 0.0;
  // The values that a sort would put at h and just below it; the median is
  // formed from them exactly as from a sorted list.
  const std::size_t h = n / 2;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(h);
  std::nth_element(values.begin(), middle, values.end());
  if (n % 2 == 1) return *middle;
  const double below = *std::max_element(values.begin(), middle);
  return (below + *middle) * 0.5;
}

double PercentileOfSorted(const std::vector<double>& sorted, unsigned level) {
  const std::size_t n = sorted.size();
  if (n == 0) return 0.0;
  // The position is formed in extended precision, then held as a double.
  const long double position = static_cast<long double>(n) * level * 0.01 + 0.5 - 1;
  const double x = static_cast<double>(position);
  // Truncation toward zero: a negative position falls on the first value.
  const std::size_t d = static_cast<std::size_t>(std::max(0.0, std::trunc(x)));
  const long long tenths = static_cast<long long>(std::trunc(10.0 * x));
  const long long wholeTenths = 10 * static_cast<long long>(d);
  if (tenths > wholeTenths && d + 1 < n) {
    const double f = x - static_cast<double>(d);
    return (1.0 - f) * sorted[d] + f * sorted[d + 1];
  }
  return sorted[std::min(d, n - 1)];
}

}  // namespace periodstats
