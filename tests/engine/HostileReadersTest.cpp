// Every reader against what a hostile user puts where a file should be: a
// folder, a pipe (which would block a reader that opens it), undefined or
// infinite numbers, and a count far beyond what the file holds.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Reader {
  const char* name;
  const char* file;  // the name it is given
  std::function<bool(const std::string&, std::string*)> read;
};

std::vector<Reader> Readers() {
  return {
      {".par", "set.par",
       [](const std::string& p, std::string* e) {
         CParSet set;
         std::shared_ptr<CStructure> network;
         return set.ReadText(p, network, e);
       }},
      {"XML", "set.xml",
       [](const std::string& p, std::string* e) {
         CParSet set;
         std::shared_ptr<CStructure> network;
         return set.ReadXml(p, network, e);
       }},
      {"version 1.0 import", "old.par",
       [](const std::string& p, std::string* e) {
         CParSet set;
         std::shared_ptr<CStructure> network;
         return set.ImportV1(p, network, e);
       }},
      {".ssf", "net.ssf", [](const std::string& p, std::string* e) { return CStructure().ReadFile(p, e); }},
      {".prj", "run.prj",
       [](const std::string& p, std::string* e) {
         ProjectOptions options;
         return CProject().ReadFile(p, options, e);
       }},
      {".abs", "take.abs", [](const std::string& p, std::string* e) { return CAbsSeries(10).Load(p, e); }},
      {".dat", "weather.dat",
       [](const std::string& p, std::string* e) {
         CParSet set;
         set.timeSteps = 10;
         return CInputSeriesContainer().Load(p, set, e);
       }},
      {".sts", "assign.sts",
       [](const std::string& p, std::string* e) {
         std::vector<spatialseries::Pair> pairs;
         return spatialseries::Read(p, pairs, e);
       }},
      {".lup", "use.lup", [](const std::string& p, std::string* e) { return CLandSeries().Load(p, 3, e); }},
      {".obs", "seen.obs", [](const std::string& p, std::string* e) { return CObsSet().Load(p, e); }},
      {"results", "run.dsd",
       [](const std::string& p, std::string* e) {
         auto network = std::make_shared<CStructure>();
         CStream s;
         s.Set("1", 0, "S");
         s.reaches = {CReach("R1", "a")};
         network->AddStream(s);
         CParSet set;
         CResultsGroup group(3, 1, set, network, 1);
         return group.Load(p, e);
       }},
  };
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
