/*
 * Shared base of the in-stream chart windows: one ChartStack of three charts with two tab pages, a
 * reach selector and two title labels. A page choice sets tags_, which map each chart to a
 * variable and its results row; Redraw then rebuilds. A rebuild keeps the inputs with TakeInputs
 * and builds each chart from ChartBase before handing it over with SetChart. InputsChanged
 * compares the current inputs with those kept so that a rebuild happens only when something
 * differs. LimitCharts and PrintCharts read back what the stack shows.
 */
#include "charts/InStreamCharts.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <optional>

#include "CResultsGroup.h"
#include "app/ResultsLookup.h"
#include "app/Workspace.h"
#include "charts/ChartPrinting.h"
#include "charts/ChartStack.h"
#include "charts/ReachSelector.h"
#include "platform/ChartDescription.h"
#include "platform/ChartView.h"

const std::vector<InStreamChartWindow::Variable>& InStreamChartWindow::Variables() {
  // The order is fixed: entry i is the variable of chart tag i + 1 and of results row i, so tag 4
  // is row 3, "DOC".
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

const std::vector<QString>& InStreamChartWindow::VariableNames() {
  // Built once, on first use, from Variables, so the two lists keep the same order.
  static const std::vector<QString> names = [] {
    std::vector<QString> list;
    for (const Variable& v : Variables()) list.push_back(v.name);
    return list;
  }();
  return names;
}

InStreamChartWindow::InStreamChartWindow(Workspace& workspace, QWidget* parent, const QString& caption,
                                         const QString& documentName, const QString& zoomedDocumentName)
    : ChartWindow(workspace, parent), documentName_(documentName), zoomedDocumentName_(zoomedDocumentName) {
  setWindowTitle(caption);
  TimeTitle1 = ChartStack::TitleLabel(this, "TimeTitle1");
  TimeTitle2 = ChartStack::TitleLabel(this, "TimeTitle2");
  TimeTitle2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  selector = new ReachSelector(this);
  TabControl1 =
      new ChartStack({QStringLiteral("Dissolved carbon"), QStringLiteral("Miscellaneous")}, 3, this, caption);
  TabControl1->SetSettingsSource([this] { return ReadChartSettings(this->workspace); });
  // The three charts share an x axis, so their plot areas are given one left edge and width.
  TabControl1->SetAlignedPlots(true);
  Chart1 = TabControl1->Chart(0);
  Chart2 = TabControl1->Chart(1);
  Chart3 = TabControl1->Chart(2);

  selector->SetReportReach([this](const CReach& reach) { ReportReach(reach); });
  connect(selector, &ReachSelector::SelectionChanged, this, &InStreamChartWindow::Redraw);
  // The stack reports a tab change; SelectPage sets the tags and rebuilds.
  connect(TabControl1, &ChartStack::TabChanged, this, &InStreamChartWindow::SelectPage);
}

InStreamChartWindow::~InStreamChartWindow() = default;

QVBoxLayout* InStreamChartWindow::ArrangeCharts() {
  return ChartStack::ArrangeWindow(this, TimeTitle1, selector->streamBox, TimeTitle2, TabControl1);
}

void InStreamChartWindow::SelectPage(int page) {
  // Only pages 0 and 1 have a row in kPageTags; any other value is ignored.
  if (page < 0 || page > 1) return;
  if (TabControl1->Page() != page) {
    // Blocking the tab bar's signals while its index is set stops the change from coming back here
    // through TabChanged.
    QSignalBlocker block(TabControl1->Tabs());
    TabControl1->Tabs()->setCurrentIndex(page);
  }
  // Page 1, for example, gives tags 2, 3, 6: Volume, PDC and Water temperature.
  tags_.assign(std::begin(kPageTags[page]), std::end(kPageTags[page]));
  Redraw();
}

void InStreamChartWindow::UpdateReach(const CReach& reach) {
  selector->FollowResults(workspace);
  selector->FollowReach(reach);
}

ChartInputs InStreamChartWindow::Current() const { return ChartInputs::Now(workspace, this, VariableNames()); }

bool InStreamChartWindow::InputsChanged() const { return !(Current() == shown_); }

void InStreamChartWindow::TakeInputs() {
  selector->FollowResults(workspace);
  shown_ = Current();
  // Holding the shared pointer keeps the scenario's results alive while its series are shown, even
  // if the workspace replaces them.
  scenario_ = workspace.scenarioResults;
}

platform::ChartDescription InStreamChartWindow::ChartBase(int k, const ChartSettings& settings) const {
  const int row = ChartTag(k) - 1;
  const Variable& variable = Variables()[static_cast<std::size_t>(row)];
  platform::ChartDescription description;
  chartconv::ApplyAppearance(description, settings, variable.name, variable.unit);
  // Built from the settings at every rebuild, so colour off and on again
  // brings the light blue back.
  description.gradientEnd = settings.colour ? chartconv::kLightBlue : chartconv::kGray;
  // Only the first chart gets a gray panel; the other two are white.
  description.panelColour = k == 0 ? QColor(192, 192, 192) : QColor(Qt::white);

  if (settings.absoluteMaximums) {
    // From the runs that completed only: with neither, the axis scales itself
    // to what is drawn (the observations), as without the option.
    std::optional<float> m;
    // The largest so far (0 before any) is passed on, so m ends as the larger of the two runs'
    // values; the scenario counts only while it is shown.
    for (const CResultsGroup* group : {selector->Results(), shown_.scenarioAvailable ? Scenario() : nullptr})
      if (resultslookup::Available(group)) m = resultslookup::LargestReachDailyValue(group, row, m.value_or(0.0f));
    if (m) description.left.maximum = *m;
  } else if (std::optional<double> user = workspace.axisLimits.MaximumInForce(settings, this, variable.name)) {
    description.left.maximum = *user;
  }
  return description;
}

void InStreamChartWindow::SetChart(int k, platform::ChartDescription& description) {
  // Set on every rebuild, so a series that gains points comes back into the legend.
  for (platform::SeriesDescription& s : description.series) s.showInLegend = !s.points.isEmpty();
  description.legend = true;
  TabControl1->Chart(k)->SetDescription(description);
}

std::vector<AxisLimitWindow::Chart> InStreamChartWindow::LimitCharts() const {
  std::vector<Chart> charts;
  for (int k = 0; k < 3; ++k) {
    const platform::ChartView* view = TabControl1->Chart(k);
    const Variable& variable = Variables()[static_cast<std::size_t>(ChartTag(k) - 1)];
    // The left axis's range as the chart describes it, together with the variable's name and the
    // title's first line, lets the user's axis limits be matched to each chart.
    const auto [minimum, maximum] = view->DescribedRange(platform::AxisSide::Left);
    charts.push_back({variable.name, view->Description().title.value(0), minimum, maximum});
  }
  return charts;
}

bool InStreamChartWindow::PrintCharts() {
  // The settings are read afresh for the print rather than taken from the inputs of the last
  // rebuild.
  return PrintChartStack(*TabControl1, TimeTitle1->text(), TimeTitle2->text(), documentName_, zoomedDocumentName_,
                         ReadChartSettings(workspace));
}
