// The loaders' questions: Yes adds, No replaces (and empties the project's
// list of the kind), Cancel does nothing; the replace question of the single
// kinds; a file that cannot be read changes nothing and is not recorded.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>

#include "CLandSeries.h"
#include "dialogs/Options.h"
#include "dialogs/SpatialTime.h"
#include "support/OpenFixture.h"

using formstest::Fakes;
using formstest::ExampleFile;
using formstest::SeriesFile;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Every test starts with the example parameter set and structure loaded, so loaders that need
// reaches or time steps are let through. Messages are cleared so that each test sees only its own
// boxes.
class OpenLoaderQuestionsTest : public formstest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Open(ExampleFile(".par"));
    Open(ExampleFile(".ssf"));
    messages().shown.clear();
  }
  // Returns the project's files of one kind in the order they were recorded, for comparison with
  // expected path lists.
  std::vector<std::string> ProjectList(int kind) const {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < main->project.FileCount(kind); ++i) files.push_back(main->project.GetFileAt(kind, i));
    return files;
  }
  // Opens the file answering the question; the box asked, if any.
  std::optional<platform::fakes::ShownMessage> OpenAnswering(const QString& file, std::optional<MsgAnswer> answer) {
    // The answer is queued before shown is cleared. The first message shown is returned, or
    // nullopt when nothing at all was shown.
    if (answer) messages().Answer(*answer);
    messages().shown.clear();
    Open(file);
    if (messages().shown.empty()) return std::nullopt;
    return messages().shown.front();
  }
};

// One row per kind whose loader can hold several sets. count reads how many the workspace holds,
// fileA and fileB are readable contents, bad is content the reader refuses, and countA and countB
// are the sets each readable file adds.
struct ListKind {
  const char* extension;
  int projectKind;
  const char* caption;
  const char* question;
  std::function<std::size_t(Workspace&)> count;
  std::string fileA, fileB, bad;
  std::size_t countA, countB;
};

// An observed-data file of one flow block for the given reach, with two dated values.
std::string ObsFile(const std::string& reach) {
  return "REACH " + reach + "\r\nAquatic flow (m3/s)\r\n4/10/2003 0.3\r\n11/10/2003 0.2\r\n";
}

TEST_F(OpenLoaderQuestionsTest, ListKindsYesAddsNoReplacesCancelKeeps) {
  // Day 40 of month 13 is no calendar date, so the observed reader refuses this block.
  const std::string badDate = "REACH 101\r\nAquatic flow\r\n40/13/2003 1\r\n";
  const ListKind kinds[] = {
      {".dat", ProjectFileKind::InputSeries, "Load Input Data",
       "You already have time series data loaded. Add another set?",
       [](Workspace& w) { return w.inputSeries.series.size(); }, formstest::DrivingFile("X1", 730),
       formstest::DrivingFile("X2", 730), "730\r\n1\r\nX3\r\n1 2 3 4 5\r\n", 1, 1},
      {".obs", ProjectFileKind::Observed, "Load Observed Data",
       "You already have observed data loaded. Add another set?",
       [](Workspace& w) { return w.observedData.sets.size(); }, ObsFile("101"), ObsFile("102"), badDate, 1, 1},
      {".ets", ProjectFileKind::Effluent, "Load Effluent Data",
       "You already have effluent data loaded. Add another set?",
       [](Workspace& w) { return w.effluentSeries.size(); }, SeriesFile({"101"}, 730, 4),
       SeriesFile({"102"}, 730, 4), "1\r\n101\r\n1 2\r\n", 1, 1},
      {".abs", ProjectFileKind::Abstraction, "Load Abstraction Data",
       "You already have abstraction data loaded. Add another set?",
       [](Workspace& w) { return w.abstractionSeries.size(); }, SeriesFile({"101"}, 730, 1),
       SeriesFile({"102"}, 730, 1), "2\r\n101\r\n", 1, 1},
  };
  for (const ListKind& kind : kinds) {
    SCOPED_TRACE(kind.extension);
    const QString a = Write(QString("a") + kind.extension, kind.fileA);
    const QString b = Write(QString("b") + kind.extension, kind.fileB);
    const QString bad = Write(QString("bad") + kind.extension, kind.bad);
    const std::string pathA = a.toStdString(), pathB = b.toStdString();

    // Nothing of this kind is loaded yet, so the first open asks no question.
    EXPECT_FALSE(OpenAnswering(a, std::nullopt));  // nothing loaded yet: no question
    EXPECT_EQ(kind.count(ws()), kind.countA);
    EXPECT_EQ(ProjectList(kind.projectKind), std::vector<std::string>{pathA});

    // Cancel on the add question changes neither the workspace nor the project's list.
    auto box = OpenAnswering(b, MsgAnswer::Cancel);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, kind.caption);
    EXPECT_EQ(box->text, QString(kind.question) + "\r\n(Clicking 'No' will replace the current data)");
    EXPECT_EQ(box->icon, MsgIcon::Warning);
    EXPECT_EQ(box->buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(kind.count(ws()), kind.countA);
    EXPECT_EQ(ProjectList(kind.projectKind), std::vector<std::string>{pathA});

    // Yes adds b, so the count grows by countB and the list holds a then b.
    OpenAnswering(b, MsgAnswer::Yes);
    EXPECT_EQ(kind.count(ws()), kind.countA + kind.countB);
    EXPECT_EQ(ProjectList(kind.projectKind), (std::vector<std::string>{pathA, pathB}));

    // A file that cannot be read replaces nothing and is not recorded.
    OpenAnswering(bad, MsgAnswer::No);
    // The No is used up by the add question, the first box. The second box is the read error
    // naming the file, and since the read failed nothing is emptied.
    ASSERT_EQ(messages().shown.size(), 2u);
    EXPECT_EQ(messages().shown[1].icon, MsgIcon::Error);
    EXPECT_TRUE(messages().shown[1].text.contains(bad)) << messages().shown[1].text.toStdString();
    EXPECT_EQ(kind.count(ws()), kind.countA + kind.countB);
    EXPECT_EQ(ProjectList(kind.projectKind), (std::vector<std::string>{pathA, pathB}));

    // No with a readable file replaces everything: the count falls back to countA and the list
    // holds only a.
    OpenAnswering(a, MsgAnswer::No);
    EXPECT_EQ(kind.count(ws()), kind.countA);
    EXPECT_EQ(ProjectList(kind.projectKind), std::vector<std::string>{pathA});
  }
}

// The spatial dialog stays disabled after the first driving-data set and becomes enabled only once
// a second set is added.
TEST_F(OpenLoaderQuestionsTest, SecondDrivingDataSetOpensTheSpatialDialog) {
  EXPECT_FALSE(main->Spatial1->isEnabled());
  Open(ExampleFile(".dat"));
  EXPECT_FALSE(main->Spatial1->isEnabled());
  EXPECT_TRUE(main->RunCalBtn->isEnabled());
  EXPECT_EQ(main->StatusPanel(2), "Time Series: catchment.dat");
  EXPECT_TRUE(Logged("Data file '" + ExampleFile(".dat") + "' loaded"));
  messages().Answer(MsgAnswer::Yes);
  Open(Write("more.dat", formstest::DrivingFile("X1", 730)));
  EXPECT_TRUE(main->Spatial1->isEnabled());
  // The count covers the series of both the example file and more.dat.
  EXPECT_EQ(ws().inputSeries.series.size(), 6u);
}

// One row per kind that holds a single loaded object. loaded returns that object's file name, or
// "" when none is loaded.
struct SingleKind {
  const char* extension;
  int projectKind;
  const char* caption;
  std::string fileA, fileB, bad;
  // The file the loaded object was read from; "" when none is loaded.
  std::function<std::string(Workspace&)> loaded;
  // A pointer to a member of the Options form, applied as options.*kind.box, so each row names its
  // own check box on the one form.
  QCheckBox* TOptionsForm::*box;
};

// Gives the loaded series' file name, or an empty string for a null pointer, so rows can be
// compared before anything is loaded.
template <class Series>
std::string FileOf(const std::unique_ptr<Series>& s) {
  return s ? s->fileName : std::string();
}

TEST_F(OpenLoaderQuestionsTest, SingleKindsAskBeforeReplacing) {
  const SingleKind kinds[] = {
      {".ofd", ProjectFileKind::Fertiliser, "Load Organic Fertiliser Data", SeriesFile({"101"}, 730, 3),
       SeriesFile({"102"}, 730, 3), "1\r\n101\r\n1\r\n",
       [](Workspace& w) { return FileOf(w.fertiliserSeries); }, &TOptionsForm::OFertCheck},
      {".tpi", ProjectFileKind::TerrestrialPDC, "Load terrestrial PDC Data", SeriesFile({"101"}, 730, 3),
       SeriesFile({"102"}, 730, 3), "x\r\n", [](Workspace& w) { return FileOf(w.terrestrialPDCSeries); },
       &TOptionsForm::PDCCheck},
      {".dts", ProjectFileKind::Deposition, "Load Deposition Data", SeriesFile({"101"}, 730, 4),
       SeriesFile({"102"}, 730, 4), "1\r\n101\r\n", [](Workspace& w) { return FileOf(w.depositionSeries); },
       &TOptionsForm::DepCheck},
      {".lup", ProjectFileKind::LandUse, "Load Land Use Period Data", "101 1 1/10/2003 30/9/2005 50 30 20\r\n",
       "102 1 1/10/2003 30/9/2005 50 30 20\r\n", "101 1 1/10/2003\r\n",
       [](Workspace& w) { return FileOf(w.landUseSeries); }, &TOptionsForm::LandCheck},
      // The project keeps one aquatic PDC file, so the workspace keeps one.
      {".api", ProjectFileKind::AquaticPDC, "Load AquaticPDC Data", SeriesFile({"101"}, 730, 1),
       SeriesFile({"102"}, 730, 1), "1\r\n",
       [](Workspace& w) {
         // The test fails if the workspace ever holds more than one aquatic PDC set.
         EXPECT_LE(w.aquaticPDCSeries.size(), 1u);
         return w.aquaticPDCSeries.empty() ? std::string() : w.aquaticPDCSeries[0]->fileName;
       },
       &TOptionsForm::aquaticPDCCheck},
  };
  TOptionsForm& options = *ws().forms.OptionsForm;
  for (const SingleKind& kind : kinds) {
    SCOPED_TRACE(kind.extension);
    const QString a = Write(QString("a") + kind.extension, kind.fileA);
    const QString b = Write(QString("b") + kind.extension, kind.fileB);
    const QString bad = Write(QString("bad") + kind.extension, kind.bad);
    const std::string pathA = a.toStdString(), pathB = b.toStdString();
    (options.*kind.box)->setChecked(false);

    // The box was unticked just before, so the checks below prove that loading ticks and enables
    // it.
    EXPECT_FALSE(OpenAnswering(a, std::nullopt));
    EXPECT_EQ(kind.loaded(ws()), pathA);
    EXPECT_EQ(main->project.GetFile(kind.projectKind), pathA);
    EXPECT_TRUE((options.*kind.box)->isChecked());
    EXPECT_TRUE((options.*kind.box)->isEnabled());

    // The replace question is Yes/No, and No keeps a loaded.
    auto box = OpenAnswering(b, MsgAnswer::No);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, kind.caption);
    EXPECT_EQ(box->text, "Current data will be lost.  Are you sure?");
    EXPECT_EQ(box->icon, MsgIcon::Warning);
    EXPECT_EQ(box->buttons, MsgButtons::YesNo);
    EXPECT_EQ(kind.loaded(ws()), pathA);

    // Yes lets the bad file be read. Its error is the second box, and a stays loaded and recorded.
    OpenAnswering(bad, MsgAnswer::Yes);
    ASSERT_EQ(messages().shown.size(), 2u);
    EXPECT_TRUE(messages().shown[1].text.contains(bad)) << messages().shown[1].text.toStdString();
    EXPECT_EQ(kind.loaded(ws()), pathA);
    EXPECT_EQ(main->project.GetFile(kind.projectKind), pathA);

    // Yes with the readable b replaces both the loaded object and the project's entry.
    OpenAnswering(b, MsgAnswer::Yes);
    EXPECT_EQ(kind.loaded(ws()), pathB);
    EXPECT_EQ(main->project.GetFile(kind.projectKind), pathB);
  }
}

TEST_F(OpenLoaderQuestionsTest, NetworkQuestionOnlyForANetworkReadFromAFile) {
  // The set-up opened the structure file over the network the parameter reader built.
  const std::shared_ptr<CStructure> first = ws().systemStructure;
  // The set-up's network was read from a file rather than generated, which is what makes the
  // replace question appear.
  EXPECT_FALSE(first->generated);
  EXPECT_TRUE(main->miNetworktool->isEnabled());
  EXPECT_EQ(ws().observedData.structure, first.get());

  // No keeps the very same network object.
  auto box = OpenAnswering(ExampleFile(".ssf"), MsgAnswer::No);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Load System Control File");
  EXPECT_EQ(ws().systemStructure, first);

  // A structure file the reader refuses keeps the first network even after Yes.
  OpenAnswering(Write("bad.ssf", "System name: x\r\nStream count: 2\r\n"), MsgAnswer::Yes);
  EXPECT_EQ(ws().systemStructure, first);

  OpenAnswering(ExampleFile(".ssf"), MsgAnswer::Yes);
  EXPECT_NE(ws().systemStructure, first);
  // After a replace, the observed data points at the new network.
  EXPECT_EQ(ws().observedData.structure, ws().systemStructure.get());
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::Structure), ExampleFile(".ssf").toStdString());
}

TEST_F(OpenLoaderQuestionsTest, ParameterLoadAsksToSaveChangesThenToReplace) {
  CParSet* first = ws().parSet.get();
  // A changed set makes the load ask to save before it asks to replace. The run count of 2 is set
  // so its reset can be seen later.
  first->changed = true;
  main->calibrationRunCount = 2;

  auto box = OpenAnswering(ExampleFile(".par"), MsgAnswer::Cancel);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Unsaved Parameters");
  EXPECT_EQ(box->text, "Parameters have been changed.  Save changes?");
  EXPECT_EQ(box->buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(ws().parSet.get(), first);

  // Two No answers are queued: the first declines saving, the second declines replacing, so the
  // set stays.
  messages().Answer(MsgAnswer::No);
  box = OpenAnswering(ExampleFile(".par"), MsgAnswer::No);
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_EQ(messages().shown[1].caption, "Load Parameters");
  EXPECT_EQ(messages().shown[1].text, "Current parameters will be lost.  Are you sure?");
  EXPECT_EQ(messages().shown[1].buttons, MsgButtons::YesNo);
  EXPECT_EQ(ws().parSet.get(), first);

  // A file that cannot be read keeps the loaded set.
  first->changed = false;
  // With changed cleared, only the replace question is asked. Yes lets the unreadable file be
  // read, and the set stays.
  OpenAnswering(Write("bad.par", "only a description\r\n"), MsgAnswer::Yes);
  EXPECT_EQ(ws().parSet.get(), first);
  EXPECT_TRUE(messages().shown.back().text.contains("bad.par"));

  OpenAnswering(ExampleFile(".par"), MsgAnswer::Yes);
  EXPECT_NE(ws().parSet.get(), first);
  // A successful load resets the calibration run count from 2 to 0 and records the file as the
  // project's parameter file.
  EXPECT_EQ(main->calibrationRunCount, 0);
  EXPECT_EQ(main->StatusPanel(1), "Parameters: catchment.par");
  EXPECT_EQ(main->windowTitle(), "OSKO: Allt Mor example catchment");
  EXPECT_EQ(ws().parSet->fileName, ExampleFile(".par").toStdString());
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::Parameter), ExampleFile(".par").toStdString());
  EXPECT_TRUE(Logged("Parameter file '" + ExampleFile(".par") + "' loaded"));
  for (QAction* item : {main->EditPar->menuAction(), main->EditOptions, main->ViewInputs->menuAction(),
                        main->ParSave, main->miSaveParAs, main->ParSaveBtn})
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

}  // namespace
