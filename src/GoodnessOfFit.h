// Goodness of fit of modelled against observed values: the scores of one
// reach and variable, and the observations they are computed from.
#pragma once

#include <cstddef>
#include <vector>

#include "CObsContainer.h"
#include "CObsSet.h"
#include "CResultsSet.h"

namespace fit {

// Marks a value that was not computed.
inline constexpr double kNotComputed = results::kFitNotComputed;
// An item is scored only with more pairs than this.
inline constexpr std::size_t kTooFewPairs = 4;
// Set index meaning every loaded set together.
inline constexpr int kAllSets = -1;

struct Pair {
  double observed;
  double modelled;
};

struct FitValues {
  bool computed = false;  // false with kTooFewPairs pairs or fewer
  double r2 = kNotComputed;
  double rmsePercent = kNotComputed;
  double relativeError = kNotComputed;
  double nashSutcliffe = kNotComputed;
  double pairCount = kNotComputed;
};

// Scores the pairs, summing in pair order. r2 comes from centred sums and is
// kNotComputed when either series is constant; Nash-Sutcliffe is 0 when the
// observations are constant. Observed values must be above 0.
FitValues Score(const std::vector<Pair>& pairs);

// The observations to score: the set at `index` in name order, or every
// loaded set with kAllSets; empty when there is none. Items of one variable
// and reach are always merged, and with `dailyMeans` the observations of one
// date become one holding their mean. The loaded data are not changed.
CObsSet WorkingSet(const CObsContainer* data, int index, bool dailyMeans);

}  // namespace fit
