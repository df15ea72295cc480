// Text parameter reader: any bytes read or are refused with the line, leaving
// the set and the network alone; a set that reads builds its one-stream
// network, writes out, reads back to the same set and writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CParSet.h"
#include "CStructure.h"
#include "FuzzFile.h"
#include "TextFile.h"

namespace {

// The file keeps six significant digits.
bool SameValues(const CParContainer& a, const CParContainer& b) {
  // Values are compared as %g text, so 0.1234567 and 0.1234568 both print as 0.123457 and count as
  // equal.
  if (a.Size() != b.Size()) return false;
  for (std::size_t i = 0; i < a.Size(); ++i)
    if (textio::Format("%g", a.GetValue(i)) != textio::Format("%g", b.GetValue(i))) return false;
  return true;
}

// Compares the fields the text file round-trips: names, counts and dates first, then landscape
// blocks by position, and reach and subcatchment blocks by id.
bool SameSet(const CParSet& a, const CParSet& b) {
  if (a.description != b.description || a.landscapeShortNames != b.landscapeShortNames ||
      a.landscapeLongNames != b.landscapeLongNames || a.landscapeUnitCount != b.landscapeUnitCount ||
      a.timeSteps != b.timeSteps || a.startDate.julianDay != b.startDate.julianDay ||
      a.cellPars.size() != b.cellPars.size() || a.reachPars.size() != b.reachPars.size() ||
      a.subPars.size() != b.subPars.size())
    return false;
  for (std::size_t u = 0; u < a.cellPars.size(); ++u)
    if (!SameValues(a.cellPars[u].initialValues, b.cellPars[u].initialValues) ||
        !SameValues(a.cellPars[u].parameters, b.cellPars[u].parameters) ||
        !SameValues(a.cellPars[u].hydrology, b.cellPars[u].hydrology))
      return false;
  // Sizes are already equal, so finding each of a's ids in b means both hold the same ids.
  for (const auto& [id, reach] : a.reachPars) {
    auto other = b.reachPars.find(id);
    if (other == b.reachPars.end() || other->second.name != reach.name ||
        other->second.effluentSwitch != reach.effluentSwitch || !SameValues(reach.parameters, other->second.parameters))
      return false;
  }
  for (const auto& [id, sub] : a.subPars) {
    auto other = b.subPars.find(id);
    if (other == b.subPars.end() || !SameValues(sub.parameters, other->second.parameters) ||
        !SameValues(sub.landscapePercent, other->second.landscapePercent) ||
        !SameValues(sub.deposition, other->second.deposition))
      return false;
  }
  return SameValues(a.riverPar.initialValues, b.riverPar.initialValues) &&
         SameValues(a.riverPar.parameters, b.riverPar.parameters);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("input.par", data, size);
  CParSet set;
  // A marker description shows whether a refused read touched the set.
  set.description = "loaded before";
  std::shared_ptr<CStructure> network;
  std::string error;
  // network starts empty, and a refusal must leave it empty.
  if (!set.ReadText(path, network, &error)) {
    fuzz::Check(!error.empty(), "a refusal gives its reason");
    fuzz::Check(set.description == "loaded before" && !network, "a refused file changes nothing");
    return 0;
  }
  // The text file holds no network, so a successful read must generate one with a single stream,
  // looked up as "1", holding one reach per reach block.
  fuzz::Check(network != nullptr && network->generated && network->streams.size() == 1, "one-stream network built");
  fuzz::Check(network->GetStream("1").reaches.size() == static_cast<std::size_t>(set.reachCount),
              "one reach per block");
  // The set needs one landscape block per short name.
  fuzz::Check(set.cellPars.size() == set.landscapeShortNames.size(), "one block per landscape unit");

  // The files go in the scratch folder and are overwritten by each input's round trip.
  const std::string first = fuzz::ScratchPath("first.par");
  fuzz::Check(set.WriteText(first, *network, &error), "the set writes");
  CParSet again;
  std::shared_ptr<CStructure> rebuilt;
  fuzz::Check(again.ReadText(first, rebuilt, &error), "the written file reads");
  // Compared to six significant digits because the written file keeps only that many.
  fuzz::Check(SameSet(set, again), "the written file reads back to the same set, to six digits");
  const std::string second = fuzz::ScratchPath("second.par");
  fuzz::Check(again.WriteText(second, *rebuilt), "the set read back writes");
  // The second write starts from values already rounded by the first, so equal bytes show that the
  // format settles after one round trip.
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second), "writing what was read gives the same bytes");
  return 0;
}
