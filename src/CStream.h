#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "CReach.h"
#include "CRiverPar.h"

namespace tinyxml2 {
class XMLElement;
}

// One stream of the river network: its reaches in stored order (upstream
// first) with a reach cursor for the walk, and its in-stream river values.
class CStream {
 public:
  static constexpr const char* kDefaultId = "1";
  static constexpr const char* kDefaultName = "<none>";
  // Index returned by FindReachIndex for an id the stream does not hold.
  static constexpr int kNoReach = -1;

  CStream();

  // Sets id, order and name; the lake count goes back to 0.
  void Set(const std::string& id, std::uint16_t order, const std::string& name);

  // Reach walk. FirstReach returns false when the stream has no reach;
  // NextReach returns false once the cursor has passed the last reach and
  // never moves it further.
  bool FirstReach();
  bool NextReach();
  bool HasCurrentReach() const;
  // The reach at the cursor; std::out_of_range when the cursor is past the
  // last reach (also on a stream without reaches).
  CReach& CurrentReach();
  const CReach& CurrentReach() const;
  const std::string& CurrentReachId() const;
  // std::out_of_range when i is not below the number of reaches.
  CReach& Reach(std::size_t i);
  const CReach& Reach(std::size_t i) const;
  const std::string& ReachId(std::size_t i) const;

  // Builders of a one-stream network: appends a reach that starts where the
  // last one ends (0, 0 for the first) and has the last one as its only input.
  void AppendChainedReach(const std::string& id, const std::string& name, float downLatitude, float downLongitude);

  // True when some reach of this stream lists the id among its inputs.
  bool HasDownstreamReach(const std::string& reachId) const;
  // A copy of the first such reach; a default reach when none does.
  CReach GetDownstreamReach(const std::string& reachId) const;

  void SetRiverPar(const CRiverPar& par);

  // XML parameter file: appends the stream's container (name, order,
  // reach count) with its river values.
  void WriteXml(tinyxml2::XMLElement& group) const;
  // Takes name, order (low 16 bits) and river values from a stream
  // container; returns the element after the last record.
  const tinyxml2::XMLElement* ReadXml(const tinyxml2::XMLElement& container);

  // Reads one stream block of a structure file with its reaches; throws
  // textio::FileError naming the line (counted from the start of this read).
  void Read(std::istream& in);

  std::string id;
  std::string name;
  std::uint16_t order = 0;
  std::vector<CReach> reaches;
  int reachCursor = 0;     // index into reaches; == reaches.size() when past the end
  int reachCountRead = 0;  // reach count of the structure file, the reader's loop bound
  int lakeCount = 0;       // read, written and copied; used by nothing else
  CRiverPar riverPar;
};

// Index from 0 of the first reach of the stream with that id, or
// CStream::kNoReach when it has none (so absence is never mistaken for the
// first reach).
int FindReachIndex(const CStream& stream, const std::string& reachId);

// Stream block of a structure file, each reach followed by its empty line.
std::ostream& operator<<(std::ostream& out, const CStream& stream);
std::istream& operator>>(std::istream& in, CStream& stream);
