// Version 1.0 parameter import: any bytes import or are refused with the
// line, leaving the set and the network alone; an imported set writes out in
// the current text format and reads back with the same units, names and
// reaches. The import keeps text lines untrimmed and the current reader trims
// them, so the bytes settle after one more write and read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CParSet.h"
#include "CStructure.h"
#include "FuzzFile.h"
#include "TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("input.par", data, size);
  CParSet set;
  set.description = "loaded before";
  std::shared_ptr<CStructure> network;
  std::string error;
  if (!set.ImportV1(path, network, &error)) {
    fuzz::Check(!error.empty(), "a refusal gives its reason");
    fuzz::Check(set.description == "loaded before" && !network, "a refused file changes nothing");
    return 0;
  }
  fuzz::Check(network != nullptr, "an import without a network builds one");
  fuzz::Check(set.cellPars.size() == static_cast<size_t>(set.landscapeUnitCount), "one block per landscape unit");

  const std::string first = fuzz::ScratchPath("first.par");
  fuzz::Check(set.WriteText(first, *network, &error), "the imported set writes");
  CParSet again;
  std::shared_ptr<CStructure> againNetwork;
  fuzz::Check(again.ReadText(first, againNetwork, &error), "the written file reads");
  fuzz::Check(again.landscapeUnitCount == set.landscapeUnitCount, "the same landscape units read back");
  fuzz::Check(again.landscapeShortNames == set.landscapeShortNames, "the same short names read back");
  fuzz::Check(again.landscapeLongNames == set.landscapeLongNames, "the same long names read back");
  fuzz::Check(again.reachPars.size() == set.reachPars.size(), "the same reaches read back");
  fuzz::Check(again.timeSteps == set.timeSteps, "the same time steps read back");
  fuzz::Check(again.startDate.julianDay == set.startDate.julianDay, "the same start date reads back");
  const std::string second = fuzz::ScratchPath("second.par");
  fuzz::Check(again.WriteText(second, *againNetwork, &error), "the set read back writes");
  CParSet third;
  std::shared_ptr<CStructure> thirdNetwork;
  fuzz::Check(third.ReadText(second, thirdNetwork, &error), "the file written again reads");
  const std::string last = fuzz::ScratchPath("third.par");
  fuzz::Check(third.WriteText(last, *thirdNetwork, &error), "the set read again writes");
  fuzz::Check(fuzz::ReadBytes(second) == fuzz::ReadBytes(last), "writing what was read gives the same bytes");
  return 0;
}
