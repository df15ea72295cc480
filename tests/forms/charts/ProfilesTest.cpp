// The profiles window on the example calibration: one day's values along a
// stream as the results hold them, the day selector, following the network
// tool by stream, the readout over reach positions, colour and printing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <memory>

#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "app/Network.h"
#include "app/Workspace.h"
#include "charts/ChartStack.h"
#include "charts/Profiles.h"
#include "charts/ReachSelector.h"
#include "charts/TimeSeries.h"
#include "dialogs/Options.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "support/ExampleWorkspace.h"
#include "support/FormsTest.h"

namespace {

using platform::AxisSide;
using platform::ChartView;

struct ProfilesFixture : formstest::ExampleWindowTest<> {
  std::unique_ptr<TProfilesForm> form;

  TProfilesForm& Open() {
    form = std::make_unique<TProfilesForm>(workspace);
    form->resize(729, 522);
    form->show();
    QCoreApplication::processEvents();  // shown and painted once
    return *form;
  }

  // Chart k's series i as (x, y) pairs.
  static const platform::SeriesDescription& Series(const ChartView* chart, std::size_t i) {
    return chart->Description().series.at(i);
  }
  // The profile the results hold: reach r of the stream at x = r + 1.
  static QList<QPointF> Profile(const CResultsGroup& group, const std::vector<std::string>& reaches, int row, int day) {
    QList<QPointF> points;
    for (std::size_t r = 0; r < reaches.size(); ++r)
      points.append(QPointF(static_cast<double>(r + 1),
                            group.sets.at(reaches[r])->reachDaily[0].values[static_cast<std::size_t>(row)]
                                                                           [static_cast<std::size_t>(day)]));
    return points;
  }
  std::vector<ChartView*> Charts() const { return {form->Chart1, form->Chart2, form->Chart3}; }
};

const std::vector<std::string> kMainStream = {"101", "102", "103"};

// Profiles of a day along the main stream equal the results, on both pages,
// on the first, a middle and the last day.
TEST_F(ProfilesFixture, ProfileOfADayAlongTheMainStreamEqualsTheResults) {
  Open();
  form->UpdateReach(CReach("102", ""));
  EXPECT_EQ(form->TimeTitle1->text(), "Allt Mor");
  const CResultsGroup& results = *workspace.calibrationResults;
  const int days = results.days;
  ASSERT_GT(days, 40);
  EXPECT_EQ(form->ReachTrackBar->maximum(), days);
  EXPECT_EQ(form->ReachEdit->maximum(), days);
  for (int page = 0; page < 2; ++page) {
    form->SelectPage(page);
    for (int day : {1, 40, days}) {
      SCOPED_TRACE(testing::Message() << "page " << page << ", day " << day);
      form->ReachTrackBar->setValue(day);  // as the user moves it
      EXPECT_EQ(form->ReachEdit->value(), day);
      for (int k = 0; k < 3; ++k) {
        const int tag = TTimeSeriesForm::kPageTags[page][k];
        const platform::ChartDescription& description = Charts()[k]->Description();
        EXPECT_EQ(description.title.value(0), TTimeSeriesForm::Variables()[tag - 1].name);
        EXPECT_EQ(description.left.title, TTimeSeriesForm::Variables()[tag - 1].unit);
        ASSERT_EQ(description.series.size(), 2u);
        EXPECT_EQ(description.series[0].title, "Simulated");
        EXPECT_EQ(description.series[0].kind, platform::SeriesKind::FastLine);
        EXPECT_EQ(description.series[0].points, Profile(results, kMainStream, tag - 1, day - 1));
        // No scenario run: empty and out of the legend.
        EXPECT_EQ(description.series[1].title, "Scenario");
        EXPECT_TRUE(description.series[1].points.isEmpty());
        EXPECT_FALSE(description.series[1].showInLegend);
        // The x axis scales itself to the reach positions.
        EXPECT_FALSE(description.bottom.minimum.has_value());
        EXPECT_FALSE(description.bottom.dateLabels);
      }
    }
  }
}

TEST_F(ProfilesFixture, TitleNamesTheDateOrTheDayNumber) {
  Open();
  const double start = platform::ChartDay(workspace.parSet->startDate);
  EXPECT_EQ(form->Day(), 1);
  EXPECT_EQ(form->TimeTitle2->text(), "Profiles for " + platform::ShortDate(start));
  form->ReachEdit->setValue(31);
  EXPECT_EQ(form->ReachTrackBar->value(), 31);
  EXPECT_EQ(form->TimeTitle2->text(), "Profiles for " + platform::ShortDate(start + 30));
  options->DateCheck->setChecked(false);
  form->Redraw();
  EXPECT_EQ(form->TimeTitle2->text(), "Profiles for Day 31");
}

TEST_F(ProfilesFixture, ScenarioIsDrawnOnTheSameDateAndListedInTheLegend) {
  workspace.scenarioResults = formstest::RunExample(workspace);
  CResultsGroup& scenario = *workspace.scenarioResults;
  scenario.sets.at("103")->reachDaily[0].values[0][9] = 12345.0;
  Open();
  form->UpdateReach(CReach("101", ""));
  form->ReachEdit->setValue(10);
  const platform::SeriesDescription& drawn = Series(form->Chart1, 1);
  EXPECT_TRUE(drawn.showInLegend);
  EXPECT_EQ(drawn.colour, QColor(0, 128, 0));
  EXPECT_EQ(drawn.points, Profile(scenario, kMainStream, 0, 9));
  EXPECT_EQ(drawn.points.back().y(), 12345.0);

  // A scenario run from one day later: the same date is its column 8.
  for (auto& [id, set] : scenario.sets) set->startDate += 1;
  form->Redraw();
  EXPECT_EQ(Series(form->Chart1, 1).points, Profile(scenario, kMainStream, 0, 8));
  form->ReachEdit->setValue(1);  // a date before the scenario's run
  EXPECT_TRUE(Series(form->Chart1, 1).points.isEmpty());
  EXPECT_FALSE(Series(form->Chart1, 1).showInLegend);
}

TEST_F(ProfilesFixture, DaySelectorTakesDigitsOnlyAndNeverTellsTheTool) {
  Open();
  TNetworkForm tool(workspace);
  workspace.networkTool = &tool;
  tool.RegisterForm(form.get());
  tool.SetReach(*workspace.systemStructure->ReachById("103"));

  form->ReachEdit->setFocus();
  form->ReachEdit->selectAll();
  QTest::keyClicks(form->ReachEdit, "x");
  EXPECT_EQ(form->ReachEdit->value(), 1);
  EXPECT_EQ(form->Day(), 1);
  form->ReachEdit->selectAll();
  QTest::keyClicks(form->ReachEdit, "25");
  EXPECT_EQ(form->Day(), 1);  // not before the number is taken
  QTest::keyClick(form->ReachEdit, Qt::Key_Return);
  EXPECT_EQ(form->Day(), 25);
  // A number that is no day is refused, not read as day 15, and leaves the
  // day shown before it (not day 1, which its "1" would have chosen).
  formstest::Fakes().messages.shown.clear();
  form->ReachEdit->selectAll();
  QTest::keyClicks(form->ReachEdit, "1,5");
  QTest::keyClick(form->ReachEdit, Qt::Key_Return);
  EXPECT_EQ(form->Day(), 25);
  EXPECT_EQ(form->ReachEdit->text(), "25");
  EXPECT_EQ(form->TimeTitle2->text(),
            "Profiles for " + platform::ShortDate(platform::ChartDay(workspace.parSet->startDate) + 24));
  ASSERT_EQ(formstest::Fakes().messages.shown.size(), 1u);
  EXPECT_EQ(formstest::Fakes().messages.shown[0].text, "'1,5' is not a valid integer value");
  EXPECT_EQ(tool.selectedReach.id, "103");  // day changes are not passed on
  workspace.networkTool = nullptr;
}

// A click on the network tool moves the window to the reach's stream on the
// same day; choosing a stream in the window moves the tool to its first reach.
TEST_F(ProfilesFixture, FollowsTheToolByStreamKeepsTheDayAndReportsAChosenStreamsFirstReach) {
  Open();
  TNetworkForm tool(workspace);
  workspace.networkTool = &tool;
  tool.RegisterForm(form.get());
  form->ReachEdit->setValue(20);

  tool.ChartClickSeries("202");
  EXPECT_EQ(form->selector->Stream().id, "2");
  EXPECT_EQ(form->TimeTitle1->text(), "Feith Burn");
  EXPECT_EQ(form->Day(), 20);
  EXPECT_EQ(Series(form->Chart1, 0).points, Profile(*workspace.calibrationResults, {"201", "202"}, 0, 19));
  EXPECT_EQ(tool.selectedReach.id, "202");

  const int main = form->selector->streamBox->findText("1");
  ASSERT_GE(main, 0);
  emit form->selector->streamBox->activated(main);
  EXPECT_EQ(form->selector->Stream().id, "1");
  EXPECT_EQ(tool.selectedReach.id, "101");
  EXPECT_EQ(Series(form->Chart2, 0).points.size(), 3);
  workspace.networkTool = nullptr;
}

// Sizes come from the results shown: a parameter set or a network loaded
// since the run never makes the window read past them.
TEST_F(ProfilesFixture, ReachesOrDaysTheResultsDoNotHoldHaveNoPoint) {
  Open();
  workspace.parSet->timeSteps = 5000;
  form->Redraw();
  EXPECT_EQ(form->ReachTrackBar->maximum(), workspace.calibrationResults->days);
  const int steps = workspace.calibrationResults->days;

  form->UpdateReach(CReach("101", ""));
  form->ReachEdit->setValue(3);
  workspace.calibrationResults->sets.erase("102");
  workspace.calibrationResults->sets.at("103")->reachDaily[0].values[0].resize(2);
  form->Redraw();
  const QList<QPointF> points = Series(form->Chart1, 0).points;
  ASSERT_EQ(points.size(), 1);
  EXPECT_EQ(points[0].x(), 1.0);

  // A stream of one reach gives one-point profiles.
  auto network = std::make_shared<CStructure>();
  CStream stream;
  stream.Set("2", 1, "Feith Burn");
  stream.reaches.emplace_back("201", "Upper Feith");
  network->AddStream(stream);
  workspace.parSet->timeSteps = steps;
  auto results = formstest::RunExample(workspace);
  results->structure = network;
  workspace.calibrationResults = results;
  form->Redraw();
  EXPECT_EQ(form->selector->Stream().id, "2");
  EXPECT_EQ(Series(form->Chart3, 0).points, Profile(*results, {"201"}, 4, 2));
  EXPECT_TRUE(Series(form->Chart3, 0).pointMarkers);  // a lone point still shows
}

// Ruling: the x of a profile is a reach position, so with dates on the
// readout still shows the position, not a date.
TEST_F(ProfilesFixture, WithDatesTheReadoutShowsTheReachPosition) {
  ASSERT_TRUE(options->DateCheck->isChecked());
  Open();
  QCoreApplication::processEvents();
  ChartView* chart = form->Chart2;
  const QPoint inside = chart->PlotRect().center();
  form->TabControl1->ShowReadout(chart, inside);
  const double x = chart->PixelToValue(AxisSide::Bottom, inside.x());
  const double y = chart->PixelToValue(AxisSide::Left, inside.y());
  EXPECT_EQ(form->windowTitle(), chartconv::ReadoutCaption(false, x, y));
  EXPECT_TRUE(form->windowTitle().contains(QRegularExpression(R"(^Time Series \[x: [1-3], y: )")))
      << form->windowTitle().toStdString();
  form->TabControl1->ShowReadout(chart, chart->PlotRect().topLeft() - QPoint(2, 2));
  EXPECT_EQ(form->windowTitle(), "Profiles");
}

// Ruling: colour off and on again brings the light blue background back (and
// the blue line); the paint after the options change rebuilds.
TEST_F(ProfilesFixture, ColourOffAndOnRestoresTheBackground) {
  Open();
  for (ChartView* chart : Charts()) {
    EXPECT_EQ(chart->Description().gradientEnd, QColor(128, 128, 255));
    EXPECT_EQ(Series(chart, 0).colour, QColor(Qt::blue));
  }
  options->ColourCheck->setChecked(false);
  form->repaint();
  for (ChartView* chart : Charts()) {
    EXPECT_EQ(chart->Description().gradientEnd, QColor(128, 128, 128));
    EXPECT_EQ(Series(chart, 0).colour, QColor(Qt::black));
    EXPECT_EQ(Series(chart, 1).colour, QColor(0, 128, 0));
  }
  options->ColourCheck->setChecked(true);
  form->repaint();
  for (ChartView* chart : Charts()) {
    EXPECT_EQ(chart->Description().gradientEnd, QColor(128, 128, 255));
    EXPECT_EQ(Series(chart, 0).colour, QColor(Qt::blue));
  }
}

TEST_F(ProfilesFixture, AbsoluteMaximumsTakeTheLargestValueOfAnyReachAndDay) {
  workspace.scenarioResults = formstest::RunExample(workspace);
  workspace.scenarioResults->sets.at("202")->reachDaily[0].values[3][5] = 9999.0;
  options->AxisMaxRadio->setChecked(true);
  Open();
  form->UpdateReach(CReach("101", ""));
  EXPECT_EQ(form->Chart2->Description().left.maximum, 9999.0);  // DOC
  float largest = 0;
  for (const auto& [id, set] : workspace.calibrationResults->sets)
    for (double v : set->reachDaily[0].values[0]) largest = std::max(largest, static_cast<float>(v));
  for (const auto& [id, set] : workspace.scenarioResults->sets)
    for (double v : set->reachDaily[0].values[0]) largest = std::max(largest, static_cast<float>(v));
  EXPECT_EQ(form->Chart1->Description().left.maximum, static_cast<double>(largest));
}

// The options window's limit reaches the charts at the paint that follows.
TEST_F(ProfilesFixture, UserAxisLimitTakesEffectOnTheNextPaint) {
  QMdiArea area;
  auto* window = new TProfilesForm(workspace);  // the area owns it
  ShowWithOptions(area, window);
  ASSERT_TRUE(SetUserLimit("Profiles: Discharge", "50"));
  EXPECT_EQ(options->AxisUserCombo->itemText(0), "Profiles: Discharge");
  EXPECT_EQ(window->Chart1->Description().left.maximum, 50.0);
  options->AxisAutoRadio->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->Chart1->Description().left.maximum.has_value());
}

TEST_F(ProfilesFixture, PrintWritesOnePageNamedByTheWindow) {
  Open();
  platform::Printer& printer = formstest::Fakes().printer;
  form->PrintCharts();
  EXPECT_EQ(printer.Device().docName(), "OSKO Time Series");
  QFile pdf(formstest::Fakes().PdfPath());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  form->TabControl1->ToggleEnlarged(form->Chart3);
  form->PrintCharts();
  EXPECT_EQ(printer.Device().docName(), "OSKO Time Series (Zoomed)");
}

}  // namespace
