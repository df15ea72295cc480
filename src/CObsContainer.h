// Every loaded observation set, by set name.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CObsSet.h"

class CStructure;

class CObsContainer {
 public:
  // Seed of the colour draw, so that a load always gives the same colours.
  static constexpr unsigned kColourSeed = 255;
  static constexpr int kColourModulus = 255;
  static constexpr int kMarkedRed = 255;

  // The set stored under the name; a default set is inserted first when the
  // name is not stored yet.
  CObsSet& operator[](const std::string& name);
  // The set at position i in name order; null when there is none.
  CObsSet* GetByIndex(int i);
  const CObsSet* GetByIndex(int i) const;
  std::vector<std::string> GetNames() const;

  void AddReachNames(const CObsSet& set);
  bool HasReach(const std::string& reachName) const;

  // Draws a colour for every set from the program's generator; then, walking
  // the network downstream-order first, the first set holding an ORGANIC DOC
  // item for a reach turns red.
  void AssignColours();

  std::map<std::string, CObsSet> sets;  // by name, byte-wise order
  CStructure* structure = nullptr;       // not owned; null while none is recorded
  std::set<std::string> reachNames;
};
