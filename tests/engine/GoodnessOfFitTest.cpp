#include "GoodnessOfFit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FloatingPointError.h"
#include "support/Tolerance.h"

namespace {

// The textbook formulas, written out independently of the scoring code.
struct Expected {
  double r2, rmse, relative, nash;
};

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
    rel += (o[i] - m[i]) / o[i];
  }
  double r = (som - n * ob * mb) / std::sqrt((so2 - n * ob * ob) * (sm2 - n * mb * mb));
  return {r * r, std::sqrt(sse / n) * 100 / ob, 100 / n * rel, sso > 0 ? (sso - sse) / sso : 0.0};
}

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Expected e = PlainFormulas(c.o, c.m);
    fit::FitValues v = fit::Score(Pairs(c.o, c.m));
    ASSERT_TRUE(v.computed);
    EXPECT_NEAR_REL(v.r2, e.r2, 1e-9);
    EXPECT_NEAR_REL(v.rmsePercent, e.rmse, 1e-12);
    EXPECT_NEAR_REL(v.relativeError, e.relative, 1e-12);
    EXPECT_NEAR_REL(v.nashSutcliffe, e.nash, 1e-12);
    EXPECT_EQ(v.pairCount, static_cast<double>(c.o.size()));
  }
}

TEST(GoodnessOfFitTest, PerfectModelScoresOne) {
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
    fpe::Clear();
    fit::FitValues v = fit::Score(Pairs(c.o, c.m));
    EXPECT_FALSE(fpe::Raised());
    ASSERT_TRUE(v.computed);
    EXPECT_EQ(v.r2, fit::kNotComputed);
    EXPECT_EQ(v.nashSutcliffe, c.nash);
    EXPECT_NEAR_REL(v.rmsePercent, e.rmse, 1e-12);
    EXPECT_NEAR_REL(v.relativeError, e.relative, 1e-12);
    EXPECT_EQ(v.pairCount, 5.0);
  }
}

TEST(GoodnessOfFitTest, FourPairsOrFewerScoreNothing) {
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

CObsSet SetOf(const std::string& name, const std::vector<std::pair<int, double>>& dayValues, int type = 1,
              const std::string& reach = "R1") {
  CObsSet set(name);
  auto item = std::make_unique<CObsItem>(0, reach, type);
  for (const auto& [day, value] : dayValues) {
    item->dates.push_back(dateCl::Date(1, day, 2001));
    item->values.push_back(value);
  }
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

  CObsSet all = fit::WorkingSet(&data, fit::kAllSets, false);
  ASSERT_EQ(all.items.size(), 2u);
  EXPECT_EQ(all.items[0]->values, (std::vector<double>{2.0, 4.0, 6.0, 8.0}));
  EXPECT_EQ(all.items[1]->GetType(), 4);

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
  set.AppendItems(SetOf("A", {{1, 6.0}}));
  data["A"] = set;
  data["B"] = SetOf("B", {{5, 1.0}}, 2);

  for (int index : {0, fit::kAllSets}) {
    SCOPED_TRACE(index);
    CObsSet merged = fit::WorkingSet(&data, index, false);
    ASSERT_GE(merged.items.size(), 1u);
    EXPECT_EQ(merged.items[0]->values, (std::vector<double>{2.0, 4.0, 6.0}));
    CObsSet means = fit::WorkingSet(&data, index, true);
    EXPECT_EQ(means.items[0]->values, (std::vector<double>{4.0, 4.0}));
  }
  ASSERT_EQ(fit::WorkingSet(&data, 1, false).items.size(), 1u);
  EXPECT_EQ(fit::WorkingSet(&data, 1, false).items[0]->GetType(), 2);
  EXPECT_TRUE(fit::WorkingSet(&data, 2, false).items.empty());
  EXPECT_TRUE(fit::WorkingSet(&data, -2, false).items.empty());
  EXPECT_TRUE(fit::WorkingSet(nullptr, fit::kAllSets, true).items.empty());
  const CObsContainer empty;
  EXPECT_TRUE(fit::WorkingSet(&empty, fit::kAllSets, true).items.empty());
}
