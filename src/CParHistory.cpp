/*
 * Keeps the session's run history in a map ordered by run time and then by label number, so each
 * Add stores a new entry. The cursor is held as a key and looked up again on each use. First
 * places it according to direction, Next steps it, and the Current accessors read the entry it
 * names or throw when it names none.
 */
#include "CParHistory.h"

#include <stdexcept>
#include <utility>

void CParHistory::Add(CParSet set, const std::string& runType) {
  dateCl::Date now;
  now.SetToNow();
  Add(std::move(set), runType, now);
}

void CParHistory::Add(CParSet set, const std::string& runType, const dateCl::Date& runTime) {
  // The counter makes each key unique, so insert_or_assign always inserts: two adds at the same
  // run time become versions 1 and 2, in add order.
  Key key{runTime, versionCounter};
  // The label is set on the stored copy, replacing any description the caller gave.
  set.description = kLabelPrefix + std::to_string(versionCounter);
  entries.insert_or_assign(key, Entry{std::move(set), runType});
  ++versionCounter;
  cursor = key;
}

void CParHistory::First() {
  if (entries.empty()) {
    cursor.reset();
  } else if (direction == 0) {
    cursor = entries.begin()->first;
  } else {
    cursor = entries.rbegin()->first;
  }
}

CParHistory::Map::const_iterator CParHistory::CurrentIterator() const {
  // A cursor that was never set, or was cleared, yields end(), which every caller treats as no
  // entry.
  return cursor ? entries.find(*cursor) : entries.end();
}

bool CParHistory::Next() {
  auto it = CurrentIterator();
  if (it == entries.end()) return false;
  if (direction == 0) {
    ++it;
    // Passing the newest clears the cursor, so every later Next also returns false until First is
    // called.
    if (it == entries.end()) {
      cursor.reset();
      return false;
    }
  } else {
    // Unlike the forward case, the cursor stays on the oldest entry.
    if (it == entries.begin()) return false;
    --it;
  }
  cursor = it->first;
  return true;
}

const CParHistory::Entry& CParHistory::CurrentEntry() const {
  auto it = CurrentIterator();
  if (it == entries.end()) throw std::out_of_range("the history cursor is at no entry");
  return it->second;
}

dateCl::Date CParHistory::CurrentRunTime() const {
  // Called only for its throw when the cursor is at no entry; the time itself comes from the key.
  CurrentEntry();
  return cursor->runTime;
}

bool CParHistory::CurrentSucceeded() const { return CurrentEntry().set.runSucceeded; }

std::string CParHistory::CurrentRunType() const { return CurrentEntry().runType; }

std::string CParHistory::CurrentSetName() const { return CurrentEntry().set.description; }

CParSet CParHistory::GetParSet(const std::string& label) const {
  // Walks in key order, so the first match is the oldest entry with that label.
  for (const auto& [key, entry] : entries)
    if (entry.set.description == label) return entry.set;
  throw std::out_of_range("no parameter history entry is labelled \"" + label + "\"");
}
