#include "CResultsGroup.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>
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

int ThreadsOrHardware(int threads) {
  if (threads > 0) return threads;
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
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
                             std::shared_ptr<const CStructure> structure, unsigned landscapeUnitCount, int threads,
                             const ResultsGroupBuild& build)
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
  const int workers = ThreadsOrHardware(threads);

  // The run that fills the group needs its own working arrays beside it.
  const double bytes = static_cast<double>(ids.size()) * CResultsSet::BytesNeeded(days, landscapeUnitCount) +
                       memorybudget::RunWorkingBytes(days, workers);
  const double available = memorybudget::AvailableBytes(build.memory);
  if (days > static_cast<unsigned>(INT_MAX) || landscapeUnitCount > static_cast<unsigned>(INT_MAX) ||
      !memorybudget::Fits(bytes, available)) {
    throw std::runtime_error(TooLargeMessage(ids.size(), days, landscapeUnitCount, bytes, available));
  }

  simulatedYears = YearsOfRun(parSet.startDate, days);

  // A repeated id would get an identical empty set.
  const std::size_t reachIds = ids.size();
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

  // Sizing a set zero-fills its tables, and for a big run the page faults of
  // that first touch of new memory are most of the group's cost: the sets are
  // built on the run's threads at once, each set whole on one thread.
  std::vector<std::unique_ptr<CResultsSet>> built(ids.size());
  const std::size_t threadsUsed = std::max<std::size_t>(1, std::min<std::size_t>(workers, ids.size()));
  std::vector<std::exception_ptr> failures(threadsUsed);
  std::atomic<std::size_t> next{0};
  auto buildSets = [&](std::size_t worker) {
    try {
      for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < built.size();) {
        if (build.beforeEachSet) build.beforeEachSet();
        built[i] = std::make_unique<CResultsSet>(this->days, parSet, simulatedYears, this->landscapeUnitCount,
                                                 results::kGroupLastBlock);
      }
    } catch (...) {
      failures[worker] = std::current_exception();
      next.store(built.size(), std::memory_order_relaxed);  // the others stop at their next set
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(threadsUsed - 1);
    for (std::size_t w = 1; w < threadsUsed; ++w) {
      try {
        helpers.emplace_back(buildSets, w);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones there do the rest
      }
    }
    buildSets(0);
  }  // the helpers are joined here

  for (const std::exception_ptr& failure : failures) {
    if (!failure) continue;
    try {
      std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
      throw std::runtime_error(TooLargeMessage(reachIds, days, landscapeUnitCount, bytes, 0.0));
    }
  }
  for (std::size_t i = 0; i < ids.size(); ++i) sets.emplace(std::move(ids[i]), std::move(built[i]));
}

void CResultsGroup::CalcStatistics() {
  for (auto& [id, set] : sets) set->CalcStatistics();
  held_.set(static_cast<std::size_t>(resultfile::Kind::kStatistics));
}
