#include "land/parform.h"

#include <QChart>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CInputSeries.h"
#include "CInputSeriesContainer.h"
#include "CParSet.h"
#include "CReachPar.h"
#include "CStructure.h"
#include "CSubPar.h"
#include "charts/ChartConventions.h"
#include "charts/ChartPrinting.h"
#include "charts/ChartStack.h"
#include "land/LandscapeLegend.h"
#include "charts/ReachSelector.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/AngledLabel.h"
#include "platform/ChartDates.h"
#include "platform/ChartView.h"
#include "platform/Messages.h"
#include "platform/Printer.h"
#include "platform/SeriesColour.h"
#include "platform/Services.h"
#include "platform/FileEncoding.h"

namespace inputlayout {

Pies LayOutPies(int areaWidth, int side, int count) {
  Pies pies;
  pies.side = side;
  const int step = side + kPieGap;
  int column = 0, row = 0;
  for (int i = 0; i < count; ++i) {
    int x = kPieGap + column * step;
    // A new row when this pair would not fit; the first of a row always stays.
    if (column > 0 && areaWidth < x + side + 7) {
      ++row;
      column = 0;
      x = kPieGap;
    }
    const int top = kPieGap / 2 + row * (2 * side + kPieGap);
    pies.landUse.emplace_back(x, top, side, side);
    pies.deposition.emplace_back(x, top + side, side, side);
    pies.extent = pies.extent.expandedTo(QSize(x + side + 7, top + 2 * side + kPieGap / 2));
    ++column;
  }
  return pies;
}

int PieSide(int areaWidth, int count) {
  const int across = std::clamp(count, 1, 3);
  return std::clamp((areaWidth - 7 - kPieGap * across) / across, kSmallestPie, kLargestPie);
}

}  // namespace inputlayout

namespace {

const QString kLandUseTitle = QStringLiteral("Land Use Pie Chart");
const QString kDepositionTitle = QStringLiteral("Deposition Pie Chart");
const QString kNoTimeSeries = QStringLiteral("No Time Series Data Loaded!");
const QString kDataMissing = QStringLiteral("Data Missing");
const QString kChartHint = QStringLiteral("Click chart for more information");
const QString kSeriesHint = QStringLiteral("Click series for more information");
const QString kEnlargeHint = QStringLiteral("Double-click chart to enlarge / reduce");
const QColor kLime(0, 255, 0);
const QColor kGreen(0, 128, 0);
const QColor kPaleYellow(255, 255, 128);

// Positions of a reach's bars on the inverted reach axis: length above area.
constexpr double kLengthOffset = -0.2;
constexpr double kAreaOffset = 0.2;

int Trunc(double v) { return static_cast<int>(v); }

platform::ChartDescription PieChart(const QString& title) {
  platform::ChartDescription d;
  d.title = QStringList{title};
  d.titleShown = false;
  d.legend = false;
  d.margin = 0;
  d.panelColour = QColor(Qt::transparent);
  platform::SeriesDescription pie;
  pie.kind = platform::SeriesKind::Pie;
  pie.title = title;
  pie.valueDecimals = 2;
  d.series.push_back(std::move(pie));
  return d;
}

}  // namespace

TInputForm::TInputForm(Workspace& workspace, QWidget* parent) : TUpdatingForm(workspace, parent) {
  setWindowTitle(kCaption);
  windowtag::Set(*this, windowtag::Inputs);
  // High enough for the three stacked charts of "Time Series Data" to show
  // their axis titles and labels whole.
  setMinimumSize(795, 560);
  resize(900, 600);

  selector = new ReachSelector(this);
  selector->SetStreamsOnly();
  selector->SetReportReach([this](const CReach& reach) { ReportReach(reach); });
  connect(selector, &ReachSelector::SelectionChanged, this, [this] {
    stream_ = selector->Stream();
    CreatePieCharts();
  });

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setTabPosition(QTabWidget::South);
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  PageControl1->addTab(TabSheet1, QStringLiteral("Parameters"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Time Series Data"));

  // "Parameters": the reach chart beside the pies and the legend.
  Splitter1 = new QSplitter(Qt::Horizontal, TabSheet1);
  ReachChart = new platform::ChartView(Splitter1);
  ReachChart->setObjectName(QStringLiteral("ReachChart"));
  ReachChart->setToolTip(kSeriesHint);
  ReportClicks(ReachChart);
  Panel1 = new QFrame(Splitter1);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The reach chart keeps two fifths of the page as the window is resized,
  // so that its reach names and legend stay readable.
  Splitter1->setStretchFactor(0, 2);
  Splitter1->setStretchFactor(1, 3);
  ProLabel1 = new QLabel(QStringLiteral("Landscape unit and Deposition Percentages"), Panel1);
  ProLabel1->setObjectName(QStringLiteral("ProLabel1"));
  ProLabel1->setAlignment(Qt::AlignCenter);
  ProLabel1->setWordWrap(true);
  QFont bold = ProLabel1->font();
  bold.setBold(true);
  ProLabel1->setFont(bold);
  ScrollBox1 = new QScrollArea(Panel1);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pieArea_ = new QWidget;
  ScrollBox1->setWidget(pieArea_);
  // The legend: a colour square and the short name of every landscape unit,
  // then the deposition pies' two colours with their names.
  QStringList names;
  if (const CParSet* p = workspace.parSet.get()) {
    for (int k = 0; k < p->landscapeUnitCount; ++k)
      names << platform::FromFileText(p->landscapeShortNames.at(static_cast<std::size_t>(k)));
    const CSubPar blank(p->landscapeUnitCount);
    for (std::size_t d = 0; d < blank.deposition.Size(); ++d) names << platform::FromFileText(blank.deposition.GetName(d));
  }
  legendColours_ = landlegend::UnitColours(static_cast<int>(names.size()));
  LandLegend = new LandscapeLegend(LandscapeLegend::Kind::Swatches, names, legendColours_, Panel1);
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(7, 7, 7, 7);
  panel->addWidget(ProLabel1);
  panel->addWidget(ScrollBox1, 1);
  panel->addWidget(LandLegend);
  auto* sheet1 = new QHBoxLayout(TabSheet1);
  sheet1->setContentsMargins(0, 0, 0, 0);
  sheet1->addWidget(Splitter1);

  ScrollBox1->viewport()->installEventFilter(this);

  // "Time Series Data": rainfall, air temperature and soil moisture deficit.
  Chart1 = new platform::ChartView(TabSheet2);
  Chart2 = new platform::ChartView(TabSheet2);
  Chart3 = new platform::ChartView(TabSheet2);
  TimeCombo = new QComboBox(TabSheet2);
  TimeCombo->setObjectName(QStringLiteral("TimeCombo"));
  TimeCombo->setMinimumWidth(160);
  TimeCombo->hide();
  TimeCombo->setEnabled(false);
  connect(TimeCombo, &QComboBox::activated, this, &TInputForm::TimeComboChange);
  auto* sheet2 = new QVBoxLayout(TabSheet2);
  sheet2->setContentsMargins(1, 1, 1, 4);
  sheet2->setSpacing(7);
  int tag = 0;
  for (platform::ChartView* chart : {Chart1, Chart2, Chart3}) {
    chart->setObjectName(QStringLiteral("Chart%1").arg(++tag));
    chart->setToolTip(kEnlargeHint);
    chart->setMouseTracking(true);
    chart->viewport()->setMouseTracking(true);
    sheet2->addWidget(chart, 1);
    connect(chart, &platform::ChartView::DoubleClicked, this, [this, chart] { ChartDblClick(chart); });
    connect(chart, &platform::ChartView::MouseMoved, this, [this, chart](const QPoint& pos) { ChartMouseMove(chart, pos); });
    connect(chart->chart(), &QChart::plotAreaChanged, this, &TInputForm::EqualisePlotHeights, Qt::QueuedConnection);
    connect(chart->chart(), &QChart::plotAreaChanged, this, &TInputForm::AlignPlotEdges, Qt::QueuedConnection);
  }
  sheet2->addWidget(TimeCombo, 0, Qt::AlignRight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(selector->streamBox, 0, Qt::AlignRight);

  Splitter1->setSizes({width() * 2 / 5, width() - width() * 2 / 5});

  connect(PageControl1, &QTabWidget::currentChanged, this, &TInputForm::PageControl1Change);

  selector->SetNetwork(workspace.systemStructure);
  stream_ = selector->Stream();
  CreatePieCharts();
  PageControl1Change(0);
}

TInputForm::~TInputForm() = default;

void TInputForm::UpdateReach(const CReach& reach) {
  // Only where the stream box is offered: the "Parameters" page of a network of several streams.
  if (PageControl1->currentIndex() != 0 || selector->streamBox->count() < 2) return;
  selector->FollowReach(reach);
}

void TInputForm::Redraw() {
  FillReachChart();
  LayOutPiesAndLegend();
}

void TInputForm::showEvent(QShowEvent* event) {
  TUpdatingForm::showEvent(event);
  if (MainWindowLink* main = workspace.mainWindow) main->ChildWindowShown();
  LayOutPiesAndLegend();
}

void TInputForm::resizeEvent(QResizeEvent* event) {
  TUpdatingForm::resizeEvent(event);
  LayOutPiesAndLegend();
}

void TInputForm::EqualisePlotHeights() {
  // The rainfall chart's legend takes room from its plot: each chart gets the
  // room its title, labels and legend need on top of one plot height, so the
  // three plots are equally high.
  auto* sheet = static_cast<QBoxLayout*>(TabSheet2->layout());
  const platform::ChartView* charts[] = {Chart1, Chart2, Chart3};
  int shown = 0, room = 0, overhead = 0;
  for (const platform::ChartView* c : charts)
    if (c->isVisible()) {
      ++shown;
      room += c->height();
      overhead += c->height() - c->PlotRect().height();
    }
  if (shown < 2) return;
  const int plot = (room - overhead) / shown;
  if (plot <= 0) return;
  for (int i = 0; i < 3; ++i) {
    const int stretch = charts[i]->isVisible() ? plot + charts[i]->height() - charts[i]->PlotRect().height() : 1;
    if (std::abs(sheet->stretch(i) - stretch) > 1) sheet->setStretch(i, stretch);
  }
}

void TInputForm::AlignPlotEdges() {
  // The shown charts share one day axis: one plot left edge and width,
  // whatever their value labels.
  std::vector<platform::ChartView*> shown;
  for (platform::ChartView* chart : {Chart1, Chart2, Chart3}) {
    if (chart->isVisible())
      shown.push_back(chart);
    else
      chart->SetExtraMargins(0, 0);
  }
  ChartStack::AlignPlotEdges(shown);
}

bool TInputForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == ScrollBox1->viewport())
    LayOutPiesAndLegend();
  return TUpdatingForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// "Parameters"

void TInputForm::CreatePieCharts() {
  for (QWidget* w : landUseCharts) delete w;
  for (QWidget* w : depositionCharts) delete w;
  for (QWidget* w : reachLabels) delete w;
  landUseCharts.clear();
  depositionCharts.clear();
  reachLabels.clear();
  for (std::size_t i = 0; i < stream_.reaches.size(); ++i) {
    auto pie = [this](const QString& name) {
      auto* chart = new platform::ChartView(pieArea_);
      chart->setObjectName(name);
      chart->setToolTip(kChartHint);
      ReportClicks(chart);
      chart->show();
      return chart;
    };
    landUseCharts.push_back(pie(QStringLiteral("LandUseChart%1").arg(i + 1)));
    depositionCharts.push_back(pie(QStringLiteral("DepositionChart%1").arg(i + 1)));
    auto* label = new platform::AngledLabel(pieArea_);
    label->setFont(QFont(QStringLiteral("Arial")));
    label->SetAngle(90);
    label->show();
    reachLabels.push_back(label);
  }
  FillReachChart();
  LayOutPiesAndLegend();
}

void TInputForm::FillReachChart() {
  const ChartSettings settings = ReadChartSettings(workspace);
  const CParSet* p = workspace.parSet.get();
  const int units = p ? p->landscapeUnitCount : 0;
  // The legend's colours on every pie: unit k always has colour k, and the
  // deposition slices take the two colours after the units'.
  const std::vector<QColor> colours = landlegend::UnitColours(units + 2);

  platform::ChartDescription chart;
  chart.title = QStringList{QStringLiteral("Reach Length and Catchment Area")};
  chart.titleShown = false;
  chart.backgroundGradient = settings.backgrounds;
  chart.gradientDirection = platform::GradientDirection::RightLeft;
  chart.gradientEnd = settings.colour ? chartconv::kLightBlue : chartconv::kGray;
  chart.threeD = settings.bars3D;
  if (settings.bars3D) chart.plotColour = settings.colour ? kPaleYellow : QColor(Qt::white);
  chart.legend = true;
  chart.legendPlace = platform::LegendPlace::Bottom;
  chart.legendReversed = true;
  chart.left.inverted = true;
  chart.left.title = QStringLiteral("Reach");
  chart.left.grid = false;
  chart.bottom.title = QStringLiteral("metres");
  chart.bottom.titleColour = settings.colour ? QColor(Qt::red) : QColor(Qt::black);
  chart.bottom.minimum = 0.0;
  chart.bottom.grid = false;
  chart.top.title = QString::fromUtf8("km²");
  chart.top.titleColour = settings.colour ? kGreen : QColor(Qt::black);
  chart.top.minimum = 0.0;
  chart.top.grid = false;
  const int n = static_cast<int>(stream_.reaches.size());
  chart.left.minimum = -0.5;
  chart.left.maximum = std::max(n, 1) - 0.5;

  platform::SeriesDescription effluent;
  effluent.kind = platform::SeriesKind::Point;
  effluent.title = QStringLiteral("Effluent");
  effluent.colour = settings.colour ? QColor(Qt::blue) : chartconv::kGray;
  effluent.marker = platform::MarkerShape::Diamond;
  effluent.markerSize = 12;
  platform::SeriesDescription length;
  length.kind = platform::SeriesKind::HorizontalBar;
  length.title = QStringLiteral("Reach Length");
  length.colour = settings.colour ? QColor(Qt::red) : QColor(96, 96, 96);
  length.gradientBars = settings.gradientBars;
  length.barWidth = 0.4;
  length.valueDecimals = 1;
  platform::SeriesDescription area = length;
  area.title = QStringLiteral("Area");
  area.colour = settings.colour ? kLime : QColor(192, 192, 192);
  area.horizontalAxis = platform::AxisSide::Top;
  area.valueDecimals = 3;

  for (int i = 0; i < n; ++i) {
    const std::string& id = stream_.reaches[static_cast<std::size_t>(i)].id;
    const CReachPar* reach = nullptr;
    const CSubPar* sub = nullptr;
    if (p) {
      if (auto r = p->reachPars.find(id); r != p->reachPars.end()) reach = &r->second;
      if (auto s = p->subPars.find(id); s != p->subPars.end()) sub = &s->second;
    }
    const QString name = platform::FromFileText(reach ? reach->name : stream_.reaches[static_cast<std::size_t>(i)].name);
    chart.left.categories.emplace_back(i, name);

    // Land use: one slice per unit, in the legend's colour, whatever its share.
    platform::ChartDescription landUse = PieChart(kLandUseTitle);
    platform::ChartDescription deposition = PieChart(kDepositionTitle);
    for (platform::ChartDescription* d : {&landUse, &deposition}) d->series[0].patterns = !settings.colour;
    if (sub) {
      platform::SeriesDescription& slices = landUse.series[0];
      for (int k = 0; k < units && static_cast<std::size_t>(k) < sub->landscapePercent.Size(); ++k) {
        slices.points.append(QPointF(k, sub->landscapePercent.GetValue(static_cast<std::size_t>(k))));
        slices.labels.append(platform::FromFileText(p->landscapeLongNames.at(static_cast<std::size_t>(k))));
        slices.pointColours.push_back(colours[static_cast<std::size_t>(k)]);
      }
      platform::SeriesDescription& dep = deposition.series[0];
      for (std::size_t d = 0; d < sub->deposition.Size() && d < 2; ++d) {
        dep.points.append(QPointF(static_cast<double>(d), sub->deposition.GetValue(d)));
        dep.labels.append(platform::FromFileText(sub->deposition.GetName(d)));
        dep.pointColours.push_back(colours[static_cast<std::size_t>(units) + d]);
      }
    }
    if (static_cast<std::size_t>(i) < landUseCharts.size()) {
      landUseCharts[static_cast<std::size_t>(i)]->SetDescription(landUse);
      depositionCharts[static_cast<std::size_t>(i)]->SetDescription(deposition);
      reachLabels[static_cast<std::size_t>(i)]->SetText(name);
    }

    // The reach's length and its sub-catchment's area; a diamond at the end
    // of the length bar when its effluent is switched on.
    const double metres = reach ? reach->parameters.GetValue(CReachPar::Param::Length) : 0.0;
    const double km2 = sub && sub->parameters.Size() > CSubPar::Param::Area
                           ? sub->parameters.GetValue(CSubPar::Param::Area)
                           : 0.0;
    length.points.append(QPointF(metres, i + kLengthOffset));
    length.labels.append(name);
    area.points.append(QPointF(km2, i + kAreaOffset));
    area.labels.append(name);
    if (reach && reach->effluentSwitch) {
      effluent.points.append(QPointF(metres, i + kLengthOffset));
      effluent.labels.append(QString::number(i + 1));
    }
  }
  chart.series.push_back(std::move(effluent));
  chart.series.push_back(std::move(length));
  chart.series.push_back(std::move(area));
  ReachChart->SetDescription(chart);
}

void TInputForm::LayOutPiesAndLegend() {
  const int areaWidth = ScrollBox1->viewport()->width();
  const int count = static_cast<int>(landUseCharts.size());
  const inputlayout::Pies pies = inputlayout::LayOutPies(areaWidth, inputlayout::PieSide(areaWidth, count), count);
  for (std::size_t i = 0; i < landUseCharts.size(); ++i) {
    landUseCharts[i]->setGeometry(pies.landUse[i]);
    depositionCharts[i]->setGeometry(pies.deposition[i]);
    // The reach's name, turned upright, left of the line between its two pies.
    platform::AngledLabel* label = reachLabels[i];
    const QSize size = label->sizeHint();
    label->setGeometry(pies.landUse[i].left() - size.width() - 2, pies.landUse[i].bottom() + 1 - size.height() / 2,
                       size.width(), size.height());
  }
  pieArea_->resize(pies.extent.expandedTo(QSize(areaWidth, 1)));
}

// ---------------------------------------------------------------------------
// Pages

bool TInputForm::TimeSeriesAllowed() const {
  if (const MainWindowLink* main = workspace.mainWindow) return main->RunMenuEnabled();
  return !workspace.inputSeries.series.empty();
}

void TInputForm::PageControl1Change(int page) {
  if (page != shownPage_ && !TimeSeriesAllowed()) {
    // The page stays.
    {
      QSignalBlocker block(PageControl1);
      PageControl1->setCurrentIndex(shownPage_);
    }
    platform::services().messages->Show(kDataMissing, kNoTimeSeries, platform::MsgIcon::Error,
                                        platform::MsgButtons::Ok);
    return;
  }
  shownPage_ = page;
  if (page == 1)
    TabSheet2Show();
  else
    TabSheet1Show();
}

void TInputForm::TabSheet1Show() {
  selector->streamBox->setVisible(selector->streamBox->count() > 1);
  FillReachChart();
  LayOutPiesAndLegend();
}

void TInputForm::TabSheet2Show() {
  selector->streamBox->hide();
  const CInputSeriesContainer& data = workspace.inputSeries;
  const int count = static_cast<int>(data.series.size());
  {
    QSignalBlocker block(TimeCombo);
    TimeCombo->clear();
    for (int i = 0; i < count; ++i)
      if (const CInputSeries* s = data.GetByIndex(i)) TimeCombo->addItem(platform::FromFileText(s->name));
    // The series the charts show.
    TimeCombo->setCurrentIndex(inputSetIndex_ >= 0 && inputSetIndex_ < count ? inputSetIndex_ : 0);
  }
  TimeCombo->setVisible(count >= 2);
  TimeCombo->setEnabled(count >= 2);
  if (!(Drawing() == drawnSeries_)) ShowTimeSeries();
}

void TInputForm::TimeComboChange(int index) {
  inputSetIndex_ = index;
  ShowTimeSeries();
}

// ---------------------------------------------------------------------------
// "Time Series Data"

const CInputSeries* TInputForm::ShownSeries() {
  const CInputSeriesContainer& data = workspace.inputSeries;
  const int count = static_cast<int>(data.series.size());
  // A set replaced by fewer series leaves no index past the end.
  if (count < 2 || inputSetIndex_ < 0 || inputSetIndex_ >= count) inputSetIndex_ = 0;
  return count > 0 ? data.GetByIndex(inputSetIndex_) : nullptr;
}

TInputForm::DrawnSeries TInputForm::Drawing() {
  DrawnSeries d;
  d.series = ShownSeries();
  d.index = inputSetIndex_;
  const CParSet* p = workspace.parSet.get();
  d.days = d.series ? std::min(p ? p->timeSteps : d.series->days, d.series->days) : 0;
  d.shortLayout = d.series && d.series->shortLayout;
  const ChartSettings settings = ReadChartSettings(workspace);
  d.dates = settings.dates;
  d.colour = settings.colour;
  d.backgrounds = settings.backgrounds;
  d.grids = settings.grids;
  return d;
}

void TInputForm::ShowTimeSeries() {
  drawnSeries_ = Drawing();
  const CInputSeries* g = drawnSeries_.series;
  const ChartSettings settings = ReadChartSettings(workspace);
  const CParSet* p = workspace.parSet.get();
  const dateCl::Date start = p ? p->startDate : dateCl::Date();
  const int days = drawnSeries_.days;
  const bool full = g && !g->shortLayout;
  if (TimeCombo->count() > inputSetIndex_) {
    QSignalBlocker block(TimeCombo);
    TimeCombo->setCurrentIndex(inputSetIndex_);
  }

  auto chart = [&](const QString& title, const QString& unit) {
    platform::ChartDescription d;
    chartconv::ApplyAppearance(d, settings, title, unit);
    d.gradientEnd = settings.colour ? chartconv::kLightBlue : chartconv::kGray;
    // With dates the day axis is fixed to the run; without, it fits the data.
    if (settings.dates) chartconv::ApplyDailyAxis(d, settings, start, days);
    return d;
  };
  const double firstX = chartconv::DailyFirstX(settings.dates, start);
  auto daily = [&](platform::SeriesKind kind, const QString& title, const QColor& colour, int column) {
    platform::SeriesDescription s;
    s.kind = kind;
    s.title = title;
    s.colour = colour;
    if (g) {
      std::vector<double> values(g->Column(column), g->Column(column) + days);
      s.points = chartconv::DailyPoints(values, firstX, days);
    }
    return s;
  };
  const QColor first = settings.colour ? QColor(Qt::red) : QColor(Qt::black);

  platform::ChartDescription rainfall = chart(QStringLiteral("Rainfall"), QStringLiteral("mm"));
  platform::SeriesDescription precipitation =
      daily(platform::SeriesKind::Bar, QStringLiteral("Actual Precipitation"), Qt::blue, kPrecipitation);
  precipitation.outline = false;
  precipitation.barWidth = 1.0;
  rainfall.series.push_back(std::move(precipitation));
  if (full) {
    platform::SeriesDescription her = daily(platform::SeriesKind::Bar, QStringLiteral("HER"), first, kHer);
    her.outlineColour = first;
    her.barWidth = 1.0;
    rainfall.series.push_back(std::move(her));
  }
  rainfall.legend = full;
  rainfall.legendPlace = platform::LegendPlace::Top;
  Chart1->SetDescription(rainfall);

  platform::ChartDescription air = chart(QStringLiteral("Air Temperature"), QStringLiteral("degrees C"));
  air.series.push_back(daily(platform::SeriesKind::FastLine, QStringLiteral("Air"), first, kAirTemperature));
  Chart2->SetDescription(air);

  platform::ChartDescription deficit = chart(QStringLiteral("Soil Moisture Deficit"), QStringLiteral("mm"));
  deficit.left.inverted = true;
  deficit.right.inverted = true;
  platform::SeriesDescription smd =
      daily(platform::SeriesKind::Area, QStringLiteral("Soil moisture deficit"), first, kSoilMoistureDeficit);
  smd.outline = false;
  deficit.series.push_back(std::move(smd));
  Chart3->SetDescription(deficit);
  Chart3->setVisible(full && (!enlargedChart_ || enlargedChart_ == Chart3));
}

void TInputForm::ChartDblClick(platform::ChartView* chart) {
  const bool enlarge = enlargedChart_ == nullptr;
  enlargedChart_ = enlarge ? chart : nullptr;
  const CInputSeries* g = ShownSeries();
  const bool full = g && !g->shortLayout;
  for (platform::ChartView* c : {Chart1, Chart2, Chart3}) {
    const bool available = c != Chart3 || full;
    c->setVisible(available && (!enlarge || c == chart));
  }
}

void TInputForm::ChartMouseMove(platform::ChartView* chart, const QPoint& pos) {
  const std::optional<QPointF> at = chart->ValueAt(pos);
  setWindowTitle(at ? chartconv::ReadoutCaption(ReadChartSettings(workspace).dates, at->x(), at->y()) : kCaption);
}

// ---------------------------------------------------------------------------
// Printing

bool TInputForm::PrintCharts() {
  platform::Printer& printer = *platform::services().printer;
  printer.SetOrientation(QPageLayout::Landscape);
  const ChartSettings settings = ReadChartSettings(workspace);
  if (PageControl1->currentIndex() != 1) {
    return PrintParameters(settings);
  }
  ChartPage page;
  if (enlargedChart_) {
    page.charts = {enlargedChart_};
  } else {
    for (platform::ChartView* c : {Chart1, Chart2, Chart3})
      if (!c->isHidden()) page.charts.push_back(c);
  }
  page.rows = static_cast<int>(page.charts.size());
  page.columns = 1;
  page.leftTitle = workspace.parSet ? platform::FromFileText(workspace.parSet->description) : QString();
  page.rightTitle = QStringLiteral("Input Time Series");
  page.documentName = kDocumentName;
  return PrintChartPage(printer, page, settings);
}

bool TInputForm::PrintParameters(const ChartSettings& settings) {
  platform::Printer& printer = *platform::services().printer;
  printer.SetTitle(kDocumentName);
  if (!printer.BeginDoc()) return false;
  QPainter& painter = printer.Canvas();
  const QRect area = printer.PageRect();
  const ChartPageLayout p = LayoutPrintedPage(painter.device(), area.width(), area.height(), settings, 1, 1);

  // The reach chart down the left quarter of the page, wide enough for its names.
  const int chartRight = p.W / 4 + p.left;
  const int chartTop = Trunc(p.top + p.band + p.vgap);
  const int chartBottom = chartTop + Trunc(p.usableHeight * 0.92 - p.vgap);
  const PageRect reachRect{p.left, chartTop, chartRight, chartBottom};
  painter.save();
  ReachChart->Print(painter, QRect(QPoint(reachRect.left, reachRect.top), QPoint(reachRect.right, reachRect.bottom)));
  painter.restore();

  // The pies in rows to the right of it, as large as the area between the
  // reach chart and the legend allows for up to four pairs across.
  QFont labelFont(QStringLiteral("Arial"));
  labelFont.setPointSize(10);
  const int labelRoom = 2 * QFontMetrics(labelFont, painter.device()).height();
  const int count = static_cast<int>(landUseCharts.size());
  const int across = std::clamp(count, 1, 4);
  const int down = (count + across - 1) / across;
  const int areaLeft = chartRight + p.hgap;
  const int areaRight = Trunc(p.W - p.right);
  const int areaBottom = Trunc(chartBottom - p.band - p.vgap);
  const int o = std::max(1, std::min((areaRight - areaLeft) / across - labelRoom,
                                     Trunc((areaBottom - chartTop) / (std::max(down, 1) * 2.3))));
  const int columnStep = o + labelRoom;
  const int rowStep = Trunc(2.3 * o);
  const int x0 = areaLeft + labelRoom;
  const int y0 = chartTop + Trunc(0.05 * o);
  std::vector<QRect> landUse, deposition;
  for (int i = 0; i < count; ++i) {
    const int x = (i % across) * columnStep + x0;
    const int y = (i / across) * rowStep + y0;
    landUse.emplace_back(x, y, o, o);
    deposition.emplace_back(x, Trunc(y + 1.1 * o), o, o);
  }

  // The legend along the bottom of the pie area, on white.
  const int legendLeft = chartRight + p.hgap;
  const int legendTop = Trunc(chartBottom - p.band);
  const int legendWidth = Trunc(p.usableWidth - p.W / 4 - p.hgap);
  const int legendHeight = Trunc(p.band);
  const std::vector<QColor>& colours = LegendColours();
  const int keys = std::min(LandLegend->Count(), static_cast<int>(colours.size()));
  // Up to five keys a row, each a square a fifth of the band high and its
  // name: fewer a row where the widest name needs it, and a smaller square
  // and font where the rows would not fit the band, never a name run into
  // the next key.
  int e = std::max(1, legendHeight / 5);
  int columns = 5;
  QFont legendFont(QStringLiteral("Arial"));
  for (;;) {
    legendFont.setPixelSize(e);
    const QFontMetricsF metrics(legendFont, painter.device());
    double widest = 0;
    for (int k = 0; k < keys; ++k) widest = std::max(widest, metrics.horizontalAdvance(LandLegend->Label(k)->text()));
    const double key = 3.2 * e + std::ceil(widest);  // margin, square, gap, name and a margin
    columns = std::clamp(static_cast<int>(legendWidth / key), 1, 5);
    const int rows = (keys + columns - 1) / columns;
    if ((key <= legendWidth && (2 * rows + 1) * e <= legendHeight) || e == 1) break;
    e = std::max(1, std::min(e - 1, Trunc(e * 0.9)));
  }
  const double slot = static_cast<double>(legendWidth) / columns;
  painter.save();
  painter.fillRect(QRect(legendLeft, legendTop, legendWidth, legendHeight), Qt::white);
  painter.setFont(legendFont);
  painter.setPen(QPen(Qt::black, 0));
  for (int k = 0; k < keys; ++k) {
    const int left = legendLeft + Trunc((k % columns) * slot + e);
    const int top = legendTop + (k / columns) * 2 * e + e;
    painter.setBrush(colours[static_cast<std::size_t>(k)]);
    painter.drawRect(left, top, e, e);
    painter.drawText(QPoint(legendLeft + Trunc((k % columns) * slot + 2.2 * e), top + painter.fontMetrics().ascent()),
                     LandLegend->Label(k)->text());
  }
  painter.restore();

  if (settings.chartFrame) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    const int frameRight = Trunc(p.W - p.right);
    const int f = Trunc(chartBottom - p.band - p.vgap);
    painter.drawPolyline(RectPoints({legendLeft, chartTop, frameRight, f}));
    painter.drawPolyline(RectPoints({legendLeft, f + p.vgap, frameRight, Trunc(f + p.vgap + p.band)}));
    painter.drawPolyline(RectPoints(reachRect));
    painter.restore();
  }

  ChartPage page;
  page.leftTitle = workspace.parSet ? platform::FromFileText(workspace.parSet->description) : QString();
  page.rightTitle = QStringLiteral("Reach Information");
  DrawPageTitles(painter, p, page, settings);

  // Each reach: its name turned upright beside its pies, no longer than the
  // two pies are high, then the pies.
  for (std::size_t i = 0; i < landUse.size(); ++i) {
    painter.save();
    const QString text = reachLabels[i]->Text();
    painter.setFont(ShrunkToFit(labelFont, painter.device(), [&](const QFontMetricsF& m) {
      return m.horizontalAdvance(text) <= deposition[i].bottom() - landUse[i].top();
    }));
    const QFontMetrics metrics = painter.fontMetrics();
    const int x = landUse[i].left() - labelRoom;
    const int y = Trunc(metrics.horizontalAdvance(text) / 2.0 + landUse[i].top() + 1.05 * o);
    painter.translate(x + metrics.ascent(), y);
    painter.rotate(-90);
    painter.drawText(0, 0, text);
    painter.restore();
    for (auto [chart, rect] : {std::pair{landUseCharts[i], landUse[i]}, std::pair{depositionCharts[i], deposition[i]}}) {
      painter.save();
      chart->Print(painter, rect);
      painter.restore();
    }
  }
  return printer.EndDoc();
}
