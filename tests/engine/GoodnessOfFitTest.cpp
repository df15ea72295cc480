/*
 * Tests the fit scores against formulas written out here, the merging of observation sets into one
 * working set, and the pairing of observations with a results group's daily reach values. Score
 * takes observed/modelled pairs and yields r², RMSE as a percentage of the observed mean, mean
 * relative error in percent, Nash-Sutcliffe efficiency and the pair count, or kNotComputed for all
 * of them at four pairs or fewer. WorkingSet takes every set, or one by its position in name
 * order, and can average same-day values. The GroupFit fixture fills two reaches with known
 * modelled series, so CalcFitStatistics results can be checked against the same formulas.
 */
#include "GoodnessOfFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CStructure.h"
#include "FloatingPointError.h"
#include "ObsVariables.h"
#include "support/Tolerance.h"

namespace {

// The textbook formulas, written out independently of the scoring code.
struct Expected {
  // Scores in the units of fit::FitValues: squared correlation, RMSE and relative error as
  // percentages, and the efficiency as a fraction.
  double r2, rmse, relative, nash;
};

// Computes the scores straight from sums over the pairs; it needs at least one pair and no zero
// observation.
Expected PlainFormulas(const std::vector<double>& o, const std::vector<double>& m) {
  double n = static_cast<double>(o.size());
  double so = 0, sm = 0, som = 0, so2 = 0, sm2 = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    so += o[i];
    sm += m[i];
    som += o[i] * m[i];
    so2 += o[i] * o[i];
    sm2 += m[i] * m[i];
  }
  double ob = so / n, mb = sm / n;
  double sse = 0, sso = 0, rel = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    sse += (o[i] - m[i]) * (o[i] - m[i]);
    sso += (o[i] - ob) * (o[i] - ob);
    // Relative error divides by each observation, which is why observations of zero or below are
    // kept out of every series passed here.
    rel += (o[i] - m[i]) / o[i];
  }
  // r comes from raw sums: the covariance numerator is Σom − n·ō·m̄ and each variance term is Σx²
  // − n·x̄².
  double r = (som - n * ob * mb) / std::sqrt((so2 - n * ob * ob) * (sm2 - n * mb * mb));
  // RMSE is scaled by the observed mean. Nash-Sutcliffe is (SSO − SSE)/SSO and falls to 0 when the
  // observations do not vary; o = {2, 2, 2, 2, 2} gives SSO = 0 and a score of 0.
  return {r * r, std::sqrt(sse / n) * 100 / ob, 100 / n * rel, sso > 0 ? (sso - sse) / sso : 0.0};
}

// Zips two series of equal length into observed/modelled pairs, in order.
std::vector<fit::Pair> Pairs(const std::vector<double>& o, const std::vector<double>& m) {
  std::vector<fit::Pair> pairs;
  for (std::size_t i = 0; i < o.size(); ++i) pairs.push_back({o[i], m[i]});
  return pairs;
}

}  // namespace

TEST(GoodnessOfFitTest, ScoresMatchThePlainFormulas) {
  struct Case {
    const char* name;
    std::vector<double> o, m;
  } cases[] = {
      {"close model", {1, 2, 3, 4, 5, 6}, {1.5, 1.8, 3.3, 3.9, 5.5, 5.7}},
      {"biased model", {0.2, 0.4, 0.1, 0.9, 0.5}, {0.5, 0.6, 0.4, 1.4, 0.9}},
      {"anti-correlated", {10, 20, 30, 40, 50, 60, 70}, {7, 6, 5, 4, 3, 2, 1}},
  };
  // The cases give a close fit, an offset fit and a negative correlation. In the last, r² is still
  // positive while Nash-Sutcliffe is negative: SSE is 12460 against an SSO of 2800.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Expected e = PlainFormulas(c.o, c.m);
    fit::FitValues v = fit::Score(Pairs(c.o, c.m));
    ASSERT_TRUE(v.computed);
    // r² gets a looser tolerance than the other scores.
    EXPECT_NEAR_REL(v.r2, e.r2, 1e-9);
    EXPECT_NEAR_REL(v.rmsePercent, e.rmse, 1e-12);
    EXPECT_NEAR_REL(v.relativeError, e.relative, 1e-12);
    EXPECT_NEAR_REL(v.nashSutcliffe, e.nash, 1e-12);
    EXPECT_EQ(v.pairCount, static_cast<double>(c.o.size()));
  }
}

// With these pairs sqrt(a) * sqrt(b) and sqrt(a * b) differ in the last bit.
TEST(GoodnessOfFitTest, R2TakesOneRootOfTheProductOfTheCentredSums) {
  // The assertion below fails the test if these pairs stop separating the two roundings, so the
  // exact comparison of r² keeps its meaning.
  const std::vector<double> o = {9.9, 8.7, 2.1, 4.0, 7.5}, m = {7.4, 9.4, 4.8, 8.5, 7.0};
  double so = 0, sm = 0;
  for (std::size_t i = 0; i < o.size(); ++i) so += o[i], sm += m[i];
  const double ob = so / 5, mb = sm / 5;
  double sso = 0, ssm = 0, cross = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    sso += (o[i] - ob) * (o[i] - ob);
    ssm += (m[i] - mb) * (m[i] - mb);
    cross += (o[i] - ob) * (m[i] - mb);
  }
  const double oneRoot = cross / std::sqrt(sso * ssm), twoRoots = cross / (std::sqrt(sso) * std::sqrt(ssm));
  ASSERT_NE(oneRoot * oneRoot, twoRoots * twoRoots);
  EXPECT_EQ(fit::Score(Pairs(o, m)).r2, oneRoot * oneRoot);
}

TEST(GoodnessOfFitTest, PerfectModelScoresOne) {
  // Identical series give SSE = 0, so the efficiency is exactly 1 and both error percentages
  // exactly 0, while r² is 1 only to rounding.
  fit::FitValues v = fit::Score(Pairs({3, 1, 4, 1.5, 9}, {3, 1, 4, 1.5, 9}));
  EXPECT_EQ(v.nashSutcliffe, 1.0);
  EXPECT_NEAR_REL(v.r2, 1.0, 1e-15);
  EXPECT_EQ(v.rmsePercent, 0.0);
  EXPECT_EQ(v.relativeError, 0.0);
  EXPECT_EQ(v.pairCount, 5.0);
}

TEST(GoodnessOfFitTest, ConstantSeriesLeaveR2UncomputedWithoutAFault) {
  struct Case {
    const char* name;
    std::vector<double> o, m;
    double nash;
  } cases[] = {
      {"constant observed", {2, 2, 2, 2, 2}, {1, 2, 3, 2.5, 1.5}, 0.0},
      {"constant modelled", {1, 2, 3, 4, 5}, {3, 3, 3, 3, 3}, PlainFormulas({1, 2, 3, 4, 5}, {3, 3, 3, 3, 3}).nash},
      {"both constant", {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Expected e = PlainFormulas(c.o, c.m);
    // The floating-point flags are cleared first, so any flag seen afterwards was raised inside
    // Score.
    fpe::Clear();
    fit::FitValues v = fit::Score(Pairs(c.o, c.m));
    EXPECT_FALSE(fpe::Raised());
    ASSERT_TRUE(v.computed);
    // With either series constant, one variance is zero, so r² stays kNotComputed while the other
    // scores are still computed. Nash-Sutcliffe is 0 only where the observations are constant.
    EXPECT_EQ(v.r2, fit::kNotComputed);
    EXPECT_EQ(v.nashSutcliffe, c.nash);
    EXPECT_NEAR_REL(v.rmsePercent, e.rmse, 1e-12);
    EXPECT_NEAR_REL(v.relativeError, e.relative, 1e-12);
    EXPECT_EQ(v.pairCount, 5.0);
  }
}

TEST(GoodnessOfFitTest, FourPairsOrFewerScoreNothing) {
  // Zero to four pairs leave every field, the pair count included, at kNotComputed and computed
  // false.
  for (std::size_t n = 0; n <= 4; ++n) {
    std::vector<double> o(n, 1.0), m(n, 2.0);
    fit::FitValues v = fit::Score(Pairs(o, m));
    EXPECT_FALSE(v.computed);
    EXPECT_EQ(v.r2, fit::kNotComputed);
    EXPECT_EQ(v.rmsePercent, fit::kNotComputed);
    EXPECT_EQ(v.relativeError, fit::kNotComputed);
    EXPECT_EQ(v.nashSutcliffe, fit::kNotComputed);
    EXPECT_EQ(v.pairCount, fit::kNotComputed);
  }
}

namespace {

// Builds a set with one item of the given reach and type, each value dated on that day of January
// 2001, and registers the reach under the set's reach names.
CObsSet SetOf(const std::string& name, const std::vector<std::pair<int, double>>& dayValues, int type = 1,
              const std::string& reach = "R1") {
  CObsSet set(name);
  auto item = std::make_unique<CObsItem>(0, reach, type);
  for (const auto& [day, value] : dayValues) {
    item->dates.push_back(dateCl::Date(1, day, 2001));
    item->values.push_back(value);
  }
  // count is kept equal to the number of values pushed.
  item->count = static_cast<int>(item->values.size());
  set.items.push_back(std::move(item));
  set.reachNames.insert(reach);
  return set;
}

}  // namespace

TEST(GoodnessOfFitTest, WorkingSetMergesAllSetsAndAveragesOnRequest) {
  CObsContainer data;
  data["A"] = SetOf("A", {{1, 2.0}, {2, 4.0}});
  data["B"] = SetOf("B", {{1, 6.0}, {2, 8.0}});
  data["C"] = SetOf("C", {{1, 1.0}}, 4);

  // With all sets, items of the same reach and type are merged across sets in name order, A then
  // B, while C's type 4 item stays separate.
  CObsSet all = fit::WorkingSet(&data, fit::kAllSets, false);
  ASSERT_EQ(all.items.size(), 2u);
  EXPECT_EQ(all.items[0]->values, (std::vector<double>{2.0, 4.0, 6.0, 8.0}));
  EXPECT_EQ(all.items[1]->GetType(), 4);

  // Averaging replaces same-date values by their mean: (2 + 6) / 2 = 4 on 1 January and (4 + 8) /
  // 2 = 6 on 2 January.
  CObsSet means = fit::WorkingSet(&data, fit::kAllSets, true);
  ASSERT_EQ(means.items.size(), 2u);
  EXPECT_EQ(means.items[0]->values, (std::vector<double>{4.0, 6.0}));

  // The loaded sets are left as they were.
  EXPECT_EQ(data["A"].items.size(), 1u);
  EXPECT_EQ(data["A"].items[0]->values, (std::vector<double>{2.0, 4.0}));
}

TEST(GoodnessOfFitTest, WorkingSetOfOneSetMergesItsRepeatedBlocks) {
  CObsContainer data;
  CObsSet set = SetOf("A", {{1, 2.0}, {2, 4.0}});
  // A second block for the same reach and type is appended to set A, so A holds two items that the
  // working set merges.
  set.AppendItems(SetOf("A", {{1, 6.0}}));
  data["A"] = set;
  data["B"] = SetOf("B", {{5, 1.0}}, 2);

  // Index 0, which is A alone, and all sets give the same first item because B's type 2 item stays
  // separate. The daily means are (2 + 6) / 2 = 4 on 1 January and 4 alone on 2 January.
  for (int index : {0, fit::kAllSets}) {
    SCOPED_TRACE(index);
    CObsSet merged = fit::WorkingSet(&data, index, false);
    ASSERT_GE(merged.items.size(), 1u);
    EXPECT_EQ(merged.items[0]->values, (std::vector<double>{2.0, 4.0, 6.0}));
    CObsSet means = fit::WorkingSet(&data, index, true);
    EXPECT_EQ(means.items[0]->values, (std::vector<double>{4.0, 4.0}));
  }
  // Index 1 is B in name order. Index 2 lies past the last set, and index -2, a null container and
  // an empty container all give an empty set.
  ASSERT_EQ(fit::WorkingSet(&data, 1, false).items.size(), 1u);
  EXPECT_EQ(fit::WorkingSet(&data, 1, false).items[0]->GetType(), 2);
  EXPECT_TRUE(fit::WorkingSet(&data, 2, false).items.empty());
  EXPECT_TRUE(fit::WorkingSet(&data, -2, false).items.empty());
  EXPECT_TRUE(fit::WorkingSet(nullptr, fit::kAllSets, true).items.empty());
  const CObsContainer empty;
  EXPECT_TRUE(fit::WorkingSet(&empty, fit::kAllSets, true).items.empty());
}

// The group's fit: observations paired with the reach's daily values.
namespace {

// Run length in days; an observation at day 10 or later falls outside the run.
constexpr int kRunDays = 10;

struct Obs {
  int day;  // from the start date; may lie outside the run
  double value;
};

class GroupFit : public ::testing::Test {
 protected:
  // Each reach's written block gets Modelled(row, day) for every row and day, with R2 shifted up
  // by 100, so a pairing with the wrong reach shows in the scores.
  GroupFit() : group(kRunDays, 2, parSet(), network(), 1) {
    for (const char* reach : {"R1", "R2"}) {
      CBaseSeries& daily = group.sets.at(reach)->reachDaily[results::kWrittenBlock];
      for (int row = 0; row < results::kReachDailyRows; ++row)
        for (int d = 0; d < kRunDays; ++d) daily.values[row][d] = Modelled(row, d) + (reach[1] == '2' ? 100 : 0);
    }
  }

  // A known series that rises 0.3 a day with a wobble of period 3 and differs by row; row 0, day 4
  // gives 1 + 1.2 + 0.1 = 2.3.
  static double Modelled(int row, int day) { return 1.0 + row + 0.3 * day + 0.1 * (day % 3); }

  static CParSet parSet() {
    CParSet p;
    p.startDate = dateCl::Date(1, 1, 2001, 18, 0, 0);  // the time of day does not count
    p.timeSteps = kRunDays;
    return p;
  }
  // A one-stream network holding reaches R1 and R2, in that order.
  static std::shared_ptr<CStructure> network() {
    auto n = std::make_shared<CStructure>();
    CStream s;
    s.Set("1", 1, "main");
    s.reaches.emplace_back("R1", "upper");
    s.reaches.emplace_back("R2", "lower");
    n->AddStream(s);
    return n;
  }

  static void Add(CObsSet& set, int type, const std::string& reach, const std::vector<Obs>& obs, int hour = 0) {
    auto item = std::make_unique<CObsItem>(0, reach, type);
    // Observation days count from midnight on 1 January 2001, the run's start day, and the
    // optional hour is then set on each date without moving its day.
    long start = static_cast<long>(dateCl::Date(1, 1, 2001).julianDay);
    for (const Obs& o : obs) {
      dateCl::Date date(start + o.day);
      item->dates.push_back(dateCl::Date(date.month, date.day, date.year, hour, 0, 0));
      item->values.push_back(o.value);
    }
    item->count = static_cast<int>(obs.size());
    set.items.push_back(std::move(item));
  }

  // Expected scores of the observations that fall inside the run.
  static Expected Plain(const std::vector<Obs>& obs, int row) {
    // Applies the pairing rules the group is expected to follow: an observation of 0 or below, or
    // one whose day lies outside 0 to 9, is dropped, and each kept one pairs with its day's value
    // in row `row`, without R2's offset.
    std::vector<double> o, m;
    for (const Obs& x : obs) {
      if (x.value <= 0 || x.day < 0 || x.day >= kRunDays) continue;
      o.push_back(x.value);
      m.push_back(Modelled(row, x.day));
    }
    return PlainFormulas(o, m);
  }

  const CResultsSet& Set(const char* reach) { return *group.sets.at(reach); }

  // Every score of one entry must read kNotComputed.
  void ExpectNotComputed(const CResultsSet& set, std::size_t index) {
    EXPECT_EQ(set.fitR2[index], fit::kNotComputed) << index;
    EXPECT_EQ(set.fitRmsePercent[index], fit::kNotComputed) << index;
    EXPECT_EQ(set.fitRelativeError[index], fit::kNotComputed) << index;
    EXPECT_EQ(set.fitNashSutcliffe[index], fit::kNotComputed) << index;
    EXPECT_EQ(set.fitPairCount[index], fit::kNotComputed) << index;
  }

  // r² is checked to a looser tolerance than the other scores, as in the Score test.
  void ExpectScores(const CResultsSet& set, std::size_t index, const Expected& e, double pairs) {
    EXPECT_NEAR_REL(set.fitR2[index], e.r2, 1e-9);
    EXPECT_NEAR_REL(set.fitRmsePercent[index], e.rmse, 1e-12);
    EXPECT_NEAR_REL(set.fitRelativeError[index], e.relative, 1e-12);
    EXPECT_NEAR_REL(set.fitNashSutcliffe[index], e.nash, 1e-12);
    EXPECT_EQ(set.fitPairCount[index], pairs);
  }

  CResultsGroup group;
  CObsContainer data;
};

}  // namespace

TEST_F(GroupFit, PairsObservationsInsideTheRunWithTheirVariablesRow) {
  // Day -1 and days 10, 11 lie outside the run; a time of day changes nothing.
  const std::vector<Obs> flow = {{-1, 9.0}, {0, 1.2}, {1, 1.1}, {2, 2.0}, {3, 2.4}, {5, 2.2}, {9, 4.4}, {10, 3.0}, {11, 1.0}};
  const std::vector<Obs> doc = {{2, 4.5}, {3, 4.9}, {4, 5.5}, {5, 5.0}, {6, 6.1}};
  Add(data["Lab"], obs::kAquaticFlow, "R1", flow, 12);
  Add(data["Lab"], obs::kAquaticDoc, "R1", doc);
  Add(data["Lab"], obs::kAquaticSoc, "R1", doc);   // not an in-stream variable that is scored
  Add(data["Lab"], obs::kAquaticFlow, "R9", flow);  // no such reach
  group.CalcFitStatistics(parSet(), fit::kAllSets, false, &data);

  // Of the nine flow observations, day −1 and days 10 and 11 lie outside the run, which leaves
  // days 0, 1, 2, 3, 5 and 9: six pairs. Flow fills entry 0 and DOC fills entry 3.
  ExpectScores(Set("R1"), 0, Plain(flow, results::kReachOutflow), 6);
  ExpectScores(Set("R1"), 3, Plain(doc, results::kReachDOC), 5);
  // Every other entry of R1, and all of R2, stays uncomputed: the SOC item and the item for the
  // missing reach R9 score nothing.
  for (std::size_t i = 0; i < results::kFitEntries; ++i) {
    if (i != 0 && i != 3) ExpectNotComputed(Set("R1"), i);
    ExpectNotComputed(Set("R2"), i);
  }
}

TEST_F(GroupFit, EachCodeUsesItsOwnRow) {
  const std::vector<Obs> obs = {{0, 3.0}, {1, 2.5}, {2, 4.0}, {3, 3.3}, {4, 5.0}, {7, 3.9}};
  const int codes[] = {obs::kAquaticFlow, obs::kAquaticVolume, obs::kAquaticPdc, obs::kAquaticDoc,
                       obs::kAquaticDic};
  const int rows[] = {results::kReachOutflow, results::kReachVolume, results::kReachPDC, results::kReachDOC,
                      results::kReachDIC};
  // The same observations under five codes must land in entries 0 to 4, each paired with its own
  // row of the daily block.
  for (int code : codes) Add(data["Lab"], code, "R1", obs);
  group.CalcFitStatistics(parSet(), 0, false, &data);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ExpectScores(Set("R1"), i, Plain(obs, rows[i]), 6);
  }
}

TEST_F(GroupFit, FourPairsOrNonPositiveObservationsScoreNothing) {
  // Flow has four pairs. Volume has ten observations, but only 1, 2, 3 and 4 are positive, again
  // four pairs. PDC's five pairs are the fewest that get scored.
  Add(data["Lab"], obs::kAquaticFlow, "R1", {{0, 1.0}, {1, 2.0}, {2, 3.0}, {3, 4.0}});
  Add(data["Lab"], obs::kAquaticVolume, "R1",
      {{0, 1.0}, {1, 0.0}, {2, 2.0}, {3, 0.0}, {4, -1.0}, {5, 0.0}, {6, 3.0}, {7, 0.0}, {8, 4.0}, {9, 0.0}});
  Add(data["Lab"], obs::kAquaticPdc, "R1", {{0, 1.0}, {1, 2.0}, {2, 3.0}, {3, 4.0}, {4, 5.0}});
  group.CalcFitStatistics(parSet(), fit::kAllSets, false, &data);
  ExpectNotComputed(Set("R1"), 0);
  ExpectNotComputed(Set("R1"), 1);
  EXPECT_EQ(Set("R1").fitPairCount[2], 5.0);
}

TEST_F(GroupFit, ConstantObservedSeriesIsScoredWithoutAFault) {
  const std::vector<Obs> obs = {{0, 2.0}, {1, 2.0}, {2, 2.0}, {3, 2.0}, {4, 2.0}, {5, 2.0}};
  Add(data["Lab"], obs::kAquaticDic, "R2", obs);
  fpe::Clear();
  // R2's modelled values all lie above 100 against a constant 2, so Nash-Sutcliffe is 0 and r²
  // stays uncomputed, with no floating-point flag raised.
  group.CalcFitStatistics(parSet(), fit::kAllSets, true, &data);
  EXPECT_FALSE(fpe::Raised());
  const CResultsSet& set = Set("R2");
  std::vector<double> o(6, 2.0), m;
  for (int d = 0; d < 6; ++d) m.push_back(Modelled(results::kReachDIC, d) + 100);
  Expected e = PlainFormulas(o, m);
  EXPECT_EQ(set.fitR2[4], fit::kNotComputed);
  EXPECT_EQ(set.fitNashSutcliffe[4], 0.0);
  EXPECT_NEAR_REL(set.fitRmsePercent[4], e.rmse, 1e-12);
  EXPECT_NEAR_REL(set.fitRelativeError[4], e.relative, 1e-12);
  EXPECT_EQ(set.fitPairCount[4], 6.0);
}

TEST_F(GroupFit, DailyMeansTurnTwoSetsOfOneDateIntoOnePair) {
  std::vector<Obs> a, b, mean;
  for (int d = 0; d < 5; ++d) {
    a.push_back({d, 1.0 + d});
    b.push_back({d, 2.0 + 0.5 * d * d});
    mean.push_back({d, (a.back().value + b.back().value) / 2});
  }
  Add(data["A"], obs::kAquaticFlow, "R1", a);
  Add(data["B"], obs::kAquaticFlow, "R1", b);

  // With daily means, the two sets' values on each day become one pair, five pairs in all.
  group.CalcFitStatistics(parSet(), fit::kAllSets, true, &data);
  ExpectScores(Set("R1"), 0, Plain(mean, results::kReachOutflow), 5);

  // Without means, each set's observation is its own pair, ten in all.
  group.CalcFitStatistics(parSet(), fit::kAllSets, false, &data);
  std::vector<Obs> both = a;
  both.insert(both.end(), b.begin(), b.end());
  ExpectScores(Set("R1"), 0, Plain(both, results::kReachOutflow), 10);

  // One set chosen by its position in name order.
  group.CalcFitStatistics(parSet(), 1, true, &data);
  // Index 1 picks B, the second set in name order, alone.
  ExpectScores(Set("R1"), 0, Plain(b, results::kReachOutflow), 5);
}

TEST_F(GroupFit, EveryCallStartsFromNotComputed) {
  // Each call first resets every entry to kNotComputed, so a later call with no set at its index,
  // or with no data, keeps nothing of an earlier score; the loaded data keeps its single item.
  Add(data["Lab"], obs::kAquaticFlow, "R1", {{0, 1.0}, {1, 2.0}, {2, 3.0}, {3, 4.0}, {4, 5.0}});
  group.CalcFitStatistics(parSet(), fit::kAllSets, false, &data);
  ASSERT_EQ(Set("R1").fitPairCount[0], 5.0);
  group.CalcFitStatistics(parSet(), 3, false, &data);  // no set at index 3
  ExpectNotComputed(Set("R1"), 0);
  group.CalcFitStatistics(parSet(), fit::kAllSets, false, &data);
  group.CalcFitStatistics(parSet(), fit::kAllSets, false, nullptr);
  ExpectNotComputed(Set("R1"), 0);
  EXPECT_EQ(data["Lab"].items.size(), 1u);
}
