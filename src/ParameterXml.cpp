// XML reading and writing of the parameter blocks and of the stream values
// of the network. Kept apart from the classes' own sources so that only this
// file (and the parameter set's XML file) depends on the XML library.
#include <string>
#include <vector>

#include "CCellPar.h"
#include "CPar.h"
#include "CParContainer.h"
#include "CReachPar.h"
#include "CRiverPar.h"
#include "CStream.h"
#include "CStructure.h"
#include "CSubPar.h"
#include "ParXml.h"
#include "TextFile.h"

using tinyxml2::XMLElement;

void CPar::WriteXml(XMLElement& parent) const {
  // Each parameter becomes one element, with its name and units as attributes and its four values
  // as child elements in the order default, current, minimum, maximum.
  XMLElement& record = parxml::AppendElement(parent, parxml::kParameter);
  record.SetAttribute(parxml::kAttrName, name.c_str());
  record.SetAttribute(parxml::kAttrUnits, units.c_str());
  parxml::SetDoubleText(parxml::AppendElement(record, parxml::kDefaultValue), defaultValue);
  parxml::SetDoubleText(parxml::AppendElement(record, parxml::kCurrentValue), currentValue);
  parxml::SetDoubleText(parxml::AppendElement(record, parxml::kMinimumValue), minimumValue);
  parxml::SetDoubleText(parxml::AppendElement(record, parxml::kMaximumValue), maximumValue);
}

double CPar::ReadXmlValue(const XMLElement& record, const char* childName) {
  return parxml::DoubleText(parxml::Child(record, childName));
}

void CPar::ReadXml(const XMLElement& record) {
  // The name and units are not read back; only the four values of the record change.
  parxml::ExpectName(record, parxml::kParameter);
  // All four first, so a bad record changes nothing.
  double def = ReadXmlValue(record, parxml::kDefaultValue);
  double cur = ReadXmlValue(record, parxml::kCurrentValue);
  double min = ReadXmlValue(record, parxml::kMinimumValue);
  double max = ReadXmlValue(record, parxml::kMaximumValue);
  defaultValue = def;
  currentValue = cur;
  minimumValue = min;
  maximumValue = max;
}

unsigned CParContainer::WriteXml(XMLElement& parent) const {
  for (const CPar& par : pars) par.WriteXml(parent);
  // Returns the number of records written, one per parameter.
  return static_cast<unsigned>(pars.size());
}

// Reads one record per parameter from `first` and its following siblings, whatever their element
// names. It returns the element after the last one read, or nullptr, so that the next block can
// continue from there.
const XMLElement* CParContainer::ReadXml(const XMLElement* first) {
  const XMLElement* record = first;
  const XMLElement* last = nullptr;
  for (std::size_t i = 0; i < pars.size(); ++i) {
    if (record == nullptr)
      throw parxml::XmlError(last ? last->GetLineNum() : 0, "a parameter list ends after " + std::to_string(i) +
                                                                " of " + std::to_string(pars.size()) + " records");
    pars[i].ReadXml(*record);
    last = record;
    record = record->NextSiblingElement();
  }
  return record;
}

unsigned CParContainer::ReadXmlNested(const XMLElement& group) {
  // Each parameter sits alone in its own container child of the group. Siblings that are not
  // containers are skipped, and containers beyond the last parameter are ignored.
  const XMLElement* container = group.FirstChildElement(parxml::kContainer);
  for (std::size_t i = 0; i < pars.size(); ++i) {
    if (container == nullptr)
      parxml::Fail(group, "group " + textio::Quote(parxml::Attribute(group, parxml::kAttrName)) + " holds " +
                              std::to_string(i) + " containers, " + std::to_string(pars.size()) + " expected");
    pars[i].ReadXml(parxml::Child(*container, parxml::kParameter));
    container = container->NextSiblingElement(parxml::kContainer);
  }
  return static_cast<unsigned>(pars.size());
}

void CCellPar::WriteXml(XMLElement& parent) const {
  initialValues.WriteXml(parent);
  parameters.WriteXml(parent);
  hydrology.WriteXml(parent);
}

const XMLElement* CCellPar::ReadXml(const XMLElement& container) {
  // The three blocks form one run of sibling records starting at the container's first parameter,
  // so each block starts where the previous one stopped.
  const XMLElement* next = initialValues.ReadXml(&parxml::Child(container, parxml::kParameter));
  next = parameters.ReadXml(next);
  return hydrology.ReadXml(next);
}

void CReachPar::WriteXml(XMLElement& parent) const {
  // The switch travels as the current value of its parameter; the block's
  // own copy of that value is not written.
  CParContainer written = parameters;
  written.Value(Param::EffluentSwitch) = effluentSwitch ? 1.0 : 0.0;
  written.WriteXml(parent);
}

const XMLElement* CReachPar::ReadXml(const XMLElement& container) {
  const XMLElement* next = parameters.ReadXml(&parxml::Child(container, parxml::kParameter));
  // Any nonzero value reads back as on, 0.5 as well as 1.0.
  effluentSwitch = parameters.GetValue(Param::EffluentSwitch) != 0.0;
  return next;
}

// The long names are taken by value, so padding them with empty names leaves the caller's list
// unchanged.
void CSubPar::WriteXml(XMLElement& parent, std::vector<std::string> longNames) const {
  parameters.WriteXml(parent);
  deposition.WriteXml(parent);
  XMLElement& group = parxml::AppendElement(parent, parxml::kGroup);
  group.SetAttribute(parxml::kAttrName, parxml::kLandscapePercentagesName);
  group.SetAttribute(parxml::kAttrIndexer, parxml::kLandscapeUnitsName);
  // The count attribute is the number of containers that follow, one per landscape unit.
  group.SetAttribute(parxml::kAttrCount, static_cast<unsigned>(landscapePercent.Size()));
  // A unit without a long name gets an empty one.
  if (longNames.size() < landscapePercent.Size()) longNames.resize(landscapePercent.Size());
  for (std::size_t i = 0; i < landscapePercent.Size(); ++i) {
    XMLElement& container = parxml::AppendElement(group, parxml::kContainer);
    container.SetAttribute(parxml::kAttrName, longNames[i].c_str());
    container.SetAttribute(parxml::kAttrCount, parxml::kPercentContainerCount);
    landscapePercent.GetPar(i).WriteXml(container);
  }
}

void CSubPar::ReadXml(const XMLElement* first) {
  const XMLElement* next = parameters.ReadXml(first);
  next = deposition.ReadXml(next);
  if (next == nullptr) throw parxml::XmlError(0, "a reach container has no \"Landscape percentages\" group");
  parxml::ExpectName(*next, parxml::kGroup);
  parxml::ExpectAttribute(*next, parxml::kAttrName, parxml::kLandscapePercentagesName);
  landscapePercent.ReadXmlNested(*next);
}

void CRiverPar::WriteXml(XMLElement& parent) const {
  initialValues.WriteXml(parent);
  parameters.WriteXml(parent);
}

const XMLElement* CRiverPar::ReadXml(const XMLElement& container) {
  const XMLElement* next = initialValues.ReadXml(&parxml::Child(container, parxml::kParameter));
  return parameters.ReadXml(next);
}

void CStream::WriteXml(XMLElement& group) const {
  XMLElement& container = parxml::AppendElement(group, parxml::kContainer);
  container.SetAttribute(parxml::kAttrName, name.c_str());
  container.SetAttribute(parxml::kAttrOrder, static_cast<int>(order));
  // The reach count and the count attribute are written, but ReadXml reads neither of them back.
  container.SetAttribute(parxml::kAttrReaches, static_cast<unsigned>(reaches.size()));
  container.SetAttribute(parxml::kAttrCount,
                         static_cast<unsigned>(riverPar.initialValues.Size() + riverPar.parameters.Size()));
  riverPar.WriteXml(container);
}

const XMLElement* CStream::ReadXml(const XMLElement& container) {
  std::string readName = parxml::Attribute(container, parxml::kAttrName);
  long readOrder = parxml::LongAttribute(container, parxml::kAttrOrder);
  // The name, order and values are read into locals and stored only after the whole container has
  // been read, so a read that throws leaves the stream as it was.
  CRiverPar readPar = riverPar;
  const XMLElement* next = readPar.ReadXml(container);
  name = readName;
  // Only the low 16 bits of the order are kept: 65537 gives 1 and -1 gives 65535.
  order = static_cast<std::uint16_t>(static_cast<unsigned long>(readOrder) & 0xFFFFu);
  riverPar = readPar;
  return next;
}

void CStructure::WriteXml(XMLElement& group) const {
  // Containers are written in the iteration order of `streams`, and ReadXml relies on that same
  // order.
  for (const auto& [id, stream] : streams) stream.WriteXml(group);
}

void CStructure::ReadXml(const XMLElement& group) {
  const XMLElement* container = group.FirstChildElement(parxml::kContainer);
  // Containers are matched to streams by position, not by name. Extra containers are ignored, and
  // the streams before a shortfall have already been read.
  for (auto& [id, stream] : streams) {
    if (container == nullptr) parxml::Fail(group, "the \"Stream\" group holds fewer containers than the network has streams");
    stream.ReadXml(*container);
    container = container->NextSiblingElement(parxml::kContainer);
  }
}
