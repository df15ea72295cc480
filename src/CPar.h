#pragma once

#include <string>

namespace tinyxml2 {
class XMLElement;
}

// One named model parameter. Bounds and default are carried and stored in
// the XML parameter file only; nothing checks a value against them.
class CPar {
 public:
  CPar(std::string name, double value, double minimum, double maximum);

  // XML parameter file: appends this parameter's record to `parent`.
  void WriteXml(tinyxml2::XMLElement& parent) const;
  // Takes the four values of a record; name and units stay.
  void ReadXml(const tinyxml2::XMLElement& record);
  // The value held by the record's first child of that name.
  static double ReadXmlValue(const tinyxml2::XMLElement& record, const char* childName);

  std::string name;
  std::string units;  // empty for every parameter of the program
  double currentValue;
  double defaultValue;
  double minimumValue;
  double maximumValue;
};
