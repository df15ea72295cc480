// The parameter sets used by the runs of this program session, each stored
// with the moment of its run, labelled "Version N" and tagged with the run
// type ("Calibration" or "Scenario"). Nothing of it is written to a file.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "CParSet.h"
#include "DATECL.h"

class CParHistory {
 public:
  static constexpr const char* kLabelPrefix = "Version ";

  CParHistory() = default;

  // Stores a copy of the set, stamped with the local date and time, under
  // the next label; the cursor moves to the new entry.
  void Add(CParSet set, const std::string& runType);
  // The same with a given run time (the clock is read by the overload above).
  void Add(CParSet set, const std::string& runType, const dateCl::Date& runTime);

  // Cursor to the oldest entry (direction 0) or the newest (any other
  // direction); no entry when the history is empty.
  void First();
  // One entry further in the order of `direction`. Oldest-first: false when
  // it passes the newest, leaving the cursor at no entry. Newest-first:
  // false without moving when the cursor is on the oldest.
  bool Next();

  // The entry at the cursor; std::out_of_range when the cursor is at no entry.
  dateCl::Date CurrentRunTime() const;
  bool CurrentSucceeded() const;
  std::string CurrentRunType() const;
  std::string CurrentSetName() const;

  // A copy of the set of the oldest entry labelled `label`;
  // std::out_of_range when no entry bears it.
  CParSet GetParSet(const std::string& label) const;

  std::size_t Size() const { return entries.size(); }

  // 0: oldest entry first; any other value: newest first.
  int direction = 0;

 private:
  // Two runs stored within the same second must both be kept, so the run
  // time alone cannot be the key: the label number breaks the tie.
  struct Key {
    dateCl::Date runTime;
    int version = 0;
    bool operator<(const Key& other) const {
      if (runTime.julianDay != other.runTime.julianDay) return runTime.julianDay < other.runTime.julianDay;
      return version < other.version;
    }
  };
  struct Entry {
    CParSet set;
    std::string runType;
  };
  using Map = std::map<Key, Entry>;

  const Entry& CurrentEntry() const;
  Map::const_iterator CurrentIterator() const;

  Map entries;
  // Held as a key, not an iterator, so that a copied history is independent.
  std::optional<Key> cursor;
  int versionCounter = 1;
};
