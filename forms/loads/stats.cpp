/*
 * Displays statistics already held in the results; nothing is computed here. There are nine tabbed
 * grids: eight hold period statistics, by month and by simulated year, and the ninth holds
 * percentiles, all taken from the chosen reach's results set. FormShow points the selector at the
 * network of the calibration results, or else the system structure, fills the grids and headers,
 * and only then sets shown. Selection changes and Redraw act only while shown is true, and closing
 * clears it, so a closed window ignores them until it is shown again.
 */
#include "loads/stats.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "CResultsGroup.h"
#include "app/ResultsLookup.h"
#include "app/Workspace.h"
#include "charts/ReachSelector.h"
#include "loads/GridCell.h"
#include "platform/NumberFormat.h"

namespace {

// Tab names in grid order; the first eight match the member tables listed in ShowCurrentReach, and
// the ninth is the percentile grid.
const char* const kPageNames[] = {"Mean",     "Minimum",  "Maximum",            "Median",         "Range",
                                  "Variance", "Standard deviation", "Standard error", "Percentile"};
const char* const kPeriodNames[] = {"Whole Period", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul",          "Aug", "Sep", "Oct", "Nov", "Dec"};
// One row per percentile level, plus the header row.
constexpr int kPercentileRows = static_cast<int>(std::size(results::kPercentileLevels)) + 1;

// Entry [row][v] of a table; empty text when the table does not hold it.
QString Value(const CResultsSet::StatTable* table, int row, int v) {
  // A null table, or a row or column the table lacks, gives empty text, so cells with nothing to
  // show are cleared instead of keeping earlier values.
  if (!table || row < 0 || row >= static_cast<int>(table->size())) return {};
  const auto& line = (*table)[row];
  if (v < 0 || v >= static_cast<int>(line.size())) return {};
  return TfrmStats::FormatStat(line[v]);
}

}  // namespace

TfrmStats::TfrmStats(Workspace& workspace, QWidget* parent) : TUpdatingForm(workspace, parent) {
  setWindowTitle("Simple statistics");
  windowtag::Set(*this, windowtag::TimeSeries);

  selector = new ReachSelector(this);
  PageControl1 = new QTabWidget(this);
  const int valueColumns = static_cast<int>(columnNames.size());
  for (int g = 0; g < 9; ++g) {
    // This row count suits the percentile grid; FillStatGrid resets the count of the other grids
    // on each fill.
    auto* grid = new QTableWidget(kPercentileRows, valueColumns + 1);
    grid->setObjectName(QString("StringGrid%1").arg(g + 1));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // The row labels, the values and the widest heading ("Water
    // temperature") side by side without a scroll bar.
    grid->setColumnWidth(0, 90);
    for (int c = 1; c <= valueColumns; ++c) grid->setColumnWidth(c, 86);
    // Overrides the width the loop gave the last value column, which holds the widest heading.
    grid->setColumnWidth(valueColumns, 132);
    PageControl1->addTab(grid, kPageNames[g]);
    grids.push_back(grid);
  }
  Label1 = new QLabel("NOTE: Statistics are not calculated when sample size is < 5", this);

  NoResultsLabel = new QLabel(this);
  QFont bold = NoResultsLabel->font();
  bold.setBold(true);
  NoResultsLabel->setFont(bold);
  NoResultsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* top = new QHBoxLayout;
  top->addWidget(selector->streamBox);
  top->addStretch();
  top->addWidget(NoResultsLabel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(Label1);
  layout->addWidget(selector->BuildBottomBar());
  selector->numberCaption->setText("Select reach by number");
  selector->nameCaption->setText("Select reach by name");
  // Wide enough for every page's tab: none hides behind scroll arrows.
  const QMargins m = layout->contentsMargins();
  // The width the tab bar wants, plus the layout margins and a small slack; the window is never
  // narrower than 688.
  const int tabsWidth = PageControl1->tabBar()->sizeHint().width() + m.left() + m.right() + 4;
  setFixedSize(std::max(688, tabsWidth), 560);

  selector->SetReportReach([this](const CReach& r) { ReportReach(r); });
  // Before the first show, a selection change leaves the grids alone.
  connect(selector, &ReachSelector::SelectionChanged, this, [this] {
    if (shown) ShowCurrentReach();
  });
}

void TfrmStats::showEvent(QShowEvent* event) {
  TUpdatingForm::showEvent(event);
  FormShow();
}

void TfrmStats::closeEvent(QCloseEvent* event) {
  shown = false;
  TUpdatingForm::closeEvent(event);
}

void TfrmStats::FormShow() {
  const auto& group = workspace.calibrationResults;
  // The calibration results' own structure is used when they have one, so the reaches offered are
  // those the results were computed on.
  selector->SetNetwork(group && group->structure ? group->structure
                                                 : std::shared_ptr<const CStructure>(workspace.systemStructure));
  // Listed even for a single stream.
  selector->streamBox->setVisible(selector->streamBox->count() > 0);
  ShowCurrentReach();
  SetColumnHeaders();
  shown = true;
}

void TfrmStats::Redraw() {
  if (shown) FormShow();
}

void TfrmStats::UpdateReach(const CReach& reach) {
  selector->FollowReach(reach);
  ShowCurrentReach();
}

void TfrmStats::ShowCurrentReach() {
  const CResultsSet* set =
      selector->HasReach() ? resultslookup::FindSet(workspace.calibrationResults.get(), selector->Reach().id)
                           : nullptr;
  // The label is shown only when a reach is chosen but the results hold no set for it.
  NoResultsLabel->setText(selector->HasReach() && !set ? resultslookup::ReachTitle(set, selector->Reach().id)
                                                       : QString());
  // Pointers to member tables, in the same order as grids 0 to 7.
  const CResultsSet::StatTable CResultsSet::*tables[] = {
      &CResultsSet::statMean,     &CResultsSet::statMinimum, &CResultsSet::statMaximum, &CResultsSet::statMedian,
      &CResultsSet::statRange,    &CResultsSet::statVariance, &CResultsSet::statStdDev, &CResultsSet::statStdError};
  // Without a set every table is null, so all value cells are blanked.
  for (int g = 0; g < 8; ++g) FillStatGrid(set ? &(set->*tables[g]) : nullptr, *grids[g]);
  FillPercentileGrid(set ? &set->statPercentile : nullptr, *grids[8]);
}

void TfrmStats::FillStatGrid(const CResultsSet::StatTable* table, QTableWidget& grid) {
  QStringList labels;
  for (const char* name : kPeriodNames) labels << name;
  // Every set of a group holds the group's year list.
  if (const CResultsGroup* group = workspace.calibrationResults.get())
    for (int year : group->simulatedYears) labels << QString::number(year);
  // A header row, then 13 period rows, then one row per simulated year: 3 years give 13 + 3 + 1 =
  // 17 rows.
  grid.setRowCount(static_cast<int>(labels.size()) + 1);
  for (int k = 0; k < labels.size(); ++k) {
    SetGridCell(grid, 0, k + 1, labels[k]);
    // Column 0 holds the labels, so with 7 columns v runs from 0 to 5 over the table's six values.
    for (int v = 0; v + 1 < grid.columnCount(); ++v) SetGridCell(grid, v + 1, k + 1, Value(table, k, v));
  }
}

void TfrmStats::FillPercentileGrid(const CResultsSet::StatTable* table, QTableWidget& grid) {
  for (int i = 0; i < static_cast<int>(std::size(results::kPercentileLevels)); ++i) {
    // The level times 0.01 with two decimals: a level of 50 would read 0.50.
    SetGridCell(grid, 0, i + 1, platform::FormatFixed(results::kPercentileLevels[i] * 0.01, 5, 2));
    for (int v = 0; v + 1 < grid.columnCount(); ++v) SetGridCell(grid, v + 1, i + 1, Value(table, i, v));
  }
}

void TfrmStats::SetColumnHeaders() {
  for (QTableWidget* grid : grids) {
    // The corner cell above the row labels stays empty.
    SetGridCell(*grid, 0, 0, QString());
    for (int c = 0; c < columnNames.size(); ++c) SetGridCell(*grid, c + 1, 0, columnNames[c]);
  }
}

QString TfrmStats::FormatStat(double value) { return platform::FormatFixed(value, 5, 4); }
