/*
 * Builds the parameter block of one sub-catchment. The sized constructor first sets up the
 * landscape percentages, then registers the parameter and deposition entries under the names in
 * the tables below, in enum order.
 */
#include "CSubPar.h"

#include <array>

namespace {

constexpr std::array<const char*, CSubPar::Param::Count> kParamNames = {
    "base flow index",
    "threshold soil zone flow",
    "CO2 (DIC) saturation concentration",
    "atmospheric partial pressure of CO2",
    "Henry's law constant for CO2",
    "area",
    "rainfall excess proportion",
    "maximum infiltration rate",
};

constexpr std::array<const char*, CSubPar::Dep::Count> kDepositionNames = {
    "dry deposition",
    "wet deposition",
};

// A table with fewer names than Count leaves its last entries null, so this stops the build when
// an enum value has no name.
static_assert(kParamNames.back() && kDepositionNames.back());

}  // namespace

CSubPar::CSubPar() { SetLandscapeUnits(kDefaultLandscapeUnits); }

CSubPar::CSubPar(int landscapeUnits) {
  SetLandscapeUnits(landscapeUnits);
  RegisterPars(parameters, kParamNames);
  RegisterPars(deposition, kDepositionNames);
}

void CSubPar::SetLandscapeUnits(int n) {
  landscapePercent.Init(n);
  for (std::size_t i = 0; i < landscapePercent.Size(); ++i) landscapePercent.GetName(i) = kPercentName;
}
