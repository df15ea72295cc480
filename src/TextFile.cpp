#include "TextFile.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ios>
#include <new>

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

namespace {

constexpr const char* kCrOnlyLineEnds =
    "the lines of the file end in CR alone, which the program cannot read (save it with CR LF or LF line ends)";
constexpr const char* kCrOnlyFromLine =
    "the lines of the file end in CR alone from this line on, which the program cannot read (save it with CR LF "
    "or LF line ends)";
constexpr const char* kCrInsideLine =
    "the line holds a CR that is no line end, which the program cannot read (save it with CR LF or LF line ends)";

// What a CR that ends no line tells: when no LF follows it, the lines end
// in CR alone from its line on (from the first, the whole file); otherwise
// it stands inside a line that an LF ends.
const char* CrFault(int line, bool noLfAfter) {
  if (!noLfAfter) return kCrInsideLine;
  return line <= 1 ? kCrOnlyLineEnds : kCrOnlyFromLine;
}

// The file `in` reads and the number of the line just read from it: no
// file and line 0 for a stream that is no TextInput.
std::pair<std::string, int> LineJustRead(const std::istream& in) {
  const auto* file = dynamic_cast<const TextInput*>(&in);
  if (!file) return {std::string(), 0};
  // The next byte belongs to the line after an LF-ended line; getline stops
  // at the end of input only when no LF is left.
  const int next = file->lineNumber();
  return {file->path(), in.eof() || next == 0 ? next : next - 1};
}

// The line just read holds a CR: refused at that line of the file.
[[noreturn]] void RefuseCr(const std::istream& in) {
  const auto [path, line] = LineJustRead(in);
  throw FileError(path, line, CrFault(line, in.eof()));
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

// A control character of a text read whole, line ends aside.
bool IsControlInText(char c) { return c != '\r' && c != '\n' && IsControl(c); }

// The line of the text that holds the byte at `at`, between the line ends
// `ends` holds.
std::string_view LineAround(std::string_view text, std::size_t at, std::string_view ends) {
  const std::size_t before = text.find_last_of(ends, at);
  const std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
  const std::size_t end = text.find_first_of(ends, at);
  return text.substr(begin, (end == std::string_view::npos ? text.size() : end) - begin);
}

}  // namespace

bool GetLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  // A CR LF file converted once more ends its lines in CR CR LF.
  const std::size_t last = line.find_last_not_of('\r');
  line.resize(last == std::string::npos ? 0 : last + 1);
  if (line.find('\r') != std::string::npos) RefuseCr(in);
  if (HoldsControlCharacter(line)) {
    const auto [path, number] = LineJustRead(in);
    throw FileError(path, number, ControlCharacterFault(line));
  }
  return true;
}

void CheckLines(const std::string& path, std::string_view text) {
  const auto control =
      static_cast<std::size_t>(std::find_if(text.begin(), text.end(), IsControlInText) - text.begin());
  const auto lineAt = [&text](std::size_t at) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  };
  for (std::size_t cr = text.find('\r'); cr < control; cr = text.find('\r', cr)) {
    const std::size_t after = text.find_first_not_of('\r', cr);
    if (after == std::string_view::npos || text[after] == '\n') {
      cr = after;
      if (cr == std::string_view::npos) break;
      continue;
    }
    const int line = lineAt(cr);
    throw FileError(path, line, CrFault(line, text.find('\n', after) == std::string_view::npos));
  }
  if (control < text.size())
    throw FileError(path, lineAt(control), ControlCharacterFault(LineAround(text, control, "\r\n")));
}

void CheckControlCharacters(const std::string& path, std::string_view text) {
  int line = 1;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // CR LF, CR alone and LF each end a line.
    if (c == '\n' || (c == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
      ++line;
    else if (IsControlInText(c))
      throw FileError(path, line, ControlCharacterFault(LineAround(text, at, "\r\n")));
  }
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

// Infinity and NaN are refused like any other text that is no number.
bool ParseDouble(std::string_view text, double& value) {
  double v = 0.0;
  if (!ParseWhole(text, v, [](const char* s, char** end) { return std::strtod(s, end); }) || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

bool ParseFloat(std::string_view text, float& value) {
  float v = 0.0f;
  if (!ParseWhole(text, v, [](const char* s, char** end) { return std::strtof(s, end); }) || !std::isfinite(v))
    return false;
  value = v;
  return true;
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

bool IsNonFiniteNumber(std::string_view word, bool forFloat) {
  std::string s(Trim(word));
  if (s.empty()) return false;
  CLocaleScope scope;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return false;
  const bool overflow = errno == ERANGE && std::fabs(v) > 1.0;  // not an underflow
  return !std::isfinite(v) || overflow || (forFloat && std::fabs(v) > FLT_MAX);
}

std::string NotARegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return "the file does not exist";
    return std::string("the file cannot be opened (") + std::strerror(errno) + ")";
  }
  if (S_ISREG(st.st_mode)) return std::string();
  if (S_ISDIR(st.st_mode)) return "the path is a folder, not a file";
  if (S_ISFIFO(st.st_mode)) return "the path is a pipe, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "the path is a device, not a file";
  return "the path is not a regular file";
}

std::string OverlongPath(std::string_view what, std::string_view path) {
  // PATH_MAX counts the terminating NUL.
  if (path.size() < PATH_MAX) return std::string();
  return std::string(what) + " is longer than the system allows (" + std::to_string(path.size()) + " characters)";
}

std::size_t Utf8Length(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The lead byte gives the length and the range of the second byte, which
  // keeps out overlong forms, surrogates and code points past U+10FFFF.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

bool IsFullPath(const std::string& path) {
  if (std::filesystem::path(path).is_absolute()) return true;
  const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                     (path[2] == '\\' || path[2] == '/');
  return drive || path.rfind("\\\\", 0) == 0;
}

std::string FullPath(const std::string& file) {
  std::error_code failed;
  std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(file), failed);
  if (failed) full = std::filesystem::path(file);
  return full.lexically_normal().string();
}

std::string FolderOfFile(const std::string& file) {
  return std::filesystem::path(FullPath(file)).parent_path().string();
}

std::string RelativeTo(const std::string& folder, const std::string& file) {
  if (!std::filesystem::path(file).is_absolute()) return file;
  const std::filesystem::path full = std::filesystem::path(file).lexically_normal();
  const std::filesystem::path relative = full.lexically_relative(std::filesystem::path(folder));
  if (relative.empty() || *relative.begin() == "..") return file;
  return relative.string();
}

std::string ResolvedFrom(const std::string& folder, const std::string& file) {
  if (IsFullPath(file)) return file;
  return (std::filesystem::path(folder) / file).lexically_normal().string();
}

std::string Visible(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t')
      shown += "\\t";
    else if (byte < 0x20 || byte == 0x7F)
      shown += Format("\\x%02X", byte);
    else
      shown += c;
  }
  return shown;
}

bool HoldsControlCharacter(std::string_view text) { return std::any_of(text.begin(), text.end(), IsControl); }

namespace {

// The fault of the control character at `at`, shown with the word that
// holds it: between the blanks around it.
std::string ControlCharacterAt(std::string_view text, std::size_t at, std::string_view where) {
  const std::size_t before = text.find_last_of(" \t", at);
  const std::size_t begin = before == std::string_view::npos ? 0 : before + 1;
  const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
  return std::string(where) + " holds the control character " + Visible(text.substr(at, 1)) + " (in " +
         Quote(text.substr(begin, end - begin)) + "), which the program cannot read";
}

}  // namespace

std::string ControlCharacterFault(std::string_view text, std::string_view where) {
  const auto found = std::find_if(text.begin(), text.end(), IsControl);
  if (found == text.end()) return std::string();
  return ControlCharacterAt(text, static_cast<std::size_t>(found - text.begin()), where);
}

std::string UnwritableText(std::string_view text, std::string_view what, bool keepLf) {
  const auto found =
      std::find_if(text.begin(), text.end(), [keepLf](char c) { return IsControl(c) && !(keepLf && c == '\n'); });
  if (found == text.end()) return std::string();
  return ControlCharacterAt(text, static_cast<std::size_t>(found - text.begin()), what);
}

bool TextsToWrite::Writable(const std::string& path, std::string* error) const {
  if (fault_.empty()) return true;
  if (error) *error = FileError(path, 0, fault_).what();
  return false;
}

std::string Quote(std::string_view text) {
  constexpr std::size_t kMaxQuoted = 80;
  constexpr std::size_t kLongestSequence = 4;
  if (text.size() <= kMaxQuoted) return "\"" + Visible(text) + "\"";
  // A continuation byte starts no sequence, so only a lead byte just before
  // the limit can begin the letter it would split.
  std::size_t cut = kMaxQuoted;
  for (std::size_t at = kMaxQuoted - kLongestSequence + 1; at < kMaxQuoted; ++at)
    if (at + Utf8Length(text.substr(at)) > kMaxQuoted) {
      cut = at;
      break;
    }
  return "\"" + Visible(text.substr(0, cut)) + "...\"";
}

namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Marks[] = {"\xFF\xFE", "\xFE\xFF"};
constexpr const char* kUtf16Text =
    "the file is UTF-16 text, which the program cannot read (save it as ANSI or UTF-8 text)";

// UTF-16 with its byte-order mark, or without one: characters of one byte
// each beside a NUL. The mark's two bytes are also "\xFF\xFE" (or "\xFE\xFF")
// in Windows-1252, so after a mark the text must hold a NUL, as UTF-16 text
// of letters, digits or line ends does and 8-bit text never does.
bool IsUtf16(std::string_view start) {
  for (std::string_view mark : kUtf16Marks)
    if (start.substr(0, mark.size()) == mark) {
      const std::string_view rest = start.substr(mark.size());
      return rest.empty() || rest.find('\0') != std::string_view::npos;
    }
  if (start.size() < 4) return false;
  const bool little = start[0] != 0 && start[1] == 0 && start[2] != 0 && start[3] == 0;
  const bool big = start[0] == 0 && start[1] != 0 && start[2] == 0 && start[3] != 0;
  return little || big;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Reads the file chunk by chunk, leaving out a byte-order mark at the start
// and an end-of-file Ctrl-Z with what follows it.
class TextInput::Buffer : public std::streambuf {
 public:
  bool Open(const std::string& path) {
    if (!file_.open(path, std::ios::in | std::ios::binary)) return false;
    path_ = path;
    end_ = TextEnd();
    chunk_.resize(kChunkSize);
    const std::string_view start(chunk_.data(), Fill());
    const std::size_t mark = start.substr(0, kUtf8Mark.size()) == kUtf8Mark ? kUtf8Mark.size() : 0;
    if (IsUtf16(start.substr(mark))) {
      utf16_ = true;
      refusal_ = kUtf16Text;
    }
    setg(chunk_.data(), chunk_.data() + mark, chunk_.data() + start.size());
    return true;
  }
  bool IsOpen() const { return file_.is_open(); }
  const std::string& refusal() const { return refusal_; }
  bool utf16() const { return utf16_; }
  const std::string& path() const { return path_; }

  // Counted on a second reading of the file, so that reading lines counts
  // nothing: only a reader that found a fault asks.
  int LineNumber() const {
    std::ifstream again(path_, std::ios::in | std::ios::binary);
    if (!again) return 0;
    std::vector<char> block(kChunkSize);
    std::uint64_t left = offset_ + static_cast<std::uint64_t>(gptr() - eback());
    std::uint64_t lineFeeds = 0;
    while (left > 0) {
      again.read(block.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(left, block.size())));
      const std::streamsize n = again.gcount();
      if (n <= 0) break;
      lineFeeds += static_cast<std::uint64_t>(std::count(block.data(), block.data() + n, '\n'));
      left -= static_cast<std::uint64_t>(n);
    }
    return static_cast<int>(std::min<std::uint64_t>(lineFeeds + 1, INT_MAX));
  }

 protected:
  int_type underflow() override {
    if (gptr() == egptr() && file_.is_open()) {
      const std::size_t n = Fill();
      setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
    }
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  static constexpr std::size_t kChunkSize = 1 << 16;
  static constexpr std::uint64_t kNoEnd = UINT64_MAX;

  // Where the text ends: at the first Ctrl-Z of the bytes that end the file
  // when those are Ctrl-Z and line ends alone; otherwise at the file's end
  // (kNoEnd: a file that grows is read as far as it goes).
  std::uint64_t TextEnd() {
    const std::streamoff size = file_.pubseekoff(0, std::ios::end, std::ios::in);
    std::uint64_t end = kNoEnd;
    char block[512];
    for (std::streamoff at = size; at > 0;) {
      const std::streamoff n = std::min<std::streamoff>(at, sizeof block);
      at -= n;
      if (std::streamoff(file_.pubseekpos(at, std::ios::in)) != at || file_.sgetn(block, n) != n) break;
      std::streamoff i = n;
      while (i > 0 && (IsLineEnd(block[i - 1]) || block[i - 1] == kCtrlZ))
        if (block[--i] == kCtrlZ) end = static_cast<std::uint64_t>(at + i);
      if (i > 0) break;
    }
    file_.pubseekpos(0, std::ios::in);
    return end;
  }

  // The next chunk's length.
  std::size_t Fill() {
    offset_ = read_;
    std::size_t want = chunk_.size();
    if (end_ != kNoEnd) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, end_ - std::min(end_, read_)));
    const std::streamsize n = want > 0 ? file_.sgetn(chunk_.data(), static_cast<std::streamsize>(want)) : 0;
    const std::size_t got = n > 0 ? static_cast<std::size_t>(n) : 0;
    read_ += got;
    return got;
  }

  std::filebuf file_;
  std::string path_;
  std::vector<char> chunk_;
  std::uint64_t end_ = kNoEnd;  // where the text ends
  std::uint64_t offset_ = 0;    // of the chunk's first byte in the file
  std::uint64_t read_ = 0;      // bytes of the file read so far
  std::string refusal_;
  bool utf16_ = false;
};

TextInput::TextInput() : std::istream(nullptr), buffer_(std::make_unique<Buffer>()) {
  rdbuf(buffer_.get());
  imbue(std::locale::classic());
}

// The stream's state moves; its buffer is set anew, as the moved-from one
// keeps pointing at the buffer it gave away.
TextInput::TextInput(TextInput&& other) noexcept : std::istream(std::move(other)), buffer_(std::move(other.buffer_)) {
  set_rdbuf(buffer_.get());
  other.rdbuf(nullptr);
}

TextInput& TextInput::operator=(TextInput&& other) noexcept {
  std::istream::operator=(std::move(other));
  buffer_ = std::move(other.buffer_);
  set_rdbuf(buffer_.get());
  other.rdbuf(nullptr);
  return *this;
}

TextInput::~TextInput() = default;

void TextInput::open(const std::string& path) {
  if (!buffer_) buffer_ = std::make_unique<Buffer>();
  rdbuf(buffer_.get());
  if (!buffer_->Open(path)) setstate(std::ios::failbit);
}

bool TextInput::is_open() const { return buffer_ && buffer_->IsOpen(); }

const std::string& TextInput::refusal() const {
  static const std::string kNone;
  return buffer_ ? buffer_->refusal() : kNone;
}

bool TextInput::utf16() const { return buffer_ && buffer_->utf16(); }

const std::string& TextInput::path() const {
  static const std::string kNone;
  return buffer_ ? buffer_->path() : kNone;
}

int TextInput::lineNumber() const { return buffer_ && buffer_->IsOpen() ? buffer_->LineNumber() : 0; }

TextInput OpenRead(const std::string& path) {
  TextInput in;
  if (NotARegularFile(path).empty())
    in.open(path);
  else
    in.setstate(std::ios::failbit);
  return in;
}

TextInput OpenFile(const std::string& path) {
  const std::string why = NotARegularFile(path);
  if (!why.empty()) throw FileError(path, 0, why);
  TextInput in;
  in.open(path);
  if (!in.is_open()) throw FileError(path, 0, "cannot open the file");
  if (!in.refusal().empty()) throw FileError(path, 0, in.refusal());
  return in;
}

namespace {

// The failure with the system's reason, when it gave one.
std::string Reason(const std::string& path, const std::string& what) {
  const int code = errno;
  return FileError(path, 0, code != 0 ? what + " (" + std::strerror(code) + ")" : what).what();
}

// The folder part of a path with its slash; empty for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A short name of the program's own in the folder: one built on the
// target's name would pass the longest name a folder takes when the
// target's name is near it.
std::string FreshName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + ".osko-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
}

// Why no file of this path can be made, or empty: a path of PATH_MAX bytes
// or more, or a name longer than its folder's file system takes.
std::string NameTooLong(const std::string& file) {
  if (file.size() >= PATH_MAX) return OverlongPath("the path", file);
  const std::string folder = FolderOf(file);
  const std::size_t name = file.size() - folder.size();
  long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (longest <= 0) longest = NAME_MAX;  // a folder not there says nothing
  if (name <= static_cast<std::size_t>(longest)) return std::string();
  return "the file name is longer than the folder allows (" + std::to_string(name) + " bytes, at most " +
         std::to_string(longest) + ")";
}

}  // namespace

std::string FolderRefusal(const std::string& path) {
  std::string folder = FolderOf(path);
  if (folder.size() > 1) folder.pop_back();
  const char* at = folder.empty() ? "." : folder.c_str();
  std::error_code ignored;
  const std::string named = folder.empty() ? std::filesystem::current_path(ignored).string() : folder;
  struct stat st {};
  if (::stat(at, &st) == 0 && !S_ISDIR(st.st_mode)) return FileError(path, 0, named + " is a file, not a folder").what();
  if (::faccessat(AT_FDCWD, at, W_OK | X_OK, AT_EACCESS) == 0) return std::string();
  const int code = errno;
  if (code == ENOENT || code == ENOTDIR) return FileError(path, 0, "the folder " + named + " does not exist").what();
  errno = code;
  return Reason(path, "no file can be saved in the folder " + named);
}

namespace {

// The file a replacement of the target writes (a link is followed), and
// what is there now.
struct ReplacedFile {
  std::string path;
  bool exists = false;
  mode_t mode = 0;
};

// False, with the reason naming the target, when it cannot be replaced.
bool Examine(const std::string& target, ReplacedFile& file, std::string* error) {
  file.path = target;
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* resolved = ::realpath(target.c_str(), nullptr)) {
      file.path = resolved;
      std::free(resolved);
    }
  }
  const std::string tooLong = NameTooLong(file.path);
  if (!tooLong.empty()) {
    if (error) *error = FileError(target, 0, tooLong).what();
    return false;
  }
  const std::string folder = FolderRefusal(file.path);
  if (!folder.empty()) {
    if (error) *error = folder;
    return false;
  }
  file.exists = ::stat(file.path.c_str(), &st) == 0;
  file.mode = st.st_mode;
  // Only a regular file is replaced: a folder, pipe or device stays as it is.
  if (file.exists && !S_ISREG(st.st_mode)) {
    if (error)
      *error =
          FileError(target, 0,
                    S_ISDIR(st.st_mode) ? "a folder of that name is in the way" : "the path is not a regular file")
              .what();
    return false;
  }
  // Said before a temporary is made, whose own failure would read
  // "Permission denied" and not say why. Judged by the rights the write
  // would have (effective ids), not the real ids that access() asks about.
  if (file.exists && ::faccessat(AT_FDCWD, file.path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
    if (error) *error = FileError(target, 0, "the file is read-only").what();
    return false;
  }
  return true;
}

}  // namespace

FileReplacement::~FileReplacement() {
  for (const Entry& e : entries_)
    if (!e.temporary.empty()) ::unlink(e.temporary.c_str());
}

bool FileReplacement::Check(const std::string& target, std::string* error) {
  ReplacedFile file;
  return Examine(target, file, error);
}

std::string FileReplacement::Add(const std::string& target, std::string* error, bool head) {
  ReplacedFile file;
  if (!Examine(target, file, error)) return std::string();
  const std::string folder = FolderOf(file.path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = FreshName(folder);
    // The mode a new file would get; a file replaced keeps its own.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (error) *error = Reason(target, "the file cannot be created");
      return std::string();
    }
    if (file.exists) ::fchmod(fd, file.mode & 07777);
    ::close(fd);
    entries_.push_back({file.path, temporary, head, std::string(), false});
    return temporary;
  }
  if (error) *error = FileError(target, 0, "no temporary file can be created beside it").what();
  return std::string();
}

// The file at the target gets a second name beside it until the commit
// ends. A hard link keeps the target in place; a file system without them
// has the file moved aside instead. Nothing is kept when there is no file
// yet, or a folder that the rename will not replace.
bool FileReplacement::KeepOldFile(Entry& e, std::string* error) {
  struct stat st {};
  if (::lstat(e.target.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    if (error) *error = Reason(e.target, "the file cannot be replaced");
    return false;
  }
  if (S_ISDIR(st.st_mode)) return true;
  const std::string folder = FolderOf(e.target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string kept = FreshName(folder);
    if (::link(e.target.c_str(), kept.c_str()) == 0) {
      e.kept = kept;
      return true;
    }
    if (errno == EEXIST) continue;
    // Moved over an empty file made for it, so that nothing else is replaced.
    const int fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    ::close(fd);
    if (::rename(e.target.c_str(), kept.c_str()) == 0) {
      e.kept = kept;
      e.moved = true;
      return true;
    }
    const int code = errno;
    ::unlink(kept.c_str());
    errno = code;
    break;
  }
  if (error) *error = Reason(e.target, "the file cannot be replaced");
  return false;
}

// After entry `failed` could not be put in place: its file, if it was moved
// aside, and the file of every entry before it, last first, go back under
// their names; a file new to the folder is removed. One that cannot go back
// stays under its second name, which the error gives.
void FileReplacement::PutBack(std::size_t failed, std::string* error) {
  auto restore = [error](const Entry& e) {
    if (::rename(e.kept.c_str(), e.target.c_str()) != 0 && error)
      *error += "; the old file " + e.target + " is kept as " + e.kept;
  };
  const Entry& stopped = entries_[failed];
  if (stopped.moved)
    restore(stopped);
  else if (!stopped.kept.empty())
    ::unlink(stopped.kept.c_str());
  for (std::size_t i = failed; i-- > 0;) {
    const Entry& e = entries_[i];
    if (!e.kept.empty())
      restore(e);
    else
      ::unlink(e.target.c_str());
  }
}

// The temporaries were closed and checked by their writers. No fsync: a
// results save writes hundreds of files, and the close reports a full disk
// or a size limit on the file systems the program runs on.
bool FileReplacement::Commit(std::string* error) {
  std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.head; });
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // The last rename needs no way back: when it fails, nothing of it happened.
    const bool last = i + 1 == entries_.size();
    bool placed = last || KeepOldFile(e, error);
    if (placed && ::rename(e.temporary.c_str(), e.target.c_str()) != 0) {
      if (error) *error = Reason(e.target, "the file cannot be replaced");
      placed = false;
    }
    if (!placed) {
      PutBack(i, error);
      for (const Entry& left : entries_)
        if (!left.temporary.empty()) ::unlink(left.temporary.c_str());
      entries_.clear();
      return false;
    }
    e.temporary.clear();
  }
  for (const Entry& e : entries_)
    if (!e.kept.empty()) ::unlink(e.kept.c_str());
  entries_.clear();
  return true;
}

bool ReplaceFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string* error) {
  FileReplacement replacement;
  const std::string temporary = replacement.Add(path, error);
  if (temporary.empty()) return false;
  {
    std::ofstream out = OpenWrite(temporary);
    if (!out.is_open()) {
      if (error) *error = Reason(path, "the file cannot be created");
      return false;
    }
    errno = 0;
    write(out);
    out.flush();
    out.close();
    if (!out) {
      if (error) *error = Reason(path, "the file cannot be written");
      return false;
    }
  }
  return replacement.Commit(error);
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error) {
  return ReplaceFile(
      path, [bytes](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); },
      error);
}

std::ofstream OpenWrite(const std::string& path, bool append) {
  std::ofstream out;
  out.imbue(std::locale::classic());
  out.open(path, std::ios::out | std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  return out;
}

// A text not read from a file (line 0 and no file) is described by the
// reason alone.
static std::string Describe(const std::string& file, int line, const std::string& what) {
  if (file.empty() && line == 0) return what;
  std::string s = file;
  if (line > 0) s += ", line " + std::to_string(line);
  s += ": " + what;
  return s;
}

FileError::FileError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(Describe(file, line, what)), file_(file), line_(line), reason_(what) {}

LineReader::LineReader(const std::string& path) : path_(path), in_(OpenFile(path)) {}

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

std::string DescribeReadFailure(const std::string& path) {
  try {
    throw;
  } catch (const FileError& e) {
    return e.what();
  } catch (const std::bad_alloc&) {
    return FileError(path, 0, "not enough memory to read the file").what();
  } catch (const std::ios_base::failure&) {
    return FileError(path, 0, "cannot read the file").what();
  } catch (const std::exception& e) {
    return FileError(path, 0, e.what()).what();
  } catch (...) {
    return FileError(path, 0, "the file cannot be read").what();
  }
}

void LineReader::Fail(const std::string& what) const { throw FileError(path_, line_, what); }

}  // namespace textio
