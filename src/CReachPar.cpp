/*
 * Gives every in-stream parameter of a reach its name and registers them all in the container, one
 * name for each Param index.
 */
#include "CReachPar.h"

#include <array>

namespace {

// The entry at each position names the parameter with that Param index, so the order must follow
// the enum.
constexpr std::array<const char*, CReachPar::Param::Count> kParamNames = {
    "length",
    "width",
    "latitude",
    "longitude",
    "flow a",
    "flow b",
    "area",
    "open water PDC settling velocity",
    "open water DOC -> DIC self-shading factor",
    "open water DOC -> DIC radiation multiplier",
    "rate of microbial breakdown of DOC -> DIC in open water",
    "rate of PDC -> DOC transformation in open water",
    "rate of DOC -> PDC transformation in open water",
    "open water DIC mass transfer rate",
    "open water DIC -> PDC (photosynthesis)",
    "abstraction flow rate",
    "effluent flow rate",
    "effluent DOC concentration",
    "litter fall rate",
    "slope",
    "flow c",
    "flow f",
    "manning's n",
    "Effluent on/off switch",
};

// Fewer names than Param::Count leave the last entry null and fail to compile here; too many names
// do not compile either.
static_assert(kParamNames.back());

}  // namespace

CReachPar::CReachPar() { RegisterPars(parameters, kParamNames); }
