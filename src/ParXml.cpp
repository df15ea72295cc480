#include "ParXml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "TextFile.h"

namespace parxml {

using tinyxml2::XMLElement;

namespace {

std::string Quoted(const char* name) { return std::string("\"") + name + "\""; }

}  // namespace

void Fail(const XMLElement& at, const std::string& what) { throw XmlError(at.GetLineNum(), what); }

namespace {

// The value with its references replaced as the library replaces them. The
// reader leaves them to this: the library ends a value at a reference to
// NUL ("&#0;", "&#x00;", "&#;"), which cut "12&#0;00000" to 12 unseen. The
// library's own decoding of a character reference is used, so that every
// form it takes (leading zeros, digits past 32 bits) gives what it gives.
std::string Decoded(const XMLElement& element, const char* value) {
  if (element.GetDocument()->ProcessEntities()) return value;  // decoded already
  static constexpr struct {
    std::string_view name;  // with its ';'
    char character;
  } kEntities[] = {{"quot;", '"'}, {"amp;", '&'}, {"apos;", '\''}, {"lt;", '<'}, {"gt;", '>'}};
  std::string text;
  for (const char* p = value; *p != '\0';) {
    if (*p == '&' && p[1] == '#') {
      char character[8];
      int length = 0;
      if (const char* after = tinyxml2::XMLUtil::GetCharacterRef(p, character, &length)) {
        text.append(character, static_cast<std::size_t>(length));
        p = after;
        continue;
      }
      // "&#X0;" is no reference to XML, and the library keeps it as written;
      // other programs read it as one, so a control character it names is
      // refused as well. Any other stays as it is read today.
      if (const char* end = std::strchr(p, ';'); p[2] == 'X' && end != nullptr) {
        std::string lower(p, end + 1);
        lower[2] = 'x';
        const bool named = tinyxml2::XMLUtil::GetCharacterRef(lower.c_str(), character, &length) != nullptr;
        if (named && length == 1 && character[0] != '\r' && character[0] != '\n' &&
            textio::HoldsControlCharacter(std::string_view(character, 1))) {
          text += character[0];
          p = end + 1;
          continue;
        }
      }
    } else if (*p == '&') {
      const std::string_view rest(p + 1);
      const auto entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                       [rest](const auto& e) { return rest.starts_with(e.name); });
      if (entity != std::end(kEntities)) {
        text += entity->character;
        p += 1 + entity->name.size();
        continue;
      }
    }
    text += *p++;
  }
  return text;
}

// A character reference ("&#12;", "&#x0;") puts into a value a control
// character that the file's bytes do not hold: refused as in a line. Line
// ends are XML's own blanks.
std::optional<std::string> Checked(const XMLElement& element, const char* value, const std::string& what) {
  if (value == nullptr) return std::nullopt;
  std::string text = Decoded(element, value);
  std::string blanksOut = text;
  std::erase_if(blanksOut, [](char c) { return c == '\r' || c == '\n'; });
  if (textio::HoldsControlCharacter(blanksOut)) Fail(element, textio::ControlCharacterFault(blanksOut, what));
  return text;
}

}  // namespace

XMLElement& AppendElement(XMLElement& parent, const char* name) {
  XMLElement* child = parent.GetDocument()->NewElement(name);
  parent.InsertEndChild(child);
  return *child;
}

void SetDoubleText(XMLElement& element, double value) {
  element.SetText(textio::Format("%.17g", value).c_str());
}

void ExpectName(const XMLElement& element, const char* name) {
  if (std::string_view(element.Name()) != name)
    Fail(element, "expected element " + Quoted(name) + ", found " + Quoted(element.Name()));
}

const XMLElement& Child(const XMLElement& parent, const char* name) {
  const XMLElement* child = parent.FirstChildElement(name);
  if (child == nullptr) Fail(parent, "element " + Quoted(parent.Name()) + " has no " + Quoted(name) + " element");
  return *child;
}

const XMLElement& NextElement(const XMLElement& element, const char* name) {
  const XMLElement* next = element.NextSiblingElement();
  if (next == nullptr) Fail(element, "missing " + Quoted(name) + " element after " + Quoted(element.Name()));
  ExpectName(*next, name);
  return *next;
}

const XMLElement* NextNamed(const XMLElement& element, const char* name) {
  return element.NextSiblingElement(name);
}

std::string Attribute(const XMLElement& element, const char* name) {
  std::optional<std::string> value = Checked(element, element.Attribute(name), "attribute " + Quoted(name));
  if (!value) Fail(element, "element " + Quoted(element.Name()) + " has no attribute " + Quoted(name));
  return std::move(*value);
}

long LongAttribute(const XMLElement& element, const char* name) {
  long value = 0;
  if (!textio::ParseLong(Attribute(element, name), value))
    Fail(element, "attribute " + Quoted(name) + " is not a whole number");
  return value;
}

void ExpectAttribute(const XMLElement& element, const char* name, const char* text) {
  if (Attribute(element, name) != text)
    Fail(element, "attribute " + Quoted(name) + " of " + Quoted(element.Name()) + " is not " + Quoted(text));
}

std::string Text(const XMLElement& element) {
  return Checked(element, element.GetText(), "the text of " + Quoted(element.Name())).value_or(std::string());
}

double DoubleText(const XMLElement& element) {
  // from_chars is locale-free and gives back subnormal values exactly.
  std::string text = Text(element);
  std::string_view s = textio::Trim(text);
  double value = 0.0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    Fail(element, "the text of " + Quoted(element.Name()) + " is not a number");
  // No model value may be infinite or undefined; the text readers agree.
  if (!std::isfinite(value)) Fail(element, "the text of " + Quoted(element.Name()) + " is not a finite number");
  return value;
}

long CountChildren(const XMLElement& parent, const char* name) {
  long n = 0;
  for (const XMLElement* e = parent.FirstChildElement(name); e != nullptr; e = e->NextSiblingElement(name)) ++n;
  return n;
}

}  // namespace parxml
