/*
 * Tests for CProject, which records a project's files by ProjectFileKind, and for its text file
 * format. A single kind holds one path in a slot set by SetFile; a list kind holds several paths
 * added by AddFile. Write and SaveAs emit a version line, then each slot or a list's count
 * followed by its paths, and then twenty 0/1 option lines from ProjectOptions. ReadFile parses
 * this back, resolves relative paths against the project file's own folder, and leaves the record
 * and the options as they were if anything fails. CheckFileVersion looks only at the first line.
 * ExampleProject and ExampleOptions mirror the checked-in example file, so written and read files
 * can be compared byte for byte.
 */
#include "CProject.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TextFile.h"
#include "support/TempDir.h"

namespace {

// Ends each line with CR LF, the line ending the writer produces, so that expected file contents
// can be built from a plain list.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

// The option block of a default ProjectOptions: twenty lines, each "0".
const std::vector<std::string> kNoOptions(20, "0");

// Takes the first list by value and appends to that copy, so the callers' lists are left
// unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The project of tests/data/prj/example.prj.
CProject ExampleProject() {
  // The effluent name has blanks at both ends, so tests can show that paths are neither trimmed
  // when written nor when read.
  CProject p;
  p.SetFile(ProjectFileKind::Parameter, "C:\\Data\\Moor House\\moor.par");
  p.SetFile(ProjectFileKind::Structure, "C:\\Data\\Moor House\\moor.ssf");
  p.AddFile(ProjectFileKind::InputSeries, "C:\\Data\\Moor House\\rain 1990.dat");
  p.AddFile(ProjectFileKind::InputSeries, "C:\\Data\\Moor House\\rain 1991.dat");
  p.AddFile(ProjectFileKind::Observed, "C:\\Data\\obs\\trout beck.obs");
  p.SetFile(ProjectFileKind::TerrestrialPDC, "C:\\Data\\tpi\\litter.tpi");
  p.SetFile(ProjectFileKind::Deposition, "C:\\Data\\dep.dts");
  p.AddFile(ProjectFileKind::Effluent, "  leading blanks.ets  ");
  return p;
}

ProjectOptions ExampleOptions() {
  ProjectOptions o;
  // Chained assignments turn on seven of the options; the rest keep their defaults.
  o.organicFertiliser = o.depositionSeries = o.dateColumn = o.instreamEquationOutput = true;
  o.groupStream = o.coupTemperature = o.usePrecipitation = true;
  return o;
}

// Walks the kinds as consecutive integers from Parameter to AquaticPDC. For each kind it compares
// the slot and every list entry in order, and it stops at the first count that differs, before
// indexing past the end of a list.
void ExpectSameRecord(const CProject& a, const CProject& b) {
  for (int kind = ProjectFileKind::Parameter; kind <= ProjectFileKind::AquaticPDC; ++kind) {
    EXPECT_EQ(a.GetFile(kind), b.GetFile(kind)) << "kind " << kind;
    ASSERT_EQ(a.FileCount(kind), b.FileCount(kind)) << "kind " << kind;
    for (std::size_t i = 0; i < a.FileCount(kind); ++i) EXPECT_EQ(a.GetFileAt(kind, i), b.GetFileAt(kind, i));
  }
}

}  // namespace

TEST(CProjectTest, NewProjectIsWrittenAsEmptySlotsAndZeroCounts) {
  test::TempDir dir;
  CProject p;
  ASSERT_TRUE(p.SaveAs(dir.Path("new.prj"), ProjectOptions()));
  // The layout is the version line, the parameter and structure slots, the driving-data count, the
  // spatial time-series slot, the observed-data count, six more slots (organic fertiliser,
  // terrestrial PDC, aquatic PDC, deposition, land use, reserved), then the effluent and
  // abstraction counts. An empty slot is written as "<NONE>".
  std::vector<std::string> head = {"Project version: 1.0.0", "<NONE>", "<NONE>", "0", "<NONE>", "0", "<NONE>",
                                   "<NONE>", "<NONE>", "<NONE>", "<NONE>", "<NONE>", "0", "0"};
  EXPECT_EQ(test::ReadBytes(dir.Path("new.prj")), Lines(Join(head, kNoOptions)));
  // SaveAs writes to the path it is given but does not store it in the project's path.
  EXPECT_TRUE(p.path.empty());
}

// The written bytes must equal the checked-in example exactly, and saved turns true only once the
// save has succeeded.
TEST(CProjectTest, WritesTheExampleFileByteForByte) {
  test::TempDir dir;
  CProject p = ExampleProject();
  EXPECT_FALSE(p.saved);
  ASSERT_TRUE(p.SaveAs(dir.Path("out.prj"), ExampleOptions()));
  EXPECT_TRUE(p.saved);
  EXPECT_EQ(test::ReadBytes(dir.Path("out.prj")), test::ReadBytes(test::DataPath("prj/example.prj")));
}

TEST(CProjectTest, DrivingDataPathsAreFollowedByTheirPosition) {
  CProject p;
  p.AddFile(ProjectFileKind::InputSeries, "A");
  p.AddFile(ProjectFileKind::InputSeries, "B");
  std::ostringstream out;
  // Each driving-data path is followed by its 0-based position in the list. Only the start of the
  // output is compared: 2 paths, then A at 0 and B at 1.
  p.Write(out);
  EXPECT_EQ(out.str().substr(0, Lines({"Project version: 1.0.0", "<NONE>", "<NONE>", "2", "A", "0", "B", "1"}).size()),
            Lines({"Project version: 1.0.0", "<NONE>", "<NONE>", "2", "A", "0", "B", "1"}));
}

TEST(CProjectTest, ReadsCrLfAndLfFilesIntoTheSameRecord) {
  // The same project stored with CR LF and with LF line endings must read into the same record.
  // The record starts with a stale land-use slot, which the read must replace with the file's
  // "<NONE>".
  for (const char* name : {"prj/example.prj", "prj/example-lf.prj"}) {
    CProject p;
    p.path = "kept.prj";
    p.SetFile(ProjectFileKind::LandUse, "stale.lup");
    ProjectOptions options;
    std::string error;
    ASSERT_TRUE(p.ReadFile(test::DataPath(name), options, &error)) << error;
    // The one relative path is taken from the project's folder, blanks and all.
    CProject expected = ExampleProject();
    // The example file names its effluent file by a relative path, so the expected path is the
    // data folder joined to that name, with its blanks kept.
    expected.effluentFiles = {test::DataPath("prj/  leading blanks.ets  ")};
    ExpectSameRecord(p, expected);
    EXPECT_EQ(options, ExampleOptions()) << name;
    // Reading changes neither the path nor the saved flag.
    EXPECT_EQ(p.path, "kept.prj");
    EXPECT_FALSE(p.saved);
  }
}

TEST(CProjectTest, WriteReadRoundTrip) {
  test::TempDir dir;
  CProject written = ExampleProject();
  written.effluentFiles = {dir.Path("  leading blanks.ets  ")};
  // The same abstraction path is added twice; a round trip must keep both entries, not merge them.
  written.AddFile(ProjectFileKind::Abstraction, dir.Path("x.abs"));
  written.AddFile(ProjectFileKind::Abstraction, dir.Path("x.abs"));
  written.SetFile(ProjectFileKind::AquaticPDC, dir.Path("aq.api"));
  written.SetFile(ProjectFileKind::SpatialSeries, dir.Path("s.sts"));
  ProjectOptions options = ExampleOptions();
  options.groupStream = false;  // no grouping button checked survives too
  ASSERT_TRUE(written.SaveAs(dir.Path("p.prj"), options));

  CProject read;
  ProjectOptions readOptions;
  ASSERT_TRUE(read.ReadFile(dir.Path("p.prj"), readOptions));
  ExpectSameRecord(read, written);
  EXPECT_EQ(readOptions, options);
  EXPECT_TRUE(read.saved);
}

// Files in or below the project's folder are named relative to it, others
// by their full path; read back from another working directory, every path
// is the one written. Paths written on a system with drive letters count
// as full paths.
TEST(CProjectTest, ProjectPathsResolveAgainstTheProjectsFolderNotTheWorkingDirectory) {
  test::TempDir dir;
  test::TempDir elsewhere;
  std::filesystem::create_directory(dir.root() / "project");
  const std::string folder = dir.Path("project");
  CProject written;
  written.SetFile(ProjectFileKind::Parameter, folder + "/catchment.par");
  // Written relative to the project's folder, the "." and "networks/.." parts drop out and only
  // "catchment.ssf" is left.
  written.SetFile(ProjectFileKind::Structure, folder + "/./networks/../catchment.ssf");
  written.AddFile(ProjectFileKind::InputSeries, folder + "/data/rain.dat");
  written.AddFile(ProjectFileKind::Observed, dir.Path("shared.obs"));  // beside the folder, not in it
  written.AddFile(ProjectFileKind::Observed, folder + "-old/x.obs");   // a name that only starts alike
  written.SetFile(ProjectFileKind::Deposition, "C:\\Data\\dep.dts");
  ASSERT_TRUE(written.SaveAs(folder + "/p.prj", ProjectOptions()));

  std::vector<std::string> lines = {"Project version: 1.0.0", "catchment.par", "catchment.ssf", "1",
                                    "data/rain.dat", "0", "<NONE>", "2", dir.Path("shared.obs"),
                                    folder + "-old/x.obs", "<NONE>", "<NONE>", "<NONE>", "C:\\Data\\dep.dts",
                                    "<NONE>", "<NONE>", "0", "0"};
  EXPECT_EQ(test::ReadBytes(folder + "/p.prj"), Lines(Join(lines, kNoOptions)));

  const std::filesystem::path started = std::filesystem::current_path();
  // Reading from an unrelated working directory makes any path joined to the working directory
  // differ from the one written. The directory is restored before any assertion, so a failed
  // assertion cannot leave the process in the temporary folder.
  std::filesystem::current_path(elsewhere.root());
  CProject read;
  ProjectOptions options;
  std::string error;
  const bool ok = read.ReadFile(folder + "/p.prj", options, &error);
  std::filesystem::current_path(started);
  ASSERT_TRUE(ok) << error;
  // What is read back is the plain form of the structure path, so the expected record is updated
  // to it before the comparison.
  written.structureFile = folder + "/catchment.ssf";
  ExpectSameRecord(read, written);

  // A project named by a relative path resolves against its own folder too.
  std::filesystem::current_path(dir.root());
  const bool relativeOk = read.ReadFile("project/p.prj", options, &error);
  std::filesystem::current_path(started);
  ASSERT_TRUE(relativeOk) << error;
  // The relative project path "project/p.prj" still gives full paths under the project's folder.
  EXPECT_EQ(read.parameterFile, folder + "/catchment.par");
}

// A path with a drive letter (either slash) or a network share is a full
// path where it was written: saved, it is written as it is held, and read
// back from another working directory it is not joined to the project's
// folder, as this system's own full paths are not.
TEST(CProjectTest, WindowsFullPathsCountAsFullOnSaveAndRead) {
  test::TempDir dir;
  test::TempDir elsewhere;
  std::filesystem::create_directory(dir.root() / "project");
  const std::string prj = dir.Path("project/p.prj");
  // The four forms are a drive letter with backslashes, a lower-case drive letter with forward
  // slashes, a network share, and a full path on this system.
  for (const std::string full :
       {"C:\\Data\\moor.par", "d:/data/moor.par", "\\\\server\\share\\moor.par", "/data/moor.par"}) {
    SCOPED_TRACE(full);
    CProject written;
    written.SetFile(ProjectFileKind::Parameter, full);
    written.AddFile(ProjectFileKind::Observed, full);
    // Saving also happens from the other working directory, so a writer that made paths relative
    // to the working directory would show up here too.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.root());
    const bool saved = written.SaveAs(prj, ProjectOptions());
    CProject read;
    ProjectOptions options;
    std::string error;
    const bool ok = read.ReadFile(prj, options, &error);
    // The working directory is restored before any assertion, for the same reason as in the test
    // above.
    std::filesystem::current_path(started);
    ASSERT_TRUE(saved);
    // Each form is written exactly as held, in the parameter slot and as the one observed-data
    // entry after its count of 1.
    EXPECT_EQ(test::ReadBytes(prj), Lines(Join({"Project version: 1.0.0", full, "<NONE>", "0", "<NONE>", "1", full,
                                                "<NONE>", "<NONE>", "<NONE>", "<NONE>", "<NONE>", "<NONE>", "0", "0"},
                                               kNoOptions)));
    ASSERT_TRUE(ok) << error;
    ExpectSameRecord(read, written);
  }
}

// A call made for a kind of the wrong shape is ignored and leaves saved clear. AddFile on a single
// kind adds nothing, and SetFile on a list kind adds no entry.
TEST(CProjectTest, SlotsAndListsByKind) {
  CProject p;
  p.AddFile(ProjectFileKind::AquaticPDC, "aq.api");  // a single kind: nothing added
  EXPECT_EQ(p.GetFile(ProjectFileKind::AquaticPDC), "<NONE>");
  EXPECT_FALSE(p.saved);

  p.Reset();
  p.SetFile(ProjectFileKind::InputSeries, "a.dat");  // a list kind: no slot
  EXPECT_EQ(p.FileCount(ProjectFileKind::InputSeries), 0u);
  EXPECT_FALSE(p.saved);

  p.AddFile(ProjectFileKind::Effluent, "e.ets");
  p.SetFile(ProjectFileKind::Parameter, "p.par");
  // GetFile on a list kind, or on an unknown kind such as 99, gives "<NONE>". A single kind
  // reports a count of 0, and GetFileAt on a single kind still gives its slot, while an index past
  // the end of a list throws std::out_of_range.
  EXPECT_EQ(p.GetFile(ProjectFileKind::Effluent), "<NONE>");
  EXPECT_EQ(p.FileCount(ProjectFileKind::Parameter), 0u);
  EXPECT_EQ(p.GetFileAt(ProjectFileKind::Parameter, 0), "<NONE>");
  EXPECT_THROW(p.GetFileAt(ProjectFileKind::Effluent, 1), std::out_of_range);
  p.ClearFiles(ProjectFileKind::Effluent);
  EXPECT_EQ(p.FileCount(ProjectFileKind::Effluent), 0u);
  EXPECT_EQ(p.GetFile(99), "<NONE>");
}

TEST(CProjectTest, ChecksTheVersionOfTheFirstLine) {
  test::TempDir dir;
  CProject p;
  struct Case {
    std::string firstLine;
    bool accepted;
  };
  // The 17 characters of "Project version: " are skipped without being compared. After them the
  // text must be exactly 1.0.0, followed only by blanks or tabs; a leading UTF-8 byte-order mark
  // is dropped first.
  const Case cases[] = {
      {"Project version: 1.0.0", true},
      {"xxxxxxxxxxxxxxxxx1.0.0", true},  // the label is not compared
      // Editors leave blanks after the text, or put a byte-order mark before it.
      {"Project version: 1.0.0 ", true},
      {"Project version: 1.0.0 \t ", true},
      {"\xEF\xBB\xBFProject version: 1.0.0", true},
      {"Project version: 1.0.0 x", false},
      {"Project version: 1.0.00", false},
      {"Project version: 0.9.0", false},
      {"Project version: ", false},
  };
  for (const Case& c : cases) {
    std::string file = dir.Write("v.prj", c.firstLine + "\r\n<NONE>\r\n");
    EXPECT_EQ(p.CheckFileVersion(file), c.accepted) << c.firstLine;
  }
  // A Ctrl-Z that ends a file of the version line alone.
  EXPECT_TRUE(p.CheckFileVersion(dir.Write("z.prj", "Project version: 1.0.0\x1A")));
  // Bytes that are no lines of text are said to be so, not another version.
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } notText[] = {
      {"lines ended by CR alone", "Project version: 1.0.0\r<NONE>\r", ", line 1: the lines of the file end in CR alone"},
      {"UTF-16", std::string("\xFF\xFEP\0r\0o\0", 8), ": the file is UTF-16 text"},
  };
  // These files throw textio::FileError, and its message must begin with the file's path followed
  // by the stated reason.
  for (const auto& c : notText) {
    const std::string file = dir.Write("t.prj", c.bytes);
    try {
      p.CheckFileVersion(file);
      ADD_FAILURE() << c.what << ": read";
    } catch (const textio::FileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(file + c.says, 0), 0u) << e.what();
    }
  }
  EXPECT_FALSE(p.CheckFileVersion(test::DataPath("prj/old-version.prj")));
  EXPECT_TRUE(p.CheckFileVersion(test::DataPath("prj/example.prj")));
  // A file too short to hold the version, an empty file and a missing file all throw
  // std::out_of_range instead of returning false.
  EXPECT_THROW(p.CheckFileVersion(dir.Write("short.prj", "Project\r\n")), std::out_of_range);
  EXPECT_THROW(p.CheckFileVersion(dir.Write("empty.prj", "")), std::out_of_range);
  EXPECT_THROW(p.CheckFileVersion(dir.Path("missing.prj")), std::out_of_range);
}

TEST(CProjectTest, BrokenFilesFailAndChangeNothing) {
  const std::vector<std::string> good = {"Project version: 1.0.0", "a.par", "a.ssf", "1", "r.dat", "0", "<NONE>",
                                         "1", "o.obs", "<NONE>", "<NONE>", "<NONE>", "<NONE>", "<NONE>", "<NONE>",
                                         "0", "0"};
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<std::string> negative = good;
  negative[3] = "-1";
  std::vector<std::string> absurd = good;
  absurd[7] = "4000000000";
  std::vector<std::string> notANumber = good;
  notANumber[15] = "two";
  std::vector<std::string> badOption = Join(good, kNoOptions);
  badOption[good.size() + 4] = "x";
  const Case cases[] = {
      {"empty file", ""},
      {"project part cut short", Lines({good.begin(), good.begin() + 9})},
      {"no option block", Lines(good)},
      {"option block cut short", Lines(Join(good, {"1", "0", "1"}))},
      {"option that is not 0 or 1", Lines(badOption)},
      {"negative count", Lines(Join(negative, kNoOptions))},
      {"count beyond the file", Lines(Join(absurd, kNoOptions))},
      {"count that is not a number", Lines(Join(notANumber, kNoOptions))},
  };
  test::TempDir dir;
  ProjectOptions goodOptions;
  // The unbroken file is read first, so each failing case below fails only because of its own
  // change.
  ASSERT_TRUE(CProject().ReadFile(dir.Write("good.prj", Lines(Join(good, kNoOptions))), goodOptions));
  // Each case starts from the example record and options. A failed read must name the file in its
  // error and leave both exactly as they were.
  for (const Case& c : cases) {
    CProject p = ExampleProject();
    ProjectOptions options = ExampleOptions();
    std::string error;
    EXPECT_FALSE(p.ReadFile(dir.Write("bad.prj", c.bytes), options, &error)) << c.what;
    EXPECT_NE(error.find("bad.prj"), std::string::npos) << error;
    ExpectSameRecord(p, ExampleProject());
    EXPECT_EQ(options, ExampleOptions()) << c.what;
  }
  CProject p;
  ProjectOptions options;
  // A missing file gives false, and no error string has to be passed.
  EXPECT_FALSE(p.ReadFile(dir.Path("missing.prj"), options));
}

// A path line of PATH_MAX characters or more names no file: the project is
// refused at that line, before anything resolves or opens the path.
TEST(CProjectTest, PathLongerThanTheSystemAllowsIsRefusedAtItsLine) {
  const std::vector<std::string> good = {"Project version: 1.0.0",
                                         "a.par",
                                         "a.ssf",
                                         "1",
                                         "r.dat",
                                         "0",
                                         "<NONE>",
                                         "1",
                                         "o.obs",
                                         "<NONE>",
                                         "<NONE>",
                                         "<NONE>",
                                         "<NONE>",
                                         "<NONE>",
                                         "<NONE>",
                                         "1",
                                         "e.ets",
                                         "1",
                                         "x.abs"};
  // Every line that names a file, each list's entries among them.
  const struct {
    const char* what;
    std::size_t line;  // 1-based
    std::size_t length;
    const char* says;  // empty: read
  } cases[] = {
      {"parameter file one character short of the limit", 2, PATH_MAX - 1, ""},
      {"parameter file at the limit", 2, PATH_MAX, "the parameter file name"},
      {"structure file", 3, PATH_MAX, "the structure file name"},
      {"driving-data file of 32 MB", 5, 32u << 20, "a driving-data file name"},
      {"spatial time-series file", 7, PATH_MAX, "the spatial time-series file name"},
      {"observed-data file in its list", 9, PATH_MAX, "an observed-data file name"},
      {"organic fertiliser file", 10, PATH_MAX, "the organic fertiliser file name"},
      {"terrestrial PDC file", 11, PATH_MAX, "the terrestrial PDC file name"},
      {"aquatic PDC file", 12, PATH_MAX, "the aquatic PDC file name"},
      {"deposition file", 13, PATH_MAX, "the deposition file name"},
      {"land-use period file", 14, PATH_MAX, "the land-use period file name"},
      {"reserved file", 15, PATH_MAX, "the reserved file name"},
      {"effluent file in its list", 17, PATH_MAX, "an effluent file name"},
      {"abstraction file in its list", 19, PATH_MAX, "an abstraction file name"},
      {"abstraction file one character short of the limit", 19, PATH_MAX - 1, ""},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = good;
    // The chosen line is filled with 'p' characters. Because the names are relative, the length
    // checked is that of the line itself, before it is joined to any folder.
    lines[c.line - 1] = std::string(c.length, 'p');
    const std::string prj = dir.Write("long.prj", Lines(Join(lines, kNoOptions)));
    CProject p = ExampleProject();
    ProjectOptions options = ExampleOptions();
    std::string error;
    const bool read = p.ReadFile(prj, options, &error);
    // A case with an empty message must be read. For the others, !*c.says is false, so the read
    // must fail.
    EXPECT_EQ(read, !*c.says);
    if (read) continue;
    EXPECT_EQ(error, prj + ", line " + std::to_string(c.line) + ": " + c.says +
                         " is longer than the system allows (" + std::to_string(c.length) + " characters)");
    ExpectSameRecord(p, ExampleProject());
    EXPECT_EQ(options, ExampleOptions());
  }
}

TEST(CProjectTest, SaveReportsAFileThatCannotBeCreated) {
  test::TempDir dir;
  CProject p = ExampleProject();
  std::string error;
  // A save into a folder that does not exist must fail, fill in the error and leave saved clear.
  EXPECT_FALSE(p.SaveAs(dir.Path("no/such/folder/p.prj"), ProjectOptions(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(p.saved);
  // /dev/full, where it exists, opens without trouble but refuses every write, so SaveAs must
  // report failure even though the open succeeded.
  if (std::ifstream("/dev/full").good()) {
    EXPECT_FALSE(p.SaveAs("/dev/full", ProjectOptions(), &error));  // opens, but every write fails
    EXPECT_FALSE(p.saved);
  }
  // Save writes to the stored path. The SaveAs calls above did not set it, so Save fails until a
  // path is assigned.
  EXPECT_FALSE(p.Save(ProjectOptions()));  // no path yet
  p.path = dir.Path("saved.prj");
  EXPECT_TRUE(p.Save(ProjectOptions()));
  EXPECT_TRUE(p.saved);
}
