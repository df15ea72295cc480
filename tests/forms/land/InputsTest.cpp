// The inputs window on the example catchment: the reach chart, the pies and
// the driving-data charts read back from their descriptions; the area bar and
// the effluent switch; a unit of the whole sub-catchment; the legend of a
// narrow window; driving data replaced by fewer series; pages and printing.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

#include "CInputSeries.h"
#include "CParSet.h"
#include "CReachPar.h"
#include "CStructure.h"
#include "CSubPar.h"
#include "app/Workspace.h"
#include "charts/ChartConventions.h"
#include "charts/ChartValueLog.h"
#include "charts/ReachSelector.h"
#include "dialogs/Options.h"
#include "land/LandscapeLegend.h"
#include "land/parform.h"
#include "platform/AngledLabel.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "platform/Printer.h"
#include "support/ExampleWorkspace.h"
#include "support/PrintedPage.h"
#include "support/FormsTest.h"

namespace {

using platform::ChartDescription;
using platform::SeriesDescription;

// Each test changes the workspace first and then calls Open, so the form is built from the edited
// parameters; the form is owned here and shown at a fixed 900 by 640.
struct InputsFixture : formstest::ExampleWindowTest<false> {
  std::unique_ptr<TInputForm> form;

  TInputForm& Open() {
    form = std::make_unique<TInputForm>(workspace);
    form->resize(900, 640);
    form->show();
    form->ShowTimeSeries();
    return *form;
  }

  const CParSet& Parameters() const { return *workspace.parSet; }
  int Units() const { return workspace.parSet->landscapeUnitCount; }
  // A missing series throws, so the test fails there instead of reading through a bad reference.
  const SeriesDescription& ReachSeries(const char* title) const {
    for (const SeriesDescription& s : form->ReachChart->Description().series)
      if (s.title == title) return s;
    throw std::runtime_error(std::string("no series ") + title);
  }
  static const SeriesDescription& Pie(const platform::ChartView* chart) { return chart->Description().series.at(0); }
  static std::vector<double> Ys(const SeriesDescription& s) {
    std::vector<double> y;
    for (const QPointF& p : s.points) y.push_back(p.y());
    return y;
  }
  static std::vector<double> Xs(const SeriesDescription& s) {
    std::vector<double> x;
    for (const QPointF& p : s.points) x.push_back(p.x());
    return x;
  }
  // Copies the first days values of one column; the series must hold at least that many rows.
  static std::vector<double> Column(const CInputSeries& g, int column, int days) {
    return std::vector<double>(g.Column(column), g.Column(column) + days);
  }
};

// The reach chart holds three series, area on the top axis in km² and length on the bottom in
// metres, with an inverted left axis. The legend has one colour per landscape unit plus two for
// dry and wet deposition, the last two.
TEST_F(InputsFixture, ExampleReachChartAndPiesAreTheParameters) {
  Open();
  const CStream& stream = form->ShownStream();
  ASSERT_EQ(stream.reaches.size(), 3u);
  ASSERT_EQ(form->landUseCharts.size(), 3u);
  const ChartDescription& chart = form->ReachChart->Description();
  ASSERT_EQ(chart.series.size(), 3u);
  EXPECT_EQ(chart.series[0].title, "Effluent");
  EXPECT_EQ(chart.series[1].title, "Reach Length");
  EXPECT_EQ(chart.series[2].title, "Area");
  EXPECT_EQ(chart.series[2].horizontalAxis, platform::AxisSide::Top);
  EXPECT_EQ(chart.top.title, QString::fromUtf8("km²"));
  EXPECT_EQ(chart.bottom.title, "metres");
  EXPECT_TRUE(chart.left.inverted);

  const std::vector<QColor> legend = form->LegendColours();
  ASSERT_EQ(legend.size(), static_cast<std::size_t>(Units() + 2));
  std::vector<double> lengths, areas;
  for (std::size_t i = 0; i < stream.reaches.size(); ++i) {
    SCOPED_TRACE(stream.reaches[i].id);
    const CReachPar& reach = Parameters().reachPars.at(stream.reaches[i].id);
    const CSubPar& sub = Parameters().subPars.at(stream.reaches[i].id);
    lengths.push_back(reach.parameters.GetValue(CReachPar::Param::Length));
    areas.push_back(sub.parameters.GetValue(CSubPar::Param::Area));
    // The bar labels are the reach names in the order the shown stream lists its reaches.
    EXPECT_EQ(ReachSeries("Reach Length").labels.value(static_cast<qsizetype>(i)), QString::fromStdString(reach.name));

    const SeriesDescription& landUse = Pie(form->landUseCharts[i]);
    ASSERT_EQ(landUse.points.size(), Units());
    for (int k = 0; k < Units(); ++k) {
      EXPECT_EQ(landUse.points[k].y(), sub.landscapePercent.GetValue(static_cast<std::size_t>(k)));
      EXPECT_EQ(landUse.labels[k], QString::fromStdString(Parameters().landscapeLongNames[static_cast<std::size_t>(k)]));
      EXPECT_EQ(landUse.pointColours[static_cast<std::size_t>(k)], legend[static_cast<std::size_t>(k)]);
    }
    const SeriesDescription& deposition = Pie(form->depositionCharts[i]);
    // The deposition pie holds the two deposition values in the order dry, wet and takes the
    // legend's last two colours.
    EXPECT_EQ(Ys(deposition), (std::vector<double>{sub.deposition.GetValue(0), sub.deposition.GetValue(1)}));
    EXPECT_EQ(deposition.labels, (QStringList{"dry deposition", "wet deposition"}));
    EXPECT_EQ(deposition.pointColours,
              (std::vector<QColor>{legend[static_cast<std::size_t>(Units())], legend[static_cast<std::size_t>(Units() + 1)]}));
    EXPECT_EQ(form->landUseCharts[i]->Description().title, QStringList{"Land Use Pie Chart"});
    EXPECT_EQ(form->reachLabels[i]->Text(), QString::fromStdString(reach.name));
  }
  EXPECT_EQ(Xs(ReachSeries("Reach Length")), lengths);
  EXPECT_EQ(Xs(ReachSeries("Area")), areas);
}

// The area bar is the sub-catchment's area, not its base flow index nor the
// reach block's own area.
// A click on a bar or a slice shows its value in the chart value log: the
// first reach's length, and the first unit's share of its sub-catchment.
TEST_F(InputsFixture, ClickedBarOrSliceGoesToTheChartValueLog) {
  // The log is registered with the workspace so the form can find it, and unregistered at the end
  // because it lives only as long as this test.
  TChartValueLog log(workspace);
  workspace.forms.ChartValueLog = &log;
  Open();
  const std::string& first = workspace.systemStructure->streams.begin()->second.reaches.front().id;
  const double metres = Parameters().reachPars.at(first).parameters.GetValue(CReachPar::Param::Length);
  const double share = Parameters().subPars.at(first).landscapePercent.GetValue(0);
  struct Case {
    platform::ChartView* chart;
    int series;
    double value;
  };
  ASSERT_FALSE(form->landUseCharts.empty());
  // Series 1 of the reach chart is Reach Length, so its point 0 is the first reach's length;
  // series 0 of the first land-use pie gives unit 0's share.
  for (const Case& c : {Case{form->ReachChart, 1, metres}, Case{form->landUseCharts.front(), 0, share}}) {
    // The log is hidden before each click so its visibility shows that this click opened it.
    log.hide();
    emit c.chart->SeriesClicked(c.series, 0);
    const std::string name = c.chart->objectName().toStdString();
    EXPECT_TRUE(log.isVisible()) << name;
    EXPECT_EQ(log.ValueLabel->text(), c.chart->Description().series.at(c.series).ValueText(c.value)) << name;
  }
  workspace.forms.ChartValueLog = nullptr;
}

TEST_F(InputsFixture, AreaBarShowsTheSubCatchmentArea) {
  // Sub-catchment area, base flow index and the reach block's area get distinct values 12.5, 0.45
  // and 3.0, so the bar can match only the first.
  const std::string id = workspace.systemStructure->OrderedReachIds(CStructure::kDescending).front();
  CSubPar& sub = workspace.parSet->subPars.at(id);
  sub.parameters.Value(CSubPar::Param::Area) = 12.5;
  sub.parameters.Value(CSubPar::Param::BaseFlowIndex) = 0.45;
  workspace.parSet->reachPars.at(id).parameters.Value(CReachPar::Param::Area) = 3.0;
  Open();
  ASSERT_EQ(form->ShownStream().reaches.front().id, id);
  EXPECT_EQ(ReachSeries("Area").points.front().x(), 12.5);
}

// The mark follows the effluent switch, whatever the reach's area or effluent flow.
TEST_F(InputsFixture, EffluentMarkFollowsTheEffluentSwitch) {
  // The ids are used only when stream 1 has three reaches; otherwise the list is empty and the
  // size check stops the test.
  const std::vector<std::string> ids = workspace.systemStructure->GetStream("1").reaches.size() == 3
                                           ? std::vector<std::string>{"101", "102", "103"}
                                           : std::vector<std::string>{};
  ASSERT_EQ(ids.size(), 3u);
  struct Setting {
    bool on;
    double area;
    double flow;
  };
  // The first reach is on with zero area and flow, the second off with both set and the third on,
  // so only the switch can decide which reaches get a mark.
  const Setting settings[3] = {{true, 0.0, 0.0}, {false, 5.0, 2.0}, {true, 7.0, 1.0}};
  for (std::size_t i = 0; i < 3; ++i) {
    CReachPar& reach = workspace.parSet->reachPars.at(ids[i]);
    reach.effluentSwitch = settings[i].on;
    reach.parameters.Value(CReachPar::Param::Area) = settings[i].area;
    reach.parameters.Value(CReachPar::Param::EffluentFlow) = settings[i].flow;
  }
  Open();
  ASSERT_EQ(form->ShownStream().id, "1");
  const SeriesDescription& marks = ReachSeries("Effluent");
  const SeriesDescription& lengths = ReachSeries("Reach Length");
  ASSERT_EQ(marks.points.size(), 2);
  // At the end of the length bar of the first and third reach.
  EXPECT_EQ(marks.points[0], lengths.points[0]);
  EXPECT_EQ(marks.points[1], lengths.points[2]);
  // Mark labels are the reaches' one-based positions in the stream: 1 and 3.
  EXPECT_EQ(marks.labels, (QStringList{"1", "3"}));
}

// A unit holding the whole sub-catchment is one slice; the other units keep
// the legend's colours, and so do the deposition slices.
TEST_F(InputsFixture, UnitAbove99PercentIsOneSliceAndColoursStayTheLegends) {
  ASSERT_EQ(Units(), 3);
  // Reach 102's 99.5 and 0.5 split sits between the two whole-unit reaches; the pies still hold
  // one point per unit, zeros included, so colours stay tied to unit position.
  const std::vector<std::vector<double>> shares = {{100, 0, 0}, {0, 99.5, 0.5}, {0, 0, 100}};
  const std::vector<std::string> ids = {"101", "102", "103"};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t k = 0; k < 3; ++k) workspace.parSet->subPars.at(ids[i]).landscapePercent.Value(k) = shares[i][k];
  Open();
  const std::vector<QColor> legend = form->LegendColours();
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(ids[i]);
    const SeriesDescription& landUse = Pie(form->landUseCharts[i]);
    EXPECT_EQ(Ys(landUse), shares[i]);
    EXPECT_EQ(landUse.pointColours, std::vector<QColor>(legend.begin(), legend.begin() + 3));
    EXPECT_EQ(Pie(form->depositionCharts[i]).pointColours, std::vector<QColor>(legend.begin() + 3, legend.end()));
  }
  // The legend squares show those colours, all different.
  for (std::size_t k = 0; k < legend.size(); ++k) {
    // Each legend square's window colour is the legend colour at the same index, and no two legend
    // colours are equal.
    EXPECT_EQ(form->LandLegend->Swatch(static_cast<int>(k))->palette().color(QPalette::Window), legend[k]);
    for (std::size_t j = 0; j < k; ++j) EXPECT_NE(legend[j], legend[k]);
  }
}

TEST(InputsLayout, PiesWrapToNewRowsAndKeepTheFirstOfARow) {
  // On a wide strip all three land-use pies share one top and each deposition pie starts on the
  // pixel below its land-use pie.
  const inputlayout::Pies wide = inputlayout::LayOutPies(1000, 100, 3);
  ASSERT_EQ(wide.landUse.size(), 3u);
  for (const QRect& r : wide.landUse) EXPECT_EQ(r.top(), wide.landUse.front().top());
  EXPECT_EQ(wide.deposition[1].top(), wide.landUse[1].bottom() + 1);
  const inputlayout::Pies narrow = inputlayout::LayOutPies(50, 100, 3);
  // On a narrow strip the first pie sits half a gap from the top, later pies wrap below the
  // deposition pie above them, and the third starts at the first one's left edge.
  EXPECT_EQ(narrow.landUse[0].top(), inputlayout::kPieGap / 2);  // no empty first row
  EXPECT_GT(narrow.landUse[1].top(), narrow.deposition[0].bottom());
  EXPECT_EQ(narrow.landUse[2].left(), narrow.landUse[0].left());
  // The pie side clamps to kSmallestPie and kLargestPie at the two extremes tried.
  EXPECT_EQ(inputlayout::PieSide(0, 3), inputlayout::kSmallestPie);
  EXPECT_EQ(inputlayout::PieSide(5000, 0), inputlayout::kLargestPie);
}

// However narrow the legend, its items stand in at least one column.
TEST_F(InputsFixture, NarrowLegendLaysOutInOneColumnAtLeast) {
  Open();
  const int items = form->LandLegend->Count();
  ASSERT_EQ(items, Units() + 2);
  const int itemWidth = form->LandLegend->ItemWidth();
  struct Case {
    int width;
    int columns;
  };
  // Room for three items plus 20 pixels gives three columns; room for one, half an item, 12 or 0
  // pixels all give one column.
  const Case cases[] = {{20 + 3 * itemWidth, 3}, {20 + itemWidth, 1}, {itemWidth / 2, 1}, {12, 1}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    form->LandLegend->setFixedWidth(c.width);
    form->resize(form->minimumSize());
    EXPECT_EQ(form->LandLegend->Grid().columns, c.columns);
    for (int k = 0; k < items; ++k) {
      const QFrame* swatch = form->LandLegend->Swatch(k);
      // With five items in three columns, items 0 and 3 share the first swatch's x, and items 3
      // and 4 sit below the first row.
      EXPECT_EQ(swatch->x() == form->LandLegend->Swatch(0)->x(), k % c.columns == 0) << k;
      EXPECT_EQ(swatch->y() > form->LandLegend->Swatch(0)->y(), k >= c.columns) << k;
    }
  }
}

TEST_F(InputsFixture, ExampleDrivingDataCharts) {
  Open();
  form->PageControl1->setCurrentIndex(1);
  ASSERT_GE(workspace.inputSeries.series.size(), 2u);
  EXPECT_FALSE(form->TimeCombo->isHidden());
  const CInputSeries& g = *workspace.inputSeries.GetByIndex(0);
  const int days = workspace.parSet->timeSteps;
  // Each point's x is a chart day, running from the start date's day to start plus days minus one,
  // one point per time step.
  const double start = platform::ChartDay(workspace.parSet->startDate);

  const ChartDescription& rainfall = form->Chart1->Description();
  EXPECT_EQ(rainfall.title, QStringList{"Rainfall"});
  ASSERT_EQ(rainfall.series.size(), 2u);
  EXPECT_EQ(rainfall.series[0].title, "Actual Precipitation");
  EXPECT_EQ(Ys(rainfall.series[0]), Column(g, kPrecipitation, days));
  EXPECT_EQ(rainfall.series[1].title, "HER");
  EXPECT_EQ(Ys(rainfall.series[1]), Column(g, kHer, days));
  EXPECT_EQ(rainfall.series[0].points.front().x(), start);
  EXPECT_EQ(rainfall.series[0].points.back().x(), start + days - 1);
  EXPECT_TRUE(rainfall.legend);

  const ChartDescription& air = form->Chart2->Description();
  EXPECT_EQ(air.title, QStringList{"Air Temperature"});
  EXPECT_EQ(air.left.title, "degrees C");
  EXPECT_EQ(Ys(air.series.at(0)), Column(g, kAirTemperature, days));

  const ChartDescription& deficit = form->Chart3->Description();
  EXPECT_EQ(deficit.title, QStringList{"Soil Moisture Deficit"});
  EXPECT_TRUE(deficit.left.inverted);
  EXPECT_EQ(Ys(deficit.series.at(0)), Column(g, kSoilMoistureDeficit, days));

  // Another series from the box.
  form->TimeCombo->setCurrentIndex(2);
  // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so the
  // signal is emitted by hand to reach the form's handler.
  emit form->TimeCombo->activated(2);
  EXPECT_EQ(form->InputSetIndex(), 2);
  EXPECT_EQ(Ys(form->Chart2->Description().series.at(0)),
            Column(*workspace.inputSeries.GetByIndex(2), kAirTemperature, days));

  // A series in the short layout has no soil moisture deficit and no HER.
  workspace.inputSeries.GetByIndex(2)->shortLayout = true;
  form->ShowTimeSeries();
  EXPECT_TRUE(form->Chart3->isHidden());
  EXPECT_EQ(form->Chart1->Description().series.size(), 1u);
  EXPECT_FALSE(form->Chart1->Description().legend);
}

TEST_F(InputsFixture, DrivingDataReplacedByFewerSeriesLeavesNoStaleIndex) {
  Open();
  form->PageControl1->setCurrentIndex(1);
  // The last index is remembered first, so replacing the data with two series leaves that position
  // past the end.
  const int last = static_cast<int>(workspace.inputSeries.series.size()) - 1;
  ASSERT_GE(last, 2);
  emit form->TimeCombo->activated(last);
  ASSERT_EQ(form->InputSetIndex(), last);

  // Two series now: the remembered position is past the end.
  CInputSeriesContainer fewer;
  for (int i = 0; i < 2; ++i) {
    const CInputSeries& s = *workspace.inputSeries.GetByIndex(i);
    fewer.series.emplace(s.name, s);
  }
  // After the switch the form falls back to index 0 and reads series 0's air temperature.
  workspace.inputSeries = fewer;
  form->ShowTimeSeries();
  EXPECT_EQ(form->InputSetIndex(), 0);
  EXPECT_EQ(Ys(form->Chart2->Description().series.at(0)),
            Column(*workspace.inputSeries.GetByIndex(0), kAirTemperature, workspace.parSet->timeSteps));

  // No driving data at all: empty charts, nothing read.
  emit form->TimeCombo->activated(1);
  workspace.inputSeries.series.clear();
  form->PageControl1->setCurrentIndex(0);
  form->ShowTimeSeries();
  EXPECT_EQ(form->InputSetIndex(), 0);
  EXPECT_TRUE(form->Chart1->Description().series.at(0).points.isEmpty());
}

// Switching to the time-series page with no driving data loaded is refused: the page stays at 0
// and one error message is shown.
TEST_F(InputsFixture, TimeSeriesPageRefusedWithoutDrivingData) {
  workspace.inputSeries.series.clear();
  Open();
  form->PageControl1->setCurrentIndex(1);
  EXPECT_EQ(form->PageControl1->currentIndex(), 0);
  auto& shown = formstest::Fakes().messages.shown;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Data Missing");
  EXPECT_EQ(shown[0].text, "No Time Series Data Loaded!");
  EXPECT_EQ(shown[0].icon, platform::MsgIcon::Error);
}

TEST_F(InputsFixture, DoubleClickEnlargesATimeSeriesChartAndBack) {
  Open();
  form->PageControl1->setCurrentIndex(1);
  // A double click on a chart hides the other two, and a second double click on the same chart
  // shows all three again.
  form->ChartDblClick(form->Chart2);
  EXPECT_TRUE(form->Enlarged());
  EXPECT_TRUE(form->Chart1->isHidden());
  EXPECT_TRUE(form->Chart3->isHidden());
  EXPECT_FALSE(form->Chart2->isHidden());
  form->ChartDblClick(form->Chart2);
  EXPECT_FALSE(form->Enlarged());
  for (platform::ChartView* c : {form->Chart1, form->Chart2, form->Chart3}) EXPECT_FALSE(c->isHidden());
}

// The rainfall chart's legend takes its room from the chart, not from its
// plot: the three driving-data plots are equally high, at any window height.
TEST_F(InputsFixture, RainfallLegendSqueezesNotItsPlot) {
  Open();
  form->PageControl1->setCurrentIndex(1);
  for (const QSize size : {QSize(900, 640), QSize(900, 560)}) {
    SCOPED_TRACE(size.height());
    form->resize(size);
    // Queued layout and resize events are run before the plot rectangles are read.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(form->Chart1->Description().legend);
    const int rainfall = form->Chart1->PlotRect().height();
    // A 3-pixel tolerance lets the rainfall plot, which also holds a legend, be checked against
    // the other two at both window heights.
    EXPECT_NEAR(rainfall, form->Chart2->PlotRect().height(), 3);
    EXPECT_NEAR(rainfall, form->Chart3->PlotRect().height(), 3);
  }
}

// The three driving-data charts share one day axis: their plots used to
// start where each chart's own value labels ended.
TEST_F(InputsFixture, DrivingDataPlotsShareOneLeftEdgeAndWidth) {
  Open();
  form->PageControl1->setCurrentIndex(1);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const QRect rainfall = form->Chart1->PlotRect();
  for (const platform::ChartView* chart : {form->Chart2, form->Chart3}) {
    SCOPED_TRACE(chart->objectName().toStdString());
    // Left edge and width must match exactly, so the days line up across all three charts.
    EXPECT_EQ(chart->PlotRect().left(), rainfall.left());
    EXPECT_EQ(chart->PlotRect().width(), rainfall.width());
  }
}

// The mouse over a driving-data chart: the date and value under it in the
// caption inside the plot area, the window's own caption outside it.
TEST_F(InputsFixture, ReadoutShowsDateAndValueInsideThePlotAndTheCaptionOutside) {
  Open();
  form->PageControl1->setCurrentIndex(1);
  QCoreApplication::processEvents();
  platform::ChartView* chart = form->Chart2;
  const QPoint inside = chart->PlotRect().center();
  emit chart->MouseMoved(inside);
  // The expected caption converts the same pixel the form received, so the test does not depend on
  // the axis ranges.
  const double x = chart->PixelToValue(platform::AxisSide::Bottom, inside.x());
  const double y = chart->PixelToValue(platform::AxisSide::Left, inside.y());
  EXPECT_EQ(form->windowTitle(), chartconv::ReadoutCaption(true, x, y));
  // A point two pixels above and left of the plot lies outside it, which restores the window's own
  // caption.
  emit chart->MouseMoved(chart->PlotRect().topLeft() - QPoint(2, 2));
  EXPECT_EQ(form->windowTitle(), TInputForm::kCaption);
}

TEST_F(InputsFixture, EachPagePrintsOneLandscapePage) {
  Open();
  platform::Printer& printer = formstest::Fakes().printer;
  // Each page is printed in turn on the fake printer, and each print must come out as one
  // landscape page under the same document name.
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    form->PageControl1->setCurrentIndex(page);
    form->PrintCharts();
    EXPECT_EQ(printer.Device().docName(), "OSKO Inputs");
    EXPECT_EQ(printer.Orientation(), QPageLayout::Landscape);
    EXPECT_EQ(formstest::PrintedPages(), 1) << "one page";
  }
}

// The printed legend gave each key a fifth of its band whatever its name:
// a long name ran over the next key and its name. Each name is printed
// whole in the legend's band, clear of every other key and name.
TEST_F(InputsFixture, PrintedLegendShowsEveryNameWhole) {
  // The long names make each legend name wider than a fifth of the legend's band.
  workspace.parSet->landscapeShortNames = {"Coniferous plantation on deep peat", "Heather moorland over granite",
                                           "Improved grassland on brown earths"};
  Open();
  form->PageControl1->setCurrentIndex(0);
  QStringList names;
  for (int k = 0; k < form->LandLegend->Count(); ++k) names << form->LandLegend->Label(k)->text();
  ASSERT_EQ(names.size(), Units() + 2);
  formstest::Fakes().printer.SetOrientation(QPageLayout::Landscape);
  const formstest::DrawnPage page = formstest::RecordPrinted([&] { EXPECT_TRUE(form->PrintCharts()); });
  std::vector<formstest::DrawnText> drawn;
  // CutTexts, filtered to the legend names, must report no name, and it fills drawn with the
  // matching texts it found, which must be every name in legend order.
  EXPECT_EQ(formstest::CutTexts(page, [&](const formstest::DrawnText& text) { return names.contains(text.text); }, &drawn),
            QStringList());
  QStringList printed;
  for (const formstest::DrawnText& text : drawn) printed << text.text;
  EXPECT_EQ(printed, names);
}

TEST_F(InputsFixture, ReachOfAnotherStreamShowsItsPies) {
  Open();
  const CStream& other = workspace.systemStructure->GetStream("2");
  // A reach of stream 2 switches the shown stream and rebuilds the pies and bars, one per reach of
  // that stream.
  form->UpdateReach(other.reaches.front());
  EXPECT_EQ(form->ShownStream().id, "2");
  EXPECT_EQ(form->landUseCharts.size(), other.reaches.size());
  EXPECT_EQ(Xs(ReachSeries("Reach Length")).size(), other.reaches.size());
  // Not on the time-series page.
  form->PageControl1->setCurrentIndex(1);
  // On the time-series page the update is ignored, so stream 2 stays shown.
  form->UpdateReach(workspace.systemStructure->GetStream("1").reaches.front());
  EXPECT_EQ(form->ShownStream().id, "2");
}

}  // namespace
