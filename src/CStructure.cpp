/*
 * Keeps streams in a map by id and a multimap from stream order to id, and walks the multimap by a
 * numeric position so that either direction works without iterators. AddStream keeps both
 * containers in step, with one entry each. StreamOfReach and FindReach move reach cursors while
 * they search, whereas ReachById, StreamHolding and the Ordered functions use indices and leave
 * every cursor alone.
 */
#include "CStructure.h"

#include <iterator>
#include <stdexcept>

bool CStructure::AddStream(const CStream& stream) {
  // Checking the id first keeps streamOrder from gaining a second entry for a stream that the map
  // would not replace.
  if (streams.count(stream.id) != 0) return false;
  streams.emplace(stream.id, stream);
  // A multimap inserts after the entries of equal key, keeping the order added.
  streamOrder.emplace(stream.order, stream.id);
  return true;
}

bool CStructure::FirstStream() {
  // The descending walk starts on the last index entry, the highest order. An empty index takes
  // position 0, which equals its size, so HasCurrentStream returns false.
  if (walkDirection == kAscending || streamOrder.empty())
    walkPosition = 0;
  else
    walkPosition = streamOrder.size() - 1;
  for (auto& entry : streams) entry.second.FirstReach();
  return HasCurrentStream();
}

bool CStructure::NextStream() {
  if (walkDirection == kAscending) {
    // The ascending walk stops at size, the off-the-end position, so repeated calls keep returning
    // false.
    if (walkPosition < streamOrder.size()) ++walkPosition;
    return HasCurrentStream();
  }
  // Position 0 ends the descending walk without moving, since the unsigned index cannot step below
  // 0. A position at or past size means the walk stands on no stream.
  if (walkPosition == 0 || walkPosition >= streamOrder.size()) return false;
  --walkPosition;
  return true;
}

bool CStructure::HasCurrentStream() const { return walkPosition < streamOrder.size(); }

CStream& CStructure::CurrentStream() {
  if (!HasCurrentStream()) throw std::out_of_range("the stream walk stands on no stream");
  // std::next on a multimap steps one entry at a time, so each call costs time linear in the
  // position.
  auto entry = std::next(streamOrder.begin(), static_cast<std::ptrdiff_t>(walkPosition));
  return GetStream(entry->second);
}

CStream& CStructure::GetStream(const std::string& streamId) {
  auto it = streams.find(streamId);
  if (it == streams.end()) throw std::out_of_range("no stream with id " + streamId);
  return it->second;
}

const CStream& CStructure::GetStream(const std::string& streamId) const {
  auto it = streams.find(streamId);
  if (it == streams.end()) throw std::out_of_range("no stream with id " + streamId);
  return it->second;
}

bool CStructure::HasStream(const std::string& streamId) const { return streams.count(streamId) != 0; }

CStream& CStructure::StreamOfReach(const std::string& reachId) {
  for (auto& entry : streams) {
    CStream& stream = entry.second;
    // A stream without reaches is skipped, because entering the loop would call CurrentReachId
    // with no reach and throw.
    if (!stream.FirstReach()) continue;
    do {
      // Returning here leaves the cursor on the match, which FindReach then reads through
      // CurrentReach.
      if (stream.CurrentReachId() == reachId) return stream;
    } while (stream.NextReach());
  }
  throw std::out_of_range("no reach with id " + reachId);
}

CReach& CStructure::FindReach(const std::string& reachId) { return StreamOfReach(reachId).CurrentReach(); }

bool CStructure::HasReach(const std::string& reachId) const { return ReachById(reachId).has_value(); }

std::optional<CReach> CStructure::ReachById(const std::string& reachId) const {
  for (const auto& entry : streams) {
    int index = FindReachIndex(entry.second, reachId);
    if (index != CStream::kNoReach) return entry.second.reaches[static_cast<std::size_t>(index)];
  }
  return std::nullopt;
}

const CStream* CStructure::StreamHolding(const std::string& reachId) const {
  for (const auto& entry : streams)
    if (FindReachIndex(entry.second, reachId) != CStream::kNoReach) return &entry.second;
  return nullptr;
}

bool CStructure::HasDownstreamReach(const std::string& reachId) const {
  for (const auto& entry : streams)
    if (entry.second.HasDownstreamReach(reachId)) return true;
  return false;
}

CReach CStructure::GetDownstreamReach(const std::string& reachId) const {
  for (const auto& entry : streams)
    if (entry.second.HasDownstreamReach(reachId)) return entry.second.GetDownstreamReach(reachId);
  return CReach();
}

std::vector<std::string> CStructure::OrderedStreamIds(int direction) const {
  std::vector<std::string> ids;
  ids.reserve(streamOrder.size());
  if (direction == kAscending)
    for (const auto& entry : streamOrder) ids.push_back(entry.second);
  else
    for (auto it = streamOrder.rbegin(); it != streamOrder.rend(); ++it) ids.push_back(it->second);
  return ids;
}

std::vector<CStream> CStructure::OrderedStreams(int direction) const {
  std::vector<CStream> ordered;
  ordered.reserve(streamOrder.size());
  // Each stream is copied, so changes made to the snapshot do not reach the network.
  for (const std::string& id : OrderedStreamIds(direction)) ordered.push_back(GetStream(id));
  return ordered;
}

std::vector<std::string> CStructure::OrderedReachIds(int direction) const {
  std::vector<std::string> ids;
  for (const std::string& streamId : OrderedStreamIds(direction))
    for (const CReach& reach : GetStream(streamId).reaches) ids.push_back(reach.id);
  return ids;
}
