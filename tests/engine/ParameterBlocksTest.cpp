#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "CCellPar.h"
#include "CReachPar.h"
#include "CRiverPar.h"
#include "CSubPar.h"

namespace {

// One row of a block's table: the named index and the exact name at it.
// Rows are in file order, so a row's position must equal its index.
struct Row {
  unsigned index;
  const char* name;
};

using Table = std::vector<Row>;

// Every registered parameter: exact name, empty unit, value and default 0.0,
// bounds DBL_MIN and DBL_MAX.
void ExpectBlockMatches(const CParContainer& c, const Table& table, unsigned count, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(table.size(), count) << "table and index count differ";
  ASSERT_EQ(c.Size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const CPar& p = c.GetPar(i);
    EXPECT_EQ(table[i].index, i) << "named index out of order at " << table[i].name;
    EXPECT_EQ(p.name, table[i].name) << "at index " << i;
    EXPECT_EQ(p.units, "");
    EXPECT_EQ(p.currentValue, 0.0);
    EXPECT_EQ(p.defaultValue, 0.0);
    EXPECT_EQ(p.minimumValue, 2.2250738585072014e-308);
    EXPECT_EQ(p.maximumValue, 1.7976931348623157e+308);
  }
}

void ExpectRefused(const CParContainer& c, std::size_t index) {
  try {
    c.GetValue(index);
    ADD_FAILURE() << "index " << index << " was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "index < pars.size()");
  }
}

using CI = CCellPar::Initial;
using CP = CCellPar::Param;
using CH = CCellPar::Hydro;

const Table kCellInitial = {
    {CI::DirectRunoffFlow, "direct runoff flow initial condition"},
    {CI::OrganicFlow, "organic layer flow initial condition"},
    {CI::MineralFlow, "mineral layer flow initial condition"},
    {CI::DirectRunoffPDC, "direct runoff PDC initial condition"},
    {CI::OrganicSOC, "organic layer SOC initial condition"},
    {CI::OrganicDOC, "organic layer DOC initial condition"},
    {CI::OrganicDIC, "organic layer DIC initial condition"},
    {CI::MineralSOC, "mineral layer SOC initial condition"},
    {CI::MineralDOC, "mineral layer DOC initial condition"},
    {CI::MineralDIC, "mineral layer DIC initial condition"},
    {CI::DirectRunoffDOC, "direct runoff DOC initial condition"},
    {CI::SoilTemperature, "initial soil temperature"},
};

const Table kCellParams = {
    {CP::OrganicPDCtoSOC, "organic layer PDC to SOC transformation rate"},
    {CP::OrganicPDCtoDIC, "organic layer PDC to DIC transformation rate"},
    {CP::OrganicPDCtoDOC, "organic layer PDC to DOC transformation rate"},
    {CP::OrganicSOCtoDOC, "organic layer SOC to DOC transformation rate"},
    {CP::OrganicSOCtoDIC, "organic layer SOC to DIC transformation rate"},
    {CP::OrganicDOCtoSOC, "organic layer DOC to SOC transformation rate"},
    {CP::OrganicDOCtoDIC, "organic layer DOC to DIC transformation rate"},
    {CP::MineralSOCtoDOC, "mineral layer SOC to DOC transformation rate"},
    {CP::MineralSOCtoDIC, "mineral layer SOC to DIC transformation rate"},
    {CP::MineralDOCtoSOC, "mineral layer DOC to SOC transformation rate"},
    {CP::MineralDOCtoDIC, "mineral layer DOC to DIC transformation rate"},
    {CP::OrganicCO2Transfer, "CO2 (DIC) mass transfer velocity from organic layer"},
    {CP::DailyPDCInput, "daily PDC input to organic layer"},
    {CP::FertiliserStartDay, "fertiliser addition start day"},
    {CP::FertiliserPeriod, "fertiliser addition period"},
    {CP::LitterFall, "litter fall"},
    {CP::SMDMax, "soil moisture deficit maximum"},
    {CP::MaxTempDifference, "maximum temperature difference"},
    {CP::SnowDepthSoilTempFactor, "snow depth / soil temperature factor"},
    {CP::TempResponse10, "response to a 10\xB0 change in temperature"},
    {CP::BaseTempResponse, "base temperature response"},
    {CP::InitialSnowDepth, "initial snow pack depth"},
    {CP::DegreeDayFactor, "degree day factor for snowmelt"},
    {CP::WaterEquivalentFactor, "water equivalent factor"},
    {CP::SoilThermalConductivity, "thermal conductivity of soil"},
    {CP::FreezeThawHeatCapacity, "specific heat capacity due to freeze/thaw"},
    {CP::MinOrganicFlow, "minimum organic layer flow"},
    {CP::MinMineralFlow, "minimum mineral layer flow"},
    {CP::OrganicDICMax, "organic layer DICmax"},
    {CP::MineralDICMax, "mineral layer DICmax"},
    {CP::MineralCO2Transfer, "CO2 (DIC) mass transfer velocity from mineral layer"},
    {CP::OrganicReturnTime, "organic layer return time"},
    {CP::OrganicLatchRate, "organic layer enzymatic latch rate coefficient"},
    {CP::OrganicCriticalMoisture, "organic layer critical soil moisture threshold"},
    {CP::MineralReturnTime, "mineral layer return time"},
    {CP::MineralLatchRate, "mineral layer enzymatic latch rate coefficient"},
    {CP::MineralCriticalMoisture, "mineral layer critical soil moisture threshold"},
    {CP::OrganicB1, "organic layer b1"},
    {CP::OrganicB2, "organic layer b2"},
    {CP::MineralB1, "mineral layer b1"},
    {CP::MineralB2, "mineral layer b2"},
    {CP::ZeroRateDepth, "zero rate depth"},
    {CP::MaxRateDepth, "max rate depth"},
    {CP::MaxSMDFraction, "maximum SMD fraction"},
    {CP::DirectRunoffPDCtoDOC, "direct runoff PDC to DOC transformation rate"},
    {CP::OrganicFastPoolFraction, "organic layer fast pool fraction"},
    {CP::OrganicPartitioningRate, "organic layer partitioning rate constant"},
    {CP::MineralFastPoolFraction, "mineral layer fast pool fraction"},
    {CP::MineralPartitioningRate, "mineral layer partitioning rate constant"},
};

const Table kCellHydro = {
    {CH::DirectRunoffTimeConstant, "direct runoff time constant"},
    {CH::OrganicTimeConstant, "organic layer time constant"},
    {CH::MineralTimeConstant, "mineral layer time constant"},
    {CH::OrganicRetentionVolume, "organic layer retention volume"},
    {CH::MineralRetentionVolume, "mineral layer retention volume"},
};

using SP = CSubPar::Param;
const Table kSubParams = {
    {SP::BaseFlowIndex, "base flow index"},
    {SP::ThresholdSoilZoneFlow, "threshold soil zone flow"},
    {SP::CO2Saturation, "CO2 (DIC) saturation concentration"},
    {SP::AtmosphericCO2, "atmospheric partial pressure of CO2"},
    {SP::HenryConstant, "Henry's law constant for CO2"},
    {SP::Area, "area"},
    {SP::RainfallExcess, "rainfall excess proportion"},
    {SP::MaxInfiltration, "maximum infiltration rate"},
};

const Table kSubDeposition = {
    {CSubPar::Dep::Dry, "dry deposition"},
    {CSubPar::Dep::Wet, "wet deposition"},
};

using RP = CReachPar::Param;
const Table kReachParams = {
    {RP::Length, "length"},
    {RP::Width, "width"},
    {RP::Latitude, "latitude"},
    {RP::Longitude, "longitude"},
    {RP::FlowA, "flow a"},
    {RP::FlowB, "flow b"},
    {RP::Area, "area"},
    {RP::PDCSettlingVelocity, "open water PDC settling velocity"},
    {RP::SelfShadingFactor, "open water DOC -> DIC self-shading factor"},
    {RP::RadiationMultiplier, "open water DOC -> DIC radiation multiplier"},
    {RP::MicrobialDOCtoDIC, "rate of microbial breakdown of DOC -> DIC in open water"},
    {RP::PDCtoDOC, "rate of PDC -> DOC transformation in open water"},
    {RP::DOCtoPDC, "rate of DOC -> PDC transformation in open water"},
    {RP::DICTransferRate, "open water DIC mass transfer rate"},
    {RP::Photosynthesis, "open water DIC -> PDC (photosynthesis)"},
    {RP::AbstractionFlow, "abstraction flow rate"},
    {RP::EffluentFlow, "effluent flow rate"},
    {RP::EffluentDOC, "effluent DOC concentration"},
    {RP::LitterFallRate, "litter fall rate"},
    {RP::Slope, "slope"},
    {RP::FlowC, "flow c"},
    {RP::FlowF, "flow f"},
    {RP::ManningN, "manning's n"},
    {RP::EffluentSwitch, "Effluent on/off switch"},
};

const Table kRiverInitial = {
    {CRiverPar::Initial::Flow, "Flow initial value"},
    {CRiverPar::Initial::PDC, "Initial open water PDC concentration"},
    {CRiverPar::Initial::DOC, "Initial open water DOC concentration"},
    {CRiverPar::Initial::DIC, "Initial open water DIC concentration"},
    {CRiverPar::Initial::WaterTemperature, "Initial water temperature"},
};

const Table kRiverParams = {
    {CRiverPar::Param::MinWaterTemperature, "Minimum water temperature"},
    {CRiverPar::Param::WaterTemperatureLag, "Water temperature lag factor"},
};

TEST(ParameterBlocks, NamesOrderAndRegistrationValuesFollowTheTables) {
  const CCellPar cell;
  ExpectBlockMatches(cell.initialValues, kCellInitial, CI::Count, "CCellPar::initialValues");
  ExpectBlockMatches(cell.parameters, kCellParams, CP::Count, "CCellPar::parameters");
  ExpectBlockMatches(cell.hydrology, kCellHydro, CH::Count, "CCellPar::hydrology");

  const CSubPar sub(3);
  ExpectBlockMatches(sub.parameters, kSubParams, SP::Count, "CSubPar::parameters");
  ExpectBlockMatches(sub.deposition, kSubDeposition, CSubPar::Dep::Count, "CSubPar::deposition");
  ASSERT_EQ(sub.landscapePercent.Size(), 3u);

  const CReachPar reach;
  ExpectBlockMatches(reach.parameters, kReachParams, RP::Count, "CReachPar::parameters");
  EXPECT_FALSE(reach.effluentSwitch);
  EXPECT_EQ(reach.name, "");

  const CRiverPar river;
  ExpectBlockMatches(river.initialValues, kRiverInitial, CRiverPar::Initial::Count, "CRiverPar::initialValues");
  ExpectBlockMatches(river.parameters, kRiverParams, CRiverPar::Param::Count, "CRiverPar::parameters");
}

TEST(ParameterBlocks, DegreeSignIsOneWindows1252Byte) {
  const std::string name = CCellPar().parameters.GetName(CP::TempResponse10);
  EXPECT_EQ(name.size(), 39u);
  EXPECT_NE(name.find('\xB0'), std::string::npos);
  EXPECT_EQ(name.find("\xC2\xB0"), std::string::npos);  // not UTF-8
}

TEST(ParameterBlocks, IndexBeyondEachBlockIsRefused) {
  const CCellPar cell;
  ExpectRefused(cell.initialValues, 12);
  ExpectRefused(cell.parameters, 49);
  ExpectRefused(cell.hydrology, 5);
  ExpectRefused(CReachPar().parameters, 24);
  ExpectRefused(CRiverPar().initialValues, 5);
  ExpectRefused(CRiverPar().parameters, 2);
  const CSubPar sub(3);
  ExpectRefused(sub.parameters, 8);
  ExpectRefused(sub.landscapePercent, 3);
  ExpectRefused(sub.deposition, 2);
}

TEST(CSubPar, DefaultBlockHasSixPercentagesOnly) {
  const CSubPar sub;
  EXPECT_EQ(sub.landscapePercent.Size(), 6u);
  EXPECT_EQ(sub.parameters.Size(), 0u);
  EXPECT_EQ(sub.deposition.Size(), 0u);
  ExpectRefused(sub.parameters, SP::BaseFlowIndex);
}

TEST(CSubPar, SetLandscapeUnitsResetsPercentages) {
  CSubPar sub(3);
  sub.landscapePercent.Value(0) = 20;
  sub.landscapePercent.Value(1) = 30;
  sub.landscapePercent.Value(2) = 50;
  sub.parameters.Value(SP::Area) = 12.0;
  sub.SetLandscapeUnits(4);
  ASSERT_EQ(sub.landscapePercent.Size(), 4u);
  for (const CPar& p : sub.landscapePercent.pars) {
    EXPECT_EQ(p.name, "Landscape unit percent");
    EXPECT_EQ(p.currentValue, 0.0);
    EXPECT_EQ(p.defaultValue, 0.0);
  }
  EXPECT_EQ(sub.parameters.GetValue(SP::Area), 12.0);  // other containers untouched
  sub.SetLandscapeUnits(0);
  EXPECT_EQ(sub.landscapePercent.Size(), 0u);
}

TEST(CSubPar, AssignmentTakesSourcePercentageCount) {
  CSubPar source(4);
  for (unsigned i = 0; i < 4; ++i) source.landscapePercent.Value(i) = 25.0;
  CSubPar target;  // 6 percentages
  target = source;
  ASSERT_EQ(target.landscapePercent.Size(), 4u);
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(target.landscapePercent.GetValue(i), 25.0);
  EXPECT_EQ(target.parameters.Size(), 8u);
  target.landscapePercent.Value(0) = 1.0;
  EXPECT_EQ(source.landscapePercent.GetValue(0), 25.0);
}

}  // namespace
