// Checked reads of a results group for the windows. A parameter set or a
// network loaded after the run can name reaches, days or landscape units the
// results do not have; every window reads through these, so such a lookup
// gives "nothing" instead of reading past the results.
#pragma once

#include <span>
#include <string>

class CBaseSeries;
class CResultsGroup;
class CResultsSet;

namespace resultslookup {

// The set of the reach, or null (no group, no results, no such reach).
const CResultsSet* FindSet(const CResultsGroup* group, const std::string& reachId);

// Row `row` of a table, as many days as it holds; empty when the row is not there.
std::span<const double> Row(const CBaseSeries& table, int row);

// Row `row` of the reach's daily in-stream table (outflow, volume, PDC, DOC,
// DIC, temperature...); empty when the set or row is missing.
std::span<const double> ReachDailyRow(const CResultsSet* set, int row);

// Days the group's daily tables cover (0 without a group).
int Days(const CResultsGroup* group);

// The largest value of a daily in-stream row over every reach and day of the
// group, starting from `from`, in single precision as the charts' maxima are.
float LargestReachDailyValue(const CResultsGroup* group, int row, float from);

}  // namespace resultslookup
