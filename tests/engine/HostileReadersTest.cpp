// Every reader against what a hostile user puts where a file should be: a
// folder, a pipe (which would block a reader that opens it), undefined or
// infinite numbers, and a count far beyond what the file holds.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "CAbsSeries.h"
#include "CInputSeriesContainer.h"
#include "CLandSeries.h"
#include "CObsSet.h"
#include "CParSet.h"
#include "CProject.h"
#include "CResultsGroup.h"
#include "CStructure.h"
#include "ProjectOptions.h"
#include "SpatialSeriesFile.h"
#include "TextFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// What a reader read, in short: enough of it to tell a file read whole
// from one read with a stray byte in its first or last item.
class Summary {
 public:
  Summary& operator<<(const std::string& part) {
    text_ += part + "|";
    return *this;
  }
  Summary& operator<<(double value) { return *this << textio::Format("%.17g", value); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

template <class Values>
double Sum(const Values& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum;
}

struct Reader {
  const char* name;
  const char* file;  // the name it is given
  // What it read from the file at the path, or nothing with the reason in *error.
  std::function<std::optional<std::string>(const std::string&, std::string*)> load;
  // Writes a file of its kind that it reads (with the rest of the file's
  // family) at the path.
  std::function<void(const std::string& path)> good;

  bool read(const std::string& path, std::string* error) const { return load(path, error).has_value(); }
};

std::function<void(const std::string&)> Fixture(const std::string& name) {
  return [name](const std::string& path) {
    std::filesystem::copy_file(test::DataPath(name), path, std::filesystem::copy_options::overwrite_existing);
  };
}

std::function<void(const std::string&)> Text(const std::string& text) {
  return [text](const std::string& path) { std::ofstream(path, std::ios::binary) << text; };
}

std::string SetSummary(const CParSet& set) {
  Summary s;
  s << set.description << set.timeSteps;
  for (const std::string& name : set.landscapeShortNames) s << name;
  for (const auto& [id, reach] : set.reachPars) {
    s << id << reach.name;
    for (std::size_t k = 0; k < reach.parameters.Size(); ++k) s << reach.parameters.GetValue(k);
  }
  return s.text();
}

// The one-reach network and group of the results files.
std::unique_ptr<CResultsGroup> ResultsGroup(const CParSet& set) {
  auto network = std::make_shared<CStructure>();
  CStream s;
  s.Set("1", 0, "S");
  s.reaches = {CReach("R1", "a")};
  network->AddStream(s);
  return std::make_unique<CResultsGroup>(3, 1, set, network, 1);
}

std::vector<Reader> Readers() {
  using Read = std::optional<std::string>;
  return {
      {".par", "set.par",
       [](const std::string& p, std::string* e) -> Read {
         CParSet set;
         std::shared_ptr<CStructure> network;
         if (!set.ReadText(p, network, e)) return {};
         return SetSummary(set);
       },
       Fixture("par/catchment.par")},
      {"XML", "set.xml",
       [](const std::string& p, std::string* e) -> Read {
         CParSet set;
         std::shared_ptr<CStructure> network;
         if (!set.ReadXml(p, network, e)) return {};
         return SetSummary(set);
       },
       Fixture("xml/two-reaches.xml")},
      {"version 1.0 import", "old.par",
       [](const std::string& p, std::string* e) -> Read {
         CParSet set;
         std::shared_ptr<CStructure> network;
         if (!set.ImportV1(p, network, e)) return {};
         return SetSummary(set);
       },
       Fixture("parv1/three-reaches.par")},
      {".ssf", "net.ssf",
       [](const std::string& p, std::string* e) -> Read {
         CStructure network;
         if (!network.ReadFile(p, e)) return {};
         Summary s;
         s << network.systemName;
         for (const auto& [id, stream] : network.streams) {
           s << id << stream.name;
           for (const CReach& reach : stream.reaches) {
             s << reach.id << reach.name << reach.downstreamLongitude;
             for (const std::string& input : reach.inputs) s << input;
           }
         }
         return s.text();
       },
       Fixture("structure/branched.ssf")},
      {".prj", "run.prj",
       [](const std::string& p, std::string* e) -> Read {
         CProject project;
         ProjectOptions options;
         if (!project.ReadFile(p, options, e)) return {};
         std::ostringstream out;
         project.Write(out);
         WriteProjectOptions(out, options);
         return out.str();
       },
       Fixture("prj/example.prj")},
      {".abs", "take.abs",
       [](const std::string& p, std::string* e) -> Read {
         CAbsSeries series(3);
         if (!series.Load(p, e)) return {};
         Summary s;
         for (const auto& [name, table] : series.series) s << name << Sum(table.values[0]);
         return s.text();
       },
       Fixture("series/abstraction.abs")},
      {".dat", "weather.dat",
       [](const std::string& p, std::string* e) -> Read {
         CParSet set;
         set.timeSteps = 10;
         CInputSeriesContainer container;
         if (!container.Load(p, set, e)) return {};
         Summary s;
         for (const auto& [name, series] : container.series) s << name << Sum(series.values);
         return s.text();
       },
       Fixture("dat/full.dat")},
      {".sts", "assign.sts",
       [](const std::string& p, std::string* e) -> Read {
         std::vector<spatialseries::Pair> pairs;
         if (!spatialseries::Read(p, pairs, e)) return {};
         Summary s;
         for (const spatialseries::Pair& pair : pairs) {
           s << pair.file;
           for (const std::string& id : pair.reaches) s << id;
         }
         return s.text();
       },
       Text("/data/a.dat\r\n101,102\r\n/data/b.dat\r\n103\r\n")},
      {".lup", "use.lup",
       [](const std::string& p, std::string* e) -> Read {
         CLandSeries periods;
         if (!periods.Load(p, 3, e)) return {};
         Summary s;
         for (const auto& [name, items] : periods.periods)
           for (const CLandItem& item : items) s << name << item.end.julianDay << Sum(item.values);
         return s.text();
       },
       Text("R1 1\r\n1/1/2001 31/1/2001 50 50 0\r\nR2 1\r\n1/2/2001 28/2/2001 20 30 50\r\n")},
      {".obs", "seen.obs",
       [](const std::string& p, std::string* e) -> Read {
         CObsSet set;
         if (!set.Load(p, e)) return {};
         Summary s;
         for (const auto& item : set.items) s << item->reachName << item->type << Sum(item->values);
         return s.text();
       },
       Fixture("obs/several.obs")},
      {"results", "run.dsd",
       [](const std::string& p, std::string* e) -> Read {
         CParSet set;
         auto group = ResultsGroup(set);
         if (!group->Load(p, e)) return {};
         Summary s;
         for (const auto& [id, results] : group->sets) s << id << Sum(results->reachDaily[0].values[0]);
         return s.text();
       },
       [](const std::string& path) {
         CParSet set;
         auto group = ResultsGroup(set);
         group->sets.at("R1")->reachDaily[0].values[0][2] = 0.25;
         // A file of another making at the name is refused, not written over.
         std::filesystem::remove(path);
         std::string error;
         EXPECT_TRUE(group->SaveResults(path, &set, 0, 1, 0, false, false, false, false, false, false, false, &error))
             << error;
       }},
  };
}

// The reader of that name in the table; a test fails on a name not there.
std::optional<Reader> ReaderNamed(const std::string& name) {
  for (Reader& r : Readers())
    if (r.name == name) return std::move(r);
  ADD_FAILURE() << "no reader named " << name;
  return std::nullopt;
}

TEST(HostileReaders, FolderIsRefusedAsAFolder) {
  for (const Reader& r : Readers()) {
    test::TempDir dir;
    fs::create_directory(dir.Path(r.file));
    std::string error;
    EXPECT_FALSE(r.read(dir.Path(r.file), &error)) << r.name;
    EXPECT_NE(error.find("folder"), std::string::npos) << r.name << ": " << error;
  }
}

TEST(HostileReaders, PipeIsRefusedWithoutBlocking) {
  for (const Reader& r : Readers()) {
    test::TempDir dir;
    const std::string path = dir.Path(r.file);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // In a child with an alarm: a reader that opened the pipe would hang.
    const pid_t child = fork();
    if (child == 0) {
      alarm(10);
      std::string error;
      const bool read = r.read(path, &error);
      _exit(!read && error.find("pipe") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << r.name;
  }
}

// A fixture file with one number replaced by the text given.
std::string WithNumberReplaced(const test::TempDir& dir, const std::string& fixture, const std::string& number,
                               const std::string& by, const std::string& name) {
  std::string text = test::ReadBytes(test::DataPath(fixture));
  const std::size_t at = text.find(number);
  EXPECT_NE(at, std::string::npos) << fixture;
  text.replace(at, number.size(), by);
  return dir.Write(name, text);
}

TEST(HostileReaders, UndefinedAndInfiniteNumbersAreRefused) {
  for (const char* bad : {"nan", "inf", "-inf", "NaN"}) {
    test::TempDir dir;
    std::string error;
    CParSet set;
    std::shared_ptr<CStructure> network;
    EXPECT_FALSE(set.ReadXml(WithNumberReplaced(dir, "xml/two-reaches.xml", ">365<", std::string(">") + bad + "<",
                                                "set.xml"),
                             network, &error))
        << bad;
    EXPECT_NE(error.find("not a finite number"), std::string::npos) << error;

    CAbsSeries series(3);
    EXPECT_FALSE(series.Load(WithNumberReplaced(dir, "series/abstraction.abs", "0.5", bad, "take.abs"), &error))
        << bad;
    EXPECT_TRUE(series.series.empty());
  }
}

TEST(HostileReaders, HugeCountsWithAShortFileEndAtItsEnd) {
  test::TempDir dir;
  std::string error;
  // A run of two billion days against a file of three.
  CAbsSeries series(2000000000);
  EXPECT_FALSE(series.Load(test::DataPath("series/abstraction.abs"), &error));
  EXPECT_NE(error.find("unexpected end of file"), std::string::npos) << error;
  CLandSeries periods;
  EXPECT_FALSE(periods.Load(dir.Write("use.lup", "R1 2000000000\n1/1/2001 31/1/2001 50 50 0\n"), 3, &error));
}

// A bad token used to be copied whole into the error, however long.
TEST(HostileReaders, LongBadTokenIsQuotedToEightyCharacters) {
  const std::string token(100000, 'x');
  const std::string quoted = "\"" + std::string(80, 'x') + "...\"";
  const struct {
    const char* reader;
    std::string text;
  } cases[] = {
      {".prj", "Project version: 1.0.0\na.par\na.ssf\n" + token + "\n"},
      {".lup", token + " many\n"},
      {".ssf", "System name: N\nStream count: 1\n=\n=\nSTREAM ID: S\n=\nName: N\nOrder: " + token + "\n"},
  };
  for (const Reader& r : Readers()) {
    for (const auto& c : cases) {
      if (r.name != std::string(c.reader)) continue;
      test::TempDir dir;
      std::string error;
      EXPECT_FALSE(r.read(dir.Write(r.file, c.text), &error)) << r.name;
      EXPECT_NE(error.find(quoted), std::string::npos) << r.name << ": " << error.substr(0, 300);
      EXPECT_LT(error.size(), 300u) << r.name;
    }
  }
}

// Readers that hold what they read used to let std::bad_alloc escape a
// file larger than memory. Each reads in a fresh run of this test whose
// address space is capped a little above what it uses, on a file whose
// reading needs more. Fresh, because a process that has run threads keeps
// their malloc arenas, which grow inside address space already counted.
TEST(HostileReaders, RunningOutOfMemoryIsAnErrorNamingTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any cap allows";
#else
  struct Case {
    const char* name;
    std::function<bool(const std::string&, std::string*)> read;
  } cases[] = {
      {".dat",
       [](const std::string& p, std::string* e) {
         CParSet set;
         set.timeSteps = 1;
         return CInputSeriesContainer().Load(p, set, e);
       }},
      {".obs", [](const std::string& p, std::string* e) { return CObsSet().Load(p, e); }},
      {".lup", [](const std::string& p, std::string* e) { return CLandSeries().Load(p, 3, e); }},
  };

  // The capped run: "<case> <path>".
  if (const char* capped = std::getenv("OSKO_CAPPED_READ")) {
    const std::string what = capped;
    const std::string name = what.substr(0, what.find(' ')), path = what.substr(what.find(' ') + 1);
    for (const Case& c : cases) {
      if (name != c.name) continue;
      rlimit cap{};
      getrlimit(RLIMIT_AS, &cap);
      std::ifstream status("/proc/self/statm");
      unsigned long pages = 0;
      status >> pages;
      cap.rlim_cur = pages * static_cast<unsigned long>(sysconf(_SC_PAGE_SIZE)) + (24ul << 20);
      setrlimit(RLIMIT_AS, &cap);
      std::string error;
      const bool read = c.read(path, &error);
      _exit(!read && error.find(path + ": not enough memory to read the file") != std::string::npos ? 0 : 1);
    }
    _exit(3);
  }

  test::TempDir dir;
  // A million short lines, each a line of its own, a record or a block name.
  std::string lines, records;
  for (int i = 0; i < 1'000'000; ++i) {
    lines += "x\n";
    records += "R" + std::to_string(i) + " 0\n";
  }
  const std::string paths[] = {dir.Write("big.dat", "1\n1000000\n" + lines),
                               dir.Write("big.obs", "Reach 1\nAquatic flow\n" + lines),
                               dir.Write("big.lup", records)};
  for (int i = 0; i < 3; ++i) {
    const std::string what = std::string(cases[i].name) + " " + paths[i];
    const pid_t child = fork();
    if (child == 0) {
      setenv("OSKO_CAPPED_READ", what.c_str(), 1);
      execl("/proc/self/exe", "engine_tests", "--gtest_filter=HostileReaders.RunningOutOfMemoryIsAnErrorNamingTheFile",
            static_cast<char*>(nullptr));
      _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << cases[i].name << (WIFSIGNALED(status) ? ": ended by a signal" : ": read or wrong message");
  }
#endif
}

}  // namespace

namespace {

// A good file of the reader's kind with its bytes changed by `edit`, read:
// what the reader read, or "refused: " and its reason.
std::string ReadEdited(const Reader& r, const test::TempDir& dir,
                       const std::function<std::string(const std::string&)>& edit) {
  const std::string path = dir.Path(r.file);
  r.good(path);
  const std::string bytes = test::ReadBytes(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << edit(bytes);
  std::string error;
  const std::optional<std::string> read = r.load(path, &error);
  return read ? *read : "refused: " + error;
}

std::string Unchanged(const std::string& bytes) { return bytes; }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The text with `suffix` after each line that `chosen` picks (by its text
// and 1-based number); line ends as they are.
std::string AfterLines(const std::string& bytes, const std::string& suffix,
                       const std::function<bool(const std::string&, int)>& chosen) {
  std::string out;
  int number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end;
    const std::size_t textEnd = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
    const std::string text = bytes.substr(start, textEnd - start);
    out += text + (chosen(text, ++number) ? suffix : "") + bytes.substr(textEnd, end + 1 - textEnd);
    start = end + 1;
  }
  return out;
}

// The text of one byte per character as UTF-16 with its byte-order mark.
std::string Utf16(const std::string& bytes) {
  std::string out = "\xFF\xFE";
  for (char c : bytes) {
    out += c;
    out += '\0';
  }
  return out;
}

}  // namespace

// Editors put a UTF-8 byte-order mark before the text: a .dat was refused at
// its first count, a .prj as another version, and a name or path took the
// mark in.
TEST(HostileReaders, ByteOrderMarkIsSkippedByEveryReader) {
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    test::TempDir dir;
    const std::string plain = ReadEdited(r, dir, Unchanged);
    ASSERT_EQ(plain.rfind("refused", 0), std::string::npos) << plain;
    EXPECT_EQ(ReadEdited(r, dir, [](const std::string& b) { return "\xEF\xBB\xBF" + b; }), plain);
  }
}

// Editors of old end a file with a Ctrl-Z, after the last line end or right
// after the last line: a .ssf was refused for "text after the last stream".
TEST(HostileReaders, CtrlZAsTheLastByteEndsTheFileForEveryReader) {
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    test::TempDir dir;
    const std::string plain = ReadEdited(r, dir, Unchanged);
    ASSERT_EQ(plain.rfind("refused", 0), std::string::npos) << plain;
    EXPECT_EQ(ReadEdited(r, dir, [](const std::string& b) { return b + "\x1A"; }), plain) << "after the line end";
    const auto withoutLastLineEnd = [](const std::string& b) { return b.substr(0, b.find_last_not_of("\r\n") + 1); };
    EXPECT_EQ(ReadEdited(r, dir, [&](const std::string& b) { return withoutLastLineEnd(b) + "\x1A"; }),
              ReadEdited(r, dir, withoutLastLineEnd))
        << "right after the last line";
  }
}

// UTF-16 text, and lines ended by CR alone, were refused for what they did
// to the first item read ("number of days per block is not a number",
// another version). Each reader says what the file is, naming it; XML takes
// any line end.
TEST(HostileReaders, Utf16AndCrOnlyLineEndsAreRefusedAsSuchByEveryReader) {
  const auto crAlone = [](const std::string& b) {
    std::string out;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (b[i] != '\n' || (i > 0 && b[i - 1] != '\r')) out += b[i] == '\n' ? '\r' : b[i];
    return out;
  };
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    test::TempDir dir;
    const std::string path = dir.Path(r.file);
    const std::string utf16 = "refused: " + path +
                              ": the file is UTF-16 text, which the program cannot "
                              "read (save it as ANSI or UTF-8 text)";
    EXPECT_EQ(ReadEdited(r, dir, Utf16), utf16);
    // A UTF-8 mark before it hid it.
    EXPECT_EQ(ReadEdited(r, dir, [](const std::string& b) { return "\xEF\xBB\xBF" + Utf16(b); }), utf16);
    const std::string crOnly = ReadEdited(r, dir, crAlone);
    if (r.name == std::string("XML")) {
      EXPECT_EQ(crOnly, ReadEdited(r, dir, Unchanged));
      continue;
    }
    EXPECT_EQ(crOnly, "refused: " + path +
                          ", line 1: the lines of the file end in CR alone, which the program cannot read "
                          "(save it with CR LF or LF line ends)");
  }
}

// Blanks and tabs after a number or an id are no part of it: "Reach ID: 201 "
// named no input "201", and "101,102 " no reach 102. Names keep theirs.
TEST(HostileReaders, TrailingBlanksAfterNumbersAndIdsAreNoPartOfThem) {
  const std::string blanks = " \t ";
  const auto every = [&](const std::string& b) {
    return AfterLines(b, blanks, [](const std::string&, int) { return true; });
  };
  const auto numbers = [&](const std::string& b) {
    return AfterLines(b, blanks, [](const std::string& line, int) {
      long value = 0;
      return textio::ParseLong(line, value);
    });
  };
  const struct {
    const char* reader;
    std::function<std::string(const std::string&)> edit;
  } cases[] = {
      {".par", every},
      {"XML", [](const std::string& b) { return Replaced(b, "365</currentValue>", "365 \t</currentValue>"); }},
      // Its text lines are not trimmed: names keep their blanks.
      {"version 1.0 import",
       [&](const std::string& b) { return AfterLines(b, blanks, [](const std::string&, int n) { return n > 3; }); }},
      {".ssf",
       [&](const std::string& b) {
         return AfterLines(b, blanks, [](const std::string& line, int) {
           for (const char* label : {"STREAM ID: ", "Reach ID: ", "Stream count: ", "Order: ", "Reach count: ",
                                     "Lake count: ", "Inputs: "})
             if (line.rfind(label, 0) == 0) return true;
           return false;
         });
       }},
      {".prj", numbers},
      {".abs", every},
      {".dat", every},
      {".sts",
       [&](const std::string& b) {
         return AfterLines(b, blanks, [](const std::string&, int n) { return n % 2 == 0; });
       }},
      {".lup", every},
      {".obs", every},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reader);
    const std::optional<Reader> r = ReaderNamed(c.reader);
    if (!r) continue;
    test::TempDir dir;
    const std::string plain = ReadEdited(*r, dir, Unchanged);
    ASSERT_EQ(plain.rfind("refused", 0), std::string::npos) << plain;
    const std::string edited = ReadEdited(*r, dir, c.edit);
    EXPECT_EQ(edited, plain);
  }
}

namespace {

// A line of a file and the line end that follows it (empty after the last
// line of a file that ends without one).
struct EndedLine {
  std::string text;
  std::string end;
};

std::vector<EndedLine> EndedLines(const std::string& bytes) {
  std::vector<EndedLine> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t lf = bytes.find('\n', start);
    const std::size_t end = lf == std::string::npos ? bytes.size() : lf + 1;
    const std::size_t textEnd = bytes.find_last_not_of("\r\n", end - 1);
    const std::size_t cut = textEnd == std::string::npos || textEnd < start ? start : textEnd + 1;
    lines.push_back({bytes.substr(start, cut - start), bytes.substr(cut, end - cut)});
    start = end;
  }
  return lines;
}

// The lines with the end that `end` gives line n (1-based) in place of its own.
std::string Rejoined(const std::vector<EndedLine>& lines,
                     const std::function<std::string(const EndedLine&, int)>& end) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i].text + end(lines[i], static_cast<int>(i) + 1);
  return out;
}

}  // namespace

// Line ends were judged on a file's first 64 kB alone: lines that end in CR
// alone from a later line on were read as one line (an .obs kept 9 of its
// 208 observations without a word, other readers stopped at a wrong line
// with "unexpected end of file"), and a first line longer than 64 kB hid
// them; CR CR LF left a CR in every id and in the version of a .prj. Every
// reader reads CR CR LF and a closing Ctrl-Z with line ends after it as the
// file, and refuses a CR that ends no line at its line. XML takes any line
// end.
TEST(HostileReaders, LineEndsAnywhereInTheFileAreReadOrRefusedAtTheirLine) {
  const std::string fromHere =
      "the lines of the file end in CR alone from this line on, which the program cannot read (save it with CR LF "
      "or LF line ends)";
  const std::string whole =
      "the lines of the file end in CR alone, which the program cannot read (save it with CR LF or LF line ends)";
  const std::string inside =
      "the line holds a CR that is no line end, which the program cannot read (save it with CR LF or LF line ends)";
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    test::TempDir dir;
    const std::string path = dir.Path(r.file);
    const std::string plain = ReadEdited(r, dir, Unchanged);
    ASSERT_EQ(plain.rfind("refused", 0), std::string::npos) << plain;
    r.good(path);
    const std::vector<EndedLine> lines = EndedLines(test::ReadBytes(path));
    ASSERT_GE(lines.size(), 4u);
    const int middle = static_cast<int>(lines.size()) / 2 + 1;
    // The line nearest the middle, after it or else before, with two characters or more.
    const auto filledLine = [&](int n) { return lines[static_cast<std::size_t>(n) - 1].text.size() >= 2; };
    int filled = middle;
    while (filled < static_cast<int>(lines.size()) && !filledLine(filled)) ++filled;
    while (filled > 1 && !filledLine(filled)) --filled;
    const bool xml = r.name == std::string("XML");
    const auto refusedAt = [&](int line, const std::string& reason) {
      return xml ? plain : "refused: " + path + ", line " + std::to_string(line) + ": " + reason;
    };
    const struct {
      const char* what;
      std::function<std::string(const std::string&)> edit;
      std::string read;
    } cases[] = {
        {"LF, then CR alone from the middle line on",
         [&](const std::string&) {
           return Rejoined(lines,
                           [&](const EndedLine& l, int n) { return n < middle || l.end.empty() ? l.end : "\r"; });
         },
         refusedAt(middle, fromHere)},
        {"CR alone after a 70 kB first line",
         [&](const std::string&) {
           return Rejoined(lines, [](const EndedLine& l, int n) {
             return (n == 1 ? std::string(70000, ' ') : "") + (l.end.empty() ? "" : "\r");
           });
         },
         refusedAt(1, whole)},
        {"CR CR LF",
         [&](const std::string&) {
           return Rejoined(lines, [](const EndedLine& l, int) { return l.end.empty() ? "" : "\r\r\n"; });
         },
         plain},
        {"Ctrl-Z then CR LF at the end", [](const std::string& b) { return b + "\x1A\r\n"; }, plain},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadEdited(r, dir, c.edit), c.read) << c.what;

    // A CR inside a line: XML takes it for a line end, and reads the file
    // as it was or refuses it, never reads it otherwise.
    const std::string crInside = ReadEdited(r, dir, [&](const std::string&) {
      std::string out;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        out += static_cast<int>(i) + 1 == filled ? text.substr(0, 1) + "\r" + text.substr(1) : text;
        out += lines[i].end;
      }
      return out;
    });
    if (xml)
      EXPECT_TRUE(crInside == plain || crInside.rfind("refused", 0) == 0) << crInside;
    else
      EXPECT_EQ(crInside, "refused: " + path + ", line " + std::to_string(filled) + ": " + inside);
  }
}

// A control character inside a line was read as a blank or ended a value
// unseen: a form feed in a .par number ("0.\f001") read as two numbers and
// moved the run, a NUL in a .ssf reach id loaded and a run then refused
// another reach, a Ctrl-Z in a .dat value read "2.\x1A5" as 2, an .obs line
// holding one was skipped. Every reader refuses the line, at its line, with
// the character and the word around it shown; in XML a character reference
// to one is refused at its element, in every form the library decodes and
// as "&#X0;", which it keeps as written: a reference to NUL ended the value
// unseen ("12&#x0;00000" read as 12).
TEST(HostileReaders, AControlCharacterInsideALineIsRefusedAtItsLineByEveryReader) {
  const struct {
    const char* reader;
    std::string from;                // empty: before the last digit of the file
    std::string to;                  // '#' stands for the control character
    const char* reference = nullptr;  // '#' as this XML character reference (printf, given the code)
    bool crLf = false;                // the file's LF line ends made CR LF first
  } cases[] = {
      {".par", "Dee test set", "Dee #test set"},
      {".par", "1.24", "1.2#4"},
      {".par", "0.0015\t", "0.#0015\t"},
      {".par", "R1\r\nUpper Dee", "R#1\r\nUpper Dee"},
      {"XML", ">365<", ">36#5<"},
      {"XML", ">7/3/2001<", ">7/3#/2001<"},
      {"XML", ">365<", ">36#5<", "&#%d;"},
      {"XML", ">365<", ">36#5<", "&#x%X;"},
      {"XML", ">1.3333333333333333<", ">1.3#333333333333333<", "&#000%d;"},
      {"XML", ">1.3333333333333333<", ">1.3#333333333333333<", "&#x1000000%02X;"},  // the 9th digit wraps to 0
      {"XML", "name=\"Moor House \"", "name=\"Moor #House \"", "&#%d;"},
      {"XML", "name=\"Moor House \"", "name=\"Moor #House \"", "&#x%.0x;"},  // NUL: "&#x;", no digits
      {"XML", "description=\"Moor", "description=\"M#oor", "&#x00%x;"},
      {"XML", "name=\"Forest\"", "name=\"For#est\"", "&#%.0d;"},
      {"XML", ">365<", ">36#5<", "&#X%X;"},
      {"XML", "description=\"Moor", "description=\"M#oor", "&#X0%02X;"},
      // A CR LF is one line end, not two.
      {"XML", ">7/3/2001<", ">7/3#/2001<", nullptr, true},
      {"XML", ">7/3/2001<", ">7/3#/2001<", "&#%d;", true},
      {"version 1.0 import", "100.1\t", "100.#1\t"},
      {".ssf", "System name: Dee", "System name: D#ee"},
      {".ssf", "STREAM ID: trib2", "STREAM ID: t#rib2"},
      {".ssf", "Order: 1", "Order: 1#2"},
      {".ssf", "latitude: 57.1", "latitude: 1#5"},
      {".ssf", "Parameters: 0.123457 1.5", "Parameters: 0#5 7"},
      {".ssf", "Reach ID: T2a", "Reach ID: T2#a"},
      {".ssf", "Inputs: T2a", "Inputs: T2a#"},
      {".prj", "\r\n2\r\n", "\r\n2#\r\n"},
      {".prj", "moor.par", "mo#or.par"},
      {".abs", "R1", "R#1"},
      {".abs", "0.5", "0.#5"},
      {".dat", "  R1 ", "  R#1 "},
      {".dat", "2.5 10", "2.#5 10"},
      {".sts", "/data/a.dat", "/data/a.dat#"},
      {".sts", "101,102", "101,1#02"},
      {".lup", "R2 1", "R#2 1"},
      {".lup", "50 50 0", "5#0 50 0"},
      {".obs", "Reach 1", "Reach R#1"},
      {".obs", "2.5", "2.#5"},
      {"results", "", "#"},
  };
  for (const char c : {'\0', '\x01', '\v', '\f', '\x1A', '\x1B', '\x7F'}) {
    const std::string shown = textio::Visible(std::string(1, c));
    for (const auto& row : cases) {
      SCOPED_TRACE(std::string(row.reader) + " " + textio::Visible(row.to) + " with " + shown +
                   (row.reference ? std::string(" as ") + row.reference : "") + (row.crLf ? ", CR LF" : ""));
      const std::optional<Reader> r = ReaderNamed(row.reader);
      if (!r) continue;
      test::TempDir dir;
      std::size_t at = 0;  // where the character goes
      std::string put = row.to;
      put.replace(put.find('#'), 1, row.reference ? textio::Format(row.reference, c) : std::string(1, c));
      std::string edited;
      const std::string read = ReadEdited(*r, dir, [&](const std::string& bytes) {
        std::string b = bytes;
        if (row.crLf) {
          EXPECT_EQ(b.find('\r'), std::string::npos);
          for (std::size_t lf = b.find('\n'); lf != std::string::npos; lf = b.find('\n', lf + 2))
            b.insert(lf, 1, '\r');
        }
        at = row.from.empty() ? b.find_last_of("0123456789") : b.find(row.from);
        EXPECT_NE(at, std::string::npos);
        edited = b;
        edited.replace(at, row.from.size(), put);
        at += row.to.find('#');
        return edited;
      });
      const int line = 1 + static_cast<int>(std::count(edited.begin(), edited.begin() + static_cast<long>(at), '\n'));
      EXPECT_EQ(read.rfind("refused: " + dir.Path(r->file) + ", line " + std::to_string(line) + ": ", 0), 0u) << read;
      EXPECT_NE(read.find("the control character " + shown + " (in \""), std::string::npos) << read;
      EXPECT_FALSE(textio::HoldsControlCharacter(read)) << read;
      if (row.reference) continue;
      // The word around it, as the user finds it in the file.
      const std::size_t begin = edited.find_last_of(" \t\r\n", at) + 1;
      const std::string word = edited.substr(begin, edited.find_first_of(" \t\r\n", at) - begin);
      EXPECT_NE(read.find("(in " + textio::Quote(word) + ")"), std::string::npos) << read;
    }
  }
}
