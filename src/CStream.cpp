/*
 * Keeps a stream's reaches in stored order and walks them with an integer cursor that FirstReach
 * resets and NextReach advances no further than reaches.size(). CurrentReach and the indexed
 * accessors throw std::out_of_range rather than read past the list. AppendChainedReach links each
 * new reach to the previous one by boundaries and input, which the downstream lookups then search.
 */
#include "CStream.h"

#include <stdexcept>

CStream::CStream() { Set(kDefaultId, 0, kDefaultName); }

void CStream::Set(const std::string& id_, std::uint16_t order_, const std::string& name_) {
  id = id_;
  order = order_;
  name = name_;
  lakeCount = 0;
}

bool CStream::FirstReach() {
  reachCursor = 0;
  return HasCurrentReach();
}

bool CStream::NextReach() {
  // Stops at the end so that a repeated call never leaves the list.
  if (HasCurrentReach()) ++reachCursor;
  return HasCurrentReach();
}

bool CStream::HasCurrentReach() const {
  // The negative check guards against a cursor set directly, since reachCursor is a public int.
  return reachCursor >= 0 && static_cast<std::size_t>(reachCursor) < reaches.size();
}

CReach& CStream::CurrentReach() {
  if (!HasCurrentReach()) throw std::out_of_range("stream " + id + ": the reach walk stands on no reach");
  return reaches[static_cast<std::size_t>(reachCursor)];
}

const CReach& CStream::CurrentReach() const {
  if (!HasCurrentReach()) throw std::out_of_range("stream " + id + ": the reach walk stands on no reach");
  return reaches[static_cast<std::size_t>(reachCursor)];
}

const std::string& CStream::CurrentReachId() const { return CurrentReach().id; }

CReach& CStream::Reach(std::size_t i) { return reaches.at(i); }
const CReach& CStream::Reach(std::size_t i) const { return reaches.at(i); }
const std::string& CStream::ReachId(std::size_t i) const { return reaches.at(i).id; }

void CStream::AppendChainedReach(const std::string& reachId, const std::string& reachName, float downLatitude,
                                 float downLongitude) {
  CReach reach(reachId, reachName);
  // The first reach has no predecessor, so its upstream end is 0, 0 and it gets no input.
  if (reaches.empty()) {
    reach.SetBoundaries(0.0f, 0.0f, downLatitude, downLongitude);
  } else {
    const CReach& previous = reaches.back();
    reach.SetBoundaries(previous.downstreamLatitude, previous.downstreamLongitude, downLatitude, downLongitude);
    // Recording the previous id as an input is what HasDownstreamReach and GetDownstreamReach
    // later find.
    reach.AddInput(previous.id);
  }
  reaches.push_back(std::move(reach));
}

bool CStream::HasDownstreamReach(const std::string& reachId) const {
  for (const CReach& reach : reaches)
    if (reach.HasInput(reachId)) return true;
  return false;
}

CReach CStream::GetDownstreamReach(const std::string& reachId) const {
  for (const CReach& reach : reaches)
    if (reach.HasInput(reachId)) return reach;
  return CReach();
}

void CStream::SetRiverPar(const CRiverPar& par) {
  riverPar.initialValues = par.initialValues;
  riverPar.parameters = par.parameters;
}

// A linear search: when ids repeat, the lowest index wins, and kNoReach (-1) can never equal a
// valid index.
int FindReachIndex(const CStream& stream, const std::string& reachId) {
  for (std::size_t i = 0; i < stream.reaches.size(); ++i)
    if (stream.reaches[i].id == reachId) return static_cast<int>(i);
  return CStream::kNoReach;
}
