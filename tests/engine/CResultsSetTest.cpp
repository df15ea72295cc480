/*
 * Checks CResultsSet, which holds a run's daily tables and summary statistics. The constructor
 * sizes every table from the day count, the unit count and the years the run spans. CalcStatistics
 * and CalcPercentiles then fill the statistics tables from the variables of the first reach table.
 * Statistics rows are periods: row 0 is the whole run, rows 1 to 12 are calendar months, and from
 * row 13 there is one row per simulated year. Each test compares these rows with fixed numbers or
 * with plain loops, and periods of fewer than five days are left undescribed.
 */
#include "CResultsSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "CParSet.h"
#include "support/Tolerance.h"

namespace {

using results::kStatVariables;

// Only the start date is set and everything else keeps CParSet's defaults; dateCl::Date takes
// month before day, so the helper reorders its day, month, year arguments.
CParSet ParSetStarting(int day, int month, int year) {
  CParSet p;
  p.startDate = dateCl::Date(month, day, year);
  return p;
}

// Calendar years from the start date's year to the last day's year, worked
// out here by stepping a date so the test does not lean on the group.
std::vector<int> YearsSpanned(const dateCl::Date& start, int days) {
  std::vector<int> years;
  dateCl::Date d(start);
  for (int i = 0; i < days; ++i, d += 1.0) {
    // A year is pushed only when it differs from the last one pushed, so each year appears once in
    // ascending order. For example, 700 days from 15 March 1995 give {1995, 1996, 1997}, and zero
    // days give an empty list.
    if (years.empty() || years.back() != d.year) years.push_back(d.year);
  }
  return years;
}

// Builds a set with six units by default and kGroupLastBlock as the last argument, passing years
// from YearsSpanned so that the set's year list matches the days it covers.
CResultsSet MakeSet(const CParSet& p, int days, int units = 6) {
  return CResultsSet(days, p, YearsSpanned(p.startDate, days), units, results::kGroupLastBlock);
}

// ---------------------------------------------------------------- shape

struct ShapeCase {
  int days;
  int units;
  int startYear;
};

TEST(CResultsSet, TablesAreSizedForTheRunAndOnlyTheWrittenReachBlockHoldsCells) {
  // The cases include zero days and zero units, so the checks cover empty rows and empty tables.
  // The 700-day run from 1995 crosses three calendar years.
  const ShapeCase cases[] = {{365, 6, 2001}, {0, 6, 2001}, {40, 0, 2001}, {700, 3, 1995}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.days << " days, " << c.units << " units");
    const CParSet p = ParSetStarting(15, 3, c.startYear);
    const auto years = YearsSpanned(p.startDate, c.days);
    const CResultsSet s(c.days, p, years, c.units, results::kGroupLastBlock);

    // A table passes only if it has one row per unit, one column per day, and every stored row
    // really has columnCount entries.
    const auto isUnitsByDays = [&](const CBaseSeries& t) {
      return t.rowCount == static_cast<unsigned>(c.units) && t.values.size() == t.rowCount &&
             t.columnCount == static_cast<unsigned>(c.days) &&
             std::all_of(t.values.begin(), t.values.end(),
                         [&](const auto& row) { return row.size() == t.columnCount; });
    };
    EXPECT_TRUE(isUnitsByDays(s.soilTemperatureDaily));
    EXPECT_TRUE(isUnitsByDays(s.snowDepthDaily));
    EXPECT_TRUE(isUnitsByDays(s.snowPackDaily));
    // The runoff, organic and mineral lists have fixed lengths (4, 6 and 6) whatever the unit
    // count; only each table's shape follows the run.
    ASSERT_EQ(s.directRunoffDaily.size(), 4u);
    ASSERT_EQ(s.organicLayerDaily.size(), 6u);
    ASSERT_EQ(s.mineralLayerDaily.size(), 6u);
    for (const auto* list : {&s.directRunoffDaily, &s.organicLayerDaily, &s.mineralLayerDaily}) {
      for (const auto& t : *list) EXPECT_TRUE(isUnitsByDays(t));
    }

    EXPECT_EQ(s.landTotals.rowCount, static_cast<unsigned>(c.units));
    // Land tables turn this around: landTotals has one row per unit and 39 columns, while each
    // per-unit state or flux table has 39 rows and one column per day.
    EXPECT_EQ(s.landTotals.columnCount, 39u);
    ASSERT_EQ(s.landStateDaily.size(), static_cast<std::size_t>(c.units));
    ASSERT_EQ(s.landDailyFluxes.size(), static_cast<std::size_t>(c.units));
    for (const auto* list : {&s.landStateDaily, &s.landDailyFluxes}) {
      for (const auto& t : *list) {
        EXPECT_EQ(t.rowCount, 39u);
        EXPECT_EQ(t.values.size(), 39u);
        EXPECT_EQ(t.columnCount, static_cast<unsigned>(c.days));
      }
    }

    // Six tables in each list; only the first holds cells.
    ASSERT_EQ(s.reachDaily.size(), 6u);
    ASSERT_EQ(s.reachBalanceDaily.size(), 6u);
    // The written reach block has 12 rows and its balance block has 19 rows, each row one value
    // per day.
    EXPECT_EQ(s.reachDaily[0].values.size(), 12u);
    EXPECT_EQ(s.reachBalanceDaily[0].values.size(), 19u);
    for (const auto& row : s.reachDaily[0].values) EXPECT_EQ(row.size(), static_cast<std::size_t>(c.days));
    for (const auto& row : s.reachBalanceDaily[0].values) EXPECT_EQ(row.size(), static_cast<std::size_t>(c.days));
    for (std::size_t b = 1; b < 6; ++b) {
      EXPECT_TRUE(s.reachDaily[b].values.empty());
      EXPECT_TRUE(s.reachBalanceDaily[b].values.empty());
    }

    // There are 13 fixed periods (the whole run plus 12 months) and one period per year. For
    // example, 365 days from 15 March 2001 span 2001 and 2002, which gives 15 rows.
    const std::size_t periods = years.size() + 13;
    for (const auto* t : {&s.statMean, &s.statStdDev, &s.statPercentile, &s.statMinimum,
                          &s.statMaximum, &s.statSum, &s.statSumSquares, &s.statMedian,
                          &s.statRange, &s.statVariance, &s.statStdError, &s.statUpper95}) {
      ASSERT_EQ(t->size(), periods);
      // Each statistics row holds six zeros, one per statistics variable, matching
      // statVariableCount below.
      for (const auto& row : *t) EXPECT_EQ(row, std::vector<double>(6, 0.0));
    }
    for (const auto* fit : {&s.fitR2, &s.fitRmsePercent, &s.fitRelativeError,
                            &s.fitNashSutcliffe, &s.fitPairCount}) {
      // Each fit measure has 41 entries, all set to -999 until something computes them.
      EXPECT_EQ(*fit, std::vector<double>(41, -999.0));
    }
    // Thirteen levels, from highest to lowest, one per row of statPercentile.
    EXPECT_EQ(s.percentileLevels,
              (std::vector<int>{99, 95, 90, 80, 70, 60, 50, 40, 30, 20, 10, 5, 1}));
    EXPECT_EQ(s.initialReachMasses, std::vector<double>(3, 0.0));
    EXPECT_EQ(s.statVariableCount, 6);
    EXPECT_EQ(s.startDate.julianDay, p.startDate.julianDay);
    EXPECT_EQ(s.simulatedYears, years);
  }
}

TEST(CResultsSet, ARunOverPartsOfThreeYearsHasSixteenStatisticsRows) {
  const CResultsSet s = MakeSet(ParSetStarting(15, 3, 1995), 700);
  EXPECT_EQ(s.simulatedYears, (std::vector<int>{1995, 1996, 1997}));
  // 3 years + 13 fixed periods = 16 rows.
  EXPECT_EQ(s.statMean.size(), 16u);
}

TEST(CResultsSet, NegativeCountsAreRefused) {
  const CParSet p;
  // A negative day count, unit count or last argument each throws, while an empty year list is
  // accepted.
  EXPECT_THROW(CResultsSet(-1, p, {}, 6, 5), std::invalid_argument);
  EXPECT_THROW(CResultsSet(10, p, {}, -1, 5), std::invalid_argument);
  EXPECT_THROW(CResultsSet(10, p, {}, 6, -1), std::invalid_argument);
}

TEST(CResultsSet, ResetFitStatisticsMarksEveryEntryNotComputed) {
  // A zero-day set still has its 41-entry fit vectors, so resetting can be checked without any run
  // data.
  CResultsSet s = MakeSet(CParSet(), 0);
  s.fitR2[0] = 0.9;
  s.fitPairCount[40] = 12.0;
  s.ResetFitStatistics();
  EXPECT_EQ(s.fitR2, std::vector<double>(41, -999.0));
  EXPECT_EQ(s.fitPairCount, std::vector<double>(41, -999.0));
}

TEST(CResultsSet, DaysInYearFollowsTheGregorianLeapRule) {
  const std::map<int, int> cases{{1995, 365}, {1996, 366}, {1900, 365}, {2000, 366}, {2001, 365}};
  // 1900 is divisible by 100 but not by 400, so it is not a leap year; 2000 is divisible by 400,
  // so it is.
  for (const auto& [year, daysInYear] : cases) EXPECT_EQ(CResultsSet::DaysInYear(year), daysInYear) << year;
}

// ---------------------------------------------------------------- periods

// Writes day index i into row 0 so that each period's minimum, maximum and
// sum reveal which days it covered.
TEST(CResultsSet, YearPeriodsCoverTheDaysOfEachCalendarYear) {
  CResultsSet s = MakeSet(ParSetStarting(15, 3, 1995), 700);
  auto& flow = s.reachDaily[0].values[results::kReachOutflow];
  // Each day's outflow equals its index, so a period's minimum and maximum are its first and last
  // day indices.
  for (int i = 0; i < 700; ++i) flow[i] = i;
  s.CalcStatistics();

  struct Span { int row, first, last; };
  // The 1995 row covers 15 March to 31 December, which is 292 days (indices 0 to 291). Leap-year
  // 1996 adds 366 days (292 to 657), and 1997 takes the remaining 42 days (658 to 699).
  for (const Span span : {Span{13, 0, 291}, Span{14, 292, 657}, Span{15, 658, 699}}) {
    SCOPED_TRACE(span.row);
    const double count = span.last - span.first + 1;
    EXPECT_EQ(s.statMinimum[span.row][0], span.first);
    EXPECT_EQ(s.statMaximum[span.row][0], span.last);
    // This is the sum of an arithmetic run. For the 1997 row it is 42 * (658 + 699) / 2 = 28497.
    EXPECT_EQ(s.statSum[span.row][0], count * (span.first + span.last) / 2);
  }
  // Row 0 covers every day, so its sum is 0 + 1 + ... + 699.
  EXPECT_EQ(s.statSum[0][0], 699.0 * 700.0 / 2);
}

// A series with a frozen winter and volumes far above 9999, summarised
// period by period, against plain loops over the same days.
TEST(CResultsSet, PeriodStatisticsMatchAnIndependentComputation) {
  constexpr int kDays = 800;
  // 800 days from 20 November 2000 run to 28 January 2003. That is four years, with every month
  // covered and December and January covered twice.
  const CParSet p = ParSetStarting(20, 11, 2000);
  CResultsSet s = MakeSet(p, kDays);
  auto& reach = s.reachDaily[0].values;

  std::vector<int> monthOf(kDays), yearOf(kDays);
  dateCl::Date d(p.startDate);
  for (int i = 0; i < kDays; ++i, d += 1.0) {
    monthOf[i] = d.month;
    yearOf[i] = d.year;
    // The cosine peaks near mid-January, so season is high in winter and low in summer.
    const double season = std::cos(2.0 * std::numbers::pi * (d.DayOfYear() - 15) / 365.0);
    reach[results::kReachOutflow][i] = 3.0 + 2.0 * season + 0.1 * (i % 7);
    // Volume stays between about 13000 and 37010, so every value is well above 9999.
    reach[results::kReachVolume][i] = 25000.0 + 12000.0 * season + (i % 11);
    // Every ninth day is exactly zero, so zeros are mixed into the PDC series.
    reach[results::kReachPDC][i] = (i % 9 == 0) ? 0.0 : 1.5 + 0.01 * (i % 13);
    reach[results::kReachDOC][i] = 8.0 + 3.0 * season;
    reach[results::kReachDIC][i] = 0.5 + 0.001 * i;
    // Below zero on every day of December, January and February.
    reach[results::kReachWaterTemperature][i] = 8.0 - 14.0 * season + 0.2 * (i % 3);
  }
  // The copy lets the test show that CalcStatistics works on its own copy and does not sort the
  // stored series in place.
  const auto before = reach;
  s.CalcStatistics();
  EXPECT_EQ(reach, before) << "the daily series must not be reordered";

  // Which period rows each day belongs to.
  auto daysOf = [&](int period) {
    std::vector<int> out;
    for (int i = 0; i < kDays; ++i) {
      // Row 0 takes every day, rows 1 to 12 take days of that month, and from row 13 a row takes
      // days of simulatedYears[period - 13].
      const bool in = period == 0 || (period <= 12 && monthOf[i] == period) ||
                      (period >= 13 && yearOf[i] == s.simulatedYears[period - 13]);
      if (in) out.push_back(i);
    }
    return out;
  };

  bool sawFrozenMonth = false;
  for (int period = 0; period < static_cast<int>(s.statMean.size()); ++period) {
    const auto days = daysOf(period);
    for (int v = 0; v < kStatVariables; ++v) {
      SCOPED_TRACE(testing::Message() << "period " << period << ", variable " << v);
      std::vector<double> x;
      for (int i : days) x.push_back(reach[v][i]);
      // Every period here has at least five days, so every row must be described.
      ASSERT_GE(x.size(), 5u);

      double lo = x[0], hi = x[0];
      // The reference sums use long double so that their rounding stays well inside the 1e-12
      // tolerance used below.
      long double sum = 0, sumSq = 0;
      for (double e : x) {
        lo = std::min(lo, e);
        hi = std::max(hi, e);
        sum += e;
        sumSq += static_cast<long double>(e) * e;
      }
      const long double n = x.size();
      const long double mean = sum / n;
      long double dev = 0;
      for (double e : x) dev += (e - mean) * (e - mean);
      // This is the sample variance, dividing by n - 1.
      const double variance = static_cast<double>(dev / (n - 1));
      const double sd = std::sqrt(variance);
      std::vector<double> sorted(x);
      std::sort(sorted.begin(), sorted.end());
      const std::size_t h = sorted.size() / 2;
      // For an even count the median is the mean of the two middle sorted values.
      const double median = sorted.size() % 2 ? sorted[h] : (sorted[h - 1] + sorted[h]) / 2;

      if (v == results::kReachWaterTemperature && hi < 0.0) sawFrozenMonth = true;
      EXPECT_EQ(s.statMinimum[period][v], lo);
      EXPECT_EQ(s.statMaximum[period][v], hi);
      // Sums and means are held to 1e-12, while variance-based values, which go through more
      // steps, are held to 1e-9.
      EXPECT_NEAR_REL(s.statSum[period][v], static_cast<double>(sum), 1e-12);
      EXPECT_NEAR_REL(s.statSumSquares[period][v], static_cast<double>(sumSq), 1e-12);
      EXPECT_NEAR_REL(s.statRange[period][v], hi - lo, 1e-12);
      EXPECT_NEAR_REL(s.statMean[period][v], static_cast<double>(mean), 1e-12);
      EXPECT_NEAR_REL(s.statVariance[period][v], variance, 1e-9);
      EXPECT_NEAR_REL(s.statStdDev[period][v], sd, 1e-9);
      EXPECT_NEAR_REL(s.statStdError[period][v], sd / std::sqrt(static_cast<double>(n)), 1e-9);
      // The upper bound is the mean plus 1.96 standard deviations.
      EXPECT_NEAR_REL(s.statUpper95[period][v], static_cast<double>(mean) + 1.96 * sd, 1e-9);
      EXPECT_EQ(s.statMedian[period][v], median);
    }
  }
  // This proves that at least one period has only negative temperatures, so all-negative data is
  // really tested.
  EXPECT_TRUE(sawFrozenMonth);
  // January is frozen throughout, and its statistics are still described.
  EXPECT_LT(s.statMaximum[1][results::kReachWaterTemperature], 0.0);
  EXPECT_LT(s.statMean[1][results::kReachWaterTemperature], 0.0);
  EXPECT_GT(s.statMinimum[0][results::kReachVolume], 9999.0);
}

TEST(CResultsSet, PeriodsOfFewerThanFiveDaysAreNotDescribed) {
  // 28 January to 1 March 2001: four January days, all of February, one March day.
  CResultsSet s = MakeSet(ParSetStarting(28, 1, 2001), 33);
  for (auto& row : s.reachDaily[0].values) std::fill(row.begin(), row.end(), 4.0);
  s.CalcStatistics();

  for (int month : {1, 3, 4, 12}) {  // short or unreached months
    SCOPED_TRACE(month);
    EXPECT_EQ(s.statMinimum[month][0], 0.0);
    EXPECT_EQ(s.statMaximum[month][0], 0.0);
    EXPECT_EQ(s.statSum[month][0], 0.0);
    EXPECT_EQ(s.statSumSquares[month][0], 0.0);
    EXPECT_EQ(s.statMean[month][0], 0.0);
    EXPECT_EQ(s.statMedian[month][0], 0.0);
  }
  EXPECT_EQ(s.statMean[2][0], 4.0);
  // February's 28 days at 4.0 each sum to 112.
  EXPECT_EQ(s.statSum[2][0], 112.0);
}

TEST(CResultsSet, AShortPeriodKeepsTheDescriptionItHadButNotItsExtremes) {
  CResultsSet s = MakeSet(CParSet(), 0);
  // PeriodStatistics takes six series and a period row. The first call describes row 3 from five
  // values; the second call has only four values, so it leaves the mean and median from the first
  // call but zeroes the minimum, maximum and sum.
  s.PeriodStatistics(std::vector<std::vector<double>>(6, {1, 2, 3, 4, 5}), 3);
  s.PeriodStatistics(std::vector<std::vector<double>>(6, {7, 8, 9, 10}), 3);
  EXPECT_EQ(s.statMean[3][0], 3.0);
  EXPECT_EQ(s.statMedian[3][5], 3.0);
  EXPECT_EQ(s.statMinimum[3][0], 0.0);
  EXPECT_EQ(s.statMaximum[3][0], 0.0);
  EXPECT_EQ(s.statSum[3][0], 0.0);
  // A zero-day set has 13 rows (0 to 12), so row 13 is out of range.
  EXPECT_THROW(s.PeriodStatistics({}, 13), std::out_of_range);
}

TEST(CResultsSet, AllZeroSeriesHasZeroStatistics) {
  CResultsSet s = MakeSet(ParSetStarting(1, 1, 2001), 60);
  s.CalcStatistics();
  for (const auto* t : {&s.statMinimum, &s.statMaximum, &s.statMean, &s.statVariance,
                        &s.statMedian, &s.statPercentile}) {
    for (const auto& row : *t) EXPECT_EQ(row, std::vector<double>(6, 0.0));
  }
}

// ---------------------------------------------------------------- percentiles

TEST(CResultsSet, PercentilesAreTakenOverTheWholeRunOfEachVariable) {
  // Ten days of the values 1 to 10 in shuffled order, scaled by v + 1, so each variable has the
  // same percentiles multiplied by its own factor.
  CResultsSet s = MakeSet(ParSetStarting(1, 1, 2001), 10);
  auto& reach = s.reachDaily[0].values;
  const double shuffled[10] = {7, 2, 10, 1, 5, 9, 3, 8, 6, 4};
  for (int v = 0; v < kStatVariables; ++v) {
    for (int i = 0; i < 10; ++i) reach[v][i] = shuffled[i] * (v + 1);
  }
  const auto before = reach;
  s.CalcPercentiles();

  // Levels 90 down to 10 fall halfway between neighbouring sorted values; for example, level 90
  // gives 9.5. Levels 99 and 95 stay at the maximum 10, and levels 5 and 1 stay at the minimum 1.
  const double expected[13] = {10, 10, 9.5, 8.5, 7.5, 6.5, 5.5, 4.5, 3.5, 2.5, 1.5, 1, 1};
  ASSERT_EQ(s.statPercentile.size(), 13u);
  for (int j = 0; j < 13; ++j) {
    for (int v = 0; v < kStatVariables; ++v) {
      EXPECT_NEAR_REL(s.statPercentile[j][v], expected[j] * (v + 1), 1e-12)
          << "level " << s.percentileLevels[j] << ", variable " << v;
    }
  }
  EXPECT_EQ(reach, before);
}

TEST(CResultsSet, ARunOfNoDaysHasZeroPercentiles) {
  CResultsSet s = MakeSet(CParSet(), 0);
  // Clearing first shows that CalcStatistics rebuilds the 13 percentile rows itself.
  s.statPercentile.clear();
  s.CalcStatistics();
  ASSERT_EQ(s.statPercentile.size(), 13u);
  for (const auto& row : s.statPercentile) EXPECT_EQ(row, std::vector<double>(6, 0.0));
  // With no days there are no years, so only the 13 fixed periods remain.
  EXPECT_EQ(s.statMean.size(), 13u);
}

}  // namespace
