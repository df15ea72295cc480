#pragma once

#include "CParContainer.h"

namespace tinyxml2 {
class XMLElement;
}

// Land-phase parameters of one landscape unit; the same block applies to
// that unit in every sub-catchment. Values are addressed by container and
// the indexes below, which are also the order of the parameter files.
class CCellPar {
 public:
  struct Initial {
    enum Index : unsigned {
      DirectRunoffFlow,  // direct runoff flow initial condition
      OrganicFlow,
      MineralFlow,
      DirectRunoffPDC,
      OrganicSOC,
      OrganicDOC,
      OrganicDIC,
      MineralSOC,
      MineralDOC,
      MineralDIC,
      DirectRunoffDOC,
      SoilTemperature,  // initial soil temperature
      Count
    };
  };

  struct Param {
    enum Index : unsigned {
      OrganicPDCtoSOC,  // organic layer PDC to SOC transformation rate
      OrganicPDCtoDIC,
      OrganicPDCtoDOC,
      OrganicSOCtoDOC,
      OrganicSOCtoDIC,
      OrganicDOCtoSOC,
      OrganicDOCtoDIC,
      MineralSOCtoDOC,
      MineralSOCtoDIC,
      MineralDOCtoSOC,
      MineralDOCtoDIC,
      OrganicCO2Transfer,  // CO2 (DIC) mass transfer velocity from organic layer
      DailyPDCInput,
      FertiliserStartDay,
      FertiliserPeriod,
      LitterFall,
      SMDMax,
      MaxTempDifference,
      SnowDepthSoilTempFactor,
      TempResponse10,  // response to a 10 degree change in temperature
      BaseTempResponse,
      InitialSnowDepth,
      DegreeDayFactor,
      WaterEquivalentFactor,
      SoilThermalConductivity,
      FreezeThawHeatCapacity,
      MinOrganicFlow,
      MinMineralFlow,
      OrganicDICMax,
      MineralDICMax,
      MineralCO2Transfer,  // CO2 (DIC) mass transfer velocity from mineral layer
      OrganicReturnTime,
      OrganicLatchRate,  // organic layer enzymatic latch rate coefficient
      OrganicCriticalMoisture,
      MineralReturnTime,
      MineralLatchRate,
      MineralCriticalMoisture,
      OrganicB1,
      OrganicB2,
      MineralB1,
      MineralB2,
      ZeroRateDepth,
      MaxRateDepth,
      MaxSMDFraction,
      DirectRunoffPDCtoDOC,
      OrganicFastPoolFraction,
      OrganicPartitioningRate,
      MineralFastPoolFraction,
      MineralPartitioningRate,
      Count
    };
  };

  struct Hydro {
    enum Index : unsigned {
      DirectRunoffTimeConstant,
      OrganicTimeConstant,
      MineralTimeConstant,
      OrganicRetentionVolume,
      MineralRetentionVolume,
      Count
    };
  };

  // Registers every parameter, value 0.0, in index order.
  CCellPar();

  // XML parameter file: the 66 records, initial values, parameters, hydrology.
  void WriteXml(tinyxml2::XMLElement& parent) const;
  // Reads a landscape-unit container; returns the element after the last record.
  const tinyxml2::XMLElement* ReadXml(const tinyxml2::XMLElement& container);

  CParContainer initialValues;  // Initial::Count
  CParContainer parameters;     // Param::Count
  CParContainer hydrology;      // Hydro::Count
};
