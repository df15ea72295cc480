// Element helpers of the XML parameter file, shared by the parameter and
// network classes that read and write their own elements.
//
// Every lookup checks what it finds: a missing element or attribute, or a
// value text that is not a number, throws XmlError naming the line of the
// element where the reader stopped. Numbers are printed and parsed here, in
// the C locale, never through the XML library's own conversions (which
// follow the process locale).
#pragma once

#include <stdexcept>
#include <string>

#include <tinyxml2.h>

namespace parxml {

// Element and attribute names and the fixed texts of the file.
inline constexpr const char* kParameterSet = "ParameterSet";
inline constexpr const char* kIndexers = "Indexers";
inline constexpr const char* kIndexer = "Indexer";
inline constexpr const char* kIndex = "index";
inline constexpr const char* kContainer = "ParameterContainer";
inline constexpr const char* kGroup = "ParameterGroup";
inline constexpr const char* kParameter = "Parameter";
inline constexpr const char* kDefaultValue = "defaultValue";
inline constexpr const char* kCurrentValue = "currentValue";
inline constexpr const char* kMinimumValue = "minimumValue";
inline constexpr const char* kMaximumValue = "maximumValue";

inline constexpr const char* kAttrModel = "model";
inline constexpr const char* kAttrVersion = "version";
inline constexpr const char* kAttrDescription = "description";
inline constexpr const char* kAttrName = "name";
inline constexpr const char* kAttrUnits = "units";
inline constexpr const char* kAttrCount = "count";
inline constexpr const char* kAttrIndexer = "indexer";
inline constexpr const char* kAttrType = "type";
inline constexpr const char* kAttrOrder = "order";
inline constexpr const char* kAttrReaches = "reaches";

inline constexpr const char* kModelName = "OSKO-C";
inline constexpr const char* kTopContainerName = "OSKO-C";
inline constexpr const char* kSystemName = "System";
inline constexpr const char* kLandscapeUnitsName = "Landscape units";
inline constexpr const char* kStreamName = "Stream";
inline constexpr const char* kReachesName = "Reaches";
inline constexpr const char* kLandscapePercentagesName = "Landscape percentages";
inline constexpr const char* kTimeStepsName = "TimeSteps";
inline constexpr const char* kStartDateName = "StartDate";
inline constexpr const char* kDateType = "date";

inline constexpr unsigned kIndexerCount = 3;
inline constexpr unsigned kTopGroupCount = 4;
inline constexpr unsigned kSystemGroupCount = 1;
inline constexpr unsigned kSystemContainerCount = 2;
inline constexpr unsigned kPercentContainerCount = 1;

// The document did not have the shape of a parameter file. line() is the
// line of the element where reading stopped (0 when unknown).
class XmlError : public std::runtime_error {
 public:
  XmlError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Appends a new element named `name` as the last child of `parent`.
tinyxml2::XMLElement& AppendElement(tinyxml2::XMLElement& parent, const char* name);

// Sets an element's text to the value with 17 significant digits, enough to
// give back the same bits.
void SetDoubleText(tinyxml2::XMLElement& element, double value);

// The first child element of that name; throws when there is none.
const tinyxml2::XMLElement& Child(const tinyxml2::XMLElement& parent, const char* name);
// The next sibling element (any name, comments skipped), which must be named
// `name`; throws when there is none or it has another name.
const tinyxml2::XMLElement& NextElement(const tinyxml2::XMLElement& element, const char* name);
// The next sibling element of that name, or null when there is none.
const tinyxml2::XMLElement* NextNamed(const tinyxml2::XMLElement& element, const char* name);
// Throws unless the element is named `name`.
void ExpectName(const tinyxml2::XMLElement& element, const char* name);

// Attribute text; throws when the attribute is missing.
std::string Attribute(const tinyxml2::XMLElement& element, const char* name);
// Attribute as a whole number (the whole text); throws otherwise.
long LongAttribute(const tinyxml2::XMLElement& element, const char* name);
// Throws unless the attribute is there and holds exactly `text`.
void ExpectAttribute(const tinyxml2::XMLElement& element, const char* name, const char* text);

// The element's text (empty when it has none).
std::string Text(const tinyxml2::XMLElement& element);
// The element's text as a 64-bit floating-point number; throws when it is
// not one number.
double DoubleText(const tinyxml2::XMLElement& element);

// Number of child elements of that name.
long CountChildren(const tinyxml2::XMLElement& parent, const char* name);

[[noreturn]] void Fail(const tinyxml2::XMLElement& at, const std::string& what);

}  // namespace parxml
