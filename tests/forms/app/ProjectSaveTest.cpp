// Saving the project and the spatial time-series file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>

#include "dialogs/Options.h"
#include "support/OpenFixture.h"

using formstest::Fakes;

namespace {

class ProjectSaveTest : public formstest::MainWindowTest {
 protected:
  // Turns a QString into the local 8-bit file name that QFile would use, so it can be compared
  // with the std::string paths the project keeps.
  static std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }
  // The project as read back from the file, with its option block.
  CProject ReadBack(const QString& file, ProjectOptions& options) {
    CProject read;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; a failed read still returns the empty project, and the reader's error text is printed.
    EXPECT_TRUE(read.ReadFile(Local(file), options, &error)) << error;
    return read;
  }
};

// Save As writes the record and the option block under the name typed with
// ".prj" added, and makes it the project's file: the next Save writes there.
TEST_F(ProjectSaveTest, SaveAsMakesTheNewFileTheProjectsFile) {
  CProject& project = main->project;
  project.SetFile(ProjectFileKind::Parameter, "/data/a.par");
  project.AddFile(ProjectFileKind::Observed, "/data/a.obs");
  // No file exists at this old path, so the check further down shows that Save As never writes to
  // the previous file.
  project.path = Local(Path("old.prj"));
  // The checked snow box must come back as snowModel in the option block read from the saved file.
  main->workspace.forms.OptionsForm->SnowCheck->setChecked(true);

  // The name already ends in ".txt", yet ".prj" is still appended, giving "new.txt.prj".
  Fakes().fileDialogs.Choose({Path("new.txt")});
  EXPECT_TRUE(main->miSaveProjectAsClick());
  const QString saved = Path("new.txt.prj");
  EXPECT_EQ(Fakes().fileDialogs.saved.back().title, "Save Project");
  EXPECT_EQ(Fakes().fileDialogs.saved.back().filters, QStringList{"Project file (*.prj)"});
  EXPECT_TRUE(Logged("Project saved as '" + saved));
  EXPECT_EQ(project.path, Local(saved));
  EXPECT_TRUE(project.saved);
  EXPECT_FALSE(QFile::exists(Path("old.prj")));
  ProjectOptions options;
  CProject read = ReadBack(saved, options);
  EXPECT_EQ(read.parameterFile, "/data/a.par");
  EXPECT_EQ(read.observedFiles, std::vector<std::string>{"/data/a.obs"});
  EXPECT_TRUE(options.snowModel);

  project.SetFile(ProjectFileKind::Structure, "/data/a.ssf");
  // Enabled by hand, as after an edit; the final check shows a successful Save turns it off again.
  main->miSaveProject->setEnabled(true);
  main->miSaveProjectClick();  // no dialog: the fakes would record one
  EXPECT_EQ(ReadBack(saved, options).structureFile, "/data/a.ssf");
  EXPECT_FALSE(main->miSaveProject->isEnabled());
}

// When the project has no path, Save falls through to the Save As dialog: exactly one dialog is
// recorded, and the extensionless name gains ".prj".
TEST_F(ProjectSaveTest, SaveWithoutAFileAsksForOne) {
  Fakes().fileDialogs.Choose({Path("first")});
  main->miSaveProjectClick();
  EXPECT_EQ(Fakes().fileDialogs.saved.size(), 1u);
  EXPECT_TRUE(QFile::exists(Path("first.prj")));
  EXPECT_EQ(main->project.path, Local(Path("first.prj")));
}

// The chosen folder does not exist, so each write fails; both commands must report it and leave
// their saved state unchanged.
TEST_F(ProjectSaveTest, FailedWritesAreReported) {
  // Cleared first so the test can show that a failed write does not set it.
  main->project.saved = false;
  Fakes().fileDialogs.Choose({Path("no/such/folder/x.prj")});
  EXPECT_FALSE(main->miSaveProjectAsClick());
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].caption, "Unsaved Project");
  EXPECT_TRUE(Fakes().messages.shown[0].text.startsWith("Could not save project"));
  EXPECT_FALSE(main->project.saved);
  // A failed Save As does not adopt the chosen name as the project's file.
  EXPECT_TRUE(main->project.path.empty());

  main->spatialSeriesSaved = false;
  Fakes().fileDialogs.Choose({Path("no/such/folder/x.sts")});
  EXPECT_FALSE(main->SaveSpatialClick());
  // Messages accumulate across both halves of the test, so the spatial failure is the second one.
  ASSERT_EQ(Fakes().messages.shown.size(), 2u);
  EXPECT_EQ(Fakes().messages.shown[1].caption, "Unsaved spatial time series file");
  EXPECT_FALSE(main->spatialSeriesSaved);
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::SpatialSeries), CProject::kNone);
}

TEST_F(ProjectSaveTest, SaveThatCannotWriteSaysWhyBeforeOfferingSaveAs) {
  // The project's file has become a folder since it was loaded.
  main->project.path = Local(Path("work.prj"));
  // A folder now sits at the project's path, so writing the file must fail.
  ASSERT_TRUE(QDir(folder.path()).mkdir("work.prj"));
  main->miSaveProject->setEnabled(true);
  // The Save As offered after the failure is cancelled, so nothing is written, and Save stays
  // enabled.
  Fakes().fileDialogs.Cancel();
  main->miSaveProjectClick();
  ASSERT_EQ(Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(Fakes().messages.shown[0].caption, "Unsaved Project");
  EXPECT_EQ(Fakes().messages.shown[0].icon, platform::MsgIcon::Error);
  EXPECT_TRUE(Fakes().messages.shown[0].text.contains(Path("work.prj") + ": a folder of that name is in the way"))
      << Fakes().messages.shown[0].text.toStdString();
  EXPECT_EQ(Fakes().fileDialogs.saved.size(), 1u);  // then Save As, which the user cancelled
  EXPECT_TRUE(main->miSaveProject->isEnabled());
}

TEST_F(ProjectSaveTest, CancelSavesNothing) {
  Fakes().fileDialogs.Cancel();
  EXPECT_FALSE(main->miSaveProjectAsClick());
  Fakes().fileDialogs.Cancel();
  EXPECT_FALSE(main->SaveSpatialClick());
  // Neither cancelled command may create any file in the test folder.
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ProjectSaveTest, SpatialSaveWritesTheSeriesAndRecordsTheFile) {
  // Two series, with two columns and one column respectively.
  CInputSeries& a = main->workspace.inputSeries.series["A"];
  a.name = "A";
  a.fileName = "/data/a.dat";
  a.columnNames = {"1", "2"};
  CInputSeries& b = main->workspace.inputSeries.series["B"];
  b.name = "B";
  b.fileName = "/data/b.dat";
  b.columnNames = {"3"};
  // Cleared so the test can show that a successful save sets it.
  main->spatialSeriesSaved = false;

  Fakes().fileDialogs.Choose({Path("spatial.dat")});
  EXPECT_TRUE(main->SaveSpatialClick());
  const QString saved = Path("spatial.dat.sts");
  EXPECT_EQ(Fakes().fileDialogs.saved.back().title, "Save Spatial Time Series");
  EXPECT_EQ(Fakes().fileDialogs.saved.back().filters, QStringList{"Spatial time series (*.sts)"});
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Each series contributes its file name, then its column names joined by commas, with every line
  // ended by CRLF.
  EXPECT_EQ(file.readAll(), QByteArray("/data/a.dat\r\n1,2\r\n/data/b.dat\r\n3\r\n"));
  EXPECT_TRUE(main->spatialSeriesSaved);
  // The written file is recorded as the project's spatial series entry.
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::SpatialSeries), Local(saved));
  EXPECT_TRUE(Logged("Spatial time series file saved as '" + saved));
}

}  // namespace
