/*
 * Supplies the names of the land-phase parameters and registers them in the three containers of
 * CCellPar on construction. Each name array is sized by the Count of its enum and read in index
 * order, so entry i names the parameter whose index is i. The arrays must therefore stay in step
 * with the enums in CCellPar.h. A table with too few names leaves null entries at its end, which
 * the static_assert rejects; a table with too many names does not compile.
 */
#include "CCellPar.h"

#include <array>

namespace {

// clang-format off
// Names are part of the parameter files and label the editors: byte exact.
constexpr std::array<const char*, CCellPar::Initial::Count> kInitialNames = {
    "direct runoff flow initial condition",
    "organic layer flow initial condition",
    "mineral layer flow initial condition",
    "direct runoff PDC initial condition",
    "organic layer SOC initial condition",
    "organic layer DOC initial condition",
    "organic layer DIC initial condition",
    "mineral layer SOC initial condition",
    "mineral layer DOC initial condition",
    "mineral layer DIC initial condition",
    "direct runoff DOC initial condition",
    "initial soil temperature",
};

// There are 49 names here, in Param order. The degree entry is a single byte, so any file or
// editor text matched against this name must use the same one-byte encoding.
constexpr std::array<const char*, CCellPar::Param::Count> kParamNames = {
    "organic layer PDC to SOC transformation rate",
    "organic layer PDC to DIC transformation rate",
    "organic layer PDC to DOC transformation rate",
    "organic layer SOC to DOC transformation rate",
    "organic layer SOC to DIC transformation rate",
    "organic layer DOC to SOC transformation rate",
    "organic layer DOC to DIC transformation rate",
    "mineral layer SOC to DOC transformation rate",
    "mineral layer SOC to DIC transformation rate",
    "mineral layer DOC to SOC transformation rate",
    "mineral layer DOC to DIC transformation rate",
    "CO2 (DIC) mass transfer velocity from organic layer",
    "daily PDC input to organic layer",
    "fertiliser addition start day",
    "fertiliser addition period",
    "litter fall",
    "soil moisture deficit maximum",
    "maximum temperature difference",
    "snow depth / soil temperature factor",
    "response to a 10\xB0 change in temperature",  // degree sign, Windows-1252
    "base temperature response",
    "initial snow pack depth",
    "degree day factor for snowmelt",
    "water equivalent factor",
    "thermal conductivity of soil",
    "specific heat capacity due to freeze/thaw",
    "minimum organic layer flow",
    "minimum mineral layer flow",
    "organic layer DICmax",
    "mineral layer DICmax",
    "CO2 (DIC) mass transfer velocity from mineral layer",
    "organic layer return time",
    "organic layer enzymatic latch rate coefficient",
    "organic layer critical soil moisture threshold",
    "mineral layer return time",
    "mineral layer enzymatic latch rate coefficient",
    "mineral layer critical soil moisture threshold",
    "organic layer b1",
    "organic layer b2",
    "mineral layer b1",
    "mineral layer b2",
    "zero rate depth",
    "max rate depth",
    "maximum SMD fraction",
    "direct runoff PDC to DOC transformation rate",
    "organic layer fast pool fraction",
    "organic layer partitioning rate constant",
    "mineral layer fast pool fraction",
    "mineral layer partitioning rate constant",
};

// These five names follow Hydro order and complete the 12 + 49 + 5 = 66 records.
constexpr std::array<const char*, CCellPar::Hydro::Count> kHydroNames = {
    "direct runoff time constant",
    "organic layer time constant",
    "mineral layer time constant",
    "organic layer retention volume",
    "mineral layer retention volume",
};
// clang-format on

// A short table would leave a null name at the end.
static_assert(kInitialNames.back() && kParamNames.back() && kHydroNames.back());

}  // namespace

// The containers are filled in this order: initial values, then parameters, then hydrology. Each
// name gets the value 0.0 at the index its enum gives.
CCellPar::CCellPar() {
  RegisterPars(initialValues, kInitialNames);
  RegisterPars(parameters, kParamNames);
  RegisterPars(hydrology, kHydroNames);
}
