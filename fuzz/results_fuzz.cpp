// Result-file reader: loads a family of files of one base name into a
// freshly built group of two reaches, three days and two landscape units.
//
// Input: first byte picks two companion files (low and high four bits, see
// kCompanions), then the aquatic results file (.dsd) and the two companions,
// separated by kPartSeparator. Any bytes load or are refused leaving the
// group's tables alone; a family that loads saves, loads back and saves the
// same bytes again (the creation time lines aside).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "FuzzFile.h"
#include "ResultFileFormat.h"
#include "TextFile.h"

namespace {

constexpr std::string_view kPartSeparator = "@@@\n";
constexpr const char* kCompanions[] = {".ald", ".dl1", ".dl2", ".dr1", ".dr2", ".ol1", ".ol2", ".ml1", ".ml2"};
constexpr int kDays = 3;
constexpr int kUnits = 2;

CParSet MakeParSet() {
  CParSet set;
  set.landscapeUnitCount = kUnits;
  set.landscapeShortNames = {"Forest", "Arable land"};
  set.landscapeLongNames = {"Upland forest", "Lowland arable"};
  set.startDate = dateCl::Date(12, 30, 1995);
  set.timeSteps = kDays;
  set.reachCount = 2;
  set.description = "Tiny catchment";
  set.reachPars["R1"].name = "Head water";
  set.reachPars["R2"].name = "Outlet";
  return set;
}

std::shared_ptr<CStructure> MakeNetwork() {
  CStream stream;
  stream.Set("S1", 1, "Main");
  stream.reaches = {CReach("R1", "a"), CReach("R2", "b")};
  auto network = std::make_shared<CStructure>();
  network->AddStream(stream);
  return network;
}

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(kPartSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + kPartSeparator.size());
  }
  parts.push_back(text);
  return parts;
}

void Put(const std::string& path, std::string_view bytes) {
  fuzz::WriteInput(std::filesystem::path(path).filename().string(), reinterpret_cast<const uint8_t*>(bytes.data()),
                   bytes.size());
}

// Every file of the family, creation time lines left out.
std::string Family(const std::string& base) {
  std::string all;
  for (const auto& info : resultfile::kKinds) {
    for (int unit = -1; unit < kUnits; ++unit) {
      textio::TextInput in = textio::OpenRead(resultfile::FileName(base, info.extension, "", "", unit));
      if (!in.is_open()) continue;
      all += info.extension + std::to_string(unit) + ":\n";
      for (std::string line; textio::GetLine(in, line);)
        if (line.rfind(resultfile::kCreatedPrefix, 0) != 0) all += line + "\n";
    }
  }
  return all;
}

void RemoveFamily(const std::string& base) {
  std::error_code ignored;
  for (const auto& info : resultfile::kKinds)
    for (int unit = -1; unit < kUnits; ++unit)
      std::filesystem::remove(resultfile::FileName(base, info.extension, "", "", unit), ignored);
}

bool AllZero(const CBaseSeries& table) {
  for (const auto& row : table.values)
    for (double v : row)
      if (v != 0.0) return false;
  return true;
}

bool AllZero(const std::vector<CBaseSeries>& tables) {
  for (const auto& table : tables)
    if (!AllZero(table)) return false;
  return true;
}

// The tables the reader fills, as a fresh group has them.
bool AllZero(const CResultsGroup& group) {
  for (const auto& [id, set] : group.sets) {
    if (!AllZero(set->reachDaily) || !AllZero(set->landTotals) || !AllZero(set->landDailyFluxes) ||
        !AllZero(set->directRunoffDaily) || !AllZero(set->organicLayerDaily) || !AllZero(set->mineralLayerDaily))
      return false;
  }
  return true;
}

bool SaveAll(CResultsGroup& group, const CParSet& set, const std::string& base) {
  RemoveFamily(base);
  resultfile::SaveOptions options;
  options.level = 2;
  options.dailyLoads = true;
  return group.SaveResults(base + ".dsd", set, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const CParSet set = MakeParSet();
  static const std::shared_ptr<CStructure> network = MakeNetwork();
  const std::vector<std::string_view> parts =
      Split(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  constexpr std::size_t kCompanionCount = sizeof kCompanions / sizeof kCompanions[0];

  const std::string base = fuzz::ScratchPath("in");
  RemoveFamily(base);
  Put(base + ".dsd", parts[0]);
  if (parts.size() > 1) Put(base + kCompanions[(data[0] & 15) % kCompanionCount], parts[1]);
  if (parts.size() > 2) Put(base + kCompanions[(data[0] >> 4) % kCompanionCount], parts[2]);

  CResultsGroup group(kDays, 2, set, network, kUnits);
  std::string error;
  if (!group.Load(base + ".dsd", &error)) {
    fuzz::Check(!error.empty(), "a refusal gives its reason");
    fuzz::Check(AllZero(group), "a refused family leaves the fresh tables alone");
    return 0;
  }

  const std::string first = fuzz::ScratchPath("first");
  fuzz::Check(SaveAll(group, set, first), "the loaded group saves");
  CResultsGroup again(kDays, 2, set, network, kUnits);
  fuzz::Check(again.Load(first + ".dsd", &error), "the saved family loads");
  const std::string second = fuzz::ScratchPath("second");
  fuzz::Check(SaveAll(again, set, second), "the group loaded back saves");
  fuzz::Check(Family(first) == Family(second), "saving what was loaded gives the same files");
  return 0;
}
