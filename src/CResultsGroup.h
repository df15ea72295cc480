// The results of one model run (calibration or scenario), or of one set of
// result files loaded back: one results set per reach, found by reach id.
#pragma once

#include <cstddef>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CResultsSet.h"
#include "DATECL.h"

class CParSet;
class CStructure;

class CResultsGroup {
 public:
  // The program's version text, written into the header of every result file.
  static inline const std::string versionString = "2.0.0 BETA 14";

  // One empty set per reach of `structure`, each sized for `days` days and
  // `landscapeUnitCount` units; `parSet` is read for its start date. The
  // group shares ownership of the network, so it stays valid when the
  // caller replaces its own. Throws std::invalid_argument without a network
  // and std::runtime_error, naming the size, when the sets cannot fit in memory.
  CResultsGroup(unsigned days, int reachCount, const CParSet& parSet,
                std::shared_ptr<const CStructure> structure, unsigned landscapeUnitCount);
  CResultsGroup(const CResultsGroup&) = delete;
  CResultsGroup& operator=(const CResultsGroup&) = delete;
  ~CResultsGroup() = default;

  // Statistics and percentiles of every set, in id order.
  void CalcStatistics();

  // Calendar years from the year of `startDate` to the year of its day
  // `days` - 1, ascending; empty for a run of no days.
  static std::vector<int> YearsOfRun(const dateCl::Date& startDate, unsigned days);

  bool saved = false;
  // Iterated in ascending order of the id text, not in network order.
  std::map<std::string, std::unique_ptr<CResultsSet>> sets;
  int days = 0;
  int reachCount = 0;
  int landscapeUnitCount = 0;
  bool resultsAvailable = false;
  bool dateColumn = false;
  // The network the group was built from; walkers take a copy to walk.
  std::shared_ptr<const CStructure> structure;
  std::ofstream out;
  std::string parameterFileLine;
  std::string createdLine;
  int writeHeaders = 0;
  std::vector<int> simulatedYears;
};
