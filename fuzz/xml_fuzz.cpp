// XML parameter file reader: any bytes read or are refused with the line,
// leaving the set and the network alone; a set that reads writes out with
// the network it built, reads back and writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "CParSet.h"
#include "CStructure.h"
#include "FuzzFile.h"
#include "TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteInput("input.xml", data, size);
  CParSet set;
  std::shared_ptr<CStructure> network;
  std::string error;
  if (!set.ReadXml(path, network, &error)) {
    fuzz::Check(!error.empty(), "a refusal gives its reason");
    fuzz::Check(!network, "a refused file builds no network");
    return 0;
  }
  fuzz::Check(network != nullptr, "a file that reads builds a network");
  fuzz::Check(set.cellPars.size() == static_cast<size_t>(set.landscapeUnitCount), "one block per landscape unit");

  const std::string first = fuzz::ScratchPath("first.xml");
  fuzz::Check(set.WriteXml(first, *network, &error), "the set writes");
  CParSet again;
  std::shared_ptr<CStructure> againNetwork;
  fuzz::Check(again.ReadXml(first, againNetwork, &error), "the written file reads");
  fuzz::Check(again.reachPars.size() == set.reachPars.size(), "the same reaches read back");
  fuzz::Check(again.landscapeUnitCount == set.landscapeUnitCount, "the same landscape units read back");
  const std::string second = fuzz::ScratchPath("second.xml");
  fuzz::Check(again.WriteXml(second, *againNetwork, &error), "the set read back writes");
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second), "writing what was read gives the same bytes");
  return 0;
}
