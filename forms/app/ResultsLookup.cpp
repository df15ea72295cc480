/*
 * Each lookup returns null, nullopt, an empty span, 0 or a default date rather than indexing out
 * of range, so callers only need to test the result. FindSet and LargestReachDailyValue refuse a
 * group whose resultsAvailable is false. Days and RunStart read such a group anyway, so a stopped
 * run still gives its windows a period to span.
 */
#include "app/ResultsLookup.h"

#include <algorithm>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "platform/FileEncoding.h"

namespace resultslookup {

bool Available(const CResultsGroup* group) { return group && group->resultsAvailable; }

QString ReachTitle(const CResultsSet* set, const std::string& reachId) {
  return (set ? QStringLiteral("Results for Reach ") : QStringLiteral("No results for Reach ")) +
         platform::FromFileText(reachId);
}

const CResultsSet* FindSet(const CResultsGroup* group, const std::string& reachId, resultfile::Kind kind) {
  if (!Available(group) || !group->Holds(kind)) return nullptr;
  auto it = group->sets.find(reachId);
  return it == group->sets.end() ? nullptr : it->second.get();
}

std::span<const double> Row(const CBaseSeries& table, int row) {
  // The negative test comes first, so the cast to size_t never turns -1 into a huge index.
  if (row < 0 || static_cast<std::size_t>(row) >= table.values.size()) return {};
  return table.values[static_cast<std::size_t>(row)];
}

std::span<const double> ReachDailyRow(const CResultsSet* set, int row) {
  if (!set || set->reachDaily.empty()) return {};
  // Only block results::kWrittenBlock of reachDaily is read; the empty() test covers a set that
  // has no blocks.
  return Row(set->reachDaily[results::kWrittenBlock], row);
}

std::optional<double> LandFluxTotal(const CResultsSet* set, int unit, int flux) {
  if (!set || flux < 0 || flux >= kLandFluxCount) return std::nullopt;
  const std::span<const double> row = Row(set->landTotals, unit);
  // Totals begin at column kFirstLandFluxTotal, so flux 0 is entry 3 and flux 20 is entry 23; a
  // shorter row gives nullopt rather than a wrong column.
  const std::size_t entry = static_cast<std::size_t>(kFirstLandFluxTotal + flux);
  if (entry >= row.size()) return std::nullopt;
  return row[entry];
}

std::span<const double> LandDailyFlux(const CResultsSet* set, int unit, int flux) {
  if (!set || unit < 0 || static_cast<std::size_t>(unit) >= set->landDailyFluxes.size()) return {};
  if (flux < 0 || flux >= kLandFluxCount) return {};
  return Row(set->landDailyFluxes[static_cast<std::size_t>(unit)], flux);
}

int Days(const CResultsGroup* group) { return group ? std::max(group->days, 0) : 0; }

dateCl::Date RunStart(const CResultsGroup* group, const CParSet* parSet) {
  // The first set in map order gives the start date; if that entry's pointer is null, the
  // parameter set's start is used instead.
  if (group && !group->sets.empty() && group->sets.begin()->second) return group->sets.begin()->second->startDate;
  return parSet ? parSet->startDate : dateCl::Date();
}

float LargestReachDailyValue(const CResultsGroup* group, int row, float from) {
  // A caller can fold several rows into one maximum by passing the previous result back in as
  // `from`.
  float m = from;
  if (!Available(group)) return m;
  for (const auto& [id, set] : group->sets)
    for (double v : ReachDailyRow(set.get(), row)) m = std::max(m, static_cast<float>(v));
  return m;
}

}  // namespace resultslookup
