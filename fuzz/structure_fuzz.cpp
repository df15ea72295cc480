// Structure file reader: any bytes read or are refused with the line; a
// network that reads writes out, reads back and writes the same bytes again.
#include <cstddef>
#include <cstdint>

#include "CStructure.h"
#include "FuzzFile.h"
#include "TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzz::WriteInput("input.ssf", data, size);
  CStructure network;
  std::string error;
  // On refusal only the reason is checked; the network's state is not.
  if (!network.ReadFile(path, &error)) {
    fuzz::Check(!error.empty(), "a refusal gives its reason");
    return 0;
  }
  // Each stream must hold exactly reachCountRead reaches.
  for (const auto& [id, stream] : network.streams) {
    fuzz::Check(stream.reaches.size() == static_cast<size_t>(stream.reachCountRead), "reach count matches");
  }
  // Each stream needs one entry in streamOrder; only the sizes are compared.
  fuzz::Check(network.streams.size() == network.streamOrder.size(), "one order entry per stream");

  const std::string first = fuzz::ScratchPath("first.ssf");
  fuzz::Check(network.WriteFile(first), "the network writes");
  CStructure again;
  fuzz::Check(again.ReadFile(first, &error), "the written file reads");
  fuzz::Check(again.streams.size() == network.streams.size(), "same number of streams");
  // The ascending reach-id lists check both which reaches exist and their order, which the stream
  // count alone cannot.
  fuzz::Check(again.OrderedReachIds(CStructure::kAscending) == network.OrderedReachIds(CStructure::kAscending),
              "same reaches in the same order");
  const std::string second = fuzz::ScratchPath("second.ssf");
  fuzz::Check(again.WriteFile(second), "the network read back writes");
  // The first file comes from the input's network and the second from its re-read copy, so equal
  // bytes show that writing keeps what the reader stored.
  fuzz::Check(fuzz::ReadBytes(first) == fuzz::ReadBytes(second), "writing what was read gives the same bytes");
  return 0;
}
