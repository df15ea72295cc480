/*
 * Builds, copies and moves a parameter set and splits landscape-unit name lines. Both constructors
 * list every member except startDate, which is assigned in the body so its stored day number is
 * taken over rather than recomputed. A member left out of either list is default-initialised in
 * the copy or the move. A new set starts with one zeroed block per default landscape unit.
 */
#include "CParSet.h"

#include <utility>

CParSet::CParSet() { ResetLandscapeUnits(); }

CParSet::CParSet(const CParSet& other)
    : landscapeLongNames(other.landscapeLongNames),
      landscapeShortNames(other.landscapeShortNames),
      changed(other.changed),
      timeSteps(other.timeSteps),
      reachCount(other.reachCount),
      description(other.description),
      fileName(other.fileName),
      cellPars(other.cellPars),
      riverPar(other.riverPar),
      reachPars(other.reachPars),
      subPars(other.subPars),
      changeLog(other.changeLog),
      landscapeUnitCount(other.landscapeUnitCount),
      runSucceeded(other.runSucceeded) {
  startDate = other.startDate;
}

CParSet::CParSet(CParSet&& other) noexcept
    : landscapeLongNames(std::move(other.landscapeLongNames)),
      landscapeShortNames(std::move(other.landscapeShortNames)),
      changed(other.changed),
      timeSteps(other.timeSteps),
      reachCount(other.reachCount),
      description(std::move(other.description)),
      fileName(std::move(other.fileName)),
      cellPars(std::move(other.cellPars)),
      riverPar(std::move(other.riverPar)),
      reachPars(std::move(other.reachPars)),
      subPars(std::move(other.subPars)),
      changeLog(std::move(other.changeLog)),
      landscapeUnitCount(other.landscapeUnitCount),
      runSucceeded(other.runSucceeded) {
  // Assigned, not moved, for the same reason as in the copy constructor.
  startDate = other.startDate;
}

void CParSet::ResetLandscapeUnits() {
  cellPars.clear();
  // A count of zero or below leaves no blocks.
  if (landscapeUnitCount > 0) cellPars.resize(static_cast<std::size_t>(landscapeUnitCount));
}

void CParSet::SplitNameList(std::vector<std::string>& names, const std::string& line) {
  std::string field;
  bool quoted = false;
  for (char c : line) {
    // Example: a,"b,c",d gives the three names a, b,c and d.
    if (c == '"' || c == '\n') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      names.push_back(field);
      field.clear();
    } else if (field.size() < kMaxNameLength) {
      field += c;
    }
  }
  // An empty line still appends one empty name, and a trailing comma adds an empty last name.
  names.push_back(field);
}

void CParSet::AddChangeLogEntry(const std::string& line) { changeLog.push_back(line); }
