// Text file helpers shared by every reader and writer.
//
// Files keep their bytes whatever the process locale: every number is parsed
// and formatted in the C locale, lines are read with LF or CR LF endings and
// written with the ending the format asks for.
#pragma once

#include <cstdarg>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textio {

inline constexpr const char* kCrLf = "\r\n";

// Reads one line, dropping the LF and any CRs before it. False at end of
// input (a last line without a line end is still returned). A CR anywhere
// else ends no line, and the text around it cannot be taken apart right;
// nor can a line that holds another control character (HoldsControlCharacter):
// either throws FileError, naming the file and the line when `in` is a
// TextInput.
bool GetLine(std::istream& in, std::string& line);

// The same rules over a whole text read at once: throws FileError naming the
// file and the line of the first CR that is not part of a line end or the
// first control character, whichever comes first.
void CheckLines(const std::string& path, std::string_view text);

// The control characters alone, for a text whose lines may also end in CR
// alone (XML): throws FileError naming the file and the line of the first.
void CheckControlCharacters(const std::string& path, std::string_view text);

// Writes the text followed by CR LF.
void PutLine(std::ostream& out, std::string_view line);

// What stream extraction skips between fields.
inline constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// The text without the given characters at either end.
std::string_view Trim(std::string_view text, std::string_view blanks = kWhiteSpace);

// The maximal runs of characters that are not blanks, in order.
std::vector<std::string_view> Words(std::string_view text, std::string_view blanks = kWhiteSpace);

// Every line of the file, line ends dropped. Throws FileError when the file
// cannot be opened or read.
std::vector<std::string> ReadLines(const std::string& path);

// printf-style formatting in the C locale.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// sscanf in the C locale; returns what sscanf returns.
int Scan(const char* text, const char* fmt, ...) __attribute__((format(scanf, 2, 3)));

// Whole-token parses in the C locale (leading and trailing blanks allowed,
// nothing else). False when the text is not a number or is out of range;
// infinity and NaN count as no number.
bool ParseDouble(std::string_view text, double& value);
bool ParseFloat(std::string_view text, float& value);
bool ParseInt(std::string_view text, int& value);
bool ParseLong(std::string_view text, long& value);

// Whether the word, as a whole, reads as NaN, an infinity or a number beyond
// the range of a double (of a float with forFloat): a number the readers
// refuse rather than read or skip.
bool IsNonFiniteNumber(std::string_view word, bool forFloat = false);

// Why the path cannot be read as a file ("the path is a folder", ...), or
// empty when it names a regular file. Tested before a file is opened, since
// opening a FIFO blocks until someone writes to it.
std::string NotARegularFile(const std::string& path);

// Why a path read from a file cannot name a file, before anything tries to
// open it: "<what> is longer than the system allows (N characters)" for a
// path of PATH_MAX characters or more, otherwise empty. Opening a path of
// megabytes takes seconds of copying before the system refuses it.
std::string OverlongPath(std::string_view what, std::string_view path);

// Paths that a file names of other files. A file in or below the naming
// file's folder is written relative to that folder, so that the folder can
// be moved or opened from anywhere as a whole; a relative path read is
// taken from that folder.
//
// Whether the path is a full one, also when it was written on a system with
// drive letters (C:\Data) or network shares (\\server\data): such a path is
// never taken as relative to a folder.
bool IsFullPath(const std::string& path);
// The file as a full path, a relative one taken from the working folder.
std::string FullPath(const std::string& file);
// The folder of the file, as a full path.
std::string FolderOfFile(const std::string& file);
// `file` relative to `folder` (a full path) when it is a full path in or
// below it; otherwise `file` unchanged.
std::string RelativeTo(const std::string& folder, const std::string& file);
// A relative `file` joined to `folder`; a full one unchanged.
std::string ResolvedFrom(const std::string& folder, const std::string& file);

// The offending text of a refused line as a reader quotes it: at most 80
// bytes, then "...". The cut falls before a UTF-8 letter it would split: a
// file saved in UTF-8 by another editor keeps its letters whole. Control
// characters are shown as Visible shows them.
std::string Quote(std::string_view text);

// The text with its control characters written out ("\t", "\x1A"), which
// a message would otherwise show as nothing or as a blank.
std::string Visible(std::string_view text);

// Whether the text holds a control character other than the tab: no line
// of any file does. A reader's blanks are the space and the tab; a form feed
// or vertical tab would pass for a blank inside a number ("0.\f001" read as
// two), and at a NUL or a Ctrl-Z stream extraction stops unseen, leaving a
// number cut short ("0.0\x1A01" read as 0.0).
bool HoldsControlCharacter(std::string_view text);

// Why a text that holds a control character is refused: `where` ("the
// line") holds the first of them, shown as Visible shows it, with the word
// around it quoted.
std::string ControlCharacterFault(std::string_view text, std::string_view where = "the line");

// Why a writer refuses to put the text into a line of its file: `what` ("the
// description") holds a control character, worded as ControlCharacterFault;
// empty when it may. The reader would refuse the line, and a CR or LF would
// end it early, the rest read as the next line. `keepLf` lets an LF through
// for XML, whose reader gives it back as written (a CR it reads as an LF).
std::string UnwritableText(std::string_view text, std::string_view what, bool keepLf = false);

// The texts a writer is about to put into lines of its file, checked before
// anything is written: fault() is UnwritableText of the first it refuses.
class TextsToWrite {
 public:
  explicit TextsToWrite(bool keepLf = false) : keepLf_(keepLf) {}
  void Add(std::string_view text, std::string_view what) {
    if (fault_.empty()) fault_ = UnwritableText(text, what, keepLf_);
  }
  // A refusal of the writer's own, kept when no text was refused before it.
  void Refuse(std::string why) {
    if (fault_.empty()) fault_ = std::move(why);
  }
  const std::string& fault() const { return fault_; }
  // True when no text was refused; otherwise false, with the fault for the
  // file at `path` in *error.
  bool Writable(const std::string& path, std::string* error) const;

 private:
  bool keepLf_;
  std::string fault_;
};

// The length of the well-formed UTF-8 sequence of two to four bytes that
// begins the text; 0 when it begins with an ASCII byte or with no such
// sequence, as the 8-bit text of the files mostly does.
std::size_t Utf8Length(std::string_view text);

// A text file opened for reading, in binary mode (the readers handle both
// line ends) and the classic locale. Its readers see the text alone: a UTF-8
// byte-order mark at the start and a Ctrl-Z end-of-file byte followed only by
// line ends or more Ctrl-Z, which other editors add, are left out.
class TextInput : public std::istream {
 public:
  TextInput();
  TextInput(TextInput&& other) noexcept;
  TextInput& operator=(TextInput&& other) noexcept;
  ~TextInput() override;

  // Opens the file; the stream fails when it cannot be opened.
  void open(const std::string& path);
  bool is_open() const;

  // Why the readers cannot take the file's bytes as text, judged from its
  // start: "the file is UTF-16 text ..."; empty when they can. Line ends are
  // judged line by line (GetLine).
  const std::string& refusal() const;
  // Whether the file is UTF-16 text, which no reader takes.
  bool utf16() const;

  // The file opened, and the number (from 1) of the line that the next byte
  // read belongs to: for naming the line a fault was found in.
  const std::string& path() const;
  int lineNumber() const;

 private:
  class Buffer;
  std::unique_ptr<Buffer> buffer_;
};

// Streams in the classic locale, so stream extraction and insertion of
// numbers never follow the process locale; the output stream is binary
// (line ends are written explicitly). OpenRead leaves the stream closed for
// anything but a regular file; OpenFile throws FileError, naming the file
// and saying why, when it is no regular file, cannot be opened or holds
// bytes no reader takes as text (TextInput::refusal).
TextInput OpenRead(const std::string& path);
TextInput OpenFile(const std::string& path);
std::ofstream OpenWrite(const std::string& path, bool append = false);

// Replacing a user's file. The new text goes into a temporary file in the
// same folder, which is renamed over the target only after a complete,
// flushed and checked write: a full disk, a file-size limit or a folder in
// the way leaves the old file untouched and no temporary behind. A file the
// user may not write is refused as read-only, and a name longer than its
// folder takes or a path longer than the system takes is refused before
// anything is written.
//
// Several files that belong together are replaced together: each is written
// to its own temporary, and the renames start only when all are written.
// Until the last rename, each file replaced stays reachable under a name of
// its own, so that a rename that fails part way puts back every file already
// replaced and removes every file new to the folder.
// Why no file can be saved in the folder of `path` (it does not exist, or
// the user may not write in it), naming the file and the folder; empty
// when one can.
std::string FolderRefusal(const std::string& path);

class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Removes every temporary not yet renamed.
  ~FileReplacement();

  // Whether `target` can be replaced, without touching anything: false,
  // with the reason naming the target, for a name or path too long, a
  // folder or other non-file in the way or a read-only file.
  static bool Check(const std::string& target, std::string* error);
  // Checks the target as above, then creates the empty temporary that will
  // replace it and returns its path; empty, with the reason naming the
  // target, when it cannot. A `head` (the file a family is opened by) is
  // renamed after every other file, so that a save that fails leaves no new
  // head beside an older family.
  std::string Add(const std::string& target, std::string* error, bool head = false);
  // Renames each temporary, written and closed by the caller, over its
  // target: the heads last, otherwise in the order added. False, with the
  // reason, when one fails; the files already replaced are then put back as
  // they were, and the temporaries are removed.
  bool Commit(std::string* error);

 private:
  struct Entry {
    std::string target;
    std::string temporary;
    bool head = false;
    std::string kept;    // the replaced file's second name during the commit
    bool moved = false;  // kept by a rename, not a link: the target is gone
  };
  bool KeepOldFile(Entry& e, std::string* error);
  void PutBack(std::size_t failed, std::string* error);
  std::vector<Entry> entries_;
};

// Replaces the file at `path` with `bytes` as above. False, with the reason
// naming the file, when it cannot.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error);
// The same with the text that `write` puts into a stream (C locale, binary);
// a stream left failed counts as a failed write.
bool ReplaceFile(const std::string& path, const std::function<void(std::ostream&)>& write, std::string* error);

// Makes a string stream safe for numbers in the same way.
template <class Stream>
Stream& Classic(Stream& s) {
  s.imbue(std::locale::classic());
  return s;
}

// A reader failed: names the file and the line (1-based; 0 when the failure
// is not tied to a line).
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& file, int line, const std::string& what);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  int line_;
  std::string reason_;
};

// Why a read of the file failed, in words that name it: a FileError as it
// stands; running out of memory, a stream fault or any other error as a
// FileError of the file. Call from a catch block only: it looks at the
// exception being handled.
std::string DescribeReadFailure(const std::string& path);

// Line-by-line reading with the file name and line number at hand, so that
// every failure can say where it happened.
class LineReader {
 public:
  // Opens the file; throws FileError when it cannot be opened.
  explicit LineReader(const std::string& path);

  // Next line (line end dropped); false at end of file.
  bool Next(std::string& line);
  // Next line; throws FileError ("unexpected end of file") at end of file.
  std::string Require(const char* what);

  [[noreturn]] void Fail(const std::string& what) const;
  int lineNumber() const { return line_; }
  const std::string& path() const { return path_; }
  std::istream& stream() { return in_; }

 private:
  std::string path_;
  TextInput in_;
  int line_ = 0;
};

}  // namespace textio
