// Errors as the user reads them: a path spelled as the system spells it, a
// file's own text as the file holds it, in every box and log line that shows
// one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <string>

#include "CSeriesFile.h"
#include "app/Network.h"
#include "charts/ReachSelector.h"
#include "charts/TimeSeries.h"
#include "editors/ReachParEdit.h"
#include "land/directseries.h"
#include "land/parform.h"
#include "loads/AnnualLoads2.h"
#include "loads/Coefficients.h"
#include "editors/RiverParEdit.h"
#include "loads/Distributions.h"
#include "platform/ChartView.h"
#include "support/OpenFixture.h"
#include "support/ParEditTestFixture.h"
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

// Every text a window shows: its caption, labels, buttons, list and tree
// items, grid cells and what its charts draw.
QStringList Shown(const QWidget& window) {
  QStringList texts{window.windowTitle()};
  for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) texts << button->text();
  for (const QComboBox* box : window.findChildren<QComboBox*>())
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  for (const QTreeWidget* tree : window.findChildren<QTreeWidget*>())
    for (const QTreeWidgetItem* top : tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) texts << top->text(0);
  for (const QTableWidget* grid : window.findChildren<QTableWidget*>())
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c)
        if (const QTableWidgetItem* cell = grid->item(r, c)) texts << cell->text();
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>()) {
    const platform::ChartDescription& d = chart->Description();
    texts << d.title << d.foot;
    for (const platform::AxisDescription* axis : {&d.left, &d.bottom, &d.right, &d.top}) {
      texts << axis->title;
      for (const auto& [at, name] : axis->categories) texts << name;
    }
    for (const platform::SeriesDescription& series : d.series) texts << series.title << series.labels;
  }
  return texts;
}

// A text read in another encoding than the files': UTF-8 leaves U+FFFD for
// each 8-bit letter, Latin-1 a control character for each of 0x80 to 0x9F.
bool Misread(const QString& text) {
  for (const QChar c : text)
    if (c == QChar(0xFFFD) || (c.unicode() >= 0x80 && c.unicode() <= 0x9F)) return true;
  return false;
}

// Names and ids are the files' Windows-1252 everywhere: the windows read
// some as UTF-8 ("F\uFFFD201"), the caption and others as Latin-1, which has
// no "€" or "Š"; a stream or reach chosen by its shown id was then not found.
TEST_F(FileTextTest, EveryWindowReadsTheFilesNamesAsTheCaptionDoes) {
  std::string par = Replaced(ExampleText(".par"), "Allt Mor example catchment\r\n", "J\xFCrgen \x80 Daten\r\n");
  par = Replaced(par, "Forest,Moor,Arable", "Forest,M\xF6or,Arable");
  par = Replaced(par, "Heather moorland", "Heather m\xF6orland");
  par = Replaced(par, "\r\n201\r\nUpper Feith", "\r\nF\xFC" "201\r\nUpper F\xE9ith");
  std::string ssf = Replaced(ExampleText(".ssf"), "STREAM ID: 2\r\n", "STREAM ID: \xC6" "2\r\n");
  ssf = Replaced(ssf, "Name: Feith Burn", "Name: \x8A" "eith Burn");
  ssf = Replaced(ssf, "Reach ID: 201\r\n", "Reach ID: F\xFC" "201\r\n");
  ssf = Replaced(ssf, "Name: Upper Feith", "Name: Upper F\xE9ith");
  ssf = Replaced(ssf, "Inputs: 201 \r\n", "Inputs: F\xFC" "201 \r\n");
  Open(Write("named.par", par));
  Open(Write("named.ssf", ssf));
  Open(Write("named.dat", Replaced(ExampleText(".dat"), "\r\n201\r\n", "\r\nF\xFC" "201\r\n")));
  main->RunCalibrationClick();
  ASSERT_TRUE(ws().calibrationResults && ws().calibrationResults->resultsAvailable);

  const std::string reachBytes = "F\xFC" "201", streamBytes = "\xC6" "2";
  const CReach reach = ws().systemStructure->FindReach(reachBytes);
  const QString id = QStringLiteral("F\u00fc201"), streamId = QStringLiteral("\u00c62");
  const QString reachItem = QStringLiteral("Upper F\u00e9ith (F\u00fc201)"), streamName = QStringLiteral("\u0160eith Burn");
  const QString results = "Results for Reach " + id;
  const QString unit = QStringLiteral("M\u00f6or"), unitLong = QStringLiteral("Heather m\u00f6orland");
  // The window each opens, on reach F\xFC201, and what it must show.
  const struct {
    const char* what;
    std::function<QWidget*()> open;
    QStringList shows;
  } cases[] = {
      {"main window", [&]() -> QWidget* { return nullptr; },
       {QStringLiteral("OSKO: J\u00fcrgen \u20ac Daten [")}},
      {"network tool",
       [&]() -> QWidget* {
         main->miNetworktoolClick();
         ws().networkTool->SetReach(reach);
         return ws().networkTool;
       },
       {id, QStringLiteral("Upper F\u00e9ith"), streamId, streamName}},
      {"time series",
       [&]() -> QWidget* {
         main->ChartsTimeClick();
         main->timeSeriesForm->UpdateReach(reach);
         return main->timeSeriesForm;
       },
       {streamId, streamName, reachItem, results}},
      {"distributions",
       [&]() -> QWidget* {
         main->ChartsDistClick();
         main->distForm->UpdateReach(reach);
         return main->distForm;
       },
       {streamId, streamName, reachItem, results}},
      {"reach editor",
       [&]() -> QWidget* {
         main->EditParReachClick();
         return main->reachParEditForm;
       },
       {id, streamId}},
      {"in-stream editor",
       [&]() -> QWidget* {
         main->EditParRiverClick();
         return main->riverParEditForm;
       },
       {streamId}},
      {"inputs",
       [&]() -> QWidget* {
         main->ViewInputsClick();
         main->inputForm->UpdateReach(reach);
         return main->inputForm;
       },
       {streamId, reachItem, QStringLiteral("Upper F\u00e9ith"), unit, unitLong}},
      {"direct runoff",
       [&]() -> QWidget* {
         main->DirectBtnClick();
         main->directSeriesForm->UpdateReach(reach);
         return main->directSeriesForm;
       },
       {streamName, reachItem, unit}},
      {"total loads by landscape",
       [&]() -> QWidget* {
         main->LandLoadBtnClick();
         main->annualLoads2Form->UpdateReach(reach);
         return main->annualLoads2Form;
       },
       {reachItem, unitLong}},
      {"coefficients",
       [&]() -> QWidget* {
         main->Coefficients1Click();
         main->coefficientsForm->UpdateReach(reach);
         return main->coefficientsForm;
       },
       {streamId, reachItem}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget* window = c.open();
    const QStringList shown = window ? Shown(*window) : QStringList{main->windowTitle()};
    for (const QString& text : c.shows)
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& s) { return s.contains(text); }))
          << text.toStdString() << "\n  shown: " << shown.join(" | ").toStdString();
    for (const QString& text : shown) EXPECT_FALSE(Misread(text)) << text.toStdString();
    // A chart window's stream box names the stream its charts show, not only lists it.
    if (const ReachSelector* selector = window ? window->findChild<ReachSelector*>() : nullptr) {
      EXPECT_EQ(selector->streamBox->currentText(), streamId);
    }
  }

  // A stream or reach chosen by the id it shows is found.
  ReachSelector& selector = *main->timeSeriesForm->selector;
  selector.FollowReach(ws().systemStructure->FindReach("101"));
  const int item = selector.streamBox->findText(streamId);
  ASSERT_GE(item, 0);
  selector.streamBox->setCurrentIndex(item);
  emit selector.streamBox->activated(item);
  EXPECT_EQ(selector.Stream().id, streamBytes);
  pareditor::ReachChooser& chooser = main->reachParEditForm->Chooser();
  chooser.Follow(ws().systemStructure->FindReach("101"));
  ASSERT_TRUE(chooser.UsesTree());
  const QList<QTreeWidgetItem*> node = chooser.tvStructure->findItems(id, Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(node.size(), 1);
  chooser.tvStructure->setCurrentItem(node[0]);
  EXPECT_EQ(chooser.currentReach.id, reachBytes);
  pareditor::ParEditCore& core = main->reachParEditForm->Core();
  ASSERT_TRUE(formstest::TypeAndLeave(core, CReachPar::Param::Width, "12.5"));
  ASSERT_FALSE(core.changeList.isEmpty());
  EXPECT_TRUE(core.changeList.back().startsWith(QStringLiteral("Reach F\u00fc201 (Upper F\u00e9ith) ")))
      << core.changeList.back().toStdString();
  main->riverParEditForm->cbStreamSelection->setCurrentText(streamId);
  EXPECT_EQ(main->riverParEditForm->currentStream.id, streamBytes);
}

}  // namespace
