/*
 * Scores modelled against observed values. WorkingSet gathers and merges the observations.
 * CalcFitStatistics pairs each observation item with the matching row of its reach's daily table.
 * Score turns each list of pairs into r2, RMSE percent, relative error, Nash-Sutcliffe and the
 * pair count. Earlier scores are reset before any are written, so an item that cannot be scored
 * leaves its slots as the reset left them.
 */
#include "GoodnessOfFit.h"

#include <algorithm>
#include <cmath>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "ObsVariables.h"

namespace fit {

namespace {
constexpr double kPercent = 100.0;
}

FitValues Score(const std::vector<Pair>& pairs) {
  FitValues result;
  // With 4 pairs or fewer, computed stays false and every value stays kNotComputed.
  if (pairs.size() <= kTooFewPairs) return result;
  const double n = static_cast<double>(pairs.size());

  double sumObserved = 0.0, sumModelled = 0.0;
  for (const Pair& p : pairs) {
    sumObserved += p.observed;
    sumModelled += p.modelled;
  }
  // The means come first, so the second pass can form centred sums.
  const double meanObserved = sumObserved / n;
  const double meanModelled = sumModelled / n;

  // Second pass: squared error, centred sums and relative error.
  double sse = 0.0, ssObserved = 0.0, ssModelled = 0.0, crossProducts = 0.0, relative = 0.0;
  for (const Pair& p : pairs) {
    const double error = p.observed - p.modelled;
    const double dObserved = p.observed - meanObserved;
    const double dModelled = p.modelled - meanModelled;
    sse += error * error;
    ssObserved += dObserved * dObserved;
    ssModelled += dModelled * dModelled;
    crossProducts += dObserved * dModelled;
    relative += error / p.observed;
  }

  result.computed = true;
  // This is 1 - SSE / SSobs. Observed 1..5 (SSobs 10) with each modelled value one higher gives
  // SSE 5 and so 0.5.
  result.nashSutcliffe = ssObserved > 0.0 ? (ssObserved - sse) / ssObserved : 0.0;
  if (ssObserved > 0.0 && ssModelled > 0.0) {
    // Pearson r; in that example r = 1 and so r2 = 1 although Nash-Sutcliffe is only 0.5.
    const double r = crossProducts / std::sqrt(ssObserved * ssModelled);  // one root of the product
    result.r2 = r * r;
  }
  // The root mean squared error as a percent of the observed mean; the example gives sqrt(5 / 5) *
  // 100 / 3 = 33.3.
  result.rmsePercent = std::sqrt(sse / n) * kPercent / meanObserved;
  // The mean of (observed - modelled) / observed in percent, negative where the model runs high;
  // the example gives about -45.7.
  result.relativeError = kPercent / n * relative;
  result.pairCount = n;
  return result;
}

CObsSet WorkingSet(const CObsContainer* data, int index, bool dailyMeans) {
  CObsSet working;
  if (!data) return working;
  if (index == kAllSets) {
    // Each set's items are appended in the map's order, and the merge below joins items that share
    // a variable and reach.
    for (const auto& entry : data->sets) working.AppendItems(entry.second);
  } else if (const CObsSet* set = data->GetByIndex(index)) {
    working = *set;
  }
  working.MergeByTypeAndName();
  if (dailyMeans) working.Normalise();
  return working;
}

}  // namespace fit

namespace {

// The in-stream variables that can be scored and the row of the reach's
// daily table each is paired with.
struct ScoredVariable {
  int code;
  int reachRow;
};
// Codes not in this table are skipped when scoring.
constexpr ScoredVariable kScoredVariables[] = {
    {obs::kAquaticFlow, results::kReachOutflow},  {obs::kAquaticVolume, results::kReachVolume}, {obs::kAquaticPdc, results::kReachPDC},
    {obs::kAquaticDoc, results::kReachDOC},       {obs::kAquaticDic, results::kReachDIC},
};

const ScoredVariable* FindScored(int code) {
  for (const ScoredVariable& v : kScoredVariables)
    if (v.code == code) return &v;
  return nullptr;
}

// Whole days, so that a time of day on either date does not count.
long WholeDay(const dateCl::Date& date) { return static_cast<long>(date.julianDay); }

// Positive observations inside the run, each with the modelled value of its day.
void PairUp(const CObsItem& item, const CBaseSeries::Row& modelled, long startDay, std::vector<fit::Pair>& pairs) {
  // The vector is reused for each item, so the old pairs are dropped first.
  pairs.clear();
  const std::size_t n = std::min(item.dates.size(), item.values.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double observed = item.values[i];
    // Written as a negation so that NaN is skipped too; Score divides by each observed value.
    if (!(observed > 0.0)) continue;
    // An observation on the start day pairs with modelled[0].
    const long t = WholeDay(item.dates[i]) - startDay;
    if (t < 0 || static_cast<std::size_t>(t) >= modelled.size()) continue;
    pairs.push_back({observed, modelled[static_cast<std::size_t>(t)]});
  }
}

}  // namespace

void CResultsGroup::ResetFitStatistics() {
  for (auto& entry : sets)
    if (entry.second) entry.second->ResetFitStatistics();
}

void CResultsGroup::CalcFitStatistics(const CParSet& parSet, int setIndex, bool dailyMeans,
                                      const CObsContainer* observed) {
  const CObsSet working = fit::WorkingSet(observed, setIndex, dailyMeans);
  ResetFitStatistics();
  fitSetIndex = setIndex;
  fitDailyMeans = dailyMeans;
  // Whole days, so a start time of day does not shift the pairing.
  const long startDay = WholeDay(parSet.startDate);
  std::vector<fit::Pair> pairs;
  for (const auto& item : working.items) {
    auto found = sets.find(item->reachName);
    if (found == sets.end() || !found->second) continue;
    const ScoredVariable* variable = FindScored(item->GetType());
    if (!variable) continue;
    CResultsSet& set = *found->second;
    // Only the written block is scored; a reach whose table is too short is skipped.
    if (set.reachDaily.size() <= static_cast<std::size_t>(results::kWrittenBlock)) continue;
    const CBaseSeries& daily = set.reachDaily[results::kWrittenBlock];
    if (daily.values.size() <= static_cast<std::size_t>(variable->reachRow)) continue;

    PairUp(*item, daily.values[static_cast<std::size_t>(variable->reachRow)], startDay, pairs);
    const fit::FitValues values = fit::Score(pairs);
    if (!values.computed) continue;
    // Score slots are indexed by variable code minus one.
    const std::size_t index = static_cast<std::size_t>(variable->code - 1);
    if (index >= set.fitR2.size()) continue;
    set.fitR2[index] = values.r2;
    set.fitRmsePercent[index] = values.rmsePercent;
    set.fitRelativeError[index] = values.relativeError;
    set.fitNashSutcliffe[index] = values.nashSutcliffe;
    set.fitPairCount[index] = values.pairCount;
  }
}
