// File, Import, Parameters: a version 1.0 parameter file read into a new set.
#include <gtest/gtest.h>

#include "support/OpenFixture.h"

using formstest::Fakes;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

using OpenImportTest = formstest::MainWindowTest;

// The version 1.0 file describes three reaches, which the reachCount check below relies on.
const QString kVersion1File = QStringLiteral(OSKO_TEST_DATA "/parv1/three-reaches.par");

TEST_F(OpenImportTest, ImportReplacesTheSetAndRecordsNothingInTheProject) {
  Fakes().fileDialogs.Choose({kVersion1File});
  // The import dialog offers one filter, for v1.0 .par files only, and the chosen file is read
  // into a new parameter set.
  main->Parameters1Click();
  ASSERT_EQ(Fakes().fileDialogs.opened.size(), 1u);
  EXPECT_EQ(Fakes().fileDialogs.opened[0].filters, QStringList{"OSKO-C v1.0 parameter file (*.par)"});
  ASSERT_TRUE(ws().parSet);
  EXPECT_EQ(ws().parSet->reachCount, 3);
  // The import also builds a system structure alongside the set.
  EXPECT_TRUE(ws().systemStructure);
  EXPECT_TRUE(Logged("Parameter file '" + kVersion1File + "' imported"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Import");
  EXPECT_EQ(messages().shown[0].text,
            "The parameter file was imported successfully.\r\n\r\n"
            "Note that the velocity/flow relationship a/b values have been updated to work with the new "
            "Manning's instream equations.\r\n\r\nPlease remember to save the new parameter set.");
  EXPECT_EQ(messages().shown[0].icon, MsgIcon::Information);
  EXPECT_EQ(main->StatusPanel(1), "Parameters: three-reaches.par");
  EXPECT_EQ(main->windowTitle(), "OSKO: " + QString::fromStdString(ws().parSet->description));
  // A successful import resets the calibration run count and leaves the project marked saved,
  // because the imported file is not recorded in it.
  EXPECT_EQ(main->calibrationRunCount, 0);
  EXPECT_TRUE(main->project.saved);
  EXPECT_TRUE(main->ParSave->isEnabled());

  // A second import asks before the set is replaced; a bad file keeps it.
  const CParSet* imported = ws().parSet.get();
  messages().shown.clear();
  // The queued Yes answers the "Load Parameters" replace question, so bad.par is actually read.
  // Its read fails, and the error naming it becomes the second message.
  messages().Answer(MsgAnswer::Yes);
  Fakes().fileDialogs.Choose({Write("bad.par", "a description only\r\n")});
  main->Parameters1Click();
  ASSERT_EQ(messages().shown.size(), 2u);
  EXPECT_EQ(messages().shown[0].caption, "Load Parameters");
  EXPECT_EQ(messages().shown[1].icon, MsgIcon::Error);
  EXPECT_TRUE(messages().shown[1].text.contains("bad.par"));
  // The failed read keeps the earlier imported set, which is the very same object.
  EXPECT_EQ(ws().parSet.get(), imported);

  Fakes().fileDialogs.Cancel();
  main->Parameters1Click();
  // A cancelled dialog shows no message, so the count stays at the two left from before because
  // shown was not cleared.
  EXPECT_EQ(messages().shown.size(), 2u);
}

}  // namespace
