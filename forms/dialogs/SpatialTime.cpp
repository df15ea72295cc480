/*
 * Lets the user assign the current parameter set's reaches to the workspace's input series, one
 * chosen series at a time. The combo lists the series by file name. Choosing one records it by
 * name in chosen_ and fills the right list with the reaches CModel::DrivingDataOf resolves to it.
 * The left list holds the reaches that resolve to no series. Every move rebuilds both lists,
 * reselects an entry, updates the arrow buttons and rewrites the chosen series' columnNames from
 * the right list, so the series changes at once. The left list is rebuilt only on show.
 */
#include "dialogs/SpatialTime.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "CModel.h"
#include "app/FileText.h"
#include "app/Workspace.h"

TSpatialTimeForm::TSpatialTimeForm(Workspace& workspace, QWidget* parent)
    : PreparedDialog(parent), workspace_(workspace) {
  setObjectName("SpatialTimeForm");
  setWindowTitle("Spatially distributed time series");
  setFixedSize(441, 333);
  Label3 = new QLabel("Time series:", this);
  Label3->setGeometry(8, 12, 80, 16);
  SpatialCombo = new QComboBox(this);
  SpatialCombo->setObjectName("SpatialCombo");
  SpatialCombo->setGeometry(92, 8, 341, 22);
  SrcLabel = new QLabel("Unassigned:", this);
  SrcLabel->setGeometry(8, 40, 150, 16);
  SrcList = new QListWidget(this);
  SrcList->setObjectName("SrcList");
  SrcList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SrcList->setGeometry(8, 58, 180, 230);
  DstLabel = new QLabel("Assigned to this:", this);
  DstLabel->setGeometry(252, 40, 150, 16);
  DstList = new QListWidget(this);
  DstList->setObjectName("DstList");
  DstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DstList->setGeometry(252, 58, 180, 230);
  // Builds the four arrow buttons in one column at x = 204, each 32 pixels below the last.
  auto button = [this](const char* name, const QString& caption, int top) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setGeometry(204, top, 32, 24);
    return b;
  };
  IncludeBtn = button("IncludeBtn", ">", 80);
  IncAllBtn = button("IncAllBtn", ">>", 112);
  ExcludeBtn = button("ExcludeBtn", "<", 144);
  ExAllBtn = button("ExAllBtn", "<<", 176);
  // The exclude buttons start disabled; SetButtons sets all four once a series is chosen.
  ExcludeBtn->setEnabled(false);
  ExAllBtn->setEnabled(false);
  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  OKBtn->setGeometry(357, 298, 75, 25);

  // Also fires while FormShow clears and refills the combo, before the unassigned list is rebuilt;
  // FormShow then calls SpatialComboChange itself.
  connect(SpatialCombo, &QComboBox::currentIndexChanged, this, [this] { SpatialComboChange(); });
  connect(IncludeBtn, &QToolButton::clicked, this, &TSpatialTimeForm::IncludeBtnClick);
  connect(IncAllBtn, &QToolButton::clicked, this, &TSpatialTimeForm::IncAllBtnClick);
  connect(ExcludeBtn, &QToolButton::clicked, this, &TSpatialTimeForm::ExcludeBtnClick);
  connect(ExAllBtn, &QToolButton::clicked, this, &TSpatialTimeForm::ExcAllBtnClick);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TSpatialTimeForm::FormShow() {
  SpatialCombo->clear();
  // Walks the series by index until GetByIndex returns null, showing only the file-name part of
  // each series name.
  for (int i = 0; const CInputSeries* series = workspace_.inputSeries.GetByIndex(i); ++i)
    SpatialCombo->addItem(QFileInfo(FileText(series->name)).fileName());
  // The unassigned list follows the series' lists as they stand now, which
  // loads and reads of a spatial file may have replaced since the last show.
  FillUnassigned();
  // -1 leaves nothing chosen when no series is loaded.
  SpatialCombo->setCurrentIndex(SpatialCombo->count() > 0 ? 0 : -1);
  // Called directly because setCurrentIndex emits no signal when the index does not change, and
  // the right list must still follow the series as they stand now.
  SpatialComboChange();
}

void TSpatialTimeForm::FillUnassigned() {
  QStringList ids;
  // Without a parameter set the left list stays empty.
  if (workspace_.parSet)
    for (const auto& [id, reach] : workspace_.parSet->reachPars)
      if (!CModel::DrivingDataOf(workspace_.inputSeries, id)) ids << FileText(id);
  SortReachNames(ids);
  SrcList->clear();
  SrcList->addItems(ids);
  SetButtons();
}

CInputSeries* TSpatialTimeForm::ChosenSeries() const {
  // Looked up by name on each call, so a series replaced by a load is found anew, and a vanished
  // one gives null.
  if (chosen_.empty()) return nullptr;
  return workspace_.inputSeries.Get(chosen_);
}

void TSpatialTimeForm::SpatialComboChange() {
  // Cleared before the lookup, so a failed lookup leaves no series chosen and every arrow button
  // disabled.
  chosen_.clear();
  DstList->clear();
  if (const CInputSeries* series = workspace_.inputSeries.GetByIndex(SpatialCombo->currentIndex())) {
    chosen_ = series->name;
    DstList->addItems(DrivenBy(*series));
  }
  SetButtons();
}

QStringList TSpatialTimeForm::DrivenBy(const CInputSeries& series) const {
  const CInputSeriesContainer& all = workspace_.inputSeries;
  // The series' own list in stored order, as far as the run takes those
  // reaches from it ...
  QStringList ids;
  // Listed ids that the run resolves to another series are left out, and repeats appear once, so
  // the list shown can be shorter than columnNames.
  for (const std::string& id : series.columnNames)
    if (CModel::DrivingDataOf(all, id) == &series && !ids.contains(FileText(id))) ids << FileText(id);
  // ... then the reaches it drives without an assignment: the one that
  // bears its name, or every reach when it is the only series.
  QStringList unlisted;
  // Example: a series listing "3" and "1", which also drives reach 2 without listing it, gives
  // ["3", "1", "2"]: stored order first, then the unlisted reaches sorted.
  if (workspace_.parSet)
    for (const auto& [id, reach] : workspace_.parSet->reachPars)
      if (CModel::DrivingDataOf(all, id) == &series && !ids.contains(FileText(id))) unlisted << FileText(id);
  SortReachNames(unlisted);
  return ids + unlisted;
}

void TSpatialTimeForm::IncludeBtnClick() { MoveSelected(SrcList, DstList); }
void TSpatialTimeForm::ExcludeBtnClick() { MoveSelected(DstList, SrcList); }
void TSpatialTimeForm::IncAllBtnClick() { MoveAll(SrcList, DstList); }
void TSpatialTimeForm::ExcAllBtnClick() { MoveAll(DstList, SrcList); }

void TSpatialTimeForm::MoveSelected(QListWidget* source, QListWidget* target) {
  // With no series chosen nothing moves, because no series exists to write the right list to.
  if (!ChosenSeries()) return;
  // Row of the first entry selectedItems() returns, or -1 when nothing is selected; SetItem later
  // clamps it.
  const int first = source->selectedItems().isEmpty() ? -1 : source->row(source->selectedItems().first());
  QStringList moved;
  // Runs bottom-up so that taking a row does not shift the rows still to be visited.
  for (int i = source->count() - 1; i >= 0; --i) {
    if (!source->item(i)->isSelected()) continue;
    moved << source->item(i)->text();
    // takeItem only detaches the item; the delete frees it.
    delete source->takeItem(i);
  }
  // Moved entries are merged with the target's and sorted again, so the target stays in reach-id
  // order.
  QStringList all = Entries(target) + moved;
  SortReachNames(all);
  target->clear();
  target->addItems(all);
  // Example: taking rows 2 and 3 of five with first = 2 leaves three rows, and row 2, formerly row
  // 4, is selected. If first was the last row, it is clamped to the new last row.
  SetItem(source, first);
}

void TSpatialTimeForm::MoveAll(QListWidget* source, QListWidget* target) {
  if (!ChosenSeries()) return;
  // Appended in the source's order without sorting; the source is then emptied.
  target->addItems(Entries(source));
  source->clear();
  SetItem(source, 0);
}

void TSpatialTimeForm::SetItem(QListWidget* list, int index) {
  list->setFocus();
  list->clearSelection();
  if (list->count() > 0) {
    // -1 becomes 0 and an index past the end becomes the last row.
    index = std::clamp(index, 0, list->count() - 1);
    list->setCurrentRow(index);
    list->item(index)->setSelected(true);
  }
  SetButtons();
  // Every move ends here, so the chosen series' list follows the right list after each click.
  CopyList();
}

void TSpatialTimeForm::SetButtons() {
  // Nothing can be moved while no series is there to take the reaches.
  const bool series = ChosenSeries() != nullptr;
  // Include and include-all share one condition, as do the two exclude buttons.
  IncludeBtn->setEnabled(series && SrcList->count() > 0);
  IncAllBtn->setEnabled(series && SrcList->count() > 0);
  ExcludeBtn->setEnabled(series && DstList->count() > 0);
  ExAllBtn->setEnabled(series && DstList->count() > 0);
}

void TSpatialTimeForm::CopyList() {
  CInputSeries* series = ChosenSeries();
  if (!series) return;
  // Rewritten from the right list as shown, so reaches that were only driven without a listing now
  // become explicit entries.
  series->columnNames.clear();
  for (const QString& id : Entries(DstList)) series->columnNames.push_back(FileBytes(id));
}

QStringList TSpatialTimeForm::Entries(const QListWidget* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
  return entries;
}

// Ids that read as whole numbers after trimming come before all others and compare by value. Equal
// numbers and non-numbers compare by text. Examples: "9" precedes "10"; "2" precedes "abc"; " 7"
// and "7" are equal as numbers, and " 7" comes first by text because a space sorts before digits.
bool TSpatialTimeForm::ReachIdLess(const QString& a, const QString& b) {
  bool aNumber = false;
  bool bNumber = false;
  const qlonglong x = a.trimmed().toLongLong(&aNumber);
  const qlonglong y = b.trimmed().toLongLong(&bNumber);
  if (aNumber != bNumber) return aNumber;
  if (aNumber && x != y) return x < y;
  return a < b;
}

// A stable sort, so entries that compare equal keep their order.
void TSpatialTimeForm::SortReachNames(QStringList& ids) { std::stable_sort(ids.begin(), ids.end(), ReachIdLess); }
