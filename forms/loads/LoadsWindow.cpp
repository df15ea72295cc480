/*
 * Supplies what every loads window has in common. The constructor fixes the landscape units once,
 * from the parameter set or else from the results. It also wires the reach selector so that each
 * selection change calls Redraw. Redraw snapshots its inputs into shown_, sets both titles, looks
 * up the reach's results set of this window's kind, hands it to the subclass's Fill, and then
 * snapshots again. InputsChanged compares a fresh snapshot with shown_, so a paint or an options
 * change rebuilds only when something read by the rebuild differs.
 */
#include "loads/LoadsWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QFont>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "CParSet.h"
#include "charts/ChartInputs.h"
#include "charts/ChartStack.h"
#include "CResultsGroup.h"
#include "land/LandscapeLegend.h"
#include "charts/ReachSelector.h"
#include "app/ResultsLookup.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "platform/ChartDescription.h"
#include "platform/ChartView.h"
#include "platform/FileEncoding.h"

namespace {

// Between the charts of a grid, across and down.
constexpr int kGridSpacing = 7;

// A negative i becomes a huge value when converted to size_t, so it falls past the end and gives
// an empty name just as a too-large index does.
QString NameAt(const std::vector<std::string>& names, int i) {
  return static_cast<std::size_t>(i) < names.size() ? platform::FromFileText(names[static_cast<std::size_t>(i)])
                                                    : QString();
}

}  // namespace

namespace loads {

// Built on the first call and shared afterwards. The position in the list is the flux index, so
// entry 1 must stay the store that kPdcStoreOverTime names; reordering entries would move units
// and data rows onto the wrong names.
const QStringList& LandFluxNames() {
  static const QStringList names = {
      QStringLiteral("Total PDC input"),          QStringLiteral("PDC store over time"),
      QStringLiteral("Total DOC input"),          QStringLiteral("Total DOC output"),
      QStringLiteral("Total DIC output"),         QStringLiteral("Organic layer PDC to DOC"),
      QStringLiteral("Mineral layer DOC input"),  QStringLiteral("Mineral layer DOC output"),
      QStringLiteral("Organic layer DIC output"), QStringLiteral("Mineral layer DIC input"),
      QStringLiteral("Mineral layer DIC output"), QStringLiteral("Organic layer DOC to SOC"),
      QStringLiteral("Organic layer SOC to DOC"), QStringLiteral("Organic layer DOC to DIC"),
      QStringLiteral("Organic layer SOC to DIC"), QStringLiteral("Organic layer PDC to DIC"),
      QStringLiteral("Mineral layer DOC to SOC"), QStringLiteral("Mineral layer SOC to DOC"),
      QStringLiteral("Mineral layer DOC to DIC"), QStringLiteral("Mineral layer SOC to DIC"),
      QStringLiteral("Organic layer PDC to SOC"),
  };
  return names;
}

}  // namespace loads

// kind_ selects which kind of results set Redraw looks up for the reach.
LoadsWindow::LoadsWindow(Workspace& workspace, QWidget* parent, const QString& caption, int tag,
                         resultfile::Kind kind)
    : ChartWindow(workspace, parent), kind_(kind) {
  setWindowTitle(caption);
  windowtag::Set(*this, tag);

  // The units of the parameter set in use now; without one, those of the results.
  if (const CParSet* parameters = workspace.parSet.get()) {
    // A negative count is clamped to 0, so both loops are skipped and the window shows no units.
    units_.count = std::max(parameters->landscapeUnitCount, 0);
    for (int i = 0; i < units_.count; ++i) {
      // A names list shorter than count yields empty names, so both name lists always hold exactly
      // count entries.
      units_.shortNames << NameAt(parameters->landscapeShortNames, i);
      units_.longNames << NameAt(parameters->landscapeLongNames, i);
    }
  } else if (workspace.calibrationResults) {
    units_.count = std::max(workspace.calibrationResults->landscapeUnitCount, 0);
    // The results give only the number of units, and empty names keep both lists the same length
    // as count.
    for (int i = 0; i < units_.count; ++i) units_.shortNames << QString(), units_.longNames << QString();
  }
  // One colour per unit whichever source gave the count; with neither source the count stays 0.
  units_.colours = landlegend::UnitColours(units_.count);

  Title1 = ChartStack::TitleLabel(this, "Title1");
  Title2 = ChartStack::TitleLabel(this, "Title2");
  Title2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  selector = new ReachSelector(this);
  selector->reachBox->setObjectName(QStringLiteral("LoadsReachCombo"));
  selector->numberCaption->setText(QStringLiteral("Select sub-catchment by number"));
  selector->nameCaption->setText(QStringLiteral("Select sub-catchment by name"));
  // Reach choices made in the selector are passed on through ReportReach.
  selector->SetReportReach([this](const CReach& reach) { ReportReach(reach); });
  connect(selector, &ReachSelector::SelectionChanged, this, &LoadsWindow::Redraw);
  // The selector picks up the workspace's current calibration results before the first Redraw.
  selector->FollowResults(workspace);
}

void LoadsWindow::Arrange(QWidget* charts, QWidget* legend) {
  QVBoxLayout* layout = ChartStack::ArrangeWindow(this, Title1, selector->streamBox, Title2, charts);
  if (legend) layout->addWidget(legend);
  layout->addWidget(selector->BuildBottomBar());
}

// widgetResizable lets the grid widen with the viewport, while the scroll area takes over once the
// window is smaller than the grid's minimum size. Turning off autofill on the viewport lets the
// window background show behind the grid.
void LoadsWindow::ArrangeGrid(QWidget* grid, QWidget* legend) {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ChartScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidget(grid);
  QVBoxLayout* layout = ChartStack::ArrangeWindow(this, Title1, selector->streamBox, Title2, scroll);
  // The legend between the reach selectors leaves the grid the room of a
  // row. There its height follows the width it has alone, not the height of
  // the single column it could shrink to, so the bar grows only where it is
  // too narrow for the legend's row.
  if (legend) legend->setSizePolicy(legend->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
  // The legend is handed to the bottom bar, where it sits between the selectors; a null legend is
  // passed on as is.
  layout->addWidget(selector->BuildBottomBar(legend));
}

// The selector catches up with the workspace's results before following the reach.
void LoadsWindow::UpdateReach(const CReach& reach) {
  selector->FollowResults(workspace);
  selector->FollowReach(reach);
}

const CResultsGroup* LoadsWindow::Results() const { return selector->Results(); }

// The user maxima are looked up by the charts' first titles, so the snapshot depends on the titles
// the charts carry now; a chart without a title contributes an empty string.
LoadsWindow::Shown LoadsWindow::Current() const {
  Shown s;
  s.calibration = workspace.calibrationResults.get();
  s.available = resultslookup::Available(s.calibration);
  s.settings = ReadChartSettings(workspace);
  std::vector<QString> titles;
  for (const platform::ChartView* chart : AllCharts()) titles.push_back(chart->Description().title.value(0));
  s.userMaxima = ChartInputs::UserMaxima(workspace, this, titles);
  return s;
}

// The title serves as both names of the chart's entry; the range is the one described for the left
// axis.
std::vector<AxisLimitWindow::Chart> LoadsWindow::LimitCharts() const {
  std::vector<Chart> charts;
  for (const platform::ChartView* view : AllCharts()) {
    const QString title = view->Description().title.value(0);
    const auto [minimum, maximum] = view->DescribedRange(platform::AxisSide::Left);
    charts.push_back({title, title, minimum, maximum});
  }
  return charts;
}

// A maximum is written only when the options hold one in force for this title; otherwise the
// description keeps its own maximum.
void LoadsWindow::ApplyUserMaximum(platform::ChartDescription& description) const {
  if (std::optional<double> user =
          workspace.axisLimits.MaximumInForce(ReadChartSettings(workspace), this, description.title.value(0)))
    description.left.maximum = *user;
}

// The defaulted comparison covers every field, including the results pointer, so new results,
// changed settings or a changed user maximum all count as a change.
bool LoadsWindow::InputsChanged() const { return !(Current() == shown_); }

void LoadsWindow::Redraw() {
  selector->FollowResults(workspace);
  shown_ = Current();
  Title1->setText(selector->StreamTitle());
  // Without a reach, set stays null and Fill still runs, clearing the charts.
  const CResultsSet* set =
      selector->HasReach() ? resultslookup::FindSet(Results(), selector->Reach().id, kind_) : nullptr;
  if (selector->HasReach())
    Title2->setText(resultslookup::ReachTitle(set, selector->Reach().id));
  else
    Title2->clear();
  // Fill gets the settings stored in shown_, so the charts match the snapshot that InputsChanged
  // later compares against.
  Fill(set, shown_.settings);
  // The charts' titles are known now: the limits they were drawn with.
  shown_ = Current();
}

platform::ChartDescription LoadsWindow::BarChart(const ChartSettings& settings, const QString& title,
                                                 const QString& unit) {
  platform::ChartDescription description;
  chartconv::ApplyAppearance(description, settings, title, unit);
  description.gradientEnd = chartconv::kLightBlue;
  description.threeD = settings.bars3D;
  // The value axis is anchored at 0, so bar heights compare across charts.
  description.left.minimum = 0.0;
  // Small charts: few labels, so that none is cut short, and the plot as
  // high as the chart lets it be, for the axis title beside it.
  description.left.labelSteps = 3;
  description.margin = 1;
  description.bottom.labels = false;
  description.legend = false;
  return description;
}

// columns must be at least 1. A new row starts at every multiple of columns. For example, count 5
// and columns 2 give rows of 2, 2 and 1 charts, and stretch 1 lets the lone last chart fill its
// row.
QWidget* LoadsWindow::MakeChartGrid(int count, int columns, const QSize& smallest) {
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("ChartArea"));
  auto* rows = new QVBoxLayout(area);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(kGridSpacing);
  QHBoxLayout* row = nullptr;
  for (int t = 0; t < count; ++t) {
    if (t % columns == 0) {
      row = new QHBoxLayout;
      row->setSpacing(kGridSpacing);
      rows->addLayout(row, 1);
    }
    auto* chart = new platform::ChartView(area);
    chart->setObjectName(QStringLiteral("Chart%1").arg(t + 1));
    // The tag is the chart's position in this grid. It equals its index in charts_ only when
    // charts_ was empty before the call.
    chart->setProperty("Tag", t);
    chart->setToolTip(QStringLiteral("Click series for more information"));
    chart->setMinimumSize(smallest);
    row->addWidget(chart, 1);
    ReportClicks(chart);
    charts_.push_back(chart);
  }
  return area;
}
