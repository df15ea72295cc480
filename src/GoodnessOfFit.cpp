#include "GoodnessOfFit.h"

#include <cmath>

namespace fit {

namespace {
constexpr double kPercent = 100.0;
}

FitValues Score(const std::vector<Pair>& pairs) {
  FitValues result;
  if (pairs.size() <= kTooFewPairs) return result;
  const double n = static_cast<double>(pairs.size());

  double sumObserved = 0.0, sumModelled = 0.0;
  for (const Pair& p : pairs) {
    sumObserved += p.observed;
    sumModelled += p.modelled;
  }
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
  result.nashSutcliffe = ssObserved > 0.0 ? (ssObserved - sse) / ssObserved : 0.0;
  if (ssObserved > 0.0 && ssModelled > 0.0) {
    const double r = crossProducts / (std::sqrt(ssObserved) * std::sqrt(ssModelled));
    result.r2 = r * r;
  }
  result.rmsePercent = std::sqrt(sse / n) * kPercent / meanObserved;
  result.relativeError = kPercent / n * relative;
  result.pairCount = n;
  return result;
}

CObsSet WorkingSet(const CObsContainer* data, int index, bool dailyMeans) {
  CObsSet working;
  if (!data) return working;
  if (index == kAllSets) {
    for (const auto& entry : data->sets) working.AppendItems(entry.second);
  } else if (const CObsSet* set = data->GetByIndex(index)) {
    working = *set;
  }
  working.MergeByTypeAndName();
  if (dailyMeans) working.Normalise();
  return working;
}

}  // namespace fit
