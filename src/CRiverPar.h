#pragma once

#include <iosfwd>

#include "CParContainer.h"

namespace tinyxml2 {
class XMLElement;
}

// In-stream initial values and water-temperature parameters of one stream.
class CRiverPar {
 public:
  struct Initial {
    enum Index : unsigned {
      Flow,  // Flow initial value
      PDC,   // Initial open water PDC concentration
      DOC,
      DIC,
      WaterTemperature,
      Count
    };
  };

  struct Param {
    enum Index : unsigned {
      MinWaterTemperature,
      WaterTemperatureLag,  // Water temperature lag factor
      Count
    };
  };

  // Registers every parameter, value 0.0, in index order.
  CRiverPar();

  // XML parameter file: initial values, then parameters.
  void WriteXml(tinyxml2::XMLElement& parent) const;
  // Reads a stream container; returns the element after the last record.
  const tinyxml2::XMLElement* ReadXml(const tinyxml2::XMLElement& container);

  // Text parameter file: the first number of each of 7 lines, the initial
  // values and then the parameters. Throws std::invalid_argument on a
  // missing line or number.
  void Read(std::istream& in);

  CParContainer initialValues;  // Initial::Count
  CParContainer parameters;     // Param::Count
};

std::istream& operator>>(std::istream& in, CRiverPar& par);
