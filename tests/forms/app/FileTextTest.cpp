// Errors as the user reads them: a path spelled as the system spells it, a
// file's own text as the file holds it, in every box and log line that shows
// one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <string>

#include "CSeriesFile.h"
#include "support/OpenFixture.h"
#include "support/TempDir.h"

using formstest::ExampleFile;
using platform::MsgAnswer;

namespace {

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The text with the first `from` replaced by `to`; the test fails when it is not there.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A file's text as an error quotes it: its bytes, and what the user reads
// between the quotes.
struct Text {
  const char* what;
  std::string bytes;
  QString shown;
};

// What an error or note says: a part of its box and the log line it leaves,
// each when there is one.
struct Said {
  QString box;
  QString log;
};

class FileTextTest : public formstest::MainWindowTest {
 protected:
  // A folder named as people name them, spelled here in UTF-8.
  QString Folder() {
    const QString name = Path(QStringLiteral("J\u00fcrgen Daten"));
    EXPECT_TRUE(QDir().mkpath(name));
    return name;
  }
  QString WriteIn(const QString& name, const std::string& text) {
    const QString file = Folder() + "/" + name;
    std::ofstream(Local(file), std::ios::binary) << text;
    return file;
  }
  static std::string ExampleText(const char* extension) { return test::ReadBytes(Local(ExampleFile(extension))); }

  // A network whose first stream's order is the text.
  Said OpenNetwork(const Text& text) {
    OpenExample(false);
    const QString file =
        WriteIn("order.ssf", Replaced(ExampleText(".ssf"), "Order: 1\r\n", "Order: " + text.bytes + "\r\n"));
    messages().Answer(MsgAnswer::Yes);  // replace the loaded network
    Open(file);
    return {file + ", line 8: the order \"" + text.shown + "\" is not a number", {}};
  }

  // A project whose driving-data count is the text.
  Said LoadProject(const Text& text) {
    const QString file = WriteIn("bad.prj", "Project version: 1.0.0\r\n" + Local(ExampleFile(".par")) + "\r\n" +
                                                Local(ExampleFile(".ssf")) + "\r\n" + text.bytes + "\r\n");
    Open(file);
    const QString reason = file + ", line 4: bad driving-data file count \"" + text.shown + "\"";
    return {reason, "Project file '" + file + "' not loaded: " + reason};
  }

  // A spatial file naming the driving-data file `name`, whose second value
  // on its first day is `value`.
  Said LoadSpatial(const QString& name, const std::string& value, const QString& quotedName, const QString& shown) {
    Open(ExampleFile(".par"));
    const QString data = WriteIn(name, Replaced(formstest::DrivingFile("101", 730), "30.0 1.0", "30.0 " + value));
    const QString file = WriteIn("series.sts", Local(data) + "\r\n101,102,103,201,202\r\n");
    Open(file);
    return {file + ", line 1: the driving-data file \"" + quotedName + "\" cannot be read\r\n" + data +
                ", line 4: value 2 \"" + shown + "\" is not a number",
            {}};
  }

  // Parameters whose second landscape unit's long name is the text and a
  // double quote, which a parameter file cannot hold.
  Said SaveParameters(const Text& text, bool cut) {
    Open(ExampleFile(".par"));
    ws().parSet->landscapeLongNames.at(1) = text.bytes + "\"";
    const QString file = Folder() + "/saved.par";
    formstest::Fakes().fileDialogs.Choose({file}, 1);
    main->SaveParametersAs();
    return {file + ": cannot write the set: the long name of landscape unit 2, \"" + text.shown + (cut ? "" : "\"") +
                "\", holds a double quote",
            {}};
  }

  // Results saved where a folder of the results file's name is in the way.
  Said SaveResults() {
    OpenExample(false);
    main->RunCalibrationClick();
    const QString file = Folder() + "/results.dsd";
    EXPECT_TRUE(QDir().mkpath(file));
    formstest::Fakes().fileDialogs.Choose({file}, 1);
    main->ResSaveClick();
    return {"Could not save results\r\n" + file + ": a folder of that name is in the way", {}};
  }

  // The example with reach 201 renamed to `id` in every file; with `shares`
  // its sub-catchment's landscape units take 90 % instead of 100 %.
  void OpenRenamed(const std::string& id, bool shares) {
    std::string par = Replaced(ExampleText(".par"), "\r\n201\r\nUpper Feith", "\r\n" + id + "\r\nUpper Feith");
    if (shares) par = Replaced(par, "Upper Feith\r\n6\r\n20\t80\t", "Upper Feith\r\n6\r\n20\t70\t");
    std::string ssf = Replaced(ExampleText(".ssf"), "Reach ID: 201\r\n", "Reach ID: " + id + "\r\n");
    ssf = Replaced(ssf, "Inputs: 201 \r\n", "Inputs: " + id + " \r\n");
    Open(Write("renamed.par", par));
    Open(Write("renamed.ssf", ssf));
    Open(Write("renamed.dat", Replaced(ExampleText(".dat"), "\r\n201\r\n", "\r\n" + id + "\r\n")));
  }

  // A run refused for the renamed reach, whose effluent table does not
  // cover the run.
  Said RefuseRun(const Text& id) {
    OpenRenamed(id.bytes, false);
    const QString effluents = WriteIn("short.ets", formstest::SeriesFile({id.bytes}, 730, 4));
    Open(effluents);
    EXPECT_EQ(ws().effluentSeries.size(), 1u);
    if (ws().effluentSeries.size() == 1)
      for (auto& [name, table] : ws().effluentSeries[0]->series) table.values[0].resize(10);
    main->RunCalibrationClick();
    return {"Reach " + id.shown + " has a table in " + effluents + " that does not cover the run.", {}};
  }

  // A run's note on the renamed reach's shares, in the log.
  Said NoteShares(const Text& id) {
    OpenRenamed(id.bytes, true);
    main->RunCalibrationClick();
    return {
        {},
        "Reach " + id.shown +
            ": the landscape-unit shares of the sub-catchment total 90 %, not 100 %; the run uses them as given."};
  }
};

// Errors were read as UTF-8 only when the whole text was UTF-8: one that also
// quoted a Windows-1252 letter, or a quote cut inside a UTF-8 letter, named
// the folder "JÃ¼rgen Daten". The spatial file's own errors were
// read as 8-bit text always, and run notes naming a reach too.
TEST_F(FileTextTest, EveryErrorSpellsTheFolderAsTheSystemAndTheTextAsTheFile) {
  const std::string ue1252 = "\xFC", ueUtf8 = "\xC3\xBC", x71(71, 'x');
  const Text ascii{"ASCII", "Moor", "Moor"};
  const Text windows1252{"a Windows-1252 letter", "Br" + ue1252 + "cke", QStringLiteral("Br\u00fccke")};
  // A letter across the quote's limit of 80 bytes; blanks keep the box from
  // cutting the quote as one long token.
  const Text utf8{"UTF-8 cut at the limit", "Br" + ueUtf8 + "cke " + x71 + ueUtf8 + "ber",
                  QStringLiteral("Br\u00fccke ") + QString::fromStdString(x71) + "..."};
  // Reach ids are the network file's text, named but not quoted.
  const Text asciiId{"ASCII", "F201", "F201"};
  const Text windows1252Id{"Windows-1252", "F" + ue1252 + "201", QStringLiteral("F\u00fc201")};
  const Text utf8Id{"UTF-8", "F" + ueUtf8 + "201", QStringLiteral("F\u00fc201")};
  // A driving-data file name whose last letter starts at the quote's limit.
  auto longName = [&] {
    const qsizetype before = (Folder() + "/").toUtf8().size();
    EXPECT_LT(before, 70);
    return QString(79 - before, 'x') + QStringLiteral("\u00fc.dat");
  };
  const struct {
    const char* what;
    std::function<Said()> act;
  } cases[] = {
      {"File, Open: ASCII", [&] { return OpenNetwork(ascii); }},
      {"File, Open: Windows-1252", [&] { return OpenNetwork(windows1252); }},
      {"File, Open: UTF-8 cut", [&] { return OpenNetwork(utf8); }},
      {"project load: ASCII", [&] { return LoadProject(ascii); }},
      {"project load: Windows-1252", [&] { return LoadProject(windows1252); }},
      {"project load: UTF-8 cut", [&] { return LoadProject(utf8); }},
      {"spatial file: ASCII", [&] { return LoadSpatial("d.dat", ascii.bytes, Folder() + "/d.dat", ascii.shown); }},
      {"spatial file: Windows-1252",
       [&] { return LoadSpatial("d.dat", windows1252.bytes, Folder() + "/d.dat", windows1252.shown); }},
      {"spatial file: UTF-8 cut",
       [&] {
         const QString name = longName();
         return LoadSpatial(name, ascii.bytes, (Folder() + "/" + name).chopped(5) + "...", ascii.shown);
       }},
      {"Save Parameters: ASCII", [&] { return SaveParameters(ascii, false); }},
      {"Save Parameters: Windows-1252", [&] { return SaveParameters(windows1252, false); }},
      {"Save Parameters: UTF-8 cut", [&] { return SaveParameters(utf8, true); }},
      // A results save quotes no text of a file.
      {"Save Results", [&] { return SaveResults(); }},
      {"refused run: ASCII", [&] { return RefuseRun(asciiId); }},
      {"refused run: Windows-1252", [&] { return RefuseRun(windows1252Id); }},
      {"refused run: UTF-8", [&] { return RefuseRun(utf8Id); }},
      {"run note: Windows-1252", [&] { return NoteShares(windows1252Id); }},
      {"run note: UTF-8", [&] { return NoteShares(utf8Id); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh main window for each: every case starts with nothing loaded.
    main.reset();
    main = NewMainWindow();
    CreateSharedWindows(*main);
    messages().shown.clear();
    const Said said = c.act();
    if (!said.box.isEmpty()) {
      ASSERT_FALSE(messages().shown.empty());
      const QString box = messages().shown.back().text;
      EXPECT_TRUE(box.contains(said.box)) << box.toStdString() << "\n  expected: " << said.box.toStdString();
      EXPECT_FALSE(box.contains(QChar(0xC3))) << box.toStdString();
    }
    if (!said.log.isEmpty()) {
      EXPECT_TRUE(Log().contains(said.log)) << Log().join("\n").toStdString();
    }
    EXPECT_TRUE(messages().unexpected.isEmpty()) << messages().unexpected.join(" | ").toStdString();
    messages().unexpected.clear();
  }
}

}  // namespace
