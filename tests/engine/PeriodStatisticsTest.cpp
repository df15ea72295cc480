#include "PeriodStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(Summarise, FewerThanFiveValuesComputeNothing) {
  const auto s = periodstats::Summarise({3.0, 4.0, 5.0, 6.0});
  EXPECT_FALSE(s.computed);
  // Not computed reads as 0.0, not as a 9999.0 sentinel.
  EXPECT_EQ(s.minimum, 0.0);
  EXPECT_EQ(s.maximum, 0.0);
  EXPECT_EQ(s.sum, 0.0);
  EXPECT_EQ(s.sumSquares, 0.0);
  EXPECT_EQ(s.median, 0.0);
  EXPECT_FALSE(periodstats::Summarise({}).computed);
}

TEST(Summarise, FiveValuesComputeEverything) {
  const auto s = periodstats::Summarise({5.0, 1.0, 4.0, 2.0, 3.0});
  ASSERT_TRUE(s.computed);
  EXPECT_EQ(s.minimum, 1.0);
  EXPECT_EQ(s.maximum, 5.0);
  EXPECT_EQ(s.sum, 15.0);
  EXPECT_EQ(s.sumSquares, 55.0);
  EXPECT_EQ(s.range, 4.0);
  EXPECT_EQ(s.mean, 3.0);
  EXPECT_EQ(s.variance, 2.5);
  EXPECT_NEAR_REL(s.stdDev, std::sqrt(2.5), 1e-15);
  EXPECT_NEAR_REL(s.stdError, std::sqrt(2.5) / std::sqrt(5.0), 1e-15);
  EXPECT_NEAR_REL(s.upper95, 3.0 + 1.96 * std::sqrt(2.5), 1e-15);
  EXPECT_EQ(s.median, 3.0);
}

TEST(Summarise, AllZeroValuesGiveZeroStatistics) {
  const auto s = periodstats::Summarise(std::vector<double>(31, 0.0));
  ASSERT_TRUE(s.computed);
  EXPECT_EQ(s.minimum, 0.0);
  EXPECT_EQ(s.maximum, 0.0);
  EXPECT_EQ(s.mean, 0.0);
  EXPECT_EQ(s.variance, 0.0);
  EXPECT_EQ(s.median, 0.0);
}

// A month of frost: the maximum is the warmest frost and the mean is computed
// even though the sum is negative.
TEST(Summarise, NegativeValuesHaveTrueExtremesAndAMean) {
  const auto s = periodstats::Summarise({-3.0, -1.0, -2.0, -5.0, -4.0});
  ASSERT_TRUE(s.computed);
  EXPECT_EQ(s.minimum, -5.0);
  EXPECT_EQ(s.maximum, -1.0);
  EXPECT_EQ(s.range, 4.0);
  EXPECT_EQ(s.mean, -3.0);
  EXPECT_EQ(s.variance, 2.5);
  EXPECT_EQ(s.median, -3.0);
}

// Volumes above 9999 m3: the minimum is a real value of the period.
TEST(Summarise, LargeValuesHaveTheirTrueMinimum) {
  const auto s = periodstats::Summarise({25000.0, 12000.5, 30000.0, 18000.0, 40000.0});
  EXPECT_EQ(s.minimum, 12000.5);
  EXPECT_EQ(s.maximum, 40000.0);
}

// Sum of squares minus n times the squared mean would cancel to noise here.
TEST(Summarise, VarianceKeepsItsPrecisionOnLargeValuesOfSmallSpread) {
  const double base = 1.0e9;
  const auto s = periodstats::Summarise({base + 1, base + 2, base + 3, base + 4, base + 5});
  EXPECT_NEAR_REL(s.variance, 2.5, 1e-9);
  EXPECT_NEAR_REL(s.median, base + 3, 1e-15);
}

TEST(Summarise, LeavesTheCallersOrderUntouched) {
  const std::vector<double> values{9.0, 1.0, 8.0, 2.0, 7.0};
  const auto copy = values;
  periodstats::Summarise(values);
  EXPECT_EQ(values, copy);
}

}  // namespace
