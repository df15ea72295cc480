/*
 * Holds one reach's names, boundary coordinates and upstream ids. The constructors start from the
 * default id and name, SetNames and SetBoundaries overwrite fields, and AddInput and HasInput keep
 * the list of inflowing reach ids.
 */
#include "CReach.h"

#include <algorithm>

CReach::CReach() : id(kDefaultId), name(kDefaultName) {}

// Delegates to the default constructor and then overwrites both names; the boundaries stay zero
// and the inputs stay empty.
CReach::CReach(const std::string& id_, const std::string& name_) : CReach() { SetNames(id_, name_); }

void CReach::SetNames(const std::string& id_, const std::string& name_) {
  id = id_;
  name = name_;
}

void CReach::SetBoundaries(float upLatitude, float upLongitude, float downLatitude, float downLongitude) {
  upstreamLatitude = upLatitude;
  upstreamLongitude = upLongitude;
  downstreamLatitude = downLatitude;
  downstreamLongitude = downLongitude;
}

void CReach::AddInput(const std::string& reachId) { inputs.push_back(reachId); }

bool CReach::HasInput(const std::string& reachId) const {
  return std::find(inputs.begin(), inputs.end(), reachId) != inputs.end();
}

bool operator==(const CReach& a, const CReach& b) {
  // Floats are compared exactly, and inputs are compared in order, so the same ids in another
  // order make the reaches unequal.
  return a.id == b.id && a.name == b.name && a.upstreamLatitude == b.upstreamLatitude &&
         a.upstreamLongitude == b.upstreamLongitude && a.downstreamLatitude == b.downstreamLatitude &&
         a.downstreamLongitude == b.downstreamLongitude && a.inputs == b.inputs;
}
