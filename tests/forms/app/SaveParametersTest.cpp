// Saving parameters: Save As by filter, the name it writes, Save to that
// same file and format, round trips and a writer that fails.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "editors/ReachParEdit.h"
#include "support/OpenFixture.h"
#include "support/ParEditTestFixture.h"
#include "app/OpenFileKinds.h"

using formstest::Fakes;
using formstest::ExampleFile;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

class SaveParametersTest : public formstest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // A copy, so that Save may write over the file it was read from.
    QFile::copy(ExampleFile(".par"), Path("catchment.par"));
    Open(Path("catchment.par"));
    ASSERT_TRUE(ws().parSet);
  }
  QByteArray Bytes(const QString& file) const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static bool IsXml(const QByteArray& bytes) { return bytes.startsWith("<"); }
};

TEST_F(SaveParametersTest, SaveAsWritesTheNameWithTheFiltersExtensionAndSaveFollowsIt) {
  QDir(folder.path()).mkdir("v1.0");
  const struct {
    const char* chosen;
    int filterIndex;
    const char* written;
  } cases[] = {
      {"set.par", 2, "set.par.xml"},
      {"set", 1, "set.par"},
      {"v1.0/set", 1, "v1.0/set.par"},  // a dot in a folder is no extension
      {"v1.0/set", 2, "v1.0/set.xml"},
      {"set.xml", 1, "set.xml.par"},
      {"set.PAR", 1, "set.PAR"},
      {"set.backup.xml", 2, "set.backup.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    const QString written = Path(c.written);
    QFile::remove(written);
    ws().parSet->changed = true;
    Fakes().fileDialogs.Choose({Path(c.chosen)}, c.filterIndex);
    ASSERT_TRUE(main->SaveParametersAs());
    const platform::FileDialogRequest& request = Fakes().fileDialogs.saved.back();
    EXPECT_EQ(request.title, "Save Parameters As");
    EXPECT_EQ(request.filters, (QStringList{"Parameter Files (*.par)", "XML parameter file (*.xml)"}));
    EXPECT_TRUE(request.overwritePrompt);

    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(IsXml(Bytes(written)), c.filterIndex == 2);
    EXPECT_EQ(Log().last(), "Parameter file saved as '" + written);
    const QString shortName = openfile::FileNamePart(written);
    EXPECT_EQ(main->StatusPanel(1), "Parameters: " + shortName);
    EXPECT_EQ(ws().parSet->fileName, written.toStdString());
    EXPECT_FALSE(ws().parSet->changed);
    EXPECT_EQ(main->project.GetFile(ProjectFileKind::Parameter), written.toStdString());

    // Save goes to the same file in the same format.
    QFile::remove(written);
    ws().parSet->changed = true;
    main->ParSaveClick();
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(IsXml(Bytes(written)), c.filterIndex == 2);
    EXPECT_EQ(Log().last(), "Parameter file saved.");
    EXPECT_FALSE(ws().parSet->changed);
  }
  EXPECT_TRUE(messages().shown.empty());
}

TEST_F(SaveParametersTest, SaveWritesBackInTheFormatTheFileWasReadIn) {
  const QByteArray read = Bytes(Path("catchment.par"));
  main->ParSaveClick();
  EXPECT_TRUE(Fakes().fileDialogs.saved.empty());  // no dialog
  // Written back as text, byte for byte what was read.
  EXPECT_EQ(Bytes(Path("catchment.par")), read);
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::Parameter), Path("catchment.par").toStdString());

  Fakes().fileDialogs.Choose({Path("catchment.xml")}, 2);
  ASSERT_TRUE(main->SaveParametersAs());
  const QByteArray xml = Bytes(Path("catchment.xml"));
  ASSERT_TRUE(IsXml(xml));
  messages().Answer(MsgAnswer::Yes);  // "Current parameters will be lost."
  Open(Path("catchment.xml"));
  ASSERT_EQ(ws().parSet->fileName, Path("catchment.xml").toStdString());
  QFile::remove(Path("catchment.xml"));
  main->ParSaveClick();
  // The set read from the XML file writes the same XML file.
  EXPECT_EQ(Bytes(Path("catchment.xml")), xml);
}

TEST_F(SaveParametersTest, WriterThatFailsIsReportedAndChangesNothing) {
  ws().parSet->changed = true;
  const std::string recorded = main->project.GetFile(ProjectFileKind::Parameter);
  const QStringList logBefore = Log();
  Fakes().fileDialogs.Choose({Path("no/such/folder/set")}, 1);
  EXPECT_FALSE(main->SaveParametersAs());
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Unsaved Parameters");
  EXPECT_TRUE(messages().shown[0].text.startsWith("Could not save parameters"));
  EXPECT_EQ(messages().shown[0].icon, MsgIcon::Error);
  EXPECT_TRUE(ws().parSet->changed);
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::Parameter), recorded);
  EXPECT_EQ(Log(), logBefore);
  EXPECT_EQ(main->StatusPanel(1), "Parameters: catchment.par");

  // Save still writes to the file the set was read from.
  main->ParSaveClick();
  EXPECT_FALSE(ws().parSet->changed);

  Fakes().fileDialogs.Cancel();
  EXPECT_FALSE(main->SaveParametersAs());
  EXPECT_EQ(messages().shown.size(), 1u);
}

// The fault: the status bar kept " [Modified]" after Save Parameters wrote
// the set an editor's Apply had changed. A save that writes takes it away,
// Save and Save As alike; one that fails keeps it.
TEST_F(SaveParametersTest, AWrittenSaveTakesTheModifiedMarkFromTheStatusBar) {
  main->EditParReachClick();
  ASSERT_TRUE(main->reachParEditForm);
  pareditor::ParEditCore& editor = main->reachParEditForm->Core();
  const struct {
    const char* name;
    std::function<void()> save;
    const char* shown;
  } cases[] = {
      {"Save, failing",
       [this] {
         // A folder in the file's place cannot be written.
         QFile::remove(Path("catchment.par"));
         ASSERT_TRUE(QDir(folder.path()).mkdir("catchment.par"));
         main->ParSaveClick();
         QDir(folder.path()).rmdir("catchment.par");
       },
       "Parameters: catchment.par [Modified]"},
      {"Save As, failing",
       [this] {
         Fakes().fileDialogs.Choose({Path("no/such/folder/set")}, 1);
         EXPECT_FALSE(main->SaveParametersAs());
       },
       "Parameters: catchment.par [Modified]"},
      {"Save", [this] { main->ParSaveClick(); }, "Parameters: catchment.par"},
      {"Save As",
       [this] {
         Fakes().fileDialogs.Choose({Path("other")}, 1);
         EXPECT_TRUE(main->SaveParametersAs());
       },
       "Parameters: other.par"},
  };
  int width = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(formstest::TypeAndLeave(editor, CReachPar::Param::Width, QString::number(++width)));
    messages().Answer(MsgAnswer::Yes);
    editor.ApplyBtn->click();
    const QString applied = main->StatusPanel(1);
    ASSERT_TRUE(applied.endsWith(" [Modified]")) << applied.toStdString();
    messages().shown.clear();
    c.save();
    EXPECT_EQ(main->StatusPanel(1), c.shown);
    const bool failed = QString(c.shown).endsWith(" [Modified]");
    EXPECT_EQ(ws().parSet->changed, failed);
    EXPECT_EQ(messages().shown.size(), failed ? 1u : 0u);
  }
}

// The options window refuses a double quote in a unit name, but an XML file
// brings one in; Save As .par used to write a file that read back with a unit
// fewer. Likewise a line break in an XML description, which a .par file
// split into two lines. The save is refused naming the text, and XML, which
// gives both back, still saves it.
TEST_F(SaveParametersTest, ATextAParFileCannotHoldIsRefusedNamingIt) {
  const struct {
    const char* what;
    std::function<void(CParSet&)> put;
    const char* says;
  } cases[] = {
      {"a double quote in a unit name", [](CParSet& set) { set.landscapeLongNames.at(1) = "Moor\""; },
       "landscape unit 2, \"Moor\"\", holds a double quote"},
      {"a line break in the description", [](CParSet& set) { set.description = "Allt\nMor"; },
       "the description holds the control character \\x0A (in \"Allt\\x0AMor\"), which the program cannot read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CParSet awkward = *ws().parSet;
    c.put(awkward);
    std::string error;
    ASSERT_TRUE(awkward.WriteXml(Path("awkward.xml").toStdString(), *ws().systemStructure, &error)) << error;
    messages().Answer(MsgAnswer::Yes);  // "Current parameters will be lost."
    Open(Path("awkward.xml"));
    ASSERT_EQ(ws().parSet->landscapeShortNames, awkward.landscapeLongNames);
    ASSERT_EQ(ws().parSet->description, awkward.description);
    messages().shown.clear();
    ws().parSet->changed = true;

    Fakes().fileDialogs.Choose({Path("awkward.par")}, 1);
    EXPECT_FALSE(main->SaveParametersAs());
    ASSERT_EQ(messages().shown.size(), 1u);
    EXPECT_EQ(messages().shown[0].caption, "Unsaved Parameters");
    const QString text = messages().shown[0].text;
    EXPECT_TRUE(text.startsWith("Could not save parameters\r\n" + Path("awkward.par"))) << text.toStdString();
    EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
    EXPECT_FALSE(QFile::exists(Path("awkward.par")));
    EXPECT_TRUE(ws().parSet->changed);

    Fakes().fileDialogs.Choose({Path("again.xml")}, 2);
    EXPECT_TRUE(main->SaveParametersAs());
    EXPECT_EQ(messages().shown.size(), 1u);
  }
}

// The set keeps the full path it was read from or saved to, so that the
// generated network's save starts beside the parameter file whatever the
// working directory; the status bar still shows the file's name.
TEST_F(SaveParametersTest, GeneratedStructureIsProposedBesideTheParameterFile) {
  ASSERT_TRUE(ws().systemStructure && ws().systemStructure->generated);
  const QString started = QDir::currentPath();
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  auto proposed = [this] {
    messages().Answer(MsgAnswer::Yes);  // save the generated structure
    Fakes().fileDialogs.Cancel();
    EXPECT_FALSE(main->FormClose());
    return Fakes().fileDialogs.saved.empty() ? QString() : Fakes().fileDialogs.saved.back().fileName;
  };
  EXPECT_EQ(ws().parSet->fileName, Path("catchment.par").toStdString());
  EXPECT_EQ(proposed(), Path("structure.ssf"));

  QDir(folder.path()).mkdir("v2");
  Fakes().fileDialogs.Choose({Path("v2/catchment.par")}, 1);
  ASSERT_TRUE(main->SaveParametersAs());
  EXPECT_EQ(ws().parSet->fileName, Path("v2/catchment.par").toStdString());
  EXPECT_EQ(main->StatusPanel(1), "Parameters: catchment.par");
  EXPECT_EQ(proposed(), Path("v2/structure.ssf"));
  QDir::setCurrent(started);
}

}  // namespace
