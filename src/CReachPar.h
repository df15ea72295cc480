#pragma once

#include <iosfwd>
#include <string>

#include "CParContainer.h"

namespace tinyxml2 {
class XMLElement;
}

// In-stream parameters of one reach, its effluent switch and its name.
class CReachPar {
 public:
  struct Param {
    enum Index : unsigned {
      Length,
      Width,
      Latitude,
      Longitude,
      FlowA,
      FlowB,
      Area,
      PDCSettlingVelocity,  // open water PDC settling velocity
      SelfShadingFactor,    // open water DOC -> DIC self-shading factor
      RadiationMultiplier,  // open water DOC -> DIC radiation multiplier
      MicrobialDOCtoDIC,    // rate of microbial breakdown of DOC -> DIC in open water
      PDCtoDOC,             // rate of PDC -> DOC transformation in open water
      DOCtoPDC,             // rate of DOC -> PDC transformation in open water
      DICTransferRate,      // open water DIC mass transfer rate
      Photosynthesis,       // open water DIC -> PDC (photosynthesis)
      AbstractionFlow,
      EffluentFlow,
      EffluentDOC,
      LitterFallRate,
      Slope,
      FlowC,
      FlowF,
      ManningN,
      EffluentSwitch,  // numeric form of effluentSwitch in the XML file only
      Count
    };
  };

  // Registers every parameter, value 0.0; switch off, name empty.
  CReachPar();

  // XML parameter file: the 24 records; parameter 23 carries the switch as
  // its current value (1 on, 0 off).
  void WriteXml(tinyxml2::XMLElement& parent) const;
  // Reads the 24 records of a reach container and sets the switch from
  // parameter 23; returns the element after that record.
  const tinyxml2::XMLElement* ReadXml(const tinyxml2::XMLElement& container);

  // Text parameter file: one line of parameters 0 to 22 and then the switch
  // as a whole number (any but 0 is on); parameter 23 is not read. Throws
  // std::invalid_argument on a missing line, number or switch.
  void Read(std::istream& in);

  // Version 1.0 parameter file: one line of the name word, parameters 0 to
  // 18 and the switch (1 or 0; none leaves it off); then the fixed
  // hydraulics values of parameters 4, 5 and 19 to 22. Throws
  // std::invalid_argument on a missing line, name or number, or another switch.
  void ReadV1(std::istream& in);

  CParContainer parameters;     // Param::Count
  bool effluentSwitch = false;  // the switch the editor sets and the run reads
  std::string name;
};

std::istream& operator>>(std::istream& in, CReachPar& par);
