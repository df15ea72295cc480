#include "CResultsGroup.h"

#include <climits>
#include <new>
#include <stdexcept>
#include <thread>

#include "CParSet.h"
#include "CStructure.h"
#include "MemoryBudget.h"
#include "TextFile.h"

namespace {

std::string TooLargeMessage(std::size_t setCount, unsigned days, unsigned units, double bytes,
                            double available) {
  return memorybudget::Shortfall(
      textio::Format("Not enough memory for a run of %zu reaches over %u days with %u landscape units", setCount,
                     days, units),
      bytes, available);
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

  // The run that fills the group needs its own working arrays beside it.
  const double bytes = static_cast<double>(ids.size()) * CResultsSet::BytesNeeded(days, landscapeUnitCount) +
                       memorybudget::RunWorkingBytes(days, static_cast<int>(std::thread::hardware_concurrency()));
  const double available = memorybudget::AvailableBytes();
  if (days > static_cast<unsigned>(INT_MAX) || landscapeUnitCount > static_cast<unsigned>(INT_MAX) ||
      !memorybudget::Fits(bytes, available)) {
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
