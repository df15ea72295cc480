// Every writer that replaces a user's file, under the faults a user meets:
// a file system that fills part way, a file-size limit and a folder in the
// way. The old file or family must stay byte for byte, no temporary may be
// left, and the writer must return false with the reason.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CProject.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "ProjectOptions.h"
#include "ResultFileFormat.h"
#include "SpatialSeriesFile.h"
#include "TextFile.h"
#include "support/FileSizeLimit.h"
#include "support/PermissionsHold.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kExample = std::string(OSKO_TEST_DATA) + "/../../examples/catchment/catchment";

// What the example catchment gives the writers.
struct Example {
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  CParSet parameters;
  CProject project;
  CInputSeriesContainer series;
  std::unique_ptr<CResultsGroup> results;

  Example() {
    std::string error;
    EXPECT_TRUE(network->ReadFile(kExample + ".ssf", &error)) << error;
    EXPECT_TRUE(parameters.ReadText(kExample + ".par", network, &error)) << error;
    project.SetFile(0, kExample + ".par");
    EXPECT_TRUE(series.Load(kExample + ".dat", parameters, &error)) << error;
    // A few days are enough for a family of files.
    results = std::make_unique<CResultsGroup>(20, parameters.reachCount, parameters, network,
                                              parameters.landscapeUnitCount);
  }
};

// One writer: the file it is asked to write ("run.dsd" for the result
// family, whose other members sit beside it) and the call.
struct Writer {
  const char* name;
  const char* target;
  std::function<bool(Example&, const std::string&, std::string*)> write;
};

const Writer kWriters[] = {
    {"parameters .par", "set.par",
     [](Example& e, const std::string& p, std::string* err) { return e.parameters.WriteText(p, *e.network, err); }},
    {"parameters XML", "set.xml",
     [](Example& e, const std::string& p, std::string* err) { return e.parameters.WriteXml(p, *e.network, err); }},
    {"structure .ssf", "net.ssf",
     [](Example& e, const std::string& p, std::string* err) { return e.network->WriteFile(p, err); }},
    {"project .prj", "catchment.prj",
     [](Example& e, const std::string& p, std::string* err) { return e.project.SaveAs(p, ProjectOptions{}, err); }},
    {"spatial series .sts", "driving.sts",
     [](Example& e, const std::string& p, std::string* err) { return spatialseries::Write(p, e.series, err); }},
    {"result family", "run.dsd",
     [](Example& e, const std::string& p, std::string* err) {
       // Every kind in one file each: the aquatic results, the statistics,
       // the annual loads and a file of each kind per landscape unit.
       return e.results->SaveResults(p, &e.parameters, 7, 1, 0, false, false, false, false, false, false, false, err);
     }},
};

// The call in a child process whose files may grow to `limit` bytes; the
// exit status says what the writer returned: 0 false with a reason naming
// the target, 1 true, 2 false without it.
int WriteWithSizeLimit(const Writer& w, Example& e, const std::string& path, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    std::string error;
    const bool ok = w.write(e, path, &error);
    const std::string stem = fs::path(path).stem().string();
    _exit(ok ? 1 : error.find(stem) != std::string::npos ? 0 : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

enum class Fault { kFillsPartWay, kNothingFits, kFolderInTheWay, kNoFolder, kFileForFolder };

TEST(WriteFaults, OldFileOrFamilyStaysWholeAndNoTemporaryIsLeft) {
  const struct {
    const char* name;
    Fault fault;
  } faults[] = {{"fills part way", Fault::kFillsPartWay},
                {"nothing fits", Fault::kNothingFits},
                {"folder in the way", Fault::kFolderInTheWay},
                {"folder missing", Fault::kNoFolder},
                // Said as such: it read "Permission denied" or "Not a directory".
                {"a file where the folder should be", Fault::kFileForFolder}};
  for (const Writer& w : kWriters) {
    for (const auto& f : faults) {
      SCOPED_TRACE(std::string(w.name) + ", " + f.name);
      Example e;
      test::TempDir dir;
      std::string target = dir.Path(w.target);
      // The user's old file or family, written by a first save; the new one
      // differs from it.
      std::string error;
      ASSERT_TRUE(w.write(e, target, &error)) << error;
      const std::map<std::string, std::string> written = test::Snapshot(dir.root());
      std::size_t largest = 0;
      for (const auto& [name, bytes] : written) largest = std::max(largest, bytes.size());
      e.parameters.description += " (changed)";
      e.network->systemName += " (changed)";
      e.project.SetFile(0, kExample + "-changed.par");
      e.series.series.begin()->second.fileName += "-changed";
      e.results->sets.begin()->second->reachDaily[0].values[0][0] = 42.0;

      if (f.fault == Fault::kFolderInTheWay) {
        // For the family, a member's name is taken by a folder.
        const std::string blocked = w.target == std::string("run.dsd") ? dir.Path("run.stats") : target;
        fs::remove(blocked);
        fs::create_directory(blocked);
      }
      if (f.fault == Fault::kNoFolder) target = dir.Path("gone/") + w.target;
      if (f.fault == Fault::kFileForFolder) {
        std::ofstream(dir.Path("plain")) << "a file";
        target = dir.Path("plain/") + w.target;
      }
      const std::map<std::string, std::string> before = test::Snapshot(dir.root());

      if (f.fault == Fault::kFillsPartWay || f.fault == Fault::kNothingFits) {
        // Part way: the largest file of the family (or the one file) does not fit.
        const rlim_t limit = f.fault == Fault::kNothingFits ? 0 : largest - 1;
        EXPECT_EQ(WriteWithSizeLimit(w, e, target, limit), 0);
      } else {
        error.clear();
        EXPECT_FALSE(w.write(e, target, &error));
        EXPECT_FALSE(error.empty());
        if (f.fault == Fault::kFileForFolder) {
          EXPECT_NE(error.find(" is a file, not a folder"), std::string::npos) << error;
        }
      }
      EXPECT_EQ(test::Snapshot(dir.root()), before);
    }
  }
}

// The temporary's name was built on the target's and passed the 255 bytes a
// folder takes: a file with a long name could be opened but never saved.
TEST(WriteFaults, NamesAsLongAsAFolderTakesAreSavedAndSavedOver) {
  constexpr std::size_t kLongestName = 255;
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    Example e;
    // How much longer than the target the longest file written is (the
    // family's members carry their own extensions).
    test::TempDir scratch;
    std::string error;
    ASSERT_TRUE(w.write(e, scratch.Path(w.target), &error)) << error;
    const std::map<std::string, std::string> members = test::Snapshot(scratch.root());
    auto longestName = [](const std::map<std::string, std::string>& files) {
      std::size_t longest = 0;
      for (const auto& [name, bytes] : files) longest = std::max(longest, name.size());
      return longest;
    };
    const std::size_t longest = longestName(members);
    const std::string extension = fs::path(w.target).extension().string();
    const std::string name =
        std::string(kLongestName - (longest - std::strlen(w.target)) - extension.size(), 'n') + extension;

    test::TempDir dir;
    for (const char* save : {"new file", "over the old one"}) {
      SCOPED_TRACE(save);
      ASSERT_TRUE(w.write(e, dir.Path(name), &error)) << error;
      const std::map<std::string, std::string> written = test::Snapshot(dir.root());
      EXPECT_EQ(written.size(), members.size());  // no temporary left
      EXPECT_EQ(longestName(written), kLongestName);
      e.parameters.description += " (changed)";
    }
  }
}

// With a base name whose aquatic file fits the folder and whose statistics
// file does not, the new aquatic file was in place before the statistics
// file was refused: a load then read it as the results of the save.
TEST(WriteFaults, AMemberNameTooLongForTheFolderLeavesNoNewFile) {
  constexpr std::size_t kLongestName = 255;
  const struct {
    const char* what;
    int grouping;
    const char* part;  // what the grouping adds to each name
  } groupings[] = {{"one file", resultfile::kSingleFile, ""},
                   {"by stream", resultfile::kByStream, " (stream 1)"},
                   {"by reach", resultfile::kByReach, " (reach 101)"}};
  for (const auto& g : groupings) {
    SCOPED_TRACE(g.what);
    Example e;
    resultfile::SaveOptions options;
    options.level = 7;
    options.grouping = g.grouping;
    const std::string base(kLongestName - std::strlen(g.part) - std::strlen(".dsd"), 'n');
    // The previous family under that name: every member whose name fits.
    test::TempDir scratch, dir;
    std::string error;
    ASSERT_TRUE(e.results->SaveResults(scratch.Path("old.dsd"), e.parameters, options, &error)) << error;
    for (const auto& [name, bytes] : test::Snapshot(scratch.root())) {
      const std::string renamed = base + name.substr(3);
      if (renamed.size() <= kLongestName) dir.Write(renamed, bytes);
    }
    ASSERT_TRUE(fs::exists(dir.Path(base + g.part + ".dsd")));
    e.results->sets.begin()->second->reachDaily[0].values[0][0] = 42.0;
    const std::map<std::string, std::string> before = test::Snapshot(dir.root());

    // With no room for a byte, the refusal must come before anything is written.
    for (const rlim_t room : {RLIM_INFINITY, rlim_t{0}}) {
      SCOPED_TRACE(room == 0 ? "no room" : "room");
      error.clear();
      bool written = false;
      {
        test::FileSizeLimit limit(room);
        written = e.results->SaveResults(dir.Path(base + ".dsd"), e.parameters, options, &error);
      }
      EXPECT_FALSE(written);
      EXPECT_EQ(error.rfind(dir.Path(base), 0), 0u) << error;
      const std::string refusal = ".stats: the file name is longer than the folder allows (257 bytes, at most 255)";
      EXPECT_EQ(error.substr(error.size() - std::min(error.size(), refusal.size())), refusal);
      EXPECT_EQ(test::Snapshot(dir.root()), before);
    }
  }
}

// A read-only file was refused with the temporary's "Permission denied",
// which does not say what is wrong.
TEST(WriteFaults, AReadOnlyFileIsRefusedAsReadOnly) {
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    Example e;
    test::TempDir dir;
    const std::string target = dir.Path(w.target);
    std::string error;
    ASSERT_TRUE(w.write(e, target, &error)) << error;
    e.parameters.description += " (changed)";
    const fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(target, anyWrite, fs::perm_options::remove);
    const std::map<std::string, std::string> before = test::Snapshot(dir.root());
    {
      test::PermissionsHold hold;
      error.clear();
      EXPECT_FALSE(w.write(e, target, &error));
    }
    EXPECT_EQ(error, target + ": the file is read-only");
    EXPECT_EQ(test::Snapshot(dir.root()), before);
  }
}

// A text holding a control character, or a line end that split its line,
// was written as it stood: the file saved without a word was one that its
// reader refused, or read as other lines, and the work was lost at the next
// load. Each writer now refuses such a text before anything is written,
// naming it and showing the character; a tab, which every reader takes
// back, is written as it stands.
TEST(WriteFaults, ATextHoldingAControlCharacterIsRefusedAndTheEarlierFileKept) {
  const struct {
    std::size_t writer;  // in kWriters
    const char* what;    // as the refusal names it
    std::function<void(Example&, const std::string&)> put;
  } texts[] = {
      {0, "the description", [](Example& e, const std::string& t) { e.parameters.description = t; }},
      {0, "the name of reach 201", [](Example& e, const std::string& t) { e.parameters.reachPars["201"].name = t; }},
      {1, "the description", [](Example& e, const std::string& t) { e.parameters.description = t; }},
      {1, "the long name of landscape unit 2",
       [](Example& e, const std::string& t) { e.parameters.landscapeLongNames[1] = t; }},
      {1, "the reach name", [](Example& e, const std::string& t) { e.parameters.reachPars["201"].name = t; }},
      {1, "the name of stream 2", [](Example& e, const std::string& t) { e.network->streams["2"].name = t; }},
      {2, "the system name", [](Example& e, const std::string& t) { e.network->systemName = t; }},
      {2, "the name of reach 201",
       [](Example& e, const std::string& t) { e.network->streams["2"].reaches[0].name = t; }},
      {2, "the reach id", [](Example& e, const std::string& t) { e.network->streams["2"].reaches[0].id = t; }},
      {3, "a file name", [](Example& e, const std::string& t) { e.project.AddFile(1, "/data/" + t + ".dat"); }},
      {4, "the driving-data file name",
       [](Example& e, const std::string& t) { e.series.series.begin()->second.fileName = "/data/" + t + ".dat"; }},
      {4, "a reach assigned to",
       [](Example& e, const std::string& t) { e.series.series.begin()->second.columnNames = {"101", t}; }},
      {5, "the description", [](Example& e, const std::string& t) { e.parameters.description = t; }},
      {5, "the short name of landscape unit 3",
       [](Example& e, const std::string& t) { e.parameters.landscapeShortNames[2] = t; }},
      {5, "the name of reach 201", [](Example& e, const std::string& t) { e.parameters.reachPars["201"].name = t; }},
  };
  const std::string characters[] = {"\f", "\x1B", "\r", "\n", "\x7F", std::string(1, '\0'), "\t"};
  for (const auto& t : texts) {
    const Writer& w = kWriters[t.writer];
    for (const std::string& c : characters) {
      SCOPED_TRACE(std::string(w.name) + ", " + t.what + ", " + textio::Visible(c));
      Example e;
      test::TempDir dir;
      const std::string target = dir.Path(w.target);
      std::string error;
      ASSERT_TRUE(w.write(e, target, &error)) << error;
      const std::map<std::string, std::string> before = test::Snapshot(dir.root());
      const std::string text = "Allt" + c + "Mor";
      t.put(e, text);
      error.clear();
      // A tab is no control character to any reader, and XML gives an LF
      // back as it was written.
      if (c == "\t" || (c == "\n" && w.target == std::string("set.xml"))) {
        EXPECT_TRUE(w.write(e, target, &error)) << error;
        continue;
      }
      EXPECT_FALSE(w.write(e, target, &error));
      EXPECT_EQ(error.rfind(target + ": " + t.what, 0), 0u) << error;
      const std::size_t shown = error.find(" holds the control character " + textio::Visible(c) + " (in \"");
      EXPECT_NE(shown, std::string::npos) << error;
      EXPECT_NE(error.find(textio::Visible(text), shown), std::string::npos) << error;
      EXPECT_EQ(test::Snapshot(dir.root()), before);
    }
  }
}

TEST(WriteFaults, ASuccessfulReplacementKeepsTheFilesPermissions) {
  test::TempDir dir;
  const std::string path = dir.Write("kept.txt", "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  std::string error;
  ASSERT_TRUE(textio::ReplaceFile(path, std::string("new"), &error)) << error;
  EXPECT_EQ(test::ReadBytes(path), "new");
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(test::Snapshot(dir.root()).size(), 1u);
}

}  // namespace
