#pragma once

#include <string>
#include <vector>

#include "CParContainer.h"

namespace tinyxml2 {
class XMLElement;
}

// Parameters of the sub-catchment of one reach: its hydrological and
// carbon-chemistry values, the share of each landscape unit in its area
// (index i is landscape unit i) and its dry and wet deposition.
class CSubPar {
 public:
  struct Param {
    enum Index : unsigned {
      BaseFlowIndex,
      ThresholdSoilZoneFlow,
      CO2Saturation,   // CO2 (DIC) saturation concentration
      AtmosphericCO2,  // atmospheric partial pressure of CO2
      HenryConstant,   // Henry's law constant for CO2
      Area,
      RainfallExcess,   // rainfall excess proportion
      MaxInfiltration,  // maximum infiltration rate
      Count
    };
  };

  struct Dep {
    enum Index : unsigned { Dry, Wet, Count };
  };

  static constexpr int kDefaultLandscapeUnits = 6;
  static constexpr const char* kPercentName = "Landscape unit percent";

  // 6 percentages and no parameters or deposition values: a placeholder
  // until a complete block is assigned to it.
  CSubPar();
  // A complete block for n landscape units, as the readers build it.
  explicit CSubPar(int landscapeUnits);

  // All percentages become 0.0; earlier values are lost.
  void SetLandscapeUnits(int n);

  // XML parameter file: parameters, deposition, then the "Landscape
  // percentages" group, each percentage in a container named after its
  // unit's long name.
  void WriteXml(tinyxml2::XMLElement& parent, std::vector<std::string> longNames) const;
  // Reads from the element that follows reach parameter 23 in a reach container.
  void ReadXml(const tinyxml2::XMLElement* first);

  CParContainer parameters;        // Param::Count, or empty in a default block
  CParContainer landscapePercent;  // one per landscape unit
  CParContainer deposition;        // Dep::Count, or empty in a default block
};
