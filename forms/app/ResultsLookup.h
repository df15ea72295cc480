// Checked reads of a results group for the windows. A parameter set or a
// network loaded after the run can name reaches, days or landscape units the
// results do not have; every window reads through these, so such a lookup
// gives "nothing" instead of reading past the results. A stopped or failed
// run leaves its group in place, part written and the rest zeros: the
// lookups give nothing of it either, so no window shows a number of it.
#pragma once

#include <QString>

#include <optional>
#include <span>
#include <string>

#include "DATECL.h"
#include "ResultFileFormat.h"

class CBaseSeries;
class CParSet;
class CResultsGroup;
class CResultsSet;

namespace resultslookup {

// Whether a window may show the group: it holds the results of a run that
// completed or of result files read back.
bool Available(const CResultsGroup* group);

// The title over a reach's results: "Results for Reach " and its id, or
// "No results for Reach " and its id when there is no set to show.
QString ReachTitle(const CResultsSet* set, const std::string& reachId);

// The set of the reach, or null (no group, no results, no such reach). A
// window of a kind of results other than the reaches' daily values names
// it: results read back from files that did not hold that kind give no set,
// so the window says there are none instead of drawing the zeros of a
// fresh group.
const CResultsSet* FindSet(const CResultsGroup* group, const std::string& reachId,
                           resultfile::Kind kind = resultfile::Kind::kAquatic);

// Row `row` of a table, as many days as it holds; empty when the row is not there.
std::span<const double> Row(const CBaseSeries& table, int row);

// Row `row` of the reach's daily in-stream table (outflow, volume, PDC, DOC,
// DIC, temperature...); empty when the set or row is missing.
std::span<const double> ReachDailyRow(const CResultsSet* set, int row);

// The 21 land-phase carbon fluxes of a landscape unit, by flux index:
// run totals are entries 3.. of the unit's row of `landTotals` (kg C / ha),
// daily values rows 0.. of the unit's `landDailyFluxes` table (kg C / ha / day).
inline constexpr int kLandFluxCount = 21;
inline constexpr int kFirstLandFluxTotal = 3;

// Run total of flux `flux` of landscape unit `unit`; none when the set does not hold it.
std::optional<double> LandFluxTotal(const CResultsSet* set, int unit, int flux);
// Daily values of flux `flux` of landscape unit `unit`; empty when the set does not hold them.
std::span<const double> LandDailyFlux(const CResultsSet* set, int unit, int flux);

// Days the group's run covers (0 without a group), also of a run that did
// not complete: the period its windows' axes span while they show no set.
int Days(const CResultsGroup* group);

// The first day of the group's run (every set of a group starts on it); the
// parameter set's start without one, a default date without either.
dateCl::Date RunStart(const CResultsGroup* group, const CParSet* parSet);

// The largest value of a daily in-stream row over every reach and day of the
// group, starting from `from`, in single precision as the charts' maxima are.
float LargestReachDailyValue(const CResultsGroup* group, int row, float from);

}  // namespace resultslookup
