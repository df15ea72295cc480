#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CReachPar.h"
#include "SpatialSeriesFile.h"
#include "TextFile.h"
#include "support/TempDir.h"

namespace {

CParSet TwoDaySet() {
  CParSet set;
  set.timeSteps = 2;
  set.startDate = dateCl::Date(1, 1, 2001);
  return set;
}

const char* kTwoBlocks = "2\r\n2\r\nA1\r\n1 2 3 4 5\r\n1 2 3 4 5\r\nA2\r\n1 2 3 4 5\r\n1 2 3 4 5\r\n";
const char* kOneBlock = "2\n1\nB\n1 2 3 4 5\n1 2 3 4 5\n";

}  // namespace

// Series of two files (one with two blocks): written, read back into a fresh
// container loaded from the same files, every series gets its own list back.
TEST(SpatialSeriesFileTest, RoundTripGivesEachSeriesItsReaches) {
  test::TempDir dir;
  const std::string a = dir.Write("a.dat", kTwoBlocks);
  const std::string b = dir.Write("b.dat", kOneBlock);
  const CParSet set = TwoDaySet();
  CInputSeriesContainer loaded;
  ASSERT_TRUE(loaded.Load(a, set));
  ASSERT_TRUE(loaded.Load(b, set));
  loaded.series["A1"].columnNames = {"3", "7", "12"};
  loaded.series["A2"].columnNames = {};
  loaded.series["B"].columnNames = {"101", "R 2"};

  const std::string sts = dir.Path("x.sts");
  std::string error;
  ASSERT_TRUE(spatialseries::Write(sts, loaded, &error)) << error;
  EXPECT_EQ(test::ReadBytes(sts), "a.dat\r\n3,7,12\r\na.dat\r\n\r\nb.dat\r\n101,R 2\r\n");

  std::vector<spatialseries::Pair> pairs;
  ASSERT_TRUE(spatialseries::Read(sts, pairs, &error)) << error;
  EXPECT_EQ(spatialseries::Files(pairs), (std::vector<std::string>{a, b}));

  CInputSeriesContainer fresh;
  for (const std::string& file : spatialseries::Files(pairs)) ASSERT_TRUE(fresh.Load(file, set));
  EXPECT_EQ(spatialseries::Assign(pairs, fresh), 0);
  ASSERT_EQ(fresh.series.size(), 3u);
  for (const auto& [name, series] : loaded.series) EXPECT_EQ(fresh.series[name].columnNames, series.columnNames) << name;
}

// The working folder while it lives, and the one before it afterwards.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
  ~InFolder() { std::filesystem::current_path(started_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  const std::filesystem::path started_ = std::filesystem::current_path();
};

// Says whether a reader opened the pipe while it lives, and lets any such
// reader go at once: opened for reading, a pipe blocks until a writer comes,
// and a test that regressed would hang rather than fail.
class PipeWatch {
 public:
  explicit PipeWatch(std::string pipe) : pipe_(std::move(pipe)), watcher_([this] { Watch(); }) {}
  ~PipeWatch() {
    done_ = true;
    watcher_.join();
  }
  PipeWatch(const PipeWatch&) = delete;
  PipeWatch& operator=(const PipeWatch&) = delete;
  bool opened() const { return opened_; }

 private:
  void Watch() {
    while (!done_) {
      // A non-blocking write end opens only while a reader holds the pipe.
      const int fd = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        opened_ = true;
        ::close(fd);  // the reader reads the end of the file
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  const std::string pipe_;
  std::atomic<bool> done_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

// A relative path was read from the working folder: a .sts beside its data,
// opened from elsewhere, failed, or read another file of the same name. It
// is read from the .sts file's folder; only where that holds nothing of the
// name is the working folder's read, as it was, and the pair says so. An old
// .sts read beside another file of its name than the working folder's the
// earlier build read loaded that other file without a word: where both
// folders hold one and their bytes differ, the .sts is refused at the line,
// naming both whole. Files longer than a compared chunk are compared to
// their ends; a pipe or a folder of the name is refused for what it is,
// and a pipe is never opened.
TEST(SpatialSeriesFileTest, ARelativeNameIsReadBesideTheSpatialFileAndRefusedWhereTheWorkingFolderHoldsAnother) {
  const CParSet set = TwoDaySet();
  // Of one length, so that only the bytes tell them apart.
  const std::string besideBytes = kOneBlock;                                 // series B
  const std::string workingBytes = "2\n1\nW\n1 2 3 4 5\n1 2 3 4 5\n";        // series W
  // Longer than the chunks the two are compared in (the example's driving
  // data are 99 KB), and another copy whose last line alone differs.
  std::string longWorkingBytes = "10000\n1\nW\n";
  for (int day = 0; day < 10000; ++day) longWorkingBytes += "1 2 3 4 5\n";
  std::string longBesideBytes = longWorkingBytes;
  longBesideBytes[longBesideBytes.size() - 2] = '6';
  // Folders this deep give paths longer than a quoted text is let run.
  const std::string deep = "osko-projects/allt-a-mharcaidh-and-its-burns/calibration-runs-of-2024/the-second-run";
  enum Beside { kNone, kSameBytes, kOtherBytes, kFolder };
  enum Working { kNothing, kFile, kPipe, kWorkingFolder };  // what the working folder holds of the name
  enum Files { kShort, kLong, kDeep };  // kLong: past one chunk; kDeep: both folders nested past the cut
  const struct {
    const char* named;
    Beside beside;     // what the .sts file's folder holds of the name
    Working working;
    const char* read;  // the file read, below the .sts file's parent folder ("/": the working folder's)
    const char* refusal = "";  // the Read's refusal after "<sts>, line 3: "; "<beside>" and "<working>" the paths
    Files files = kShort;
  } cases[] = {
      {"a.dat", kNone, kNothing, "sts/a.dat"},  // refused by the load, naming where it looked
      {"a.dat", kNone, kFile, "/"},
      {"a.dat", kSameBytes, kNothing, "sts/a.dat"},
      {"a.dat", kSameBytes, kFile, "sts/a.dat"},
      {"a.dat", kOtherBytes, kNothing, "sts/a.dat"},
      {"a.dat", kOtherBytes, kFile, "",
       "the driving-data file name \"a.dat\" names two files, <beside> beside this file and <working> in the working "
       "folder, and the two differ: write the full path of the one to be read"},
      {"a.dat", kFolder, kFile, "",
       "the driving-data file name \"a.dat\" names two files, <beside> beside this file and <working> in the working "
       "folder, and <beside> cannot be compared with the other (the path is a folder, not a file): write the full "
       "path of the one to be read"},
      // The working folder's is compared without being opened: a pipe would
      // block the load until something wrote to it.
      {"a.dat", kOtherBytes, kPipe, "",
       "the driving-data file name \"a.dat\" names two files, <beside> beside this file and <working> in the working "
       "folder, and <working> cannot be compared with the other (the path is a pipe, not a file): write the full "
       "path of the one to be read"},
      {"a.dat", kOtherBytes, kWorkingFolder, "",
       "the driving-data file name \"a.dat\" names two files, <beside> beside this file and <working> in the working "
       "folder, and <working> cannot be compared with the other (the path is a folder, not a file): write the full "
       "path of the one to be read"},
      {"a.dat", kSameBytes, kFile, "sts/a.dat", "", kLong},
      {"a.dat", kOtherBytes, kFile, "",
       "the driving-data file name \"a.dat\" names two files, <beside> beside this file and <working> in the working "
       "folder, and the two differ: write the full path of the one to be read",
       kLong},
      // A path cut short may lose the part that tells the two apart.
      {"a.dat", kOtherBytes, kFile, "",
       "the driving-data file name \"a.dat\" names two files, <beside> beside this file and <working> in the working "
       "folder, and the two differ: write the full path of the one to be read",
       kDeep},
      {"data/../data/a.dat", kOtherBytes, kNothing, "sts/data/a.dat"},
      {"../a.dat", kOtherBytes, kNothing, "a.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.named) + " beside: " + std::to_string(c.beside) +
                 ", working: " + std::to_string(c.working) + ", files: " + std::to_string(c.files));
    test::TempDir dir;
    test::TempDir working;
    const std::string stsFolder = c.files == kDeep ? "sts/" + deep : "sts";
    const std::string workingFolder = c.files == kDeep ? deep : "";
    std::filesystem::create_directories(dir.root() / stsFolder / "data");
    std::filesystem::create_directories(working.root() / workingFolder);
    const bool isLong = c.files == kLong;
    const std::string beside = (dir.root() / stsFolder / c.named).lexically_normal().string();
    const std::string besideName = std::filesystem::path(beside).lexically_relative(dir.root()).string();
    if (c.beside == kSameBytes) dir.Write(besideName, isLong ? longWorkingBytes : workingBytes);
    if (c.beside == kOtherBytes) dir.Write(besideName, isLong ? longBesideBytes : besideBytes);
    if (c.beside == kFolder) std::filesystem::create_directory(beside);
    const std::string workingName = (std::filesystem::path(workingFolder) / "a.dat").string();
    const std::string fromWorking = working.Path(workingName);
    if (c.working == kFile) working.Write(workingName, isLong ? longWorkingBytes : workingBytes);
    if (c.working == kPipe) {
      ASSERT_EQ(::mkfifo(fromWorking.c_str(), 0600), 0);
    }
    if (c.working == kWorkingFolder) std::filesystem::create_directory(fromWorking);
    if (c.files == kDeep) {
      ASSERT_GT(std::min(beside.size(), fromWorking.size()), 80u);
    }
    // A pair of a full path first: the line named is the relative name's.
    const std::string first = dir.Write("first.dat", "2\n1\nF\n1 2 3 4 5\n1 2 3 4 5\n");
    const std::string sts = dir.Write(stsFolder + "/x.sts", first + "\r\n101\r\n" + c.named + "\r\n102\r\n");

    const InFolder in(working.root() / workingFolder);
    std::vector<spatialseries::Pair> pairs;
    std::string error;
    bool read = false;
    {
      std::optional<PipeWatch> pipe;
      if (c.working == kPipe) pipe.emplace(fromWorking);
      read = spatialseries::Read(sts, pairs, &error);
      if (pipe) {
        EXPECT_FALSE(pipe->opened()) << "the pipe was opened for reading";
      }
    }
    EXPECT_EQ(read, *c.refusal == '\0') << error;
    if (!read) {
      std::string refusal = c.refusal;
      for (const auto& [mark, path] : {std::pair<std::string, std::string>{"<beside>", beside}, {"<working>", fromWorking}})
        for (std::size_t at; (at = refusal.find(mark)) != std::string::npos;) refusal.replace(at, mark.size(), "\"" + path + "\"");
      EXPECT_EQ(error, sts + ", line 3: " + refusal);
      continue;
    }
    const std::string file = std::string(c.read) == "/" ? fromWorking : dir.Path(c.read);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].file, file);
    EXPECT_EQ(pairs[1].fromWorkingFolder, file == fromWorking);
    EXPECT_FALSE(pairs[0].fromWorkingFolder);
    CInputSeriesContainer loaded;
    const bool ok = spatialseries::Load(sts, pairs, set, loaded, &error);
    EXPECT_EQ(ok, c.beside != kNone || c.working == kFile) << error;
    if (!ok) {
      EXPECT_EQ(error.rfind(sts + ", line 3: the driving-data file \"" + c.named + "\" cannot be read\r\n" + file, 0),
                0u)
          << error;
      continue;
    }
    ASSERT_EQ(loaded.series.size(), 2u);
    const char* name = c.beside == kOtherBytes ? "B" : "W";
    ASSERT_EQ(loaded.series.count(name), 1u);
    EXPECT_EQ(loaded.series[name].fileName, file);
    EXPECT_EQ(loaded.series[name].columnNames, std::vector<std::string>{"102"});
  }
}

// A .sts names files in or below its folder relative to it, others by
// their full path, so that the folder moved with its data, opened from
// anywhere, reads its own files.
TEST(SpatialSeriesFileTest, FilesInOrBelowTheFolderAreWrittenRelativeAndReadFromAMovedFolder) {
  test::TempDir dir;
  test::TempDir outside;
  std::filesystem::create_directories(dir.root() / "old" / "data");
  const CParSet set = TwoDaySet();
  CInputSeriesContainer loaded;
  const std::string far = outside.Write("far.dat", "2\n1\nF\n1 2 3 4 5\n1 2 3 4 5\n");
  const std::string near = dir.Write("old-x.dat", "2\n1\nN\n1 2 3 4 5\n1 2 3 4 5\n");  // beside, not in it
  ASSERT_TRUE(loaded.Load(dir.Write("old/a.dat", kOneBlock), set));
  ASSERT_TRUE(loaded.Load(dir.Write("old/data/b.dat", "2\n1\nC\n1 2 3 4 5\n1 2 3 4 5\n"), set));
  ASSERT_TRUE(loaded.Load(far, set));
  ASSERT_TRUE(loaded.Load(near, set));
  for (auto& [name, series] : loaded.series) series.columnNames = {name};
  std::string error;
  {
    // A relative name held was read from the working folder.
    const InFolder in(dir.root() / "old");
    loaded.series["B"].fileName = "./a.dat";
    ASSERT_TRUE(spatialseries::Write(dir.Path("old/x.sts"), loaded, &error)) << error;
  }
  EXPECT_EQ(test::ReadBytes(dir.Path("old/x.sts")),
            "a.dat\r\nB\r\ndata/b.dat\r\nC\r\n" + far + "\r\nF\r\n" + near + "\r\nN\r\n");

  std::filesystem::rename(dir.root() / "old", dir.root() / "new");
  const InFolder in(outside.root());
  std::vector<spatialseries::Pair> pairs;
  ASSERT_TRUE(spatialseries::Read(dir.Path("new/x.sts"), pairs, &error)) << error;
  EXPECT_EQ(spatialseries::Files(pairs),
            (std::vector<std::string>{dir.Path("new/a.dat"), dir.Path("new/data/b.dat"), far, near}));
  CInputSeriesContainer fresh;
  ASSERT_TRUE(spatialseries::Load(dir.Path("new/x.sts"), pairs, set, fresh, &error)) << error;
  for (const auto& [name, series] : fresh.series) EXPECT_EQ(series.columnNames, std::vector<std::string>{name});
}

// A .sts written beside its data names them relative to its folder. Copied
// alone to another folder, it read the working folder's file of the name
// without a word, where an earlier build, which wrote the full path, read
// the file it was written with. Now the pair says it came from the working
// folder, nothing is read where no folder holds the name, and a file of the
// name beside the copy that is not the working folder's is refused.
TEST(SpatialSeriesFileTest, ASpatialFileCopiedAloneReadsTheWorkingFoldersFileOnlyWhereNothingOfTheNameIsBesideIt) {
  const CParSet set = TwoDaySet();
  const struct {
    const char* what;
    bool workingIsOld;  // the working folder is the one the .sts was written in
    const char* besideCopy;  // the bytes of an a.dat beside the copy; null: none
    const char* outcome;     // "read", "not read" (by the load) or "refused" (by the read)
  } cases[] = {
      {"the working folder holds nothing of the name", false, nullptr, "not read"},
      {"the working folder is the one it was written in", true, nullptr, "read"},
      {"the same file beside the copy", true, kOneBlock, "read"},
      {"another file beside the copy", true, "2\n1\nX\n1 2 3 4 5\n1 2 3 4 5\n", "refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::filesystem::create_directories(dir.root() / "old");
    std::filesystem::create_directories(dir.root() / "copy");
    CInputSeriesContainer loaded;
    const std::string a = dir.Write("old/a.dat", kOneBlock);
    ASSERT_TRUE(loaded.Load(a, set));
    loaded.series["B"].columnNames = {"101"};
    std::string error;
    ASSERT_TRUE(spatialseries::Write(dir.Path("old/x.sts"), loaded, &error)) << error;
    std::filesystem::copy_file(dir.Path("old/x.sts"), dir.Path("copy/x.sts"));
    if (c.besideCopy) dir.Write("copy/a.dat", c.besideCopy);
    const std::string copy = dir.Path("copy/x.sts");

    const InFolder in(dir.root() / (c.workingIsOld ? "old" : ""));
    std::vector<spatialseries::Pair> pairs;
    const bool read = spatialseries::Read(copy, pairs, &error);
    EXPECT_EQ(read, std::string(c.outcome) != "refused") << error;
    if (!read) {
      EXPECT_EQ(error, copy + ", line 1: the driving-data file name \"a.dat\" names two files, \"" +
                           dir.Path("copy/a.dat") + "\" beside this file and \"" + a +
                           "\" in the working folder, and the two differ: write the full path of the one to be read");
      continue;
    }
    ASSERT_EQ(pairs.size(), 1u);
    const bool fromOld = c.workingIsOld && !c.besideCopy;
    EXPECT_EQ(pairs[0].file, fromOld ? a : dir.Path("copy/a.dat"));
    EXPECT_EQ(pairs[0].fromWorkingFolder, fromOld);
    CInputSeriesContainer fresh;
    EXPECT_EQ(spatialseries::Load(copy, pairs, set, fresh, &error), std::string(c.outcome) == "read") << error;
    if (std::string(c.outcome) == "read") EXPECT_EQ(fresh.series["B"].columnNames, std::vector<std::string>{"101"});
  }
}

// The reader drops the blanks at a line's ends: a driving-data file whose
// name starts with a blank was written as it stands and read back as
// another file. It is written after "./"; a name that ends in a blank is
// refused when written, naming the file, and the earlier .sts is kept.
TEST(SpatialSeriesFileTest, ANameWithBlanksAtItsEndsIsWrittenToReadBackAsTheSameFileOrRefused) {
  const CParSet set = TwoDaySet();
  const struct {
    const char* file;     // below the .sts file's folder, or "/"-led: in another folder
    const char* written;  // the name line; null: refused
  } cases[] = {
      {" a.dat", "./ a.dat"},
      {"\t a.dat", "./\t a.dat"},
      {"  data/b.dat", "./  data/b.dat"},
      {"a.dat ", nullptr},
      {"a.dat\t", nullptr},
      {"/b.dat ", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(textio::Quote(c.file));
    test::TempDir dir;
    test::TempDir outside;
    std::filesystem::create_directories(dir.root() / "sts");
    std::filesystem::create_directories(dir.root() / "sts" / "  data");
    // Files of the trimmed names too: a name read back trimmed would find them.
    dir.Write("sts/a.dat", "2\n1\nT\n1 2 3 4 5\n1 2 3 4 5\n");
    std::filesystem::create_directories(dir.root() / "sts" / "data");
    dir.Write("sts/data/b.dat", "2\n1\nT\n1 2 3 4 5\n1 2 3 4 5\n");
    const std::string file = c.file[0] == '/' ? outside.Write(c.file + 1, kOneBlock) : dir.Write(std::string("sts/") + c.file, kOneBlock);
    CInputSeriesContainer loaded;
    ASSERT_TRUE(loaded.Load(file, set));
    loaded.series["B"].columnNames = {"101"};
    const std::string sts = dir.Write("sts/x.sts", "earlier\r\n");
    std::string error;
    const bool written = spatialseries::Write(sts, loaded, &error);
    if (!c.written) {
      EXPECT_FALSE(written);
      EXPECT_EQ(error, sts + ": the driving-data file \"" + textio::Visible(file) +
                           "\" ends in a blank, which a line of this file cannot keep: it would be read as another file");
      EXPECT_EQ(test::ReadBytes(sts), "earlier\r\n");
      continue;
    }
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(test::ReadBytes(sts), std::string(c.written) + "\r\n101\r\n");
    std::vector<spatialseries::Pair> pairs;
    ASSERT_TRUE(spatialseries::Read(sts, pairs, &error)) << error;
    EXPECT_EQ(spatialseries::Files(pairs), std::vector<std::string>{file});
    CInputSeriesContainer fresh;
    ASSERT_TRUE(spatialseries::Load(sts, pairs, set, fresh, &error)) << error;
    EXPECT_EQ(fresh.series["B"].columnNames, std::vector<std::string>{"101"});
  }
}

TEST(SpatialSeriesFileTest, ReadTrimsPathsAndToleratesLfAndShortEnd) {
  test::TempDir dir;
  const std::string sts = dir.Write("x.sts", "  \t/data/a.dat \r\n\"1,2\",3\n\n/data/b.dat");
  std::vector<spatialseries::Pair> pairs;
  ASSERT_TRUE(spatialseries::Read(sts, pairs));
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].file, "/data/a.dat");
  EXPECT_EQ(pairs[0].reaches, (std::vector<std::string>{"1,2", "3"}));
  EXPECT_EQ(pairs[1].file, "/data/b.dat");
  EXPECT_TRUE(pairs[1].reaches.empty());

  // A pair naming a file that loaded no series is counted, not applied.
  CInputSeriesContainer none;
  EXPECT_EQ(spatialseries::Assign(pairs, none), 2);
}

TEST(SpatialSeriesFileTest, FailuresAreReportedAndKeepTheOldFile) {
  test::TempDir dir;
  std::string error;
  std::vector<spatialseries::Pair> pairs;
  EXPECT_FALSE(spatialseries::Read(dir.Path("missing.sts"), pairs, &error));
  EXPECT_NE(error.find("missing.sts"), std::string::npos);

  CInputSeriesContainer empty;
  EXPECT_FALSE(spatialseries::Write(dir.Path("no/such/folder/x.sts"), empty, &error));
  EXPECT_NE(error.find("x.sts"), std::string::npos);

  // A folder in the way of the move: the write fails and leaves no partial file.
  const std::string blocked = dir.Path("blocked.sts");
  std::filesystem::create_directory(blocked);
  std::filesystem::create_directory(blocked + "/keep");
  EXPECT_FALSE(spatialseries::Write(blocked, empty, &error));
  EXPECT_FALSE(std::filesystem::exists(blocked + ".partial"));
}

// A path line of PATH_MAX characters or more names no file: refused at its
// line, before anything tries to open it.
TEST(SpatialSeriesFileTest, PathLongerThanTheSystemAllowsIsRefusedAtItsLine) {
  test::TempDir dir;
  const struct {
    const char* what;
    std::size_t length;
    bool read;
  } cases[] = {
      {"one character short of the limit", PATH_MAX - 1, true},
      {"one character more", PATH_MAX, false},
      {"a line of 32 MB", 32u << 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sts = dir.Write("long.sts", "/data/a.dat\r\n1\r\n" + std::string(c.length, 'd') + "\r\n2\r\n");
    std::vector<spatialseries::Pair> pairs;
    std::string error;
    EXPECT_EQ(spatialseries::Read(sts, pairs, &error), c.read);
    if (c.read) continue;
    EXPECT_EQ(error, sts + ", line 3: the driving-data file name is longer than the system allows (" +
                         std::to_string(c.length) + " characters)");
  }
}

// "101, 102" assigned reach 101 alone: " 102" kept its blank and named no
// reach, so reach 102 ran on other driving data without a word.
TEST(SpatialSeriesFileTest, BlanksAroundReachIdsAreNoPartOfThem) {
  using Ids = std::vector<std::string>;
  const struct {
    const char* line;
    Ids ids;
  } cases[] = {
      {"101, 102, 103, 201, 202", {"101", "102", "103", "201", "202"}},
      {"101,102\t", {"101", "102"}},
      {" 101 ,\t102 ", {"101", "102"}},
      {"\"101 \", \" 102\"", {"101", "102"}},
      {"101,,102,", {"101", "102"}},  // a comma too many assigns nothing
      {"\"1,2\" , 3", {"1,2", "3"}},
      // The no-break space a spreadsheet writes after a comma, in Windows-1252
      // and in a file saved as UTF-8; inside an id it stays, and so does a
      // UTF-8 letter that ends in the same byte ("\xC3\xA0" is "a" grave).
      {"101,\xA0" "102\xA0,\xA0\t103", {"101", "102", "103"}},
      {"101,\xC2\xA0" "102\xC2\xA0, \xC2\xA0", {"101", "102"}},
      {"R\xA0" "1,\xA0R\xC3\xA0,\xA0", {"R\xA0" "1", "R\xC3\xA0"}},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<spatialseries::Pair> pairs;
    ASSERT_TRUE(spatialseries::Read(dir.Write("x.sts", std::string("/data/a.dat\r\n") + c.line + "\r\n"), pairs));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].reaches, c.ids);
  }
}

// A listed id that names no reach was passed over in silence.
TEST(SpatialSeriesFileTest, AnIdThatIsNoReachIsRefusedNamingFileLineAndId) {
  test::TempDir dir;
  const std::string sts = dir.Write("x.sts", "/data/a.dat\r\n101\r\n\r\n/data/b.dat\r\n102, 999 ,103\r\n");
  std::vector<spatialseries::Pair> pairs;
  ASSERT_TRUE(spatialseries::Read(sts, pairs));
  std::set<std::string> network = {"101", "102", "103"};
  const auto isReach = [&network](const std::string& id) { return network.count(id) > 0; };
  std::string error;
  EXPECT_FALSE(spatialseries::CheckReaches(sts, pairs, isReach, &error));
  EXPECT_EQ(error, sts + ", line 5: the reach list names \"999\", which is not a reach of the network");
  network.insert("999");
  EXPECT_TRUE(spatialseries::CheckReaches(sts, pairs, isReach, &error));
}

// A reach listed in two pairs loaded, and ran on whichever of the two
// series came first in name order, in either order of the pairs.
TEST(SpatialSeriesFileTest, AReachInTwoPairsIsRefusedAtTheLaterPairNamingTheFirst) {
  const struct {
    const char* what;
    std::string text;
    std::string refusal;  // empty: read
  } cases[] = {
      {"the later pair lists it last", "/d/catchment.dat\r\n101,102\r\n/d/scaled.dat\r\n102,103,201,202\r\n",
       "line 3: the pair assigns reach \"102\", which the pair at line 1 assigns already"},
      {"the pairs the other way round", "/d/scaled.dat\r\n102,103,201,202\r\n\r\n/d/catchment.dat\r\n 101, 102\r\n",
       "line 4: the pair assigns reach \"102\", which the pair at line 1 assigns already"},
      {"a third pair", "/d/a.dat\r\n101\r\n/d/b.dat\r\n102\r\n/d/c.dat\r\n103,101\r\n",
       "line 5: the pair assigns reach \"101\", which the pair at line 1 assigns already"},
      {"twice in one pair", "/d/a.dat\r\n101,102,101\r\n/d/b.dat\r\n103\r\n", ""},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sts = dir.Write("x.sts", c.text);
    std::vector<spatialseries::Pair> pairs;
    std::string error;
    EXPECT_EQ(spatialseries::Read(sts, pairs, &error), c.refusal.empty()) << error;
    if (!c.refusal.empty()) {
      EXPECT_EQ(error, sts + ", " + c.refusal);
    }
  }
}

// Two pairs whose files hold series of the same names: the second file's
// series were dropped, its pair got none, and the reaches it lists ran on
// other driving data without a word. Every way a pair can get no series is
// refused at its line, saying why.
TEST(SpatialSeriesFileTest, APairThatGetsNoSeriesIsRefusedAtItsLineSayingWhy) {
  test::TempDir dir;
  const std::string a = dir.Write("a.dat", kTwoBlocks);                          // A1, A2
  const std::string b = dir.Write("b.dat", kOneBlock);                           // B
  const std::string sameFirst = dir.Write("same1.dat", "2\n1\nA1\n1 2 3 4 5\n1 2 3 4 5\n");
  const std::string sameSecond = dir.Write("same2.dat", "2\n1\nA2\n1 2 3 4 5\n1 2 3 4 5\n");
  const std::string none = dir.Write("none.dat", "2\n0\n");
  const std::string twice =
      dir.Write("twice.dat", "1\n3\nC\n1 2 3 4 5\nD\n1 2 3 4 5\nC\n1 2 3 4 5\n");  // C, D, C
  const std::string missing = dir.Path("missing.dat");
  // A folder whose path runs past a quote's length without a blank.
  const std::string deepFolder = std::string(90, 'd') + "_J\xC3\xBCrgen";
  std::filesystem::create_directory(dir.root() / deepFolder);
  const std::string deepA = dir.Write(deepFolder + "/a.dat", kTwoBlocks);  // A1, A2
  const CParSet set = TwoDaySet();
  auto q = [](const std::string& file) { return textio::Quote(file); };
  auto name = [](const std::string& file) { return "\"" + file + "\""; };  // a file's name is quoted whole
  auto head = [&](const std::string& file) { return "the driving-data file " + name(file) + " gives this pair no series: "; };

  const struct {
    const char* what;
    std::vector<std::string> lines;  // the pairs' lines, file then reach list
    int line;                        // 0: read
    std::string reason;              // the whole reason, or its start for an unreadable file
  } cases[] = {
      {"each pair its own series", {a, "101", b, "102", a, "103"}, 0, ""},
      {"series of the names an earlier pair has",
       {a, "101", a, "102", sameFirst, "103"},
       5,
       head(sameFirst) + "its series \"A1\" is not read, since the pair at line 1 already has a series of that name from " +
           name(a)},
      {"series of the names an earlier pair has from a deep folder",
       {deepA, "101", sameFirst, "103"},
       3,
       head(sameFirst) + "its series \"A1\" is not read, since the pair at line 1 already has a series of that name from " +
           name(deepA)},
      {"series of a name an earlier file gave no pair",
       {a, "101", sameSecond, "103"},
       3,
       head(sameSecond) + "its series \"A2\" is not read, since " + name(a) + " already gave a series of that name"},
      {"series of a name an earlier file of a deep folder gave no pair",
       {deepA, "101", sameSecond, "103"},
       3,
       head(sameSecond) + "its series \"A2\" is not read, since " + name(deepA) + " already gave a series of that name"},
      {"more pairs than the file holds series",
       {a, "101", b, "", a, "102", a, "103"},
       7,
       head(a) + "it holds 2 series, which the pairs at lines 1, 5 already get"},
      {"a second pair of a file of one series", {b, "101", b, "102"}, 3,
       head(b) + "it holds 1 series, which the pair at line 1 already gets"},
      {"a file of no series", {none, "101"}, 1, head(none) + "it holds no series"},
      {"two blocks of one name", {twice, "1", twice, "2", twice, "3"}, 5,
       head(twice) + "it holds 3 series under 2 names, and of each name only the first series is read"},
      {"a file that cannot be read", {a, "101", missing, "102"}, 3,
       "the driving-data file " + q(missing) + " cannot be read\r\n" + missing + ": "},
      {"no file", {}, 1, "no driving-data file is named"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (const std::string& line : c.lines) text += line + "\r\n";
    const std::string sts = dir.Write("x.sts", text);
    std::vector<spatialseries::Pair> pairs;
    ASSERT_TRUE(spatialseries::Read(sts, pairs));
    CInputSeriesContainer series;
    ASSERT_TRUE(series.Load(b, set));
    series.series["B"].columnNames = {"kept"};
    std::string error;
    const bool loaded = spatialseries::Load(sts, pairs, set, series, &error);
    EXPECT_EQ(loaded, c.line == 0) << error;
    if (loaded) {
      for (std::size_t i = 0; i + 1 < c.lines.size(); i += 2) {
        const CInputSeries* got = nullptr;
        for (const auto& [name, s] : series.series)
          if (s.columnNames == std::vector<std::string>{c.lines[i + 1]}) got = &s;
        ASSERT_NE(got, nullptr) << c.lines[i + 1];
        EXPECT_EQ(got->fileName, c.lines[i]);
      }
      continue;
    }
    const std::string where = sts + ", line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(error.substr(0, where.size() + c.reason.size()), where + c.reason);
    // The series loaded before stay as they were.
    ASSERT_EQ(series.series.size(), 1u);
    EXPECT_EQ(series.series["B"].columnNames, std::vector<std::string>{"kept"});
  }
}
