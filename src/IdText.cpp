/*
 * Trims and splits ids by walking the text one character at a time. UnitAt reads a well-formed
 * UTF-8 sequence as one character, so a letter whose last byte is A0 is never taken for a no-break
 * space.
 */
#include "IdText.h"

#include "TextFile.h"

namespace textio {

namespace {

constexpr char kNoBreakSpace = '\xA0';
constexpr std::string_view kUtf8NoBreakSpace = "\xC2\xA0";

// One character of the text at `at`: a well-formed UTF-8 sequence or a
// single byte, and whether it separates ids.
struct Unit {
  std::size_t length;
  bool blank;
};

Unit UnitAt(std::string_view text, std::size_t at, std::string_view blanks) {
  const std::string_view rest = text.substr(at);
  if (const std::size_t length = Utf8Length(rest); length > 0)
    return {length, rest.substr(0, length) == kUtf8NoBreakSpace};
  // Outside a UTF-8 sequence, a lone A0 byte or a listed blank separates.
  return {1, rest[0] == kNoBreakSpace || blanks.find(rest[0]) != std::string_view::npos};
}

}  // namespace

std::string_view TrimId(std::string_view text) {
  std::size_t begin = text.size();
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Unit unit = UnitAt(text, at, " \t");
    if (!unit.blank) {
      // begin marks the first non-blank character and end the close of the last one. An all-blank
      // text keeps begin past end and gives an empty view.
      if (begin == text.size()) begin = at;
      end = at + unit.length;
    }
    at += unit.length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

std::vector<std::string_view> IdWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  for (std::size_t at = 0; at < text.size();) {
    const Unit unit = UnitAt(text, at, kWhiteSpace);
    if (unit.blank && start != std::string_view::npos) {
      words.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    } else if (!unit.blank && start == std::string_view::npos) {
      start = at;
    }
    at += unit.length;
  }
  // The last word has no blank after it to close it.
  if (start != std::string_view::npos) words.push_back(text.substr(start));
  return words;
}

}  // namespace textio
