// Results read back through File, Open: the question about unsaved results,
// the scenario's replace question, the fit computed when observed data
// arrive after a run, the windows of kinds of results the files did not
// hold, and what such results write when they are saved again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>

#include <functional>
#include <set>

#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "app/UpdatingForm.h"
#include "charts/ReachSelector.h"
#include "charts/TimeSeries.h"
#include "dialogs/Options.h"
#include "land/GWSeries.h"
#include "land/directseries.h"
#include "land/soilwaterseries.h"
#include "loads/AnnualLoads1.h"
#include "loads/AnnualLoads2.h"
#include "loads/DailyLoads.h"
#include "platform/ChartView.h"
#include "support/OpenFixture.h"

using formstest::ExampleFile;
using formstest::Fakes;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

using OpenResultsTest = formstest::CalibratedMainWindowTest;

// A results window's "... results for Reach" title.
QString ResultsTitle(QWidget& window) {
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->text().contains("esults for Reach ")) return label->text();
  return QString();
}

// Whether any chart of the window draws a point.
bool DrawsAPoint(QWidget& window) {
  for (platform::ChartView* chart : window.findChildren<platform::ChartView*>())
    for (const platform::SeriesDescription& s : chart->Description().series)
      if (!s.points.isEmpty()) return true;
  return false;
}

TEST_F(OpenResultsTest, UnsavedResultsAreOfferedForSavingBeforeTheyAreReplaced) {
  const std::shared_ptr<CResultsGroup> run = ws().calibrationResults;
  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  run->saved = false;

  messages().Answer(MsgAnswer::Cancel);
  Open(Path("saved.dsd"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Unsaved Results");
  EXPECT_EQ(messages().shown[0].text, "Model results have not been saved.  Save results?");
  EXPECT_EQ(messages().shown[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(ws().calibrationResults, run);

  // Yes saves first (here into a second file), then loads.
  messages().Answer(MsgAnswer::Yes);
  Fakes().fileDialogs.Choose({Path("saved.dsd")});  // the open dialog
  Fakes().fileDialogs.Choose({Path("again.dsd")});  // then the save dialog
  main->FileOpenClick();
  EXPECT_TRUE(QFile::exists(Path("again.dsd")));
  EXPECT_NE(ws().calibrationResults, run);
  EXPECT_EQ(main->calibrationRunCount, 1);

  // A file that cannot be read keeps the results loaded.
  const std::shared_ptr<CResultsGroup> loaded = ws().calibrationResults;
  loaded->saved = true;
  messages().shown.clear();
  Open(Write("broken.dsd", "not a results file\r\n"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].icon, MsgIcon::Error);
  EXPECT_TRUE(messages().shown[0].text.contains("broken.dsd")) << messages().shown[0].text.toStdString();
  EXPECT_EQ(ws().calibrationResults, loaded);
}

// As at exit: Yes to the question, then a save that is cancelled or fails,
// keeps the results and loads nothing.
TEST_F(OpenResultsTest, CancelledOrFailedSaveBeforeAResultsLoadKeepsTheResults) {
  const std::shared_ptr<CResultsGroup> run = ws().calibrationResults;
  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  run->saved = false;
  const QString nowhere = Path("no/such/folder/x.dsd");
  for (const bool cancelled : {true, false}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "failed");
    messages().shown.clear();
    messages().Answer(MsgAnswer::Yes);
    Fakes().fileDialogs.Choose({Path("saved.dsd")});  // the open dialog
    if (cancelled)
      Fakes().fileDialogs.Cancel();  // then the save dialog
    else
      Fakes().fileDialogs.Choose({nowhere});
    main->FileOpenClick();
    EXPECT_EQ(ws().calibrationResults, run);
    EXPECT_FALSE(run->saved);
    EXPECT_FALSE(Logged("Results data file '" + Path("saved.dsd") + "' loaded"));
    ASSERT_FALSE(messages().shown.empty());
    EXPECT_EQ(messages().shown[0].caption, "Unsaved Results");
  }
}

// What a stopped run left is no results to save: a results load replaces it
// without asking.
TEST_F(OpenResultsTest, IncompleteResultsAreReplacedWithoutTheSaveQuestion) {
  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  StopNextRun();
  messages().Answer(MsgAnswer::Yes);  // "Current calibration will be lost."
  main->RunCalibrationClick();
  ASSERT_FALSE(ws().calibrationResults->resultsAvailable);
  ASSERT_FALSE(ws().calibrationResults->saved);

  messages().shown.clear();
  Open(Path("saved.dsd"));
  EXPECT_TRUE(messages().shown.empty()) << messages().shown[0].caption.toStdString();
  EXPECT_TRUE(Logged("Results data file '" + Path("saved.dsd") + "' loaded"));
  EXPECT_TRUE(ws().calibrationResults->resultsAvailable);
}

TEST_F(OpenResultsTest, ScenarioFileReplacesTheScenarioAfterAskingAndEnablesNothing) {
  main->ScenarioClick();
  Fakes().fileDialogs.Choose({Path("scen.dsd")});
  ASSERT_TRUE(main->SaveScenClick());
  const std::shared_ptr<CResultsGroup> scenario = ws().scenarioResults;
  main->SaveScen->setEnabled(false);

  messages().Answer(MsgAnswer::No);
  Open(Path("scen.dr1"));
  ASSERT_EQ(messages().shown.size(), 1u);
  EXPECT_EQ(messages().shown[0].caption, "Load Scenario Data");
  EXPECT_EQ(messages().shown[0].text, "Current data will be lost.  Are you sure?");
  EXPECT_EQ(ws().scenarioResults, scenario);

  // The organic layer's files removed by hand: the log says which kinds the
  // files held, as for a calibration.
  for (const QString& file : QDir(folder.path()).entryList({"scen.ol*"}, QDir::Files))
    ASSERT_TRUE(QFile::remove(Path(file)));
  messages().Answer(MsgAnswer::Yes);
  Open(Path("scen.dr1"));
  EXPECT_NE(ws().scenarioResults, scenario);
  EXPECT_EQ(Log().mid(Log().size() - 2),
            QStringList({"Scenario data file '" + Path("scen.dr1") + "' loaded",
                         "In the files: annual loads, direct runoff, mineral layer. "
                         "Not in them, so not shown: daily loads, organic layer."}));
  EXPECT_FALSE(main->SaveScen->isEnabled());
}

TEST_F(OpenResultsTest, ObservedDataAfterARunGetTheirFit) {
  EXPECT_FALSE(main->Coefficients1->isEnabled());
  const CResultsSet& outlet = *ws().calibrationResults->sets.at("103");
  EXPECT_EQ(outlet.fitNashSutcliffe[0], -999.0);
  Open(ExampleFile(".obs"));
  EXPECT_TRUE(main->Coefficients1->isEnabled());
  EXPECT_NE(outlet.fitNashSutcliffe[0], -999.0);
  EXPECT_TRUE(Logged("Observed data file '" + ExampleFile(".obs") + "' loaded"));
}

// Results saved as the options come hold no daily loads ("Daily loads" is
// unchecked); files removed by hand take other kinds away. Opened again,
// each window of a kind the files did not hold says that there are no
// results for the reach and draws nothing, where it would draw the zeros of
// a fresh group; the windows of the kinds held draw them; the log says
// which kinds the files held. With "Absolute maximums" those zeros set no
// axis top either.
TEST_F(OpenResultsTest, WindowsOfAKindTheFilesDidNotHoldShowNoResults) {
  using resultfile::Kind;
  ASSERT_FALSE(ws().forms.OptionsForm->DailyCheck->isChecked());
  const struct {
    const char* name;
    void (Tosko98form::*open)();
    std::function<QWidget*()> window;
    Kind kind;
  } windows[] = {
      {"daily loads", &Tosko98form::Dailyloads1Click, [&] { return main->dailyLoadsForm.data(); }, Kind::kDailyLoads},
      {"loads by process", &Tosko98form::byLoadClick, [&] { return main->annualLoads1Form.data(); },
       Kind::kAnnualLoads},
      {"loads by landscape", &Tosko98form::LandLoadBtnClick, [&] { return main->annualLoads2Form.data(); },
       Kind::kAnnualLoads},
      {"direct runoff", &Tosko98form::DirectBtnClick, [&] { return main->directSeriesForm.data(); },
       Kind::kDirectRunoff},
      {"organic layer", &Tosko98form::SoilWater1Click, [&] { return main->soilWaterSeriesForm.data(); },
       Kind::kOrganicLayer},
      {"mineral layer", &Tosko98form::GroundBtnClick, [&] { return main->groundSeriesForm.data(); },
       Kind::kMineralLayer},
  };
  const struct {
    const char* base;
    QStringList removed;  // files whose names begin so, after the save
    std::set<Kind> notHeld;
    QString logged;
    bool absoluteMaximums = false;  // checked after the load, with organic-layer observations
  } cases[] = {
      {"saved", {}, {Kind::kDailyLoads},
       "In the files: annual loads, direct runoff, organic layer, mineral layer. "
       "Not in them, so not shown: daily loads."},
      {"part", {"part.dr2"}, {Kind::kDailyLoads, Kind::kDirectRunoff},
       "In the files: annual loads, organic layer, mineral layer. "
       "Not in them, so not shown: daily loads, direct runoff (part.dr2 missing)."},
      {"bare", {"bare.ald", "bare.dr", "bare.ol", "bare.ml"},
       {Kind::kAnnualLoads, Kind::kDailyLoads, Kind::kDirectRunoff, Kind::kOrganicLayer, Kind::kMineralLayer},
       "In the files: the reach results only. "
       "Not in them, so not shown: annual loads, daily loads, direct runoff, organic layer, mineral layer."},
      {"organic", {"organic.ol"}, {Kind::kDailyLoads, Kind::kOrganicLayer},
       "In the files: annual loads, direct runoff, mineral layer. "
       "Not in them, so not shown: daily loads, organic layer.",
       true},
  };
  for (const auto& c : cases) {
    Fakes().fileDialogs.Choose({Path(QString(c.base) + ".dsd")});
    ASSERT_TRUE(main->ResSaveClick());
  }
  for (const auto& w : windows) (main.get()->*w.open)();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    for (const QString& file : QDir(folder.path()).entryList(QDir::Files))
      for (const QString& prefix : c.removed) {
        if (file.startsWith(prefix)) {
          ASSERT_TRUE(QFile::remove(Path(file)));
        }
      }
    const QString name = Path(QString(c.base) + ".dsd");
    Open(name);
    EXPECT_TRUE(messages().shown.empty()) << messages().shown.size();
    ASSERT_TRUE(Logged("Results data file '" + name + "' loaded"));
    EXPECT_EQ(Log().last(), c.logged);
    // Where each window opened, then at the outlet.
    for (const char* reach : {"", "103"}) {
      for (const auto& w : windows) {
        SCOPED_TRACE(std::string(w.name) + (*reach ? " at reach 103" : ""));
        QWidget* window = w.window();
        ASSERT_NE(window, nullptr);
        if (*reach) dynamic_cast<TUpdatingForm&>(*window).UpdateReach(CReach(reach, ""));
        QCoreApplication::processEvents();
        const bool held = !c.notHeld.contains(w.kind);
        EXPECT_TRUE(ResultsTitle(*window).startsWith(held ? "Results for Reach " : "No results for Reach "))
            << ResultsTitle(*window).toStdString();
        EXPECT_EQ(DrawsAPoint(*window), held);
      }
    }
    if (c.absoluteMaximums) {
      // The group's zeros of a kind it does not hold set no top: a top of 0
      // would put every observation out of view.
      Open(Write("organic.obs", "REACH 103\r\nOrganic flow (mm/day)\r\n"
                                "4/10/2003 2.5\r\n1/11/2003 3.0\r\n3/1/2004 4.0\r\n"));
      TOptionsForm& options = *ws().forms.OptionsForm;
      options.AxisMaxRadio->click();
      options.OKBtnClick();
      ASSERT_TRUE(ws().chartSettings.absoluteMaximums);
      QWidget& organic = *main->soilWaterSeriesForm;
      dynamic_cast<TUpdatingForm&>(organic).UpdateReach(CReach("103", ""));
      QCoreApplication::processEvents();
      int observed = 0;
      for (platform::ChartView* chart : organic.findChildren<platform::ChartView*>()) {
        const platform::ChartDescription& d = chart->Description();
        EXPECT_FALSE(d.left.maximum.has_value()) << d.title.value(0).toStdString();
        for (const platform::SeriesDescription& s : d.series)
          for (const QPointF& p : s.points) {
            ++observed;
            const auto [bottom, top] = chart->AxisRange(platform::AxisSide::Left);
            EXPECT_TRUE(p.y() >= bottom && p.y() <= top) << p.y() << " outside " << bottom << " to " << top;
          }
      }
      EXPECT_EQ(observed, 3);
    }
  }
}

// Results read back from files that held no daily loads, saved again with
// "Daily loads" and the balances checked: the save writes none of them,
// which would go out as the zeros of a fresh group and be read back as
// results, and says so beside its line; opened again, the daily loads
// window still says there are none. Saved over an earlier save that wrote
// daily loads, it removes those and says so: read with the new files, they
// would show another run's loads as these results. The scenario save, the
// same.
TEST_F(OpenResultsTest, ResultsReadBackAndSavedAgainWriteNoKindTheyDoNotHold) {
  TOptionsForm& options = *ws().forms.OptionsForm;
  ASSERT_FALSE(options.DailyCheck->isChecked());
  Fakes().fileDialogs.Choose({Path("first.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  options.DailyCheck->setChecked(true);
  Fakes().fileDialogs.Choose({Path("earlier.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  ASSERT_TRUE(QFile::exists(Path("earlier.dl1")));

  Open(Path("first.dsd"));
  Open(Path("first.dr1"));  // as scenario data
  ASSERT_TRUE(Logged("Scenario data file '" + Path("first.dr1") + "' loaded"));
  for (QCheckBox* box : {options.DailyCheck, options.RiverBalCheck, options.CellBalCheck}) box->setChecked(true);
  main->Dailyloads1Click();
  QWidget* dailyLoads = main->dailyLoadsForm.data();
  ASSERT_NE(dailyLoads, nullptr);

  const QString notWritten =
      "Not written, as these results hold none: daily loads, river balance, land phase balance.";
  const struct {
    const char* base;
    bool scenario;
    QStringList logged;
  } cases[] = {
      {"second", false, {"Model results saved as '" + Path("second.dsd"), notWritten}},
      {"earlier", false,
       {"Model results saved as '" + Path("earlier.dsd"), notWritten,
        "Removed, as left by an earlier save and not written now: earlier.dl1, earlier.dl2, earlier.dl3."}},
      {"scenario", true, {"Scenario results saved as '" + Path("scenario.dsd"), notWritten}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    const QString base = Path(c.base);
    const int logged = static_cast<int>(Log().size());
    const bool removes = c.logged.size() > 2;
    if (removes) {
      messages().Answer(MsgAnswer::Yes);  // replacing the earlier family
      messages().Answer(MsgAnswer::Yes);  // and removing what it has of other kinds
    }
    Fakes().fileDialogs.Choose({base + ".dsd"});
    ASSERT_TRUE(c.scenario ? main->SaveScenClick() : main->ResSaveClick());
    EXPECT_EQ(Log().mid(logged), c.logged);
    ASSERT_EQ(messages().shown.size(), removes ? 2u : 0u);
    if (removes) {
      EXPECT_TRUE(messages().shown[1].text.contains(
          "earlier.dl1-dl3: daily loads, which these results hold none of"))
          << messages().shown[1].text.toStdString();
      messages().shown.clear();
    }
    for (const char* written : {".dsd", ".stats", ".ald", ".dr3", ".ol1", ".ml2"})
      EXPECT_TRUE(QFile::exists(base + written)) << written;
    for (const char* notThere : {".dl1", ".dl2", ".dl3", ".rb", "cb1"})
      EXPECT_FALSE(QFile::exists(base + notThere)) << notThere;

    Open(base + ".dsd");
    EXPECT_TRUE(messages().shown.empty()) << messages().shown.size();
    ASSERT_TRUE(Logged("Results data file '" + base + ".dsd' loaded"));
    EXPECT_EQ(Log().last(),
              "In the files: annual loads, direct runoff, organic layer, mineral layer. "
              "Not in them, so not shown: daily loads.");
    for (const char* reach : {"", "103"}) {
      SCOPED_TRACE(*reach ? "at reach 103" : "where it opened");
      if (*reach) dynamic_cast<TUpdatingForm&>(*dailyLoads).UpdateReach(CReach(reach, ""));
      QCoreApplication::processEvents();
      EXPECT_TRUE(ResultsTitle(*dailyLoads).startsWith("No results for Reach "))
          << ResultsTitle(*dailyLoads).toStdString();
      EXPECT_FALSE(DrawsAPoint(*dailyLoads));
    }
  }
}

// A reach-following window that counts the main window's redraw calls.
class RedrawSpy : public TUpdatingForm {
 public:
  using TUpdatingForm::TUpdatingForm;
  void Redraw() override { ++redraws; }
  int redraws = 0;
};

// Charts are rebuilt after a run or a load, not on the next paint: a window
// that is hidden or minimised shows the new results when it comes back.
TEST_F(OpenResultsTest, RunsAndLoadsRedrawTheOpenReachFollowingWindows) {
  auto* spy = new RedrawSpy(ws());
  main->AddChildWindow(spy);
  main->ChartsTimeClick();
  TTimeSeriesForm* series = main->timeSeriesForm;
  ASSERT_NE(series, nullptr);
  auto shownOutflow = [&] {
    std::vector<double> y;
    for (const QPointF& p : series->Chart1->Description().series.at(0).points) y.push_back(p.y());
    return y;
  };
  auto resultsOutflow = [&] {
    const auto& row = ws().calibrationResults->sets.at(series->selector->Reach().id)->reachDaily[0].values[0];
    return std::vector<double>(row.begin(), row.end());
  };

  messages().Answer(MsgAnswer::Yes);  // the calibration will be lost
  main->RunCalibrationClick();
  EXPECT_EQ(spy->redraws, 1);
  EXPECT_EQ(shownOutflow(), resultsOutflow());

  Open(ExampleFile(".obs"));
  EXPECT_EQ(spy->redraws, 2);
  EXPECT_EQ(series->Chart1->Description().series.size(), 3u);  // the observation set's series

  Fakes().fileDialogs.Choose({Path("saved.dsd")});
  ASSERT_TRUE(main->ResSaveClick());
  ws().calibrationResults->sets.begin()->second->reachDaily[0].values[0][0] = -1.0;  // differs from the file
  Open(Path("saved.dsd"));
  EXPECT_EQ(spy->redraws, 3);
  EXPECT_EQ(shownOutflow(), resultsOutflow());

  main->ScenarioClick();
  EXPECT_EQ(spy->redraws, 4);
  EXPECT_FALSE(series->Chart1->Description().series.at(1).points.isEmpty());
  Fakes().fileDialogs.Choose({Path("scen.dsd")});
  ASSERT_TRUE(main->SaveScenClick());
  messages().Answer(MsgAnswer::Yes);
  Open(Path("scen.dr1"));
  EXPECT_EQ(spy->redraws, 5);
}

}  // namespace
