/*
 * Builds the time series window. The constructor lays out the title labels, the selector's stream
 * box and bottom bar, and a two-page stack of three charts, then draws once. Selection changes and
 * Redraw go through DrawSeries. DrawSeries records the current inputs in shown_ so InputsChanged
 * can compare later, holds the scenario group, sets the titles and has BuildChart describe each
 * chart. A tab change goes through SelectPage, which takes the three chart tags from kPageTags
 * before redrawing.
 */
#include "TimeSeries.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "CObsContainer.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "ChartPrinting.h"
#include "ChartStack.h"
#include "Options.h"
#include "ReachSelector.h"
#include "ResultsLookup.h"
#include "WindowTag.h"
#include "Workspace.h"
#include "mainmenu.h"
#include "platform/ChartDescription.h"
#include "platform/ChartView.h"
#include "platform/Services.h"

namespace {

const QString kSimulated = QStringLiteral("Simulated");
const QString kScenario = QStringLiteral("Scenario");
const QString kHerTitle = QStringLiteral("HER (mm)");
const QString kResultsFor = QStringLiteral("Results for Reach ");
const QString kNoResultsFor = QStringLiteral("No results for Reach ");
const QColor kScenarioGreen(0, 128, 0);

}  // namespace

// Built on the first call. Order matters: tag t reads row t - 1 of the reach's daily table, so tag
// 4 is DOC in row 3.
const std::vector<TTimeSeriesForm::Variable>& TTimeSeriesForm::Variables() {
  static const std::vector<Variable> variables = {
      {QStringLiteral("Discharge"), QStringLiteral("m³ / s")},
      {QStringLiteral("Volume"), QStringLiteral("m³")},
      {QStringLiteral("PDC"), QStringLiteral("mg C / l")},
      {QStringLiteral("DOC"), QStringLiteral("mg C / l")},
      {QStringLiteral("DIC"), QStringLiteral("mg C / l")},
      {QStringLiteral("Water temperature"), QStringLiteral("°C")},
  };
  return variables;
}

const std::vector<QString>& TTimeSeriesForm::VariableNames() {
  // Derived once from Variables in the same order, so names[i] names tag i + 1.
  static const std::vector<QString> names = [] {
    std::vector<QString> list;
    for (const Variable& v : Variables()) list.push_back(v.name);
    return list;
  }();
  return names;
}

TTimeSeriesForm::TTimeSeriesForm(Workspace& workspace, QWidget* parent) : ChartWindow(workspace, parent) {
  setWindowTitle(kCaption);
  windowtag::Set(*this, windowtag::TimeSeries);
  setMinimumSize(650, 500);
  resize(731, 505);

  TimeTitle1 = ChartStack::TitleLabel(this, "TimeTitle1");
  TimeTitle2 = ChartStack::TitleLabel(this, "TimeTitle2");
  TimeTitle2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  selector = new ReachSelector(this);
  TabControl1 = new ChartStack({QStringLiteral("Dissolved carbon"), QStringLiteral("Miscellaneous")}, 3, this,
                               kCaption);
  // The lambda reads the workspace's chart settings each time the stack asks, not once at
  // construction.
  TabControl1->SetSettingsSource([this] { return ReadChartSettings(this->workspace); });
  TabControl1->SetAlignedPlots(true);
  // The three chart pointers are taken once; changing page only changes which variables these same
  // charts show.
  Chart1 = TabControl1->Chart(0);
  Chart2 = TabControl1->Chart(1);
  Chart3 = TabControl1->Chart(2);

  auto* titles = new QHBoxLayout;
  titles->addWidget(TimeTitle1, 1);
  titles->addWidget(selector->streamBox);
  titles->addWidget(TimeTitle2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 4);
  layout->setSpacing(6);
  layout->addLayout(titles);
  layout->addWidget(TabControl1, 1);
  layout->addWidget(selector->BuildBottomBar());

  // The selector hands back the reach it settles on so the window can report it to the network
  // tool.
  selector->SetReportReach([this](const CReach& reach) { ReportReach(reach); });
  connect(selector, &ReachSelector::SelectionChanged, this, &TTimeSeriesForm::Redraw);
  connect(TabControl1, &ChartStack::TabChanged, this, &TTimeSeriesForm::SelectPage);

  // Draws at once so the window opens with charts for whatever the selector already holds.
  DrawSeries();
}

TTimeSeriesForm::~TTimeSeriesForm() = default;

// Pages other than 0 and 1 are ignored. The tab bar's signals are blocked while it is moved to
// match, so the move does not arrive as a second page change.
void TTimeSeriesForm::SelectPage(int page) {
  if (page < 0 || page > 1) return;
  if (TabControl1->Page() != page) {
    QSignalBlocker block(TabControl1->Tabs());
    TabControl1->Tabs()->setCurrentIndex(page);
  }
  // Page 1, for example, gives tags 2, 3 and 6: Volume, PDC and Water temperature.
  tags_.assign(std::begin(kPageTags[page]), std::end(kPageTags[page]));
  Redraw();
}

void TTimeSeriesForm::UpdateReach(const CReach& reach) {
  // The selector refreshes its results first, so the reach is looked up in the results loaded now.
  selector->FollowResults(workspace);
  selector->FollowReach(reach);
}

ChartInputs TTimeSeriesForm::Current() const { return ChartInputs::Now(workspace, this, VariableNames()); }

// Any difference between the inputs now and those recorded at the last draw means the charts no
// longer match.
bool TTimeSeriesForm::InputsChanged() const { return !(Current() == shown_); }

void TTimeSeriesForm::Redraw() { DrawSeries(); }

void TTimeSeriesForm::DrawSeries() {
  selector->FollowResults(workspace);
  // Recorded before building, so InputsChanged treats exactly these inputs as drawn.
  shown_ = Current();
  // Holding the group here keeps the sets the charts read alive even if the workspace replaces its
  // scenario.
  scenario_ = workspace.scenarioResults;
  const ChartSettings& settings = shown_.settings;

  TimeTitle1->setText(selector->StreamTitle());
  // With a reach chosen, the right title says whether the results shown have a set for it; without
  // a reach it is cleared.
  const CResultsSet* set = resultslookup::FindSet(selector->Results(), selector->Reach().id);
  if (selector->HasReach())
    TimeTitle2->setText((set ? kResultsFor : kNoResultsFor) + QString::fromStdString(selector->Reach().id));
  else
    TimeTitle2->clear();

  // Days from the results shown, never from a parameter set loaded since.
  const int days = resultslookup::Days(selector->Results());
  for (int k = 0; k < 3; ++k) BuildChart(k, settings, days);
}

void TTimeSeriesForm::BuildChart(int k, const ChartSettings& settings, int days) {
  // Chart k shows tag tags_[k]. Its results row and its Variables entry are both tag - 1.
  const int tag = tags_[static_cast<std::size_t>(k)];
  const int row = tag - 1;
  const Variable& variable = Variables()[static_cast<std::size_t>(row)];
  const std::string& reachId = selector->Reach().id;
  // Either set is null when no reach is chosen, the reach has no results, or, for the scenario,
  // shown_ marks none available. A null set leaves its series empty.
  const CResultsSet* calibration =
      selector->HasReach() ? resultslookup::FindSet(selector->Results(), reachId) : nullptr;
  const CResultsSet* scenario = selector->HasReach() && shown_.scenarioAvailable
                                    ? resultslookup::FindSet(scenario_.get(), reachId)
                                    : nullptr;
  // The x axis starts at the calibration's start date, else at the parameter set's, else at a
  // default-constructed date.
  const dateCl::Date start = calibration ? calibration->startDate
                                         : (workspace.parSet ? workspace.parSet->startDate : dateCl::Date());

  platform::ChartDescription description;
  chartconv::ApplyAppearance(description, settings, variable.name, variable.unit);
  chartconv::ApplyDailyAxis(description, settings, start, days);
  description.gradientEnd = settings.colour ? chartconv::kLightBlue : chartconv::kGray;
  description.panelColour = k == 0 ? QColor(192, 192, 192) : QColor(Qt::white);

  // With absolute maximums, the left axis tops out at this row's largest value over every reach
  // and day of the calibration and, when available, the scenario. Peaks of 12 and 15, for example,
  // give 15, so reaches share one scale.
  if (settings.absoluteMaximums) {
    float m = resultslookup::LargestReachDailyValue(selector->Results(), row, 0.0f);
    if (shown_.scenarioAvailable) m = resultslookup::LargestReachDailyValue(scenario_.get(), row, m);
    description.left.maximum = m;
  }
  // A maximum typed in the options window for this window and variable overrides the computed one.
  if (const TOptionsForm* options = workspace.forms.OptionsForm.data()) {
    if (std::optional<double> user = options->UserAxisMaximum(this, variable.name)) {
        description.left.maximum = *user;
    }
  }
  // Only the top chart carries the right axis, titled for HER and shown as the settings say.
  if (k == 0) {
    description.right.visible = settings.showHER;
    description.right.title = kHerTitle;
  }

  // Each run on its own days: a scenario may have been run over other dates.
  auto daily = [&](const QString& title, const QColor& colour, const CResultsSet* source, int sourceDays) {
    // Each run is placed from its own start date over its own day count, so a scenario over other
    // dates lines up by date.
    platform::SeriesDescription s;
    s.kind = platform::SeriesKind::FastLine;
    s.title = title;
    s.colour = colour;
    if (source)
      s.points = chartconv::DailyPoints(resultslookup::ReachDailyRow(source, row),
                                        chartconv::DailyFirstX(settings.dates, source->startDate), sourceDays);
    return s;
  };
  description.series.push_back(daily(kSimulated, Qt::blue, calibration, days));
  // The scenario uses its own group's day count, not the calibration's.
  description.series.push_back(daily(kScenario, kScenarioGreen, scenario, resultslookup::Days(scenario_.get())));

  // One series per observation set, in name order, on every chart; empty
  // unless the set observed this variable at this reach.
  for (const auto& [name, obs] : workspace.observedData.sets) {
    platform::SeriesDescription s;
    // Observed sets are drawn as lines on the top chart and as points on the other two.
    s.kind = k == 0 ? platform::SeriesKind::FastLine : platform::SeriesKind::Point;
    s.title = QString::fromStdString(name);
    s.colour = QColor(obs.red, obs.green, obs.blue);
    s.markerSize = 2;
    if (settings.plotObserved && selector->HasReach()) {
      for (const auto& item : obs.items) {
        // Only items named for this reach whose type equals the chart tag are plotted, so observed
        // DOC (type 4) lands on the DOC chart.
        if (item->GetName() != reachId || item->GetType() != tag) continue;
        // Only as many points as both lists hold are plotted, so a shorter value list is never
        // read past its end.
        const std::size_t n = std::min(item->dates.size(), item->values.size());
        for (std::size_t i = 0; i < n; ++i) {
          s.points.append(QPointF(chartconv::DailyX(settings.dates, start, item->dates[i]), item->values[i]));
        }
      }
    }
    description.series.push_back(std::move(s));
  }
  // Empty series stay in the description but are left out of the legend.
  for (platform::SeriesDescription& s : description.series) s.showInLegend = !s.points.isEmpty();
  description.legend = true;
  TabControl1->Chart(k)->SetDescription(description);
}

std::vector<AxisLimitWindow::Chart> TTimeSeriesForm::LimitCharts() const { return VariableCharts(*TabControl1, tags_); }

// Needs at least three tags. Each entry pairs the variable name with the first entry of the
// chart's title (empty when there is none) and the left axis's current range.
std::vector<AxisLimitWindow::Chart> TTimeSeriesForm::VariableCharts(const ChartStack& stack,
                                                                    const std::vector<int>& tags) {
  std::vector<Chart> charts;
  for (int k = 0; k < 3; ++k) {
    const platform::ChartView* view = stack.Chart(k);
    const Variable& variable = Variables()[static_cast<std::size_t>(tags[static_cast<std::size_t>(k)] - 1)];
    const auto [minimum, maximum] = view->AxisRange(platform::AxisSide::Left);
    charts.push_back({variable.name, view->Description().title.value(0), minimum, maximum});
  }
  return charts;
}

void TTimeSeriesForm::PrintCharts() {
  // Prints with the current title texts and the chart settings as read at the time of printing.
  PrintChartStack(*TabControl1, TimeTitle1->text(), TimeTitle2->text(), kDocumentName, kZoomedDocumentName,
                  ReadChartSettings(workspace));
}
