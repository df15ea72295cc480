#include "PeriodStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "support/Tolerance.h"

namespace {

std::vector<double> OneTo(int n) {
  std::vector<double> v(n);
  std::iota(v.begin(), v.end(), 1.0);
  return v;
}

struct PercentileCase {
  int count;        // values 1..count
  unsigned level;
  double expected;
};

TEST(PercentileOfSorted, FollowsThePositionRuleOnRunsOfConsecutiveValues) {
  const PercentileCase cases[] = {
      // Ten values: the top levels fall on the last value, the lowest on the first.
      {10, 99, 10.0}, {10, 95, 10.0}, {10, 90, 9.5}, {10, 80, 8.5}, {10, 70, 7.5},
      {10, 60, 6.5},  {10, 50, 5.5},  {10, 40, 4.5}, {10, 30, 3.5}, {10, 20, 2.5},
      {10, 10, 1.5},  {10, 5, 1.0},   {10, 1, 1.0},
      // A year of days.
      {365, 99, 361.85}, {365, 50, 183.0}, {365, 5, 18.75}, {365, 1, 4.15},
      // Fraction below 0.1 with a value above: no interpolation (x = 1.05;
      // interpolating would give 2.05).
      {155, 1, 2.0}, {31, 5, 2.0},
      // Fraction 0.1 or more interpolates (x = 1.15).
      {165, 1, 2.15},
      // Fraction below 0.1 on the last value (x = 40.09).
      {41, 99, 41.0},
      // Interpolation would reach past the last value (x = 39.1).
      {40, 99, 40.0},
      // A single value answers every level.
      {1, 99, 1.0}, {1, 1, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " values, level " << c.level);
    EXPECT_NEAR_REL(periodstats::PercentileOfSorted(OneTo(c.count), c.level), c.expected, 1e-12);
  }
}

TEST(PercentileOfSorted, EmptyListGivesZeroInsteadOfReadingOutside) {
  EXPECT_EQ(periodstats::PercentileOfSorted({}, 50), 0.0);
  EXPECT_EQ(periodstats::PercentileOfSorted({}, 99), 0.0);
}

TEST(MedianOfSorted, MiddleValueOrMeanOfTheTwoMiddleValues) {
  EXPECT_EQ(periodstats::MedianOfSorted({1.0, 2.0, 7.0}), 2.0);
  EXPECT_EQ(periodstats::MedianOfSorted({1.0, 2.0, 7.0, 9.0}), 4.5);
  EXPECT_EQ(periodstats::MedianOfSorted({}), 0.0);
}

TEST(Summarise, PeriodsWorkedByHand) {
  struct Case {
    const char* name;
    std::vector<double> values;
    bool computed;
    double minimum, maximum, sum, sumSquares, range, mean, variance, median;
    double varianceTolerance;  // relative
  };
  const double base = 1.0e9;
  const Case cases[] = {
      // Not computed reads as 0.0 throughout, not as a 9999.0 sentinel.
      {"four values", {3.0, 4.0, 5.0, 6.0}, false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"no values", {}, false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"five values", {5.0, 1.0, 4.0, 2.0, 3.0}, true, 1, 5, 15, 55, 4, 3, 2.5, 3, 0},
      {"all zero", std::vector<double>(31, 0.0), true, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      // A month of frost: the maximum is the warmest frost and the mean is
      // computed even though the sum is negative.
      {"negative", {-3.0, -1.0, -2.0, -5.0, -4.0}, true, -5, -1, -15, 55, 4, -3, 2.5, -3, 0},
      // Volumes above 9999 m3: the minimum is a real value of the period.
      {"large", {25000.0, 12000.5, 30000.0, 18000.0, 40000.0}, true, 12000.5, 40000, 125000.5,
       25000.0 * 25000.0 + 12000.5 * 12000.5 + 30000.0 * 30000.0 + 18000.0 * 18000.0 + 40000.0 * 40000.0,
       27999.5, 25000.1, 116996750.05, 25000, 1e-12},
      // Sum of squares minus n times the squared mean would cancel to noise.
      {"large values of small spread", {base + 1, base + 2, base + 3, base + 4, base + 5}, true, base + 1,
       base + 5, 5 * base + 15,
       (base + 1) * (base + 1) + (base + 2) * (base + 2) + (base + 3) * (base + 3) + (base + 4) * (base + 4) +
           (base + 5) * (base + 5),
       4, base + 3, 2.5, base + 3, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = periodstats::Summarise(c.values);
    EXPECT_EQ(s.computed, c.computed);
    EXPECT_EQ(s.minimum, c.minimum);
    EXPECT_EQ(s.maximum, c.maximum);
    EXPECT_EQ(s.sum, c.sum);
    EXPECT_EQ(s.sumSquares, c.sumSquares);
    EXPECT_EQ(s.range, c.range);
    EXPECT_NEAR_REL(s.mean, c.mean, 1e-15);
    EXPECT_NEAR_REL(s.variance, c.variance, c.varianceTolerance);
    EXPECT_EQ(s.median, c.median);
    const double sd = std::sqrt(std::fabs(c.variance));
    const double n = c.computed ? static_cast<double>(c.values.size()) : 1.0;
    EXPECT_NEAR_REL(s.stdDev, sd, 1e-9);
    EXPECT_NEAR_REL(s.stdError, c.computed ? sd / std::sqrt(n) : 0.0, 1e-9);
    EXPECT_NEAR_REL(s.upper95, c.computed ? c.mean + 1.96 * sd : 0.0, 1e-9);
  }
}

TEST(Summarise, LeavesTheCallersOrderUntouched) {
  const std::vector<double> values{9.0, 1.0, 8.0, 2.0, 7.0};
  const auto copy = values;
  periodstats::Summarise(values);
  EXPECT_EQ(values, copy);
}

}  // namespace

TEST(MedianOf, SameBitsAsTheMedianOfTheSortedList) {
  // Odd and even counts, ties, negatives and values that differ in the last bit.
  std::vector<std::vector<double>> lists = {
      {3.0},
      {2.0, 1.0},
      {5.0, 1.0, 4.0, 2.0, 3.0},
      {0.1, 0.7, 0.1, 0.3, 0.7, 0.2},
      {-1.5, 2.25, -1.5, 1e-300, 0.0, -0.0, 7.0, 1.0 / 3.0},
      {1.0, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), 1.0},
  };
  std::vector<double> longer;
  for (int i = 0; i < 1001; ++i) longer.push_back(std::sin(i * 0.37) * 100.0);
  lists.push_back(longer);
  longer.pop_back();
  lists.push_back(longer);
  for (const std::vector<double>& list : lists) {
    std::vector<double> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> scratch = list;
    const double expected = periodstats::MedianOfSorted(sorted);
    const double median = periodstats::MedianOf(scratch);
    EXPECT_EQ(std::memcmp(&median, &expected, sizeof median), 0) << list.size() << " values";
    // A caller that sorts the list anyway passes it for the median: the same
    // summary, bit for bit.
    const periodstats::PeriodSummary own = periodstats::Summarise(list);
    const periodstats::PeriodSummary given = periodstats::Summarise(list, sorted);
    EXPECT_EQ(own.computed, given.computed);
    for (auto field : {&periodstats::PeriodSummary::minimum, &periodstats::PeriodSummary::maximum,
                       &periodstats::PeriodSummary::sum, &periodstats::PeriodSummary::sumSquares,
                       &periodstats::PeriodSummary::range, &periodstats::PeriodSummary::mean,
                       &periodstats::PeriodSummary::variance, &periodstats::PeriodSummary::stdDev,
                       &periodstats::PeriodSummary::stdError, &periodstats::PeriodSummary::upper95,
                       &periodstats::PeriodSummary::median})
      EXPECT_EQ(std::memcmp(&(own.*field), &(given.*field), sizeof(double)), 0) << list.size() << " values";
  }
  std::vector<double> none;
  EXPECT_EQ(periodstats::MedianOf(none), 0.0);
}
