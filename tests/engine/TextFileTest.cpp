#include "TextFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <iterator>
#include <map>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/CommaLocale.h"
#include "support/PermissionsHold.h"
#include "support/TempDir.h"

namespace {

TEST(TextFile, GetLineDropsLfAndCrLf) {
  std::istringstream in("one\r\ntwo\nthree\r\n\r\nlast");
  std::string line;
  std::vector<std::string> lines;
  while (textio::GetLine(in, line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
}

TEST(TextFile, NumbersIgnoreTheProcessLocale) {
  test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << test::CommaLocale::kMissing;
  // The process really prints and reads a decimal comma now.
  char plain[16];
  std::snprintf(plain, sizeof plain, "%.1f", 1.5);
  ASSERT_STREQ(plain, "1,5") << comma.name();

  double d = 0;
  EXPECT_TRUE(textio::ParseDouble(" 1.5 ", d));
  EXPECT_EQ(d, 1.5);
  EXPECT_FALSE(textio::ParseDouble("1,5", d));
  EXPECT_EQ(textio::Format("%.3f|%g", 2.25, 12345.678), "2.250|12345.7");
  int a = 0, b = 0, c = 0;
  double v = 0;
  EXPECT_EQ(textio::Scan("7/3/2001 2.5", "%d/%d/%d %lf", &a, &b, &c, &v), 4);
  EXPECT_EQ(v, 2.5);
}

TEST(TextFile, ParsesWholeTokensOnly) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c : {Case{"12", true}, Case{"-3.5e2", true}, Case{"", false}, Case{"1x", false},
                        Case{"abc", false}, Case{"1e999", false}}) {
    double d = 0;
    EXPECT_EQ(textio::ParseDouble(c.text, d), c.ok) << c.text;
  }
  int i = 0;
  EXPECT_TRUE(textio::ParseInt(" 42", i));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(textio::ParseInt("4.2", i));
  EXPECT_FALSE(textio::ParseInt("99999999999", i));
}

// What the readers refuse as a number they cannot use.
TEST(TextFile, NonFiniteNumbers) {
  struct Case {
    const char* word;
    bool nonFinite;
    bool nonFiniteFloat;
  } cases[] = {
      {"nan", true, true},      {"-NaN", true, true},   {"inf", true, true},   {"+Infinity", true, true},
      {"1e999", true, true},    {"-1e400", true, true}, {"1e39", false, true}, {"3.4e38", false, false},
      {"1e-400", false, false}, {"12", false, false},   {".5x", false, false}, {"-7abc", false, false},
      {"nanny", false, false},  {"x", false, false},    {"mm", false, false},  {"", false, false},
      {"-", false, false},      {"e5", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textio::IsNonFiniteNumber(c.word), c.nonFinite) << c.word;
    EXPECT_EQ(textio::IsNonFiniteNumber(c.word, true), c.nonFiniteFloat) << c.word;
  }
}

// What a reader reports when a read fails in a way of its own: every kind
// names the file; a memory or stream fault is said in words, not as
// "std::bad_alloc" or "basic_ios::clear".
TEST(TextFile, DescribeReadFailureNamesTheFileWhateverFailed) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    const char* text;
  } cases[] = {
      {"FileError", [] { throw textio::FileError("a.dat", 4, "bad"); }, "a.dat, line 4: bad"},
      {"bad_alloc", [] { throw std::bad_alloc(); }, "f.dat: not enough memory to read the file"},
      {"ios_base::failure", [] { throw std::ios_base::failure("basic_ios::clear"); }, "f.dat: cannot read the file"},
      {"length_error", [] { throw std::length_error("vector::reserve"); }, "f.dat: vector::reserve"},
      {"not a std::exception", [] { throw 7; }, "f.dat: the file cannot be read"},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
    } catch (...) {
      EXPECT_EQ(textio::DescribeReadFailure("f.dat"), c.text) << c.what;
    }
  }
}

TEST(TextFile, LineReaderNamesFileAndLine) {
  test::TempDir dir;
  std::string path = dir.Write("a.txt", "first\r\nsecond\n");
  textio::LineReader r(path);
  EXPECT_EQ(r.Require("a"), "first");
  EXPECT_EQ(r.Require("b"), "second");
  try {
    r.Require("a third line");
    FAIL();
  } catch (const textio::FileError& e) {
    EXPECT_EQ(e.line(), 3);
    EXPECT_NE(std::string(e.what()).find("a.txt, line 3"), std::string::npos);
  }
  EXPECT_THROW(textio::LineReader(dir.Path("missing.txt")), textio::FileError);
}

TEST(TextFile, TrimAndWordsUseTheGivenBlanks) {
  EXPECT_EQ(textio::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(textio::Trim("\ta b\v", " \t"), "a b\v");
  EXPECT_EQ(textio::Trim(" \t "), "");
  using W = std::vector<std::string_view>;
  EXPECT_EQ(textio::Words("  1.5\t-2  x\r"), (W{"1.5", "-2", "x"}));
  EXPECT_EQ(textio::Words("a\vb c", " "), (W{"a\vb", "c"}));
  EXPECT_TRUE(textio::Words(" \t\r\n").empty());
}

TEST(TextFile, Utf8LengthTakesWellFormedSequencesOnly) {
  const struct {
    const char* what;
    std::string text;
    std::size_t length;
  } cases[] = {
      {"ASCII", "a\xC3\xA4", 0},
      {"two bytes", "\xC3\xA4x", 2},
      {"three bytes", "\xE6\xB0\xB4", 3},
      {"four bytes", "\xF0\x9F\x8C\x8A", 4},
      {"a Windows-1252 letter", "\xFCr", 0},
      {"a lead byte without its follower", "\xC3", 0},
      {"a sequence cut short", "\xE6\xB0x", 0},
      {"a continuation byte alone", "\xA4", 0},
      {"an overlong form", "\xC0\xAF", 0},
      {"an overlong three-byte form", "\xE0\x80\xAF", 0},
      {"a surrogate", "\xED\xA0\x80", 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"the last code point", "\xF4\x8F\xBF\xBF", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(textio::Utf8Length(c.text), c.length) << c.what;
}

// A quote was cut at its 80th byte even inside a UTF-8 letter: the error
// ended in half a letter, and the whole of it was then read as 8-bit text.
TEST(TextFile, QuoteIsCutBeforeALetterTheLimitWouldSplit) {
  const std::string ae = "\xC3\xA4", water = "\xE6\xB0\xB4", wave = "\xF0\x9F\x8C\x8A";
  const auto x = [](std::size_t n) { return std::string(n, 'x'); };
  const struct {
    const char* what;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"80 bytes stay whole", x(78) + ae, "\"" + x(78) + ae + "\""},
      {"two bytes ending on the limit", x(78) + ae + "y", "\"" + x(78) + ae + "...\""},
      {"two bytes across it", x(79) + ae, "\"" + x(79) + "...\""},
      {"three bytes ending on it", x(77) + water + "y", "\"" + x(77) + water + "...\""},
      {"three bytes, two inside", x(78) + water, "\"" + x(78) + "...\""},
      {"three bytes, one inside", x(79) + water, "\"" + x(79) + "...\""},
      {"four bytes ending on it", x(76) + wave + "y", "\"" + x(76) + wave + "...\""},
      {"four bytes, three inside", x(77) + wave, "\"" + x(77) + "...\""},
      {"four bytes, one inside", x(79) + wave, "\"" + x(79) + "...\""},
      {"a letter just past it", x(80) + ae, "\"" + x(80) + "...\""},
      // In the files' 8-bit text every byte is a letter.
      {"Windows-1252 letters", x(79) + "\xFC\xFC", "\"" + x(79) + "\xFC...\""},
      {"a lead byte with no follower", x(79) + "\xC3y", "\"" + x(79) + "\xC3...\""},
  };
  for (const auto& c : cases) EXPECT_EQ(textio::Quote(c.text), c.quoted) << c.what;
}

// A Ctrl-Z left in a value was quoted raw: the message said ""0.001" is not
// a number", the character that made it so showing as nothing.
TEST(TextFile, QuoteShowsControlCharacters) {
  const struct {
    const char* what;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"Ctrl-Z", "0.001\x1A", "\"0.001\\x1A\""},
      {"tab", "a\tb", "\"a\\tb\""},
      {"NUL and DEL", std::string("a\0b\x7F", 4), "\"a\\x00b\\x7F\""},
      {"CR and LF", "\r\n", "\"\\x0D\\x0A\""},
      // Windows-1252 letters are no control characters.
      {"euro sign and u umlaut", "\x80\xFC", "\"\x80\xFC\""},
      {"inside a long text", std::string(79, 'x') + "\x1A" + "y", "\"" + std::string(79, 'x') + "\\x1A...\""},
  };
  for (const auto& c : cases) EXPECT_EQ(textio::Quote(c.text), c.quoted) << c.what;
}

TEST(TextFile, ReadLinesReadsEveryLineOrNamesTheFile) {
  test::TempDir dir;
  EXPECT_EQ(textio::ReadLines(dir.Write("l.txt", "a\r\nb\n\nc")), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_THROW(textio::ReadLines(dir.Path("none.txt")), textio::FileError);
}

// Other editors put a byte-order mark before the text, or a Ctrl-Z after
// it; neither is part of the text a reader sees. A Ctrl-Z anywhere else is.
TEST(TextFile, TextInputLeavesOutTheMarksOtherEditorsAdd) {
  const std::string chunk(1 << 16, 'x');  // what the input reads at a time
  const struct {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "a\r\nb\r\n",
       "a\r\nb\r\n"},
      {"mark and nothing else", "\xEF\xBB\xBF", ""},
      {"Ctrl-Z after the last line end", "a\r\nb\r\n\x1A", "a\r\nb\r\n"},
      {"Ctrl-Z right after the last line", "a\r\nb\x1A", "a\r\nb"},
      {"mark and Ctrl-Z",
       "\xEF\xBB\xBF"
       "a\n\x1A",
       "a\n"},
      {"Ctrl-Z alone", "\x1A", ""},
      {"Ctrl-Z inside the text",
       "a\x1A"
       "b\n",
       "a\x1A"
       "b\n"},
      {"two at the end", "a\x1A\x1A", "a"},
      {"Ctrl-Z then CR LF", "a\r\nb\r\n\x1A\r\n", "a\r\nb\r\n"},
      {"Ctrl-Z right after the last line, then CR LF", "a\r\nb\x1A\r\n", "a\r\nb"},
      {"Ctrl-Z, line ends and Ctrl-Z", "a\n\x1A\r\n\x1A\n", "a\n"},
      {"Ctrl-Z before more text stays",
       "a\n\x1A\r\n"
       "b\n",
       "a\n\x1A\r\n"
       "b\n"},
      {"Ctrl-Z before many line ends", "a\x1A" + std::string(2000, '\n'), "a"},
      {"mark after the start", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
      {"Ctrl-Z last in a chunk, more after it",
       chunk.substr(1) + "\x1A"
                         "b",
       chunk.substr(1) + "\x1A"
                         "b"},
      {"Ctrl-Z last in a chunk and in the file", chunk.substr(1) + "\x1A", chunk.substr(1)},
      {"Ctrl-Z first in a chunk, last in the file", chunk + "\x1A", chunk},
      {"Ctrl-Z last in a chunk, line ends after it", chunk.substr(1) + "\x1A\r\n", chunk.substr(1)},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    textio::TextInput in = textio::OpenFile(dir.Write("t.txt", c.bytes));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, c.text);
    EXPECT_TRUE(in.refusal().empty());
  }
  EXPECT_EQ(textio::ReadLines(dir.Write("l.txt",
                                        "\xEF\xBB\xBF"
                                        "1\r\n2\r\n\x1A")),
            (std::vector<std::string>{"1", "2"}));
}

// UTF-16 text and lines ended by CR alone read as one line of strange
// bytes; they are refused as what they are, naming the file. A UTF-8 mark
// before UTF-16 text hid it; Windows-1252 text that begins with the letters
// of a UTF-16 mark was refused as UTF-16.
TEST(TextFile, Utf16AndCrOnlyLineEndsAreRefusedAsSuch) {
  const std::string utf16 = "UTF-16 text";
  const std::string crAlone = "end in CR alone";
  const struct {
    const char* what;
    std::string bytes;
    std::string says;  // empty: read
  } cases[] = {
      {"UTF-16, little-endian mark",
       std::string("\xFF\xFE"
                   "1\0\r\0\n\0",
                   8),
       utf16},
      {"UTF-16, big-endian mark",
       std::string("\xFE\xFF\0"
                   "1\0\r\0\n",
                   8),
       utf16},
      {"UTF-16 without a mark",
       std::string("1\0"
                   "2\0\r\0\n\0",
                   8),
       utf16},
      {"a UTF-16 mark alone", "\xFF\xFE", utf16},
      {"UTF-16 after a UTF-8 mark",
       std::string("\xEF\xBB\xBF\xFF\xFE"
                   "1\0\r\0\n\0",
                   11),
       utf16},
      {"UTF-16 without its mark after a UTF-8 mark",
       std::string("\xEF\xBB\xBF"
                   "1\0"
                   "2\0\r\0\n\0",
                   11),
       utf16},
      {"Windows-1252 text that begins with the letters of a mark", "\xFF\xFEtude\r\n", ""},
      {"the same, big-endian", "\xFE\xFFtude\r\n", ""},
      {"lines ended by CR alone", "a\rb\rc\r", crAlone},
      {"the same after a byte-order mark",
       "\xEF\xBB\xBF"
       "a\rb\r",
       crAlone},
      {"one line ended by CR alone", "a\r", ""},
      {"CR LF", "a\r\nb\r\n", ""},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("t.txt", c.bytes);
    EXPECT_EQ(textio::OpenRead(path).utf16(), c.says == utf16);
    try {
      textio::ReadLines(path);
      EXPECT_TRUE(c.says.empty());
    } catch (const textio::FileError& e) {
      EXPECT_EQ(e.file(), path);
      EXPECT_NE(e.reason().find(c.says), std::string::npos) << e.what();
      EXPECT_FALSE(c.says.empty()) << e.what();
    }
  }
}

// Line ends were judged on the first 64 kB alone: lines that end in CR alone
// from a later line on were read as one line, and a file whose first line
// was longer passed; CR CR LF left a CR in every line. A line ends at LF,
// with any CRs before it; any other CR is refused at its line, whether lines
// are read one by one or the text whole. So is any other control character
// (a form feed read as a blank, a NUL or Ctrl-Z ending a value unseen), the
// first fault of the file named; tabs and the Windows-1252 letters are text.
TEST(TextFile, LinesEndAtLfAndAnyOtherCrOrControlCharacterIsRefusedAtItsLine) {
  const std::string fromHere =
      "the lines of the file end in CR alone from this line on, which the program cannot read (save it with CR LF "
      "or LF line ends)";
  const std::string whole =
      "the lines of the file end in CR alone, which the program cannot read (save it with CR LF or LF line ends)";
  const std::string inside =
      "the line holds a CR that is no line end, which the program cannot read (save it with CR LF or LF line ends)";
  const auto control = [](const std::string& shown, const std::string& word) {
    return "the line holds the control character " + shown + " (in \"" + word + "\"), which the program cannot read";
  };
  std::string manyLines;  // past the first chunk the input reads
  for (int i = 0; i < 20000; ++i) manyLines += "line\n";
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;  // when read
    int line;                        // when refused
    std::string says;
  } cases[] = {
      {"CR CR LF", "a\r\r\nb\r\r\n", {"a", "b"}, 0, ""},
      {"CR at the end of the last line", "a\nb\r", {"a", "b"}, 0, ""},
      {"CRs at the end of the last line", "a\r\nb\r\r", {"a", "b"}, 0, ""},
      {"CR before an end-of-file Ctrl-Z", "a\r\nb\r\x1A", {"a", "b"}, 0, ""},
      {"LF, then CR alone from line 3", "a\nb\nc\rd\re\r", {}, 3, fromHere},
      {"CR LF, then CR alone from line 2", "a\r\nb\rc\r", {}, 2, fromHere},
      {"CR alone from a line past the first chunk", manyLines + "a\rb\r", {}, 20001, fromHere},
      {"CR alone after a 70 kB first line", std::string(70000, 'x') + "\ra\rb\r", {}, 1, whole},
      {"CR alone and no LF at all", "a\rb", {}, 1, whole},
      {"a CR inside a line", "a\nb\rc\nd\n", {}, 2, inside},
      {"lines ended by CR alone between lines ended by LF", "a\nb\rc\rd\ne\n", {}, 2, inside},
      {"a CR inside a line past the first chunk", manyLines + "a\rb\r\nc\r\n", {}, 20001, inside},
      {"tabs and Windows-1252 letters", "J\xFC\t\x80\x9F\xA0\xFF\r\n\t\n", {"J\xFC\t\x80\x9F\xA0\xFF", "\t"}, 0, ""},
      {"a form feed", "a\nb 0.\f001\nc\n", {}, 2, control("\\x0C", "0.\\x0C001")},
      {"a NUL past the first chunk", manyLines + std::string("a\0b\r\n", 5), {}, 20001, control("\\x00", "a\\x00b")},
      {"a Ctrl-Z before more text", "a\r\n\x1A\r\nb\r\n", {}, 2, control("\\x1A", "\\x1A")},
      {"a DEL in the last line", "a\nb\x7F", {}, 2, control("\\x7F", "b\\x7F")},
      {"a control character before a CR alone", "a\x01\nb\rc\n", {}, 1, control("\\x01", "a\\x01")},
      {"a CR alone before a control character", "a\nb\rc\nd\x01\n", {}, 2, inside},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("t.txt", c.bytes);
    const std::string text = test::ReadBytes(path);
    if (c.says.empty()) {
      EXPECT_EQ(textio::ReadLines(path), c.lines);
      EXPECT_NO_THROW(textio::CheckLines(path, text.substr(0, text.find('\x1A'))));
      continue;
    }
    for (const auto& read : std::vector<std::function<void()>>{[&] { textio::ReadLines(path); },
                                                               [&] { textio::CheckLines(path, text); }}) {
      try {
        read();
        ADD_FAILURE() << "read";
      } catch (const textio::FileError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.reason(), c.says);
      }
    }
  }
}

// A name longer than its folder takes was refused only by the rename, after
// every file of a family was written and those renamed before it were in place.
TEST(TextFile, ANameOrPathTooLongIsRefusedBeforeAnyFileIsMade) {
  test::TempDir dir;
  // A folder so deep that a short name in it makes a path of PATH_MAX bytes.
  std::string deep = dir.root().string();
  while (deep.size() < PATH_MAX - 250) {
    deep += "/" + std::string(200, 'd');
    std::filesystem::create_directory(deep);
  }
  const std::size_t fill = PATH_MAX - deep.size() - 1;
  const struct {
    const char* what;
    std::string target;
    std::string refusal;  // empty when the target can be replaced
  } cases[] = {
      {"a name as long as the folder takes", dir.Path(std::string(255, 'n')), ""},
      {"a name one byte longer", dir.Path(std::string(256, 'n')),
       "the file name is longer than the folder allows (256 bytes, at most 255)"},
      {"a path one byte short of the system's limit", deep + "/" + std::string(fill - 1, 'p'), ""},
      {"a path as long as the system's limit", deep + "/" + std::string(fill, 'p'),
       "the path is longer than the system allows (4096 characters)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<std::string, std::string> before = test::Snapshot(dir.root());
    std::string error;
    EXPECT_EQ(textio::FileReplacement::Check(c.target, &error), c.refusal.empty());
    textio::FileReplacement replacement;
    const std::string temporary = replacement.Add(c.target, &error);
    if (c.refusal.empty()) {
      EXPECT_FALSE(temporary.empty()) << error;
      EXPECT_TRUE(replacement.Commit(&error)) << error;
      EXPECT_TRUE(std::filesystem::exists(c.target));
      continue;
    }
    EXPECT_EQ(temporary, "");
    EXPECT_EQ(error, c.target + ": " + c.refusal);
    EXPECT_EQ(test::Snapshot(dir.root()), before);
  }
}

// The files of a family were put in place one by one, and a rename that
// failed part way left those before it new beside the old rest.
TEST(TextFile, AReplacementThatFailsPartWayPutsBackEveryFileItReplaced) {
  const struct {
    const char* name;
    const char* old;  // null for a file new to the folder
    bool head;
  } members[] = {{"a", "old a", false}, {"h", "old h", true}, {"b", nullptr, false}, {"c", "old c", false}};
  // Put in place in the order a, b, c, then the head h. The names a folder
  // takes after the temporaries are written; the first of them in that
  // order is the one the commit stops at.
  const struct {
    const char* what;
    std::vector<std::string> blocked;
  } cases[] = {{"nothing in the way", {}},
               {"the first renamed", {"a"}},
               {"after a new file", {"c"}},
               {"the head, renamed last", {"h"}},
               {"the head and a member added after it", {"c", "h"}}};
  // Links are refused, as on a file system without them, to another user's
  // file once the power over others' files is given up.
  const bool linksRefusable = [] {
    test::TempDir dir;
    const std::string file = dir.Write("file", "");
    if (::chown(file.c_str(), 65534, 65534) != 0) return false;
    test::PermissionsHold hold(true);
    return ::link(file.c_str(), dir.Path("link").c_str()) != 0;
  }();
  for (bool links : {true, false}) {
    if (!links && !linksRefusable) {
      GTEST_SKIP() << "hard links cannot be refused here";
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(links ? "hard links, " : "no hard links, ") + c.what);
      test::TempDir dir;
      for (const auto& m : members) {
        if (!m.old) continue;
        dir.Write(m.name, m.old);
        // Another user's file, which a link may not be made to below.
        if (!links) {
          ASSERT_EQ(::chown(dir.Path(m.name).c_str(), 65534, 65534), 0);
        }
      }
      textio::FileReplacement family;
      std::string error;
      for (const auto& m : members) {
        const std::string temporary = family.Add(dir.Path(m.name), &error, m.head);
        ASSERT_FALSE(temporary.empty()) << error;
        std::ofstream(temporary, std::ios::binary) << "new " << m.name;
      }
      for (const std::string& name : c.blocked) {
        std::filesystem::remove(dir.Path(name));
        std::filesystem::create_directory(dir.Path(name));
        dir.Write(name + "/inside", "x");
      }
      std::map<std::string, std::string> before = test::Snapshot(dir.root());
      std::erase_if(before, [](const auto& file) { return file.first.rfind(".osko-", 0) == 0; });
      bool committed = false;
      {
        test::PermissionsHold hold(!links);
        committed = family.Commit(&error);
      }
      EXPECT_EQ(committed, c.blocked.empty());
      if (!c.blocked.empty()) {
        EXPECT_EQ(error, dir.Path(c.blocked.front()) + ": the file cannot be replaced (Is a directory)");
        EXPECT_EQ(test::Snapshot(dir.root()), before);
        continue;
      }
      std::map<std::string, std::string> all;
      for (const auto& m : members) all[m.name] = std::string("new ") + m.name;
      EXPECT_EQ(test::Snapshot(dir.root()), all);
    }
  }
}

TEST(TextFile, PutLineWritesCrLf) {
  std::ostringstream out;
  textio::PutLine(out, "x");
  textio::PutLine(out, "");
  EXPECT_EQ(out.str(), "x\r\n\r\n");
}

}  // namespace
