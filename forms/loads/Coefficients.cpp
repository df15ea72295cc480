/*
 * Shows a grid of fit statistics (R², Nash-Sutcliffe, RMSE %, relative error and pair count) for
 * flow, PDC, DOC and DIC at the reach picked in a ReachSelector, read from the calibration
 * results. Radio buttons choose between means of multiple daily values and all data, and between
 * all observed-data sources and one source picked in cbSources. Each such change recomputes the
 * fit statistics on the results group and refills the grid. Redraw only mirrors the choice stored
 * in the results group, and shownStream_ records which stream the source list was last filled for.
 */
#include "loads/Coefficients.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "loads/GridCell.h"
#include "editors/ParEditCommon.h"
#include "charts/ReachSelector.h"
#include "app/ResultsLookup.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/NumberFormat.h"
#include "platform/FileEncoding.h"

namespace {

// A label column plus five statistic columns; of the nine rows, only the header and the four
// variable rows are written.
constexpr int kColumns = 6;
constexpr int kRows = 9;
// Observed-data variable of each grid row (code - 1): flow, PDC, DOC, DIC.
constexpr int kRowVariable[] = {0, 2, 3, 4};
const char* const kRowNames[] = {"Flow", "PDC", "DOC", "DIC"};
// RMSE is a percentage of the observed mean, RE a mean percentage.
const char* const kColumnNames[] = {"R²", "N-S", "RMSE %", "RE %", "#"};

// A statistic counts as missing when it is NaN or equals the kFitNotComputed sentinel, and both
// cases show as N/A.
bool NotComputed(double value) { return std::isnan(value) || value == results::kFitNotComputed; }

// Entry `i` of a fit list, "not computed" past its end.
double Entry(const std::vector<double>& list, int i) {
  // The index is an observed-data variable, so a short list or a negative index yields the
  // sentinel instead of reading out of range.
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : results::kFitNotComputed;
}

}  // namespace

TfrmCoefficients::TfrmCoefficients(Workspace& workspace, QWidget* parent) : TUpdatingForm(workspace, parent) {
  setWindowTitle("Coefficients");
  windowtag::Set(*this, windowtag::TimeSeries);
  setFixedSize(643, 535);

  QFont bold = font();
  bold.setBold(true);
  MassTitle1 = new QLabel(this);
  MassTitle1->setFont(bold);
  MassTitle1->setWordWrap(true);  // a long stream name on more lines, not cut
  MassTitle2 = new QLabel(this);
  MassTitle2->setFont(bold);
  MassTitle2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  selector = new ReachSelector(this);

  sgCoeff = new QTableWidget(kRows, kColumns, this);
  sgCoeff->horizontalHeader()->hide();
  sgCoeff->verticalHeader()->hide();
  sgCoeff->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgCoeff->setSelectionMode(QAbstractItemView::NoSelection);
  sgCoeff->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgCoeff->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sgCoeff->setColumnWidth(0, 90);
  for (int c = 1; c < kColumns; ++c) sgCoeff->setColumnWidth(c, 100);
  for (int r = 0; r < kRows; ++r) sgCoeff->setRowHeight(r, 24);
  Label1 = new QLabel("NOTE: Coefficients with sample size < 5 are excluded", this);

  gbMeans = new QGroupBox("Multiple daily values", this);
  rbObsMeans = new QRadioButton("Use means", gbMeans);
  rbObsAll = new QRadioButton("Use all data", gbMeans);
  // Means and all sources are the starting choice; Redraw later overwrites both from the results
  // group.
  rbObsMeans->setChecked(true);
  auto* meansLayout = new QVBoxLayout(gbMeans);
  meansLayout->addWidget(rbObsMeans);
  meansLayout->addWidget(rbObsAll);

  gbSource = new QGroupBox("Coefficients source", this);
  rbCombined = new QRadioButton("Use all sources", gbSource);
  rbSingle = new QRadioButton("Use a single source", gbSource);
  cbSources = new QComboBox(gbSource);
  rbCombined->setChecked(true);
  // Stays disabled until the single-source button is chosen; rbCombinedClick and Redraw keep it in
  // step.
  cbSources->setEnabled(false);
  auto* sourceLayout = new QVBoxLayout(gbSource);
  sourceLayout->addWidget(rbCombined);
  sourceLayout->addWidget(rbSingle);
  sourceLayout->addWidget(cbSources);

  btnOK = new QPushButton("OK", this);

  auto* titles = new QHBoxLayout;
  titles->addWidget(MassTitle1, 1);
  titles->addWidget(selector->streamBox);
  titles->addWidget(MassTitle2, 1);
  auto* reachGroup = new QGroupBox("Display reach", this);
  auto* reachLayout = new QVBoxLayout(reachGroup);
  reachLayout->addWidget(selector->BuildBottomBar());
  auto* options = new QHBoxLayout;
  options->addWidget(gbMeans);
  options->addWidget(gbSource);
  options->addStretch();
  options->addWidget(btnOK, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(titles);
  layout->addWidget(sgCoeff, 1);
  layout->addWidget(Label1);
  layout->addWidget(reachGroup);
  layout->addLayout(options);

  selector->SetReportReach([this](const CReach& r) { ReportReach(r); });
  connect(selector, &ReachSelector::SelectionChanged, this, [this] {
    // The source list is refilled for a new stream only, so a reach change
    // keeps the chosen source.
    if (selector->Stream().id != shownStream_) FillReachList();
    ShowCoefficients();
  });
  connect(rbCombined, &QRadioButton::clicked, this, [this] { rbCombinedClick(0); });
  connect(rbSingle, &QRadioButton::clicked, this, [this] { rbCombinedClick(1); });
  connect(rbObsMeans, &QRadioButton::clicked, this, [this] { rbObsMeansClick(2); });
  connect(rbObsAll, &QRadioButton::clicked, this, [this] { rbObsMeansClick(3); });
  connect(cbSources, &QComboBox::activated, this, [this] { cbSourcesChange(); });
  // The frame closes with the window, not only its contents.
  connect(btnOK, &QPushButton::clicked, this, [this] { pareditor::CloseEditorWindow(*this); });

  // Order matters: the network must be set before FillReachList reads the selector's stream, and
  // that before ShowCoefficients reads its reach.
  TakeNetwork();
  FillReachList();
  ShowCoefficients();
}

void TfrmCoefficients::TakeNetwork() {
  const auto& group = workspace.calibrationResults;
  // Prefers the structure stored with the calibration results, falling back to the workspace's
  // system structure when there are no results or they carry none.
  selector->SetNetwork(group && group->structure ? group->structure
                                                 : std::shared_ptr<const CStructure>(workspace.systemStructure));
}

void TfrmCoefficients::UpdateReach(const CReach& reach) { selector->FollowReach(reach); }

void TfrmCoefficients::FillReachList() {
  // Recorded so the selector handler can tell a stream change from a reach change within the same
  // stream.
  shownStream_ = selector->Stream().id;
  MassTitle1->setText(selector->StreamTitle());
  cbSources->clear();
  for (const std::string& name : workspace.observedData.GetNames()) cbSources->addItem(platform::FromFileText(name));
  // Selects the first source, or none when there are no observed-data names.
  cbSources->setCurrentIndex(cbSources->count() > 0 ? 0 : -1);
}

void TfrmCoefficients::showEvent(QShowEvent* event) {
  TUpdatingForm::showEvent(event);
  if (MainWindowLink* main = workspace.mainWindow) main->ChildWindowShown();
  ShowCurrent();
}

void TfrmCoefficients::Redraw() {
  // ShowCurrent refills the source list, which resets its selection, so the stored source is
  // applied only after it.
  ShowCurrent();
  // A redraw recomputes nothing: the buttons take the choice of the fit the
  // grid shows, whoever computed it last (the main window, after a run or a
  // load, with all sources; or these buttons).
  const CResultsGroup* group = workspace.calibrationResults.get();
  const int source = group ? group->fitSetIndex : -1;
  // A stored index outside the list, including -1, shows as all sources. For example, fitSetIndex
  // 2 with three sources checks rbSingle and selects entry 2.
  sourceIndex = source >= 0 && source < cbSources->count() ? source : -1;
  (sourceIndex >= 0 ? rbSingle : rbCombined)->setChecked(true);
  cbSources->setEnabled(sourceIndex >= 0);
  if (sourceIndex >= 0) cbSources->setCurrentIndex(sourceIndex);
  (!group || group->fitDailyMeans ? rbObsMeans : rbObsAll)->setChecked(true);
}

void TfrmCoefficients::ShowCurrent() {
  // Both option groups are shown only with more than one observed-data set.
  const bool several = workspace.observedData.sets.size() > 1;
  gbSource->setVisible(several);
  gbMeans->setVisible(several);
  TakeNetwork();
  FillReachList();
  ShowCoefficients();
}

void TfrmCoefficients::ShowCoefficients() {
  // Without a reach the set is null, and every statistic cell shows N/A.
  const CResultsSet* set =
      selector->HasReach() ? resultslookup::FindSet(workspace.calibrationResults.get(), selector->Reach().id)
                           : nullptr;
  MassTitle2->setText(selector->HasReach() ? resultslookup::ReachTitle(set, selector->Reach().id) : QString());
  // Header names go in row 0, columns 1 to 5; column 0 of each variable row holds the variable's
  // name.
  for (int c = 1; c < kColumns; ++c) SetGridCell(*sgCoeff, c, 0, kColumnNames[c - 1]);
  for (int r = 0; r < 4; ++r) {
    // Grid row r + 1 shows observed variable v, so PDC in grid row 2 reads entry 2 of each fit
    // list and entry 1 is never shown.
    const int v = kRowVariable[r];
    SetGridCell(*sgCoeff, 0, r + 1, kRowNames[r]);
    const double none = results::kFitNotComputed;
    SetGridCell(*sgCoeff, 1, r + 1, FormatStatistic(set ? Entry(set->fitR2, v) : none));
    SetGridCell(*sgCoeff, 2, r + 1, FormatStatistic(set ? Entry(set->fitNashSutcliffe, v) : none));
    SetGridCell(*sgCoeff, 3, r + 1, FormatStatistic(set ? Entry(set->fitRmsePercent, v) : none));
    SetGridCell(*sgCoeff, 4, r + 1, FormatStatistic(set ? Entry(set->fitRelativeError, v) : none));
    // The pair count is stored as a double and is shown as a whole number.
    SetGridCell(*sgCoeff, 5, r + 1, FormatCount(set ? Entry(set->fitPairCount, v) : none));
  }
}

QString TfrmCoefficients::FormatStatistic(double value) {
  if (NotComputed(value)) return "N/A";
  return platform::FormatFixed(value, 8, 3);
}

QString TfrmCoefficients::FormatCount(double value) {
  if (NotComputed(value)) return "N/A";
  // Very large counts go through FormatGeneral instead of the long long cast.
  if (std::fabs(value) >= 1e15) return platform::FormatGeneral(std::trunc(value), 15);
  return QString::number(static_cast<long long>(std::trunc(value)));
}

// Tag 0 means all sources and tag 1 a single one. Both buttons are set by hand so the pair stays
// exclusive, and then the fit is recomputed.
void TfrmCoefficients::rbCombinedClick(int tag) {
  rbCombined->setChecked(tag == 0);
  rbSingle->setChecked(tag == 1);
  cbSources->setEnabled(rbSingle->isChecked());
  cbSourcesChange();
}

// Tags 2 and 3 continue rbCombinedClick's numbering: 2 means use means, 3 means use all data.
void TfrmCoefficients::rbObsMeansClick(int tag) {
  rbObsMeans->setChecked(tag == 2);
  rbObsAll->setChecked(tag == 3);
  cbSourcesChange();
}

void TfrmCoefficients::cbSourcesChange() {
  // -1 asks CalcFitStatistics for all sources combined.
  sourceIndex = rbSingle->isChecked() ? cbSources->currentIndex() : -1;
  // Recomputing needs both results and a parameter set; without either, the grid is only redrawn
  // from the existing statistics.
  if (workspace.calibrationResults && workspace.parSet)
    workspace.calibrationResults->CalcFitStatistics(*workspace.parSet, sourceIndex, rbObsMeans->isChecked(),
                                                    &workspace.observedData);
  ShowCoefficients();
}
