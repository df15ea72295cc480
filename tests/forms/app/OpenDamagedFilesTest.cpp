// File, Open on every kind of file with every damage a user's file can
// have: one error naming the file, even deep in folders, what was loaded
// before kept whole, and a message short enough to show at once, even for a
// line of 32 MB.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CInputSeriesContainer.h"
#include "CObsContainer.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CStructure.h"
#include "support/OpenFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using formstest::Fakes;
using platform::MsgAnswer;

// A file of one line of 32 MB, written once for the whole run: one token, or
// short words.
const std::string& HugeLineFile(bool words) {
  static test::TempDir folder;
  static const std::string token = folder.Write("huge", std::string(32u << 20, 'A') + "\r\n");
  static const std::string shortWords = [] {
    std::string line;
    while (line.size() < (32u << 20)) line += "ab ";
    return folder.Write("words", line + "\r\n");
  }();
  return words ? shortWords : token;
}

// Bytes no text reader expects: every byte value, NULs included, in a fixed order.
std::string BinaryBytes() {
  std::string bytes;
  unsigned state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

// The text with the first `from` replaced by `to`; the test fails when it is not there.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The results file with the last value of its first data line made NaN.
std::string ResultsWithNaN(std::string dsd) {
  std::size_t begin = 0;
  for (int line = 0; line < 8; ++line) begin = dsd.find("\r\n", begin) + 2;  // header and block heading
  const std::size_t end = dsd.find("\r\n", begin);
  const std::size_t last = dsd.find_last_of(" \t", end - 1) + 1;
  return dsd.replace(last, end - last, "nan");
}

enum class Damage {
  kEmpty,
  kBinary,
  kTruncated,
  kWrongKind,
  kFolder,
  kMissing,
  kDeepMissing,
  kNaN,
  kHugeLine,
  kHugeWords
};

struct Kind {
  const char* extension;
  std::string good;       // a file of the kind that loads
  std::string wrongKind;  // a good file of another kind
  std::string nan;        // the good file with a value that is no number
  // The loader's question, when it asks one with everything loaded.
  std::optional<MsgAnswer> answer;
};

// What the workspace holds, to tell that a refused file changed nothing.
struct Loaded {
  const void* parameters;
  const void* network;
  const void* results;
  const void* landUse;
  const void* fertiliser;
  const void* terrestrialPDC;
  const void* deposition;
  std::vector<std::string> drivingData;
  std::size_t observedSets, effluents, abstractions, aquaticPDC;
  std::string project;
  bool operator==(const Loaded&) const = default;
};

class OpenDamagedFiles : public formstest::CalibratedMainWindowTest {
 protected:
  Loaded Now() {
    Workspace& w = ws();
    Loaded l{w.parSet.get(),
             w.systemStructure.get(),
             w.calibrationResults.get(),
             w.landUseSeries.get(),
             w.fertiliserSeries.get(),
             w.terrestrialPDCSeries.get(),
             w.depositionSeries.get(),
             {},
             w.observedData.sets.size(),
             w.effluentSeries.size(),
             w.abstractionSeries.size(),
             w.aquaticPDCSeries.size(),
             {}};
    for (const auto& [name, series] : w.inputSeries.series) l.drivingData.push_back(name + "@" + series.fileName);
    std::ostringstream project;
    main->project.Write(project);
    l.project = project.str();
    return l;
  }
  std::string Local(const QString& path) { return path.toStdString(); }
};

TEST_F(OpenDamagedFiles, OneErrorNamingTheFileAndWhatWasLoadedStays) {
  const std::string par = test::ReadBytes(Local(formstest::ExampleFile(".par")));
  const std::string ssf = test::ReadBytes(Local(formstest::ExampleFile(".ssf")));
  const std::string dat = test::ReadBytes(Local(formstest::ExampleFile(".dat")));
  const std::string obs = "REACH 103\r\nAquatic flow (m3/s)\r\n4/10/2003 0.3\r\n11/10/2003 0.2\r\n";
  const std::string lup = "101 1 1/10/2003 30/9/2005 50 30 20\r\n";
  std::string error;
  const QString xmlPath = Path("good.xml");
  ASSERT_TRUE(ws().parSet->WriteXml(Local(xmlPath), *ws().systemStructure, &error)) << error;
  const std::string xml = test::ReadBytes(Local(xmlPath));
  const std::string nanDat = Local(Write("nan-driving.dat", Replaced(dat, "31.88", "nan")));
  // The example project with its files named in full.
  std::string prj = test::ReadBytes(Local(formstest::ExampleFile(".prj")));
  const std::string folderName = OSKO_EXAMPLE_DIR "/";
  for (std::size_t at = 0; (at = prj.find("examples/catchment/", at)) != std::string::npos; at += folderName.size())
    prj.replace(at, std::strlen("examples/catchment/"), folderName);
  // Everything is loaded first, so that every kind has something to keep.
  Open(formstest::ExampleFile(".obs"));
  const std::string series = formstest::SeriesFile({"101"}, 730, 4);
  const std::string oneValue = formstest::SeriesFile({"101"}, 730, 1);
  const std::string threeValues = formstest::SeriesFile({"101"}, 730, 3);
  Open(Write("loaded.ets", series));
  Open(Write("loaded.abs", oneValue));
  Open(Write("loaded.api", oneValue));
  Open(Write("loaded.ofd", threeValues));
  Open(Write("loaded.tpi", threeValues));
  Open(Write("loaded.dts", series));
  Open(Write("loaded.lup", lup));
  ASSERT_TRUE(ws().calibrationResults->SaveResults(Local(Path("good.dsd")), ws().parSet.get(), 7, 1, 0, false, false,
                                                   false, false, false, false, false, &error))
      << error;
  ASSERT_TRUE(ws().landUseSeries && ws().aquaticPDCSeries.size() == 1 && ws().observedData.sets.size() == 1);
  ASSERT_TRUE(messages().shown.empty()) << messages().shown[0].text.toStdString();

  const MsgAnswer yes = MsgAnswer::Yes, no = MsgAnswer::No;
  auto seriesWithNaN = [](int values) {
    return Replaced(formstest::SeriesFile({"101"}, 730, values), "1.000000", "nan");
  };
  const Kind kinds[] = {
      {".par", par, dat, Replaced(par, "0.001", "nan"), yes},
      {".xml", xml, par, Replaced(xml, ">0.001<", ">nan<"), yes},
      {".ssf", ssf, par, Replaced(ssf, "Initial values: 0.3", "Initial values: nan"), yes},
      {".dat", dat, obs, Replaced(dat, "31.88", "nan"), no},
      {".obs", obs, dat, Replaced(obs, "0.3", "nan"), no},
      {".prj", prj, par, std::string(prj).replace(prj.rfind("\r\n0\r\n"), 5, "\r\nnan\r\n"), yes},
      {".sts", Local(formstest::ExampleFile(".dat")) + "\r\n101,102,103,201,202\r\n", dat,
       nanDat + "\r\n101,102,103,201,202\r\n", std::nullopt},
      {".lup", lup, dat, Replaced(lup, "50", "nan"), yes},
      {".dsd", "", par, "", no},
      {".ets", series, obs, seriesWithNaN(4), no},
      {".abs", oneValue, obs, seriesWithNaN(1), no},
      {".api", oneValue, obs, seriesWithNaN(1), yes},
      {".ofd", threeValues, obs, seriesWithNaN(3), yes},
      {".tpi", threeValues, obs, seriesWithNaN(3), yes},
      {".dts", series, obs, seriesWithNaN(4), yes},
  };
  const struct {
    const char* name;
    Damage damage;
  } damages[] = {{"empty", Damage::kEmpty},
                 {"binary", Damage::kBinary},
                 {"truncated", Damage::kTruncated},
                 {"wrong-kind", Damage::kWrongKind},
                 {"folder", Damage::kFolder},
                 {"missing", Damage::kMissing},
                 {"deep-missing", Damage::kDeepMissing},
                 {"nan", Damage::kNaN},
                 {"huge-line", Damage::kHugeLine},
                 {"huge-words", Damage::kHugeWords}};
  // Far more than a box shows whole of a path.
  const QString deepFolder = Path(QString(150, 'd'));
  fs::create_directory(Local(deepFolder));

  const std::string dsd = test::ReadBytes(Local(Path("good.dsd")));
  for (const Kind& kind : kinds) {
    for (const auto& d : damages) {
      SCOPED_TRACE(std::string(d.name) + kind.extension);
      const QString name = QString(d.name) + kind.extension;
      const QString file = (d.damage == Damage::kDeepMissing ? deepFolder : folder.path()) + "/" + name;
      const std::string path = Local(file);
      const bool results = kind.extension == std::string(".dsd");
      if (results) {
        // The rest of a good family beside the damaged results file.
        for (const auto& entry : fs::directory_iterator(Local(folder.path())))
          if (entry.path().stem() == "good" && entry.path().extension() != ".dsd" &&
              entry.path().extension() != ".xml")
            fs::copy_file(entry.path(), fs::path(path).replace_extension(entry.path().extension()),
                          fs::copy_options::overwrite_existing);
      }
      const std::string good = results ? dsd : kind.good;
      switch (d.damage) {
        case Damage::kEmpty:
          Write(name, "");
          break;
        case Damage::kBinary:
          Write(name, BinaryBytes());
          break;
        case Damage::kTruncated:
          Write(name, good.substr(0, good.size() / 2));
          break;
        case Damage::kWrongKind:
          Write(name, kind.wrongKind);
          break;
        case Damage::kFolder:
          fs::create_directory(path);
          break;
        case Damage::kMissing:
        case Damage::kDeepMissing:
          break;
        case Damage::kNaN:
          Write(name, results ? ResultsWithNaN(dsd) : kind.nan);
          break;
        case Damage::kHugeLine:
        case Damage::kHugeWords:
          fs::create_hard_link(HugeLineFile(d.damage == Damage::kHugeWords), path);
          break;
      }
      const Loaded before = Now();
      messages().shown.clear();
      messages().answers.clear();
      if (kind.answer) messages().Answer(*kind.answer);
      Open(file);

      QStringList errors;
      for (const auto& shown : messages().shown)
        if (shown.icon == platform::MsgIcon::Error) errors << shown.text;
      EXPECT_EQ(errors.size(), 1) << errors.join(" | ").left(2000).toStdString();
      if (errors.empty()) continue;
      EXPECT_TRUE(errors[0].contains(QFileInfo(file).fileName())) << errors[0].left(2000).toStdString();
      // Quoted in part only: a box this size appears at once.
      EXPECT_LT(errors[0].size(), 4000);
      EXPECT_TRUE(Now() == before);
      EXPECT_TRUE(messages().unexpected.isEmpty());
      messages().unexpected.clear();
    }
  }
}

// A network file that counts fewer streams than it holds used to load the
// counted ones alone; a run then went on without the main river.
TEST_F(OpenDamagedFiles, StreamsBeyondTheStreamCountAreRefusedNamingFileAndLine) {
  const CStructure* loaded = ws().systemStructure.get();
  ASSERT_EQ(loaded->OrderedReachIds(CStructure::kAscending).size(), 5u);
  const std::string recorded = main->project.GetFile(ProjectFileKind::Structure);
  const std::string ssf = test::ReadBytes(Local(formstest::ExampleFile(".ssf")));
  const QString file = Write("counted.ssf", Replaced(ssf, "Stream count: 2", "Stream count: 1"));
  messages().shown.clear();
  messages().Answer(MsgAnswer::Yes);  // replace the loaded network
  Open(file);
  QStringList errors;
  for (const auto& shown : messages().shown)
    if (shown.icon == platform::MsgIcon::Error) errors << shown.text;
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(file + ", line 33: stream \"1\" is beyond the stream count (1)"))
      << errors[0].toStdString();
  EXPECT_EQ(ws().systemStructure.get(), loaded);
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::Structure), recorded);
}

// Files saved by other editors: a byte-order mark or a closing Ctrl-Z is no
// damage; UTF-16 text and lines ended by CR alone are refused as what they
// are, not as a project of another version or a count that is no number. A
// control character inside a line, which loaded as a blank or cut a value
// short ("0.\f001" read as two numbers, a NUL in a reach id), is refused at
// its line, shown.
TEST_F(OpenDamagedFiles, FilesFromOtherEditorsLoadOrAreRefusedForWhatTheyAre) {
  for (const char* extension : {".prj", ".par", ".ssf", ".dat", ".obs"})
    ASSERT_TRUE(QFile::copy(formstest::ExampleFile(extension), Path(QString("catchment") + extension)));
  const std::string prj = test::ReadBytes(Local(Path("catchment.prj")));
  const std::string par = test::ReadBytes(Local(Path("catchment.par")));
  const std::string dat = test::ReadBytes(Local(Path("catchment.dat")));
  const std::string ssf = test::ReadBytes(Local(Path("catchment.ssf")));
  const std::string obs = test::ReadBytes(Local(Path("catchment.obs")));
  const std::string mark = "\xEF\xBB\xBF";
  const std::string ctrlZ = "\x1A";
  auto crAlone = [](std::string text, std::size_t from = 0) {
    for (std::size_t at = from; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at + 1, 1);
    return text;
  };
  // CR alone from line 12 on: the file's first 64 kB end lines in CR LF.
  std::size_t line12 = 0;
  for (int n = 1; n < 12; ++n) line12 = obs.find("\r\n", line12) + 2;
  auto crCrLf = [](std::string text) {
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 3) text.insert(at, "\r");
    return text;
  };
  auto utf16 = [](const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) out += std::string{c, '\0'};
    return out;
  };
  const QString crAloneSays =
      ", line 1: the lines of the file end in CR alone, which the program cannot read (save it with CR LF or LF line "
      "ends)";
  const QString crAloneFrom12Says =
      ", line 12: the lines of the file end in CR alone from this line on, which the program cannot read (save it "
      "with CR LF or LF line ends)";
  const QString utf16Says = ": the file is UTF-16 text, which the program cannot read (save it as ANSI or UTF-8 text)";
  const struct {
    const char* name;
    std::string bytes;
    QString says;  // empty: loads
  } cases[] = {
      {"marked.prj", mark + prj, ""},
      {"cr.prj", crAlone(prj), crAloneSays},
      {"utf16.prj", utf16(prj), utf16Says},
      {"marked.dat", mark + dat, ""},
      {"cr.dat", crAlone(dat), crAloneSays},
      {"utf16.dat", utf16(dat), utf16Says},
      {"closed.ssf", ssf + "\x1A", ""},
      {"doubled.prj", crCrLf(prj), ""},
      {"doubled.dat", crCrLf(dat), ""},
      {"closed.dat", dat + "\x1A\r\n", ""},
      // It kept 9 of its 208 observations without a word.
      {"late-cr.obs", crAlone(obs, line12), crAloneFrom12Says},
      {"doubled.obs", crCrLf(obs), ""},
      {"formfeed.par", Replaced(par, "0.001\t", "0.\f001\t"),
       ", line 4: the line holds the control character \\x0C (in \"0.\\x0C001\"), which the program cannot read"},
      {"nul.ssf", Replaced(ssf, "Reach ID: 202", "Reach ID: 2" + std::string(1, '\0') + "02"),
       ", line 23: the line holds the control character \\x00 (in \"2\\x0002\")"},
      {"ctrlz.obs", Replaced(obs, "11/10/2003 0.2655", "11/10/2003 " + ctrlZ + "0.2655"),
       ", line 4: the line holds the control character \\x1A (in \"\\x1A0.2655\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = Write(c.name, c.bytes);
    messages().shown.clear();
    messages().answers.clear();
    messages().Answer(MsgAnswer::Yes);  // replace what is loaded
    const Loaded before = Now();
    Open(file);
    QStringList errors;
    for (const auto& shown : messages().shown)
      if (shown.icon == platform::MsgIcon::Error) errors << shown.text;
    if (c.says.isEmpty()) {
      EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
      continue;
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(file + c.says)) << errors[0].toStdString();
    EXPECT_TRUE(Now() == before);
  }
}

// Lines of an observed-data block that give no observation are counted in
// the log, which names the first of them, not the last, when a block skips
// two.
TEST_F(OpenDamagedFiles, ObservedLinesThatGiveNoObservationAreLoggedByTheFirst) {
  const std::string obs = test::ReadBytes(Local(formstest::ExampleFile(".obs")));
  Open(Write("skips.obs",
             Replaced(Replaced(obs, "11/10/2003 0.2655", "11/10/2003 n/a"), "18/10/2003 0.1949", "18/10/2003")));
  EXPECT_TRUE(
      Logged("2 data lines of the file hold no observation that can be read and were skipped; the first is "
             "line 4: \"11/10/2003 n/a\""))
      << Log().join(" | ").toStdString();
  int observations = 0;
  for (const auto& [name, set] : ws().observedData.sets)
    for (const auto& item : set.items) observations += item->GetCount();
  EXPECT_EQ(observations, 206);
}

}  // namespace

// Errors were read as 8-bit file text whole, so a folder with a letter
// beyond ASCII, which this system spells in UTF-8, was named garbled. The
// file's own 8-bit bytes quoted in an error still read as the file's.
TEST_F(OpenDamagedFiles, ErrorsSpellFolderNamesAndFileTextsAsTheyAre) {
  const std::string ssf = test::ReadBytes(Local(formstest::ExampleFile(".ssf")));
  const std::string counted = Replaced(ssf, "Stream count: 2", "Stream count: 1");
  struct Case {
    QString folder;
    std::string streamId;  // the bytes of the file
    QString shownId;
  };
  const Case cases[] = {
      {QStringLiteral("J\u00fcrgen \u00e9tudes"), "1", QStringLiteral("1")},
      {QStringLiteral("plain"), "M\xfcnd", QStringLiteral("M\u00fcnd")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    ASSERT_TRUE(QDir(folder.path()).mkpath(c.folder));
    const QString file =
        Write(c.folder + "/counted.ssf", Replaced(counted, "STREAM ID: 1\r\n", "STREAM ID: " + c.streamId + "\r\n"));
    messages().shown.clear();
    messages().Answer(MsgAnswer::Yes);  // replace the loaded network
    Open(file);
    ASSERT_EQ(messages().shown.size(), 2u);
    const QString error = messages().shown.back().text;
    EXPECT_TRUE(error.contains(file + ", line 33: stream \"" + c.shownId + "\" is beyond")) << error.toStdString();
  }
}
