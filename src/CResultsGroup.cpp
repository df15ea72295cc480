#include "CResultsGroup.h"

#include <climits>
#include <new>
#include <stdexcept>

#include "CParSet.h"
#include "CStructure.h"
#include "TextFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace {

constexpr double kBytesPerMB = 1024.0 * 1024.0;

// Memory that a new group may take, in bytes, or 0 when it cannot be told.
// Sizing a table zero-fills it, so memory promised but not there would end
// the program while the group is built: where the system tells what is still
// available (including free swap) that is the limit, else the physical memory.
double AvailableMemoryBytes() {
  std::ifstream meminfo = textio::OpenRead("/proc/meminfo");
  if (meminfo) {
    double availableKB = -1.0;
    double swapFreeKB = 0.0;
    std::string line;
    while (textio::GetLine(meminfo, line)) {
      double kB = 0.0;
      if (textio::Scan(line.c_str(), "MemAvailable: %lf", &kB) == 1) availableKB = kB;
      if (textio::Scan(line.c_str(), "SwapFree: %lf", &kB) == 1) swapFreeKB = kB;
    }
    if (availableKB >= 0.0) return (availableKB + swapFreeKB) * 1024.0;
  }
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) return static_cast<double>(pages) * static_cast<double>(pageSize);
#endif
  return 0.0;
}

std::string TooLargeMessage(std::size_t setCount, unsigned days, unsigned units, double bytes,
                            double available) {
  std::string text = textio::Format(
      "Not enough memory for the results of %zu reaches over %u days with %u landscape units "
      "(%.0f MB needed",
      setCount, days, units, bytes / kBytesPerMB);
  if (available > 0.0) text += textio::Format(", %.0f MB available", available / kBytesPerMB);
  return text + ").";
}

}  // namespace

std::vector<int> CResultsGroup::YearsOfRun(const dateCl::Date& startDate, unsigned days) {
  std::vector<int> years;
  if (days == 0) return years;
  dateCl::Date last(startDate);
  last += static_cast<double>(days) - 1.0;
  for (int y = startDate.year; y <= last.year; ++y) years.push_back(y);
  return years;
}

CResultsGroup::CResultsGroup(unsigned days, int reachCount, const CParSet& parSet,
                             std::shared_ptr<const CStructure> structure,
                             unsigned landscapeUnitCount)
    : days(static_cast<int>(days)),
      reachCount(reachCount),
      landscapeUnitCount(static_cast<int>(landscapeUnitCount)),
      structure(std::move(structure)) {
  if (!this->structure) throw std::invalid_argument("structure != nullptr");

  // The sets are independent and found by id, so the network's streams are
  // taken in id order rather than walked (a walk would move its cursors).
  std::vector<std::string> ids;
  for (const auto& [streamId, stream] : this->structure->streams) {
    for (const auto& reach : stream.reaches) ids.push_back(reach.id);
  }

  const double bytes =
      static_cast<double>(ids.size()) * CResultsSet::BytesNeeded(days, landscapeUnitCount);
  const double available = AvailableMemoryBytes();
  if (days > static_cast<unsigned>(INT_MAX) || landscapeUnitCount > static_cast<unsigned>(INT_MAX) ||
      (available > 0.0 && bytes > available)) {
    throw std::runtime_error(TooLargeMessage(ids.size(), days, landscapeUnitCount, bytes, available));
  }

  simulatedYears = YearsOfRun(parSet.startDate, days);

  try {
    for (const std::string& id : ids) {
      if (sets.count(id) != 0) continue;  // a repeated id would get an identical empty set
      sets.emplace(id, std::make_unique<CResultsSet>(this->days, parSet, simulatedYears,
                                                     this->landscapeUnitCount,
                                                     results::kGroupLastBlock));
    }
  } catch (const std::bad_alloc&) {
    sets.clear();
    throw std::runtime_error(TooLargeMessage(ids.size(), days, landscapeUnitCount, bytes, 0.0));
  }
}

void CResultsGroup::CalcStatistics() {
  for (auto& [id, set] : sets) set->CalcStatistics();
}
