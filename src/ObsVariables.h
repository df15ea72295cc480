// Codes and keywords of the observed variables. The keyword line of an
// observed-data block names the variable; its code is the item's type and,
// minus 1, the index of the fit values.
#pragma once

#include <array>

namespace obs {

enum VariableCode : int {
  kUnknownVariable = 0,
  kAquaticFlow = 1,
  kAquaticVolume = 2,
  kAquaticPdc = 3,
  kAquaticDoc = 4,
  kAquaticDic = 5,
  // 6 is not used.
  kAquaticSoc = 7,
  kSedimentDoc = 8,
  kSedimentDic = 9,
  kSedimentSoc = 10,
  kDirectFlow = 11,
  kDirectPdc = 12,
  kOrganicFlow = 13,
  kOrganicSoc = 14,
  kOrganicDoc = 15,
  kOrganicDic = 16,
  kMineralFlow = 17,
  kMineralSoc = 18,
  kMineralDoc = 19,
  kMineralDic = 20,
  kSoilTemperature = 21,
  kSnowDepth = 22,
  kSnowWater = 23,
};

struct VariableKeyword {
  int code;
  const char* keyword;
};

// Tested in this order; the first keyword found in the line wins.
inline constexpr std::array<VariableKeyword, 22> kVariableKeywords = {{
    {kAquaticFlow, "AQUATIC FLOW"},
    {kAquaticVolume, "AQUATIC VOLUME"},
    {kAquaticPdc, "AQUATIC PDC"},
    {kAquaticDoc, "AQUATIC DOC"},
    {kAquaticDic, "AQUATIC DIC"},
    {kAquaticSoc, "AQUATIC SOC"},
    {kSedimentDoc, "SUSPENDED SEDIMENT DOC"},
    {kSedimentDic, "SUSPENDED SEDIMENT DIC"},
    {kSedimentSoc, "SUSPENDED SEDIMENT SOC"},
    {kDirectFlow, "DIRECT FLOW"},
    {kDirectPdc, "DIRECT PDC"},
    {kOrganicFlow, "ORGANIC FLOW"},
    {kOrganicSoc, "ORGANIC SOC"},
    {kOrganicDoc, "ORGANIC DOC"},
    {kOrganicDic, "ORGANIC DIC"},
    {kMineralFlow, "MINERAL FLOW"},
    {kMineralSoc, "MINERAL SOC"},
    {kMineralDoc, "MINERAL DOC"},
    {kMineralDic, "MINERAL DIC"},
    {kSoilTemperature, "SOIL TEMPERATURE"},
    {kSnowDepth, "SNOW DEPTH"},
    {kSnowWater, "SNOW WATER"},
}};

// The word that makes a line a block header, in upper case.
inline constexpr const char* kReachKeyword = "REACH";

}  // namespace obs
