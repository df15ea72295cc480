#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CStream.h"

namespace tinyxml2 {
class XMLElement;
}

// The river network: streams by id, an index of streams by stream order and
// the walk over them. A plain value: copies are complete and independent
// (the walk position is an index, not an iterator, so it survives copying).
//
// Walk: set walkDirection, FirstStream, then
//   do { CurrentStream(); do { CurrentReach() } while (stream.NextReach()) } while (NextStream());
// FirstStream puts every stream's reach cursor on its first reach. The lookups
// by reach id move the cursors, so they never run inside a walk. Readers that
// must not disturb the walk (or hold the network as const) use the Ordered...
// snapshots instead.
class CStructure {
 public:
  static constexpr int kDescending = 0;
  static constexpr int kAscending = 1;  // the model run's direction

  CStructure() = default;

  // Stores a copy of the stream under its id and indexes it by its order,
  // after any streams of equal order. Refused (false, nothing changed) when
  // a stream with that id is already present: a walk would meet it twice.
  bool AddStream(const CStream& stream);

  // Starts the walk in walkDirection and puts every reach cursor on its
  // first reach; false when the network has no stream.
  bool FirstStream();
  // False when there is no further stream; the descending walk then stays
  // on the first entry of the order index.
  bool NextStream();
  bool HasCurrentStream() const;
  // std::out_of_range when the walk stands on no stream.
  CStream& CurrentStream();

  // std::out_of_range for an unknown id.
  CStream& GetStream(const std::string& streamId);
  const CStream& GetStream(const std::string& streamId) const;
  bool HasStream(const std::string& streamId) const;

  // Search in stream id order, leaving the cursor of the stream where the
  // reach was found on it and the cursors of the streams searched before
  // past their last reach. std::out_of_range when no reach has that id.
  CReach& FindReach(const std::string& reachId);
  CStream& StreamOfReach(const std::string& reachId);

  // Lookups that leave every cursor alone.
  bool HasReach(const std::string& reachId) const;
  std::optional<CReach> ReachById(const std::string& reachId) const;
  // The stream whose reaches include the id; null when none does.
  const CStream* StreamHolding(const std::string& reachId) const;

  bool HasDownstreamReach(const std::string& reachId) const;
  // The first reach (streams in id order, reaches in stored order) that
  // lists the id among its inputs; a default reach when none does.
  CReach GetDownstreamReach(const std::string& reachId) const;

  // The streams in walk order for the given direction, as a snapshot:
  // ascending by order (equal orders as added) or the reverse of that.
  // The walk state is not touched.
  std::vector<std::string> OrderedStreamIds(int direction) const;
  std::vector<CStream> OrderedStreams(int direction) const;
  // Every reach id in walk order (streams in that order, reaches in stored order).
  std::vector<std::string> OrderedReachIds(int direction) const;

  // Structure file (extension .ssf). Read takes the stream to its end (only
  // blank lines may follow the counted streams) and throws textio::FileError
  // naming the line; ReadFile reads into a fresh network and replaces this
  // one only on success. WriteFile reports a file that cannot be created or
  // written.
  void Read(std::istream& in, const std::string& source = "structure file");
  bool ReadFile(const std::string& path, std::string* error = nullptr);
  bool WriteFile(const std::string& path, std::string* error = nullptr) const;

  // XML parameter file: every stream's container in stream id order.
  void WriteXml(tinyxml2::XMLElement& group) const;
  // The i-th stream in id order reads the i-th container of the group.
  void ReadXml(const tinyxml2::XMLElement& group);

  std::string systemName;
  std::map<std::string, CStream> streams;                 // by id, byte order
  std::multimap<std::uint16_t, std::string> streamOrder;  // (order, stream id), one per stream
  std::size_t walkPosition = 0;                           // index into streamOrder; == size when on no stream
  unsigned streamCountRead = 0;     // stream count of the structure file, the reader's loop bound
  int walkDirection = kDescending;  // 1 ascending, anything else descending
  bool changed = false;
  bool generated = false;  // built by a parameter reader, not read from a structure file
};

// Whole structure file; the network, its walk position and cursors are unchanged.
std::ostream& operator<<(std::ostream& out, const CStructure& network);
std::istream& operator>>(std::istream& in, CStructure& network);

// Reads one line (at the end of input an empty one) and returns it without as
// many leading characters as the label has; the label text is not compared.
// std::out_of_range when the line is shorter than the label.
std::string ReadLabelledValue(std::istream& in, const std::string& label);
