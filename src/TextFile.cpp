#include "TextFile.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace textio {

namespace {

// The C locale as a locale_t, made once; uselocale() switches only the
// calling thread, so formatting never disturbs the rest of the program.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

class CLocaleScope {
 public:
  CLocaleScope() : old_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(old_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t old_;
};

}  // namespace

bool GetLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string_view> Words(std::string_view text, std::string_view blanks) {
  std::vector<std::string_view> words;
  std::size_t start = text.find_first_not_of(blanks);
  while (start != std::string_view::npos) {
    const std::size_t end = text.find_first_of(blanks, start);
    words.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    start = end == std::string_view::npos ? end : text.find_first_not_of(blanks, end);
  }
  return words;
}

void PutLine(std::ostream& out, std::string_view line) {
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.write(kCrLf, 2);
}

std::string FormatV(const char* fmt, va_list args) {
  CLocaleScope scope;
  char small[256];
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, args);
  big.resize(static_cast<size_t>(n));
  return big;
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = FormatV(fmt, args);
  va_end(args);
  return s;
}

int Scan(const char* text, const char* fmt, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, fmt);
  int n = std::vsscanf(text, fmt, args);
  va_end(args);
  return n;
}

// Parses the whole trimmed text with one of the strto* functions in the C
// locale; false when anything is left over or the value is out of range.
template <class T, class Convert>
bool ParseWhole(std::string_view text, T& value, Convert convert) {
  std::string s(Trim(text));
  if (s.empty()) return false;
  CLocaleScope scope;
  char* end = nullptr;
  errno = 0;
  T v = convert(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE) return false;
  value = v;
  return true;
}

bool ParseDouble(std::string_view text, double& value) {
  return ParseWhole(text, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

bool ParseFloat(std::string_view text, float& value) {
  return ParseWhole(text, value, [](const char* s, char** end) { return std::strtof(s, end); });
}

bool ParseLong(std::string_view text, long& value) {
  return ParseWhole(text, value, [](const char* s, char** end) { return std::strtol(s, end, 10); });
}

bool ParseInt(std::string_view text, int& value) {
  long v = 0;
  if (!ParseLong(text, v) || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

std::ifstream OpenRead(const std::string& path) {
  std::ifstream in;
  in.imbue(std::locale::classic());
  in.open(path, std::ios::in | std::ios::binary);
  return in;
}

std::ofstream OpenWrite(const std::string& path, bool append) {
  std::ofstream out;
  out.imbue(std::locale::classic());
  out.open(path, std::ios::out | std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  return out;
}

static std::string Describe(const std::string& file, int line, const std::string& what) {
  std::string s = file;
  if (line > 0) s += ", line " + std::to_string(line);
  s += ": " + what;
  return s;
}

FileError::FileError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(Describe(file, line, what)), file_(file), line_(line), reason_(what) {}

LineReader::LineReader(const std::string& path) : path_(path), in_(OpenRead(path)) {
  if (!in_.is_open()) throw FileError(path_, 0, "cannot open the file");
}

bool LineReader::Next(std::string& line) {
  if (!GetLine(in_, line)) return false;
  ++line_;
  return true;
}

std::string LineReader::Require(const char* what) {
  std::string line;
  if (!Next(line)) {
    ++line_;
    Fail(std::string("unexpected end of file (expected ") + what + ")");
  }
  return line;
}

std::vector<std::string> ReadLines(const std::string& path) {
  LineReader reader(path);
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  if (reader.stream().bad()) throw FileError(path, reader.lineNumber() + 1, "cannot read the file");
  return lines;
}

void LineReader::Fail(const std::string& what) const { throw FileError(path_, line_, what); }

}  // namespace textio
