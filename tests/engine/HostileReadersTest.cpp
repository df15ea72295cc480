// Every reader against what a hostile user puts where a file should be: a
// folder, a pipe (which would block a reader that opens it), undefined or
// infinite numbers, and a count far beyond what the file holds.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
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
      {".lup", "use.lup", [](const std::string& p, std::string* e) { return CLandSeries().Load(p, 3, e); }},
      {".obs", "seen.obs",
       [](const std::string& p, std::string* e) {
         try {
           return CObsSet().Load(p, e);
         } catch (const std::exception& x) {
           *e = x.what();
           return false;
         }
       }},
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

}  // namespace
