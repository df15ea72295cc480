// Loading a project through File, Open: the load order of every kind, the
// version check, failures on the way, loading twice, the round trip through
// Save Project As, spatial time-series files and the example project.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sstream>

#include "CModel.h"
#include "dialogs/Options.h"
#include "dialogs/SpatialTime.h"
#include "platform/Messages.h"
#include "support/OpenFixture.h"
#include "support/TempDir.h"

using formstest::ExampleFile;
using formstest::Fakes;
using formstest::SeriesFile;
using platform::MsgAnswer;

namespace {

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string RecordText(const CProject& project) {
  std::ostringstream out;
  project.Write(out);
  return out.str();
}

class ProjectLoadTest : public formstest::MainWindowTest {
 protected:
  // A project naming a file of every kind (two of each list kind but the
  // driving data), written by the project writer.
  QString WriteFullProject(const QString& name) {
    const int days = 730;
    CProject p;
    p.SetFile(ProjectFileKind::Parameter, Local(ExampleFile(".par")));
    p.SetFile(ProjectFileKind::Structure, Local(ExampleFile(".ssf")));
    p.AddFile(ProjectFileKind::InputSeries, Local(ExampleFile(".dat")));
    p.AddFile(ProjectFileKind::Observed, Local(ExampleFile(".obs")));
    p.AddFile(ProjectFileKind::Observed, Local(Write("b.obs", "REACH 102\r\nAquatic flow (m3/s)\r\n4/10/2003 0.3\r\n")));
    p.AddFile(ProjectFileKind::Effluent, Local(Write("a.ets", SeriesFile({"101"}, days, 4))));
    p.AddFile(ProjectFileKind::Effluent, Local(Write("b.ets", SeriesFile({"102"}, days, 4))));
    p.AddFile(ProjectFileKind::Abstraction, Local(Write("a.abs", SeriesFile({"101"}, days, 1))));
    p.AddFile(ProjectFileKind::Abstraction, Local(Write("b.abs", SeriesFile({"103"}, days, 1))));
    p.SetFile(ProjectFileKind::Fertiliser, Local(Write("f.ofd", SeriesFile({"101"}, days, 3))));
    p.SetFile(ProjectFileKind::TerrestrialPDC, Local(Write("t.tpi", SeriesFile({"101"}, days, 3))));
    p.SetFile(ProjectFileKind::AquaticPDC, Local(Write("q.api", SeriesFile({"101"}, days, 1))));
    p.SetFile(ProjectFileKind::Deposition, Local(Write("d.dts", SeriesFile({"101"}, days, 4))));
    p.SetFile(ProjectFileKind::LandUse, Local(Write("l.lup", "101 1 1/10/2003 30/9/2005 50 30 20\r\n")));
    ProjectOptions options;
    options.snowModel = true;
    options.dailyLoads = true;
    const QString file = Path(name);
    std::string error;
    EXPECT_TRUE(p.SaveAs(Local(file), options, &error)) << error;
    return file;
  }

  // The example's parameters, network and driving data loaded; the path of
  // its driving-data file.
  std::string OpenExampleInputs() {
    Open(ExampleFile(".par"));
    Open(ExampleFile(".ssf"));
    Open(ExampleFile(".dat"));
    return Local(ExampleFile(".dat"));
  }

  // A spatial file that is refused, and the start of the box that says why.
  struct RefusedSpatialFile {
    const char* what;
    std::string text;
    const char* reason;
    const char* why = "";  // the rest of the reason, after the file it names
  };

  // The read steps' log lines, in the order they were written.
  QStringList Loads() const {
    QStringList loads;
    for (const QString& line : Log())
      if (line.endsWith("' loaded")) loads << line.left(line.indexOf('\''));
    return loads;
  }
};

TEST_F(ProjectLoadTest, LoadsEveryKindInOrderWithoutQuestions) {
  const QString file = WriteFullProject("full.prj");
  Open(file);
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_EQ(Loads(), (QStringList{"Parameter file ", "Data file ", "Observed data file ", "Observed data file ",
                                  "System control file ", "Organic Fertiliser data file ", "Organic PDC data file ",
                                  "Aquatic PDC data file ", "Deposition data file ", "Land use period data file ",
                                  "Effluent data file ", "Effluent data file ", "Abstraction data file ",
                                  "Abstraction data file "}));
  EXPECT_FALSE(main->projectLoading);
  EXPECT_EQ(main->project.path, Local(file));
  EXPECT_TRUE(main->project.saved);
  EXPECT_TRUE(main->miSaveProjectAs->isEnabled());
  EXPECT_TRUE(ws().forms.OptionsForm->SnowCheck->isChecked());
  EXPECT_TRUE(ws().forms.OptionsForm->DailyCheck->isChecked());
  EXPECT_EQ(ws().inputSeries.series.size(), 5u);  // one block per reach
  EXPECT_EQ(ws().observedData.sets.size(), 2u);
  EXPECT_EQ(ws().effluentSeries.size(), 2u);
  EXPECT_EQ(ws().abstractionSeries.size(), 2u);
  EXPECT_EQ(ws().aquaticPDCSeries.size(), 1u);
  EXPECT_TRUE(ws().fertiliserSeries && ws().terrestrialPDCSeries && ws().depositionSeries && ws().landUseSeries);
  EXPECT_FALSE(ws().systemStructure->generated);
}

// Loaded again (after the question), every list holds one copy; saved as a
// new project, the file is the one the load read.
TEST_F(ProjectLoadTest, LoadingTwiceAndSavingGiveTheSameProject) {
  const QString file = WriteFullProject("full.prj");
  Open(file);
  const std::string record = RecordText(main->project);
  messages().Answer(MsgAnswer::Yes);
  Open(file);
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Load Project File");
  EXPECT_EQ(RecordText(main->project), record);
  EXPECT_EQ(ws().inputSeries.series.size(), 5u);  // one block per reach
  EXPECT_EQ(ws().observedData.sets.size(), 2u);
  EXPECT_EQ(ws().effluentSeries.size(), 2u);
  EXPECT_EQ(ws().abstractionSeries.size(), 2u);
  EXPECT_EQ(ws().aquaticPDCSeries.size(), 1u);

  Fakes().fileDialogs.Choose({Path("copy.prj")});
  ASSERT_TRUE(main->miSaveProjectAsClick());
  // The record is the one read (the option block has the inputs' boxes checked by the loads).
  CProject copy;
  ProjectOptions options;
  ASSERT_TRUE(copy.ReadFile(Local(Path("copy.prj")), options));
  EXPECT_EQ(RecordText(copy), record);

  // No to the question keeps everything.
  messages().Answer(MsgAnswer::No);
  Open(Path("copy.prj"));
  EXPECT_EQ(main->project.path, Local(Path("copy.prj")));
  EXPECT_FALSE(main->projectLoading);
}

TEST_F(ProjectLoadTest, OtherVersionsAndUnreadableFilesAreRefused) {
  std::string text = "Project version: 0.9.0\r\n";
  Open(Write("old.prj", text));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Load Project File");
  EXPECT_EQ(messages().shown[0].text,
            Path("old.prj") +
                ":\r\n\r\nThe project file you are trying to load does not have the correct version for this "
                "software.\r\n\r\nProject file will not be loaded.");
  EXPECT_EQ(messages().shown[0].icon, platform::MsgIcon::Error);

  // Right version, cut short: reported, nothing changes.
  Open(Write("short.prj", "Project version: 1.0.0\r\n" + Local(ExampleFile(".par")) + "\r\n"));
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_TRUE(messages().shown[1].text.contains("short.prj"));
  EXPECT_FALSE(ws().parSet);
  EXPECT_TRUE(main->project.path.empty());
  EXPECT_FALSE(main->projectLoading);
}

// A project that is not loaded leaves a line in the log naming it and saying
// why: what the box said, on one line.
TEST_F(ProjectLoadTest, FailedLoadLeavesALineInTheLog) {
  CProject badParameters;
  badParameters.SetFile(ProjectFileKind::Parameter, Local(Write("bad.par", "only a description\r\n")));
  ASSERT_TRUE(badParameters.SaveAs(Local(Path("bad-par.prj")), ProjectOptions{}));
  const std::string version = "Project version: 1.0.0\r\n";
  const struct {
    const char* what;
    QString file;
    QString reason;  // empty: the text of the last box
  } cases[] = {
      {"unreadable", Write("empty.prj", ""), "the file cannot be read"},
      {"another version", Write("old.prj", "Project version: 0.9.0\r\n"),
       "the file does not have the correct version for this software"},
      {"cut short", Write("short.prj", version + "a.par\r\n"),
       Path("short.prj") + ", line 3: unexpected end of file (expected the structure file)"},
      {"a path of 32 MB", Write("long.prj", version + std::string(32u << 20, 'p') + "\r\n"),
       Path("long.prj") + ", line 2: the parameter file name is longer than the system allows (33554432 characters)"},
      {"its parameter file fails", Path("bad-par.prj"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    messages().shown.clear();
    Open(c.file);
    ASSERT_FALSE(messages().shown.empty());
    const QString reason = c.reason.isEmpty() ? messages().shown.back().text : c.reason;
    if (c.reason.isEmpty()) {
      EXPECT_TRUE(reason.contains("bad.par")) << reason.toStdString();
    }
    EXPECT_EQ(Log().last(), "Project file '" + c.file + "' not loaded: " + reason);
    EXPECT_FALSE(ws().parSet);
  }
}

// A file that cannot be read is reported and the load goes on with the next.
TEST_F(ProjectLoadTest, AFailingFileIsReportedAndTheLoadGoesOn) {
  CProject p;
  p.SetFile(ProjectFileKind::Parameter, Local(ExampleFile(".par")));
  p.AddFile(ProjectFileKind::InputSeries, Local(Path("missing.dat")));
  p.AddFile(ProjectFileKind::InputSeries, Local(ExampleFile(".dat")));
  p.AddFile(ProjectFileKind::Effluent, Local(Write("bad.ets", "1\r\n101\r\n1 2\r\n")));
  p.AddFile(ProjectFileKind::Effluent, Local(Write("good.ets", SeriesFile({"101"}, 730, 4))));
  ASSERT_TRUE(p.SaveAs(Local(Path("p.prj")), ProjectOptions{}));
  Open(Path("p.prj"));
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_TRUE(messages().shown[0].text.contains("missing.dat"));
  EXPECT_TRUE(messages().shown[1].text.contains("bad.ets"));
  EXPECT_EQ(ws().inputSeries.series.size(), 5u);  // one block per reach
  EXPECT_EQ(ws().effluentSeries.size(), 1u);
  EXPECT_FALSE(main->projectLoading);
  EXPECT_EQ(main->project.FileCount(ProjectFileKind::InputSeries), 2u);  // the record stays as read
}

// Two driving-data series from two files, reaches assigned in the dialog,
// saved to a spatial file; opened again, each reach runs on its series.
TEST_F(ProjectLoadTest, SpatialFileRoundTripAndRun) {
  Open(ExampleFile(".par"));
  Open(ExampleFile(".ssf"));
  const QString north = Write("north.dat", formstest::DrivingFile("north", 730));
  const QString south = Write("south.dat", formstest::DrivingFile("south", 730));
  Open(north);
  messages().Answer(MsgAnswer::Yes);
  Open(south);
  ASSERT_EQ(ws().inputSeries.series.size(), 2u);
  ASSERT_TRUE(main->Spatial1->isEnabled());

  TSpatialTimeForm* dialog = ws().forms.SpatialTimeForm;
  Fakes().dialogs.Add([dialog](QDialog&) {
    dialog->SpatialCombo->setCurrentIndex(0);  // north
    for (int i = 0; i < dialog->SrcList->count(); ++i)
      dialog->SrcList->item(i)->setSelected(dialog->SrcList->item(i)->text().startsWith("1"));
    dialog->IncludeBtnClick();
    dialog->SpatialCombo->setCurrentIndex(1);  // south
    dialog->IncAllBtnClick();
    return int(QDialog::Accepted);
  });
  main->Spatial1Click();
  EXPECT_EQ(ws().inputSeries.series["north"].columnNames, (std::vector<std::string>{"101", "102", "103"}));
  EXPECT_EQ(ws().inputSeries.series["south"].columnNames, (std::vector<std::string>{"201", "202"}));
  Fakes().fileDialogs.Choose({Path("split")});
  ASSERT_TRUE(main->SaveSpatialClick());

  ws().inputSeries = CInputSeriesContainer();
  Open(Path("split.sts"));
  EXPECT_TRUE(messages().shown.size() == 0u || messages().shown.size() == 1u);  // only the add question above
  ASSERT_EQ(ws().inputSeries.series.size(), 2u);
  EXPECT_EQ(ws().inputSeries.series["north"].columnNames, (std::vector<std::string>{"101", "102", "103"}));
  EXPECT_EQ(ws().inputSeries.series["south"].columnNames, (std::vector<std::string>{"201", "202"}));
  EXPECT_EQ(main->project.inputSeriesFiles, (std::vector<std::string>{Local(north), Local(south)}));
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::SpatialSeries), Local(Path("split.sts")));
  EXPECT_TRUE(main->spatialSeriesSaved);
  for (const char* reach : {"101", "102", "103"})
    EXPECT_EQ(CModel::DrivingDataOf(ws().inputSeries, reach), &ws().inputSeries.series["north"]) << reach;
  for (const char* reach : {"201", "202"})
    EXPECT_EQ(CModel::DrivingDataOf(ws().inputSeries, reach), &ws().inputSeries.series["south"]) << reach;

  main->RunCalBtn->trigger();
  EXPECT_TRUE(Logged("** Calibration run 1 successful **"));

  // Saved as a project and loaded again, the driving data come through the
  // spatial file with their assignments.
  Fakes().fileDialogs.Choose({Path("split.prj")});
  ASSERT_TRUE(main->miSaveProjectAsClick());
  messages().Answer(MsgAnswer::Yes);
  Open(Path("split.prj"));
  EXPECT_EQ(ws().inputSeries.series["south"].columnNames, (std::vector<std::string>{"201", "202"}));
  EXPECT_TRUE(main->project.saved);
}

// A spatial file that is empty, of another kind or names a driving-data file
// that cannot be read gives one error and keeps the loaded driving data.
TEST_F(ProjectLoadTest, BadSpatialFileKeepsTheLoadedDrivingData) {
  const std::string dat = OpenExampleInputs();
  const std::string copy = Local(Write("copy.dat", test::ReadBytes(dat)));  // the same five series
  std::string sixPairs;
  for (const char* list : {"101", "102", "103", "201", "202", ""}) sixPairs += dat + "\r\n" + list + "\r\n";
  const RefusedSpatialFile cases[] = {
      {"empty", "", "bad.sts, line 1: no driving-data file is named"},
      {"a driving-data file", test::ReadBytes(dat), "bad.sts, line 1: the driving-data file \"730\" cannot be read"},
      {"bytes", std::string("\x01\x02\xff\0\x7f", 5), "bad.sts, line 1: the line holds the control character \\x01"},
      {"second file missing", dat + "\r\n101,102,103\r\n" + Local(Path("gone.dat")) + "\r\n201,202\r\n",
       "bad.sts, line 3: the driving-data file"},
      {"an id that is no reach", dat + "\r\n101,102\r\n" + dat + "\r\n103, 999\r\n",
       "bad.sts, line 4: the reach list names \"999\", which is not a reach of the network"},
      // The second file's series were dropped, and reach 103 ran on its own.
      {"a second file of the same series names", dat + "\r\n101,102\r\n" + copy + "\r\n103\r\n",
       "bad.sts, line 3: the driving-data file",
       "gives this pair no series: its series \"101\" is not read, since the pair at line 1 already has a series of "
       "that name from"},
      {"more pairs than the file holds series", sixPairs, "bad.sts, line 11: the driving-data file",
       "gives this pair no series: it holds 5 series, which the pairs at lines 1, 3, 5, 7, 9 already get"},
      // Reach 102 ran on the first series in name order.
      {"a reach in two pairs", dat + "\r\n101,102\r\n" + dat + "\r\n102,103\r\n",
       "bad.sts, line 3: the pair assigns reach \"102\", which the pair at line 1 assigns already"},
  };
  const std::vector<std::string> files = main->project.inputSeriesFiles;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<std::string, CInputSeries> before = ws().inputSeries.series;
    messages().shown.clear();
    Open(Write("bad.sts", c.text));
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(messages().shown[0].text.contains(c.reason)) << messages().shown[0].text.toStdString();
    EXPECT_TRUE(messages().shown[0].text.contains(c.why)) << messages().shown[0].text.toStdString();
    ASSERT_EQ(ws().inputSeries.series.size(), before.size());
    for (const auto& [name, series] : before) EXPECT_EQ(ws().inputSeries.series.at(name).fileName, series.fileName);
    EXPECT_EQ(main->project.inputSeriesFiles, files);
    EXPECT_EQ(main->project.GetFile(ProjectFileKind::SpatialSeries), CProject::kNone);
  }
}

// A reach list typed as people type lists assigned its first reach alone:
// " 102" named no reach, and the other reaches ran on their own driving
// data without a word.
TEST_F(ProjectLoadTest, BlanksInASpatialFilesReachListAreNoPartOfTheIds) {
  Open(ExampleFile(".par"));
  Open(ExampleFile(".ssf"));
  const std::string dat = Local(ExampleFile(".dat"));
  for (const char* list : {"101, 102, 103, 201, 202", "101,102,103,201,202\t", " 101 ,\t102, 103 ,201 , 202 ",
                           // the no-break space of a spreadsheet, in Windows-1252 and in UTF-8
                           "101,\xA0" "102,\xA0" "103,\xA0" "201,\xA0" "202", "101,\xC2\xA0" "102, 103,201,202\xC2\xA0"}) {
    SCOPED_TRACE(list);
    messages().shown.clear();
    Open(Write("all.sts", dat + "\r\n" + list + "\r\n"));
    EXPECT_TRUE(messages().shown.empty());
    ASSERT_EQ(ws().inputSeries.series.size(), 5u);
    for (const char* reach : {"101", "102", "103", "201", "202"})
      EXPECT_EQ(CModel::DrivingDataOf(ws().inputSeries, reach), &ws().inputSeries.series["101"]) << reach;
  }
}

// A project whose spatial file has two pairs of files holding series of the
// same names ran reach 103 on its own series, the second pair dropped
// without a word; one that lists a reach in two pairs ran it on one of the
// two series. The spatial file is refused, and the driving data loaded
// before stay. The refusal was left out of the log, which keeps the load's
// other refusals: it is logged with the file and line, and the rest of the
// project loads.
TEST_F(ProjectLoadTest, ProjectWhoseSpatialFileIsRefusedKeepsTheDrivingDataAndLogsTheRefusal) {
  const std::string dat = OpenExampleInputs();
  const std::string copy = Local(Write("copy.dat", test::ReadBytes(dat)));
  const RefusedSpatialFile cases[] = {
      {"a pair that gets no series", dat + "\r\n101,102\r\n" + copy + "\r\n103\r\n",
       ", line 3: the driving-data file",
       "its series \"101\" is not read, since the pair at line 1 already has a series of that name"},
      {"a reach in two pairs", dat + "\r\n101,102\r\n" + dat + "\r\n102,103,201,202\r\n",
       ", line 3: the pair assigns reach \"102\", which the pair at line 1 assigns already"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CProject p;
    p.SetFile(ProjectFileKind::Parameter, Local(ExampleFile(".par")));
    p.SetFile(ProjectFileKind::SpatialSeries, Local(Write("twice.sts", c.text)));
    p.AddFile(ProjectFileKind::Observed, Local(ExampleFile(".obs")));
    ASSERT_TRUE(p.SaveAs(Local(Path("p.prj")), ProjectOptions{}));
    messages().Answer(MsgAnswer::Yes);  // remove the loaded files
    messages().shown.clear();
    Open(Path("p.prj"));
    ASSERT_EQ(messages().shown.size(), 2u);
    const QString box = messages().shown[1].text;
    EXPECT_TRUE(box.startsWith(Path("twice.sts") + c.reason)) << box.toStdString();
    EXPECT_TRUE(box.contains(c.why)) << box.toStdString();
    const QStringList log = Log();
    // The log keeps the whole text, the box cuts each long path in its middle.
    const QString logged = "Spatial time series file '" + Path("twice.sts") + "' not loaded: ";
    const auto refusal = log.lastIndexOf(QRegularExpression(QRegularExpression::escape(logged) + ".*"));  // this load's
    ASSERT_NE(refusal, -1) << log.join('\n').toStdString();
    EXPECT_EQ(platform::Messages::CapText(log[refusal].mid(logged.size())), box);
    EXPECT_TRUE(log[refusal].contains(c.why)) << log[refusal].toStdString();
    // The file that gave the series first is named whole, however deep its folder.
    if (QString(c.why).endsWith("of that name"))
      EXPECT_TRUE(log[refusal].endsWith(" from \"" + QString::fromStdString(dat) + "\"")) << log[refusal].toStdString();
    EXPECT_GT(log.indexOf("Observed data file '" + ExampleFile(".obs") + "' loaded", refusal), refusal);
    ASSERT_EQ(ws().inputSeries.series.size(), 5u);
    for (const auto& [name, series] : ws().inputSeries.series) {
      EXPECT_EQ(series.fileName, dat) << name;
      EXPECT_TRUE(series.columnNames.empty()) << name;
    }
    EXPECT_FALSE(main->projectLoading);
  }

  // A project that lists driving-data files beside its refused spatial file
  // loads those, not the data an earlier project left.
  CProject p;
  p.SetFile(ProjectFileKind::Parameter, Local(ExampleFile(".par")));
  p.SetFile(ProjectFileKind::SpatialSeries, Local(Write("twice.sts", cases[1].text)));
  p.AddFile(ProjectFileKind::InputSeries, copy);
  ASSERT_TRUE(p.SaveAs(Local(Path("listed.prj")), ProjectOptions{}));
  messages().Answer(MsgAnswer::Yes);  // remove the loaded files
  Open(Path("listed.prj"));
  EXPECT_FALSE(Log().filter("Spatial time series file '" + Path("twice.sts") + "' not loaded: ").isEmpty());
  ASSERT_EQ(ws().inputSeries.series.size(), 5u);
  for (const auto& [name, series] : ws().inputSeries.series) EXPECT_EQ(series.fileName, copy) << name;
}

// The newcomer's first step: File, Open the example project, then run it;
// from any working directory, and from a copy of its folder.
TEST_F(ProjectLoadTest, ExampleProjectOpensFromAnyWorkingDirectoryAndRuns) {
  const QString started = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  Open(ExampleFile(".prj"));
  QDir::setCurrent(started);
  EXPECT_TRUE(messages().shown.empty());
  ASSERT_TRUE(ws().parSet);
  EXPECT_EQ(ws().inputSeries.series.size(), 5u);  // one block per reach
  EXPECT_EQ(ws().observedData.sets.size(), 1u);
  EXPECT_FALSE(ws().systemStructure->generated);
  EXPECT_EQ(main->project.parameterFile, Local(QFileInfo(ExampleFile(".par")).absoluteFilePath()));
  EXPECT_TRUE(main->project.saved);
  ASSERT_TRUE(main->RunCalBtn->isEnabled());
  main->RunCalBtn->trigger();
  EXPECT_TRUE(Logged("** Calibration run 1 successful **"));
  ASSERT_TRUE(ws().calibrationResults);

  // The folder copied elsewhere opens its own files.
  ASSERT_TRUE(QDir(folder.path()).mkdir("copy"));
  for (const char* extension : {".prj", ".par", ".ssf", ".dat", ".obs"})
    ASSERT_TRUE(QFile::copy(ExampleFile(extension), Path(QString("copy/catchment") + extension)));
  messages().Answer(MsgAnswer::Yes);
  Open(Path("copy/catchment.prj"));
  EXPECT_EQ(main->project.parameterFile, Local(Path("copy/catchment.par")));
  EXPECT_EQ(main->project.observedFiles, std::vector<std::string>{Local(Path("copy/catchment.obs"))});
  EXPECT_TRUE(Logged("Data file '" + Path("copy/catchment.dat") + "' loaded"));
}

// The working folder while it lives, and the one before it afterwards.
class InFolder {
 public:
  explicit InFolder(const QString& folder) { QDir::setCurrent(folder); }
  ~InFolder() { QDir::setCurrent(started_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  const QString started_ = QDir::currentPath();
};

// An old spatial file naming "catchment.dat", read beside another file of
// that name than the working folder's, which the earlier build read, loaded
// that other file, and only the path in the log told. On File, Open and on
// a project load alike, a file read from the working folder is logged as
// such, and two files of the name whose bytes differ refuse the spatial
// file at its line, naming both; the loaded driving data stay.
TEST_F(ProjectLoadTest, ASpatialFilesRelativeNameIsLoggedFromTheWorkingFolderOrRefusedNamingBothFiles) {
  const std::string dat = OpenExampleInputs();
  // Deeper than a box shows a word of: the box keeps each path's start and
  // its end, the file name; the log keeps the whole.
  const QString deep = "osko-projects/allt-a-mharcaidh-and-its-burns/calibration-runs-of-2024/the-second-run";
  const struct {
    const char* what;
    const char* besideSeries;  // the series of the file beside the .sts; null: none
    const char* read;          // the series loaded; null: refused
    bool deep = false;         // the .sts and the working folder nested in `deep`
  } cases[] = {
      {"nothing of the name beside it", nullptr, "W"},
      {"the same bytes beside it", "W", "W"},
      {"other bytes beside it", "B", nullptr},
      {"other bytes beside it, in deep folders", "B", nullptr, true},
  };
  for (const bool project : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (project ? ", by the project" : ", by File, Open"));
      const QString under = c.deep ? deep + "/" : QString();
      ASSERT_TRUE(QDir(folder.path()).mkpath(under + "sts") && QDir(folder.path()).mkpath(under + "work"));
      Write(under + "work/catchment.dat", formstest::DrivingFile("W", 730));
      const QString beside = Path(under + "sts/catchment.dat");
      const QString sts = Write(under + "sts/old.sts", "catchment.dat\r\n101,102,103,201,202\r\n");
      CProject p;
      p.SetFile(ProjectFileKind::Parameter, Local(ExampleFile(".par")));
      p.SetFile(ProjectFileKind::SpatialSeries, Local(sts));
      ASSERT_TRUE(p.SaveAs(Local(Path(under + "p.prj")), ProjectOptions{}));
      QFile::remove(beside);
      if (c.besideSeries) Write(under + "sts/catchment.dat", formstest::DrivingFile(c.besideSeries, 730));
      // Each loaded series' name and file.
      const auto loaded = [this] {
        std::map<std::string, std::string> files;
        for (const auto& [name, series] : ws().inputSeries.series) files[name] = series.fileName;
        return files;
      };
      const std::map<std::string, std::string> before = loaded();
      messages().shown.clear();
      QString working;
      {
        const InFolder in(Path(under + "work"));
        working = QDir::current().filePath("catchment.dat");
        if (project) messages().Answer(MsgAnswer::Yes);  // remove the loaded files
        Open(project ? Path(under + "p.prj") : sts);
      }
      if (c.deep) {
        ASSERT_GT(std::min(beside.size(), working.size()), platform::Messages::kMaxToken);
      }
      QStringList errors;
      for (const auto& shown : messages().shown)
        if (shown.icon == platform::MsgIcon::Error) errors << shown.text;
      const QStringList log = Log();
      if (!c.read) {
        const QString refusal = sts + ", line 1: the driving-data file name \"catchment.dat\" names two files, \"" +
                                beside + "\" beside this file and \"" + working +
                                "\" in the working folder, and the two differ: write the full path of the one to "
                                "be read";
        EXPECT_EQ(errors, QStringList{platform::Messages::CapText(refusal)});
        if (project) EXPECT_TRUE(log.contains("Spatial time series file '" + sts + "' not loaded: " + refusal));
        EXPECT_EQ(loaded(), before);
        continue;
      }
      EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
      ASSERT_EQ(ws().inputSeries.series.size(), 1u);
      const QString file = c.besideSeries ? beside : working;
      EXPECT_EQ(ws().inputSeries.series.begin()->second.fileName, Local(file));
      EXPECT_EQ(main->project.inputSeriesFiles, std::vector<std::string>{Local(file)});
      EXPECT_EQ(log.filter("Data file '").last(), c.besideSeries ? "Data file '" + file + "' loaded"
                                           : "Data file '" + file + "' loaded from the working folder, since nothing "
                                                                    "named 'catchment.dat' is beside '" + sts + "'");
    }
}

// A parameter file that cannot be read ends the load after its report:
// the set, the driving data, the observations, the project record and the
// switches stay as they were.
TEST_F(ProjectLoadTest, ProjectWhoseParameterFileFailsStopsAndChangesNothing) {
  OpenExample();
  messages().shown.clear();
  main->project.path = Local(Path("before.prj"));
  const CParSet* set = ws().parSet.get();
  const std::string record = RecordText(main->project);
  const bool saved = main->project.saved;
  const bool snow = ws().forms.OptionsForm->SnowCheck->isChecked();

  CProject p;
  p.SetFile(ProjectFileKind::Parameter, Local(Write("bad.par", "only a description\r\n")));
  p.AddFile(ProjectFileKind::InputSeries, Local(Write("north.dat", formstest::DrivingFile("north", 730))));
  ProjectOptions options;
  options.snowModel = !snow;
  ASSERT_TRUE(p.SaveAs(Local(Path("bad.prj")), options));
  messages().Answer(MsgAnswer::Yes);
  Open(Path("bad.prj"));

  ASSERT_EQ(messages().shown.size(), 2u);  // the load question, then the parameter file's report
  EXPECT_TRUE(messages().shown[1].text.contains("bad.par"));
  EXPECT_EQ(ws().parSet.get(), set);
  EXPECT_EQ(ws().inputSeries.series.size(), 5u);
  EXPECT_FALSE(ws().inputSeries.Get("north"));
  EXPECT_EQ(ws().observedData.sets.size(), 1u);
  EXPECT_EQ(RecordText(main->project), record);
  EXPECT_EQ(main->project.path, Local(Path("before.prj")));
  EXPECT_EQ(main->project.saved, saved);
  EXPECT_EQ(ws().forms.OptionsForm->SnowCheck->isChecked(), snow);
  EXPECT_FALSE(Logged("Data file '" + Path("north.dat") + "' loaded"));
  EXPECT_FALSE(main->projectLoading);
}

// Every switch comes back as the project saved it, the inputs' switches
// too, though each input's read switches its own on; the project then
// counts as saved and saves the same option block again.
TEST_F(ProjectLoadTest, SwitchesAreRestoredAsSaved) {
  ProjectOptions saved;
  saved.snowModel = true;
  saved.effluentSeries = false;  // the effluent file is there, but switched off
  saved.abstractionSeries = true;
  saved.organicFertiliser = false;
  saved.groupReach = true;
  CProject p;
  p.SetFile(ProjectFileKind::Parameter, Local(ExampleFile(".par")));
  p.SetFile(ProjectFileKind::Structure, Local(ExampleFile(".ssf")));
  p.AddFile(ProjectFileKind::InputSeries, Local(ExampleFile(".dat")));
  p.AddFile(ProjectFileKind::Effluent, Local(Write("a.ets", SeriesFile({"101"}, 730, 4))));
  p.AddFile(ProjectFileKind::Abstraction, Local(Write("a.abs", SeriesFile({"101"}, 730, 1))));
  p.SetFile(ProjectFileKind::Fertiliser, Local(Write("f.ofd", SeriesFile({"101"}, 730, 3))));
  ASSERT_TRUE(p.SaveAs(Local(Path("switches.prj")), saved));

  Open(Path("switches.prj"));
  ASSERT_EQ(ws().effluentSeries.size(), 1u);
  ASSERT_TRUE(ws().fertiliserSeries);
  TOptionsForm& options = *ws().forms.OptionsForm;
  EXPECT_FALSE(options.EffCheck->isChecked());
  EXPECT_FALSE(options.OFertCheck->isChecked());
  EXPECT_TRUE(options.AbsCheck->isChecked());
  EXPECT_EQ(options.WriteProjectOptions(), saved);
  EXPECT_TRUE(main->project.saved);
  EXPECT_FALSE(main->miSaveProject->isEnabled());

  Fakes().fileDialogs.Choose({Path("again.prj")});
  ASSERT_TRUE(main->miSaveProjectAsClick());
  CProject again;
  ProjectOptions againOptions;
  ASSERT_TRUE(again.ReadFile(Local(Path("again.prj")), againOptions));
  EXPECT_EQ(againOptions, saved);
}

}  // namespace
