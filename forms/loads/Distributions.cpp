/*
 * Builds the distributions window and redraws it from the workspace's calibration results.
 * DrawDistributions is the single rebuild path. It takes the results' network into the reach
 * selector and finds the result set of the chosen reach. Then, for each of the three charts, it
 * builds a histogram chart of that variable's daily values and fills the matching grid column from
 * the whole-run statistic tables. shownMaxima_ keeps the y-axis limits of the last rebuild, so a
 * paint can tell when the options window changed them. Printing copies the grid's cell texts
 * rather than the widget.
 */
#include "loads/Distributions.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include <QComboBox>

#include "CResultsGroup.h"
#include "charts/ChartConventions.h"
#include "charts/ChartInputs.h"
#include "charts/ChartPrinting.h"
#include "charts/ChartStack.h"
#include "CResultsSet.h"
#include "loads/Histogram.h"
#include "charts/ReachSelector.h"
#include "app/ResultsLookup.h"
#include "charts/TimeSeries.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/ChartView.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"

namespace {

// The time series window's variables (row of the daily in-stream table + 1):
// the name is the chart's title and grid heading, the unit the chart's foot.
const TTimeSeriesForm::Variable& VariableAt(int variable) {
  // Callers pass ChartVariable's result, which is a time series page tag less one.
  return TTimeSeriesForm::Variables()[static_cast<std::size_t>(variable)];
}

// Row r (1 to 9) of the grid is headed by entry r-1; the tables array in FillStatistics must keep
// this same order.
const char* const kStatRows[] = {"Mean",  "Maximum",  "Minimum",            "Median",         "Range",
                                 "Variance", "Standard Deviation", "Standard Error", "95%"};

// Whole-run value of one statistic, if the table has it.
const double* WholeRun(const CResultsSet::StatTable& table, int variable) {
  // A table too short to hold the whole-run period gives null, and the cell is then left blank.
  if (table.size() <= static_cast<std::size_t>(results::kWholeRunPeriod)) return nullptr;
  const auto& row = table[results::kWholeRunPeriod];
  // Likewise a whole-run row that has no column for this variable gives null.
  return static_cast<std::size_t>(variable) < row.size() ? &row[static_cast<std::size_t>(variable)] : nullptr;
}

}  // namespace

TDistForm::TDistForm(Workspace& workspace, QWidget* parent) : TUpdatingForm(workspace, parent) {
  setWindowTitle("Distributions");
  setToolTip("Click series for more information");
  windowtag::Set(*this, windowtag::Distributions);
  resize(900, 630);

  DistTitle1 = ChartStack::TitleLabel(this, "DistTitle1");
  DistTitle2 = ChartStack::TitleLabel(this, "DistTitle2");
  DistTitle2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The selector reports its reach through ReportReach, and any change of its selection rebuilds
  // the window.
  selector = new ReachSelector(this);
  selector->reachBox->setObjectName("DistReachCombo");
  selector->SetReportReach([this](const CReach& reach) { ReportReach(reach); });
  connect(selector, &ReachSelector::SelectionChanged, this, &TDistForm::DrawDistributions);

  TabControl1 = new QTabBar(this);
  TabControl1->setObjectName("TabControl1");
  TabControl1->addTab("Dissolved carbon");
  TabControl1->addTab("Miscellaneous");
  // A tab change changes which variables ChartVariable returns, so every chart and grid column is
  // rebuilt.
  connect(TabControl1, &QTabBar::currentChanged, this, &TDistForm::DrawDistributions);

  Chart1 = new platform::ChartView(this);
  Chart2 = new platform::ChartView(this);
  Chart3 = new platform::ChartView(this);
  Chart1->setObjectName("Chart1");
  Chart2->setObjectName("Chart2");
  Chart3->setObjectName("Chart3");
  for (platform::ChartView* chart : {Chart1, Chart2, Chart3}) {
    chart->setToolTip("Click series for more information");
    ReportClicks(chart);
  }

  // There are 10 rows by 4 columns: row 0 holds the variable names, column 0 the statistic names,
  // and columns 1 to 3 belong to Chart1 to Chart3.
  StatsTable = new QTableWidget(10, 4, this);
  StatsTable->setObjectName("StatsTable");
  StatsTable->horizontalHeader()->hide();
  StatsTable->verticalHeader()->hide();
  StatsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StatsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StatsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StatsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StatsTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  StatsTable->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Long variable names ("Water temperature") wrap in the heading row rather than being cut short.
  StatsTable->setWordWrap(true);
  // Only the heading row sizes to its wrapped contents; the statistic rows share the rest of the
  // height equally.
  StatsTable->verticalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 4; ++column) {
      auto* cell = new QTableWidgetItem;
      const bool heading = row == 0 || column == 0;
      // Only column 0 is left-aligned; the variable names in row 0 are right-aligned over their
      // numbers.
      cell->setTextAlignment(heading && column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
      if (heading) {
        QFont f = cell->font();
        f.setBold(true);
        cell->setFont(f);
        cell->setBackground(palette().button());
      }
      StatsTable->setItem(row, column, cell);
    }
  for (int row = 1; row < 10; ++row) StatsTable->item(row, 0)->setText(kStatRows[row - 1]);
  // Must run after the cells and their bold fonts exist, since it measures with the heading cell's
  // font.
  const int gridWidth = FitStatisticsColumns();

  auto* titles = new QHBoxLayout;
  titles->addWidget(DistTitle1, 1);
  titles->addWidget(selector->streamBox);
  titles->addWidget(DistTitle2, 1);

  auto* grid = new QGridLayout;
  grid->setSpacing(7);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->addWidget(Chart1, 0, 0);
  grid->addWidget(Chart2, 0, 1);
  grid->addWidget(Chart3, 1, 0);
  grid->addWidget(StatsTable, 1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(titles);
  layout->addWidget(TabControl1);
  layout->addLayout(grid, 1);
  layout->addWidget(selector->BuildBottomBar());
  // The charts and the grid share the width: at its least the window leaves
  // the grid the width its headings need.
  const QMargins margins = layout->contentsMargins();
  // Two equally stretched grid columns give the statistics grid half the width, hence 2 *
  // gridWidth. For example, with margins 9 + 9, spacing 7 and gridWidth 400, the result is 825,
  // which exceeds 720.
  setMinimumSize(std::max(kLeastWidth, margins.left() + margins.right() + grid->spacing() + 2 * gridWidth),
                 kLeastHeight);

  // Draws once at construction, so the titles, grid column names and empty charts appear before
  // any results exist.
  DrawDistributions();
}

int TDistForm::FitStatisticsColumns() {
  // The bold heading font is resolved against the table's font, so any attribute the item leaves
  // unset comes from the table.
  const QFontMetricsF headings(StatsTable->item(0, 0)->font().resolve(StatsTable->font()));
  const QFontMetricsF values(StatsTable->font());
  // Text is laid out in fractions of a pixel: a column as wide as its text
  // rounded down would wrap it.
  const auto pixels = [](qreal width) { return static_cast<int>(std::ceil(width)) + 1; };
  // As the grid's cells pad their text, and the grid line each takes.
  const int padding =
      2 * (StatsTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StatsTable) + 1) +
      (StatsTable->showGrid() ? 1 : 0);
  // Width of the widest statistic name, measured in the bold heading font.
  int first = 0;
  for (const char* row : kStatRows)
    first = std::max(first, pixels(headings.horizontalAdvance(QString::fromLatin1(row))));
  // A value column holds the widest word of any variable's heading, whose
  // words wrap, and the widest value the three digits can write.
  int column = 0;
  // Each width is rounded up and given one pixel by pixels, so a value never wraps from a
  // fractional overflow.
  for (const QString& value : {QStringLiteral("-0.000888"), QStringLiteral("-8.88E-88")})
    column = std::max(column, pixels(values.horizontalAdvance(value)));
  for (const TTimeSeriesForm::Variable& variable : TTimeSeriesForm::Variables())
    for (const QString& word : variable.name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      column = std::max(column, pixels(headings.horizontalAdvance(word)));
  StatsTable->setColumnWidth(0, first + padding);
  // The heading column plus three padded value columns plus the frame on both sides. For example,
  // first 120, padding 6 and column 70 give 126 + 228 + 2 * frameWidth.
  const int width = first + padding + 3 * (column + padding) + 2 * StatsTable->frameWidth();
  StatsTable->setMinimumWidth(width);
  return width;
}

// Only the selector is told; a reach change then comes back through its SelectionChanged
// connection.
void TDistForm::UpdateReach(const CReach& reach) { selector->FollowReach(reach); }

std::vector<QString> TDistForm::ChartVariableNames() const {
  std::vector<QString> names;
  // The names are in chart order; the user maxima list is matched to the charts by position.
  for (int c = 0; c < 3; ++c) names.push_back(VariableAt(ChartVariable(c)).name);
  return names;
}

std::vector<AxisLimitWindow::Chart> TDistForm::LimitCharts() const {
  std::vector<Chart> charts;
  const platform::ChartView* views[3] = {Chart1, Chart2, Chart3};
  const std::vector<QString> names = ChartVariableNames();
  for (int c = 0; c < 3; ++c) {
    // The left axis range as currently described is what the options window sees as this chart's
    // limits.
    const auto [minimum, maximum] = views[c]->DescribedRange(platform::AxisSide::Left);
    charts.push_back({names[std::size_t(c)], views[c]->Description().title.value(0), minimum, maximum});
  }
  return charts;
}

void TDistForm::DrawUnderOptions() {
  // A rebuild happens only when the limits differ from those last drawn, since this check runs on
  // every paint.
  if (ChartInputs::UserMaxima(workspace, this, ChartVariableNames()) != shownMaxima_) DrawDistributions();
}

void TDistForm::paintEvent(QPaintEvent* event) {
  // Checked on each paint, so a limit changed in the options window shows when the window next
  // paints.
  DrawUnderOptions();
  TUpdatingForm::paintEvent(event);
}

void TDistForm::showEvent(QShowEvent* event) {
  TUpdatingForm::showEvent(event);
  // The main window may be absent; when present it is told before the rebuild.
  if (MainWindowLink* main = workspace.mainWindow) main->ChildWindowShown();
  DrawDistributions();
}

bool TDistForm::PrintCharts() {
  ChartPage page;
  page.charts = {Chart1, Chart2, Chart3};
  page.rows = 2;
  page.columns = 2;
  page.leftTitle = DistTitle1->text();
  page.rightTitle = DistTitle2->text();
  page.documentName = kDocumentName;
  // The statistics grid in the fourth rectangle, drawn from its cells: the
  // grid on the screen is left as it is.
  page.cells.push_back([this](QPainter& painter, const QRect& target) { PaintStatistics(painter, target); });
  // Chart settings are read at print time, so the page uses the current look.
  return PrintChartPage(*platform::services().printer, page, ReadChartSettings(workspace));
}

void TDistForm::PaintStatistics(QPainter& painter, const QRect& target) const {
  PrintedGrid grid;
  // The current cell texts, blanks included, are copied, so the printed grid matches the screen.
  for (int row = 0; row < StatsTable->rowCount(); ++row) {
    QStringList texts;
    for (int column = 0; column < StatsTable->columnCount(); ++column) texts << StatsTable->item(row, column)->text();
    grid.push_back(texts);
  }
  PaintPrintedGrid(painter, target, grid);
}

int TDistForm::ChartVariable(int chart) const {
  // The charts of each tab show the time series window's variables of that tab.
  return TTimeSeriesForm::kPageTags[TabControl1->currentIndex() == 1 ? 1 : 0][chart] - 1;
}

void TDistForm::DrawDistributions() {
  const std::shared_ptr<CResultsGroup> results = workspace.calibrationResults;
  // The reaches offered are those of the network the results were made on.
  std::shared_ptr<const CStructure> network = results ? results->structure : nullptr;
  // The networks are compared by pointer, and SetNetwork is called only when the results' network
  // object changes.
  if (network != shownNetwork_) {
    shownNetwork_ = network;
    selector->SetNetwork(network);
  }

  DistTitle1->setText(selector->StreamTitle());
  const CResultsSet* set = nullptr;
  if (selector->HasReach()) {
    // A reach without its own results gives a null set: the charts are left without bars and the
    // grid is blanked.
    set = resultslookup::FindSet(results.get(), selector->Reach().id);
    DistTitle2->setText(resultslookup::ReachTitle(set, selector->Reach().id));
  } else {
    DistTitle2->clear();
  }

  // Stored before drawing, so DrawUnderOptions compares against the limits actually applied here.
  shownMaxima_ = ChartInputs::UserMaxima(workspace, this, ChartVariableNames());
  platform::ChartView* charts[3] = {Chart1, Chart2, Chart3};
  for (int c = 0; c < 3; ++c) {
    platform::ChartDescription description = DistributionChart(ChartVariable(c), set);
    // A list shorter than three, or an empty entry, leaves that chart's maximum automatic.
    if (static_cast<std::size_t>(c) < shownMaxima_.size() && shownMaxima_[std::size_t(c)])
      description.left.maximum = *shownMaxima_[std::size_t(c)];
    charts[c]->SetDescription(description);
    // Grid column c + 1 belongs to chart c; column 0 holds the statistic names.
    FillStatistics(c + 1, ChartVariable(c), set);
  }
}

platform::ChartDescription TDistForm::DistributionChart(int variable, const CResultsSet* set) const {
  const ChartSettings look = ReadChartSettings(workspace);
  platform::ChartDescription description;
  description.title = QStringList{VariableAt(variable).name};
  description.foot = VariableAt(variable).unit;
  description.legend = false;
  description.backgroundGradient = look.backgrounds;
  // The gradient ends light blue in colour mode and gray otherwise.
  description.gradientEnd = look.colour ? chartconv::kLightBlue : chartconv::kGray;
  description.threeD = look.bars3D;
  // The plot is coloured only for 3D bars: yellow in colour mode, white otherwise.
  if (look.bars3D) description.plotColour = look.colour ? QColor(255, 255, 128) : QColor(Qt::white);

  description.left.title = "Relative Frequency";
  description.left.minimum = 0.0;
  description.left.grid = look.grids;
  description.bottom.grid = look.grids;
  description.right.title = "Cumulative Frequency";
  description.right.minimum = 0.0;
  description.right.maximum = 1.0;
  description.right.grid = false;

  platform::SeriesDescription bars;
  bars.kind = platform::SeriesKind::Bar;
  bars.title = "Relative frequency";
  bars.colour = look.colour ? QColor(Qt::red) : QColor(128, 128, 128);
  bars.gradientBars = look.gradientBars;
  bars.barWidth = 1.0;
  bars.showInLegend = false;
  platform::SeriesDescription line;
  line.kind = platform::SeriesKind::FastLine;
  line.title = "Cumulative frequency";
  line.colour = look.colour ? QColor(Qt::blue) : QColor(Qt::black);
  line.verticalAxis = platform::AxisSide::Right;
  line.showInLegend = false;

  const auto days = resultslookup::ReachDailyRow(set, variable);
  const histogram::Histogram h = histogram::Distribution(days);
  // With no daily values the computed histogram is not read at all.
  if (!days.empty()) {
    // Each bar spans its bin; the cumulative line climbs from the minimum
    // to each bin's upper edge. A constant series is one bar at its value.
    const int used = h.width > 0 ? histogram::kDistributionBins : 1;
    // The line starts at zero at the minimum, so it rises through each bin.
    line.points.append(QPointF(h.minimum, 0.0));
    for (int k = 0; k < used; ++k) {
      // Each bar is centred in its bin: with a lower bound of 2.0 and a width of 0.5, the bar
      // stands at 2.25.
      bars.points.append(QPointF(h.Bound(k) + h.width / 2, h.shares[k]));
      line.points.append(QPointF(h.Bound(k + 1), h.cumulative[k]));
    }
  } else {
    // No days to count: the frequencies' own range, as the cumulative axis
    // has, and no values along the bottom (its scale would be made up).
    description.left.maximum = 1.0;
    // The left axis is fixed to 0 to 1 like the right one, since no frequencies exist.
    description.bottom.labels = false;
  }
  description.series.push_back(std::move(bars));
  description.series.push_back(std::move(line));
  return description;
}

void TDistForm::FillStatistics(int column, int variable, const CResultsSet* set) {
  StatsTable->item(0, column)->setText(VariableAt(variable).name);
  // Without a set the heading is still written and the values are cleared, so another reach's
  // numbers never linger.
  if (!set) {
    for (int row = 1; row < 10; ++row) StatsTable->item(row, column)->setText(QString());
    return;
  }
  // The order must match kStatRows: mean, maximum, minimum, median, range, variance, standard
  // deviation, standard error and 95%.
  const CResultsSet::StatTable* tables[9] = {&set->statMean,     &set->statMaximum, &set->statMinimum,
                                             &set->statMedian,   &set->statRange,   &set->statVariance,
                                             &set->statStdDev,   &set->statStdError, &set->statUpper95};
  for (int row = 1; row < 10; ++row) {
    const double* value = WholeRun(*tables[row - 1], variable);
    // A value the table lacks is shown blank; the others use FormatGeneral with 3 digits, the
    // widths that FitStatisticsColumns allowed for.
    StatsTable->item(row, column)->setText(value ? platform::FormatGeneral(*value, 3) : QString());
  }
}
