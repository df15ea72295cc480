/*
 * Holds the display names of a stream's in-stream initial values and parameters in enum index
 * order, so each name's position is its index, and registers them in the constructor.
 */
#include "CRiverPar.h"

#include <array>

namespace {

constexpr std::array<const char*, CRiverPar::Initial::Count> kInitialNames = {
    "Flow initial value",
    "Initial open water PDC concentration",
    "Initial open water DOC concentration",
    "Initial open water DIC concentration",
    "Initial water temperature",
};

constexpr std::array<const char*, CRiverPar::Param::Count> kParamNames = {
    "Minimum water temperature",
    "Water temperature lag factor",
};

// Fails to compile when an array is given fewer names than its Count, because the unfilled last
// entry would then be a null pointer.
static_assert(kInitialNames.back() && kParamNames.back());

}  // namespace

CRiverPar::CRiverPar() {
  RegisterPars(initialValues, kInitialNames);
  RegisterPars(parameters, kParamNames);
}
