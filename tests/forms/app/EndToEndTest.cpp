// A hydrologist's session: open the example's files through File, Open, run
// a calibration, save the parameters as XML and the results with every
// switch on, then open the saved results again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>

#include "TextFile.h"
#include "dialogs/Options.h"
#include "support/OpenFixture.h"

using formstest::Fakes;
using formstest::ExampleFile;
using platform::MsgAnswer;

namespace {

using EndToEndTest = formstest::MainWindowTest;

// A value as the result files hold it: four significant digits.
double AsWritten(double value) {
  // The result files keep four significant digits, so 12.3456 becomes "12.35" and reads back as
  // 12.35; the comparisons below are exact against this value.
  double read = 0.0;
  EXPECT_TRUE(textio::ParseDouble(textio::Format("%.4g", value), read));
  return read;
}

// Only the first `rows` rows are compared, so the read table may hold more. An ASSERT failure
// returns from this helper, not from the test.
void ExpectTablesAsWritten(const CBaseSeries& run, const CBaseSeries& read, unsigned rows, const std::string& what) {
  ASSERT_GE(read.values.size(), rows) << what;
  for (unsigned r = 0; r < rows; ++r) {
    ASSERT_EQ(read.values[r].size(), run.values[r].size()) << what << " row " << r;
    for (std::size_t d = 0; d < run.values[r].size(); ++d)
      ASSERT_EQ(read.values[r][d], AsWritten(run.values[r][d])) << what << " row " << r << " day " << d;
  }
}

TEST_F(EndToEndTest, OpenRunSaveAndReadTheResultsBack) {
  Open(ExampleFile(".par"));
  Open(ExampleFile(".ssf"));
  Open(ExampleFile(".dat"));
  Open(ExampleFile(".obs"));
  // None of the four files raises a box when it loads.
  EXPECT_TRUE(messages().shown.empty());
  EXPECT_EQ(main->windowTitle(), "OSKO: Allt Mor example catchment");
  // The `%1` in each line becomes the example's base path, the directory plus "/catchment".
  for (const char* line : {"Parameter file '%1.par' loaded", "System control file '%1.ssf' loaded",
                           "Data file '%1.dat' loaded", "Observed data file '%1.obs' loaded"})
    EXPECT_TRUE(Logged(QString(line).arg(QStringLiteral(OSKO_EXAMPLE_DIR "/catchment")))) << line;
  ASSERT_TRUE(main->RunCalBtn->isEnabled());

  main->RunCalBtn->trigger();
  ASSERT_TRUE(Logged("** Calibration run 1 successful **"));
  const std::shared_ptr<CResultsGroup> run = ws().calibrationResults;
  ASSERT_TRUE(run);

  // Parameters as XML.
  Fakes().fileDialogs.Choose({Path("session")}, 2);
  main->miSaveParAs->trigger();
  ASSERT_TRUE(QFile::exists(Path("session.xml")));
  EXPECT_EQ(main->project.GetFile(ProjectFileKind::Parameter), Path("session.xml").toStdString());

  // Results with every switch on.
  TOptionsForm& options = *ws().forms.OptionsForm;
  // Every switch is turned on so that the save writes every table compared after reading back.
  for (QCheckBox* box : {options.DailyCheck, options.RiverBalCheck, options.CellBalCheck, options.SoilTempCheck,
                         options.SnowDepthCheck, options.SnowWaterCheck, options.cbFileDate, options.cbFileInitial})
    box->setChecked(true);
  Fakes().fileDialogs.Choose({Path("session.dsd")});
  main->ResSaveBtn->trigger();
  ASSERT_TRUE(run->saved);
  EXPECT_TRUE(messages().shown.empty());

  // Read back: saved results are replaced without a question.
  Open(Path("session.dsd"));
  // The streamed text is evaluated only when the expectation fails, which is exactly when `shown`
  // is not empty, so the `[0]` index is valid.
  EXPECT_TRUE(messages().shown.empty()) << messages().shown[0].text.toStdString();
  const std::shared_ptr<CResultsGroup> read = ws().calibrationResults;
  ASSERT_NE(read, run);
  EXPECT_TRUE(Logged("Results data file '" + Path("session.dsd") + "' loaded"));
  // Opening results does not count as a run.
  EXPECT_EQ(main->calibrationRunCount, 1);

  ASSERT_EQ(read->sets.size(), run->sets.size());
  const unsigned units = static_cast<unsigned>(run->landscapeUnitCount);
  for (const auto& [reach, runSet] : run->sets) {
    SCOPED_TRACE(reach);
    const CResultsSet& readSet = *read->sets.at(reach);
    // The first 12 rows of the aquatic table are compared for each reach.
    ExpectTablesAsWritten(runSet->reachDaily[0], readSet.reachDaily[0], 12, "aquatic");
    for (unsigned u = 0; u < units; ++u) {
      const std::string unit = " unit " + std::to_string(u);
      ExpectTablesAsWritten(runSet->landDailyFluxes[u], readSet.landDailyFluxes[u], 21, "daily loads" + unit);
      // Columns 3 to 23 are the 21 run totals, one for each daily flux row compared just above.
      for (int k = 3; k < 24; ++k)
        EXPECT_EQ(readSet.landTotals.values[u][k], AsWritten(runSet->landTotals.values[u][k])) << unit << k;
    }
    // Direct runoff and the layer tables have one row for each landscape unit.
    for (std::size_t t = 0; t < runSet->directRunoffDaily.size(); ++t)
      ExpectTablesAsWritten(runSet->directRunoffDaily[t], readSet.directRunoffDaily[t], units, "direct runoff");
    for (std::size_t t = 0; t < runSet->organicLayerDaily.size(); ++t) {
      ExpectTablesAsWritten(runSet->organicLayerDaily[t], readSet.organicLayerDaily[t], units, "organic layer");
      ExpectTablesAsWritten(runSet->mineralLayerDaily[t], readSet.mineralLayerDaily[t], units, "mineral layer");
    }
  }

  // The results views are open for the loaded results.
  for (QAction* item : {main->ViewCharts->menuAction(), main->TSeriesBtn, main->DirectBtn, main->ProfileBtn})
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
  // Loaded results count as a calibration: the next one asks first.
  messages().Answer(MsgAnswer::No);
  // Loaded results count as a calibration, so this asks first; the queued No keeps the read
  // results.
  main->RunCalibrationClick();
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].text, "Current calibration will be lost.  Are you sure?");
  EXPECT_EQ(ws().calibrationResults, read);
}

}  // namespace
