/*
 * Builds the sub-catchment parameter editor on ParEditCore, with one working CSubPar per reach id
 * in walk order. Tags 0 to 7 address a block's parameters, 8 and 9 its dry and wet deposition, and
 * tags from kFirstPercentTag one land-use percentage per landscape unit; ContainerOf splits them.
 * The reach chooser picks the shown block, and the lock box widens commits to every sub-catchment.
 * Check refuses a base flow index outside 0 to 1 and an area that is not above 0. Land-use totals
 * are held to 100 in two places: when the focus leaves the land-use group, and in
 * CheckBeforeWrite, for each edited block, before Apply or OK write back.
 */
#include "editors/SubParEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CParSet.h"
#include "CReachPar.h"
#include "CStructure.h"
#include "app/Network.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "platform/FileEncoding.h"
#include "platform/NumberFormat.h"

namespace {

using pareditor::KeyFilter;
using Idx = CSubPar::Param;

constexpr int kParameterCount = Idx::Count;  // tags 0..7
constexpr int kDepositionTag = 8;            // 8 dry, 9 wet
// ShownDecimals, and through it the land-use tolerance, uses this many significant digits.
constexpr int kShownDigits = 15;

// The land-use boxes are not in this table; BuildLandUseEdits adds them, one per unit, on a page
// of their own.
const std::vector<pareditor::BoxDescription>& Boxes() {
  static const std::vector<pareditor::BoxDescription> boxes = {
      {"Area", "", "Phyisical attributes", Idx::Area, "Area (km²)", "", KeyFilter::Number},
      {"Area", "", "Phyisical attributes", Idx::BaseFlowIndex, "Base Flow Index", "", KeyFilter::Number},
      {"Direct runoff", "", "Saturation excess control", Idx::ThresholdSoilZoneFlow, "Threshold soil zone flow", "",
       KeyFilter::Number},
      {"Direct runoff", "", "Infiltration excess controls", Idx::RainfallExcess, "Rainfall excess proportion", "",
       KeyFilter::Number},
      {"Direct runoff", "", "Infiltration excess controls", Idx::MaxInfiltration, "Maximum infiltration rate",
       "(mm/day)", KeyFilter::Number},
      {"Constants", "", "Phyisical attributes", Idx::CO2Saturation, "CO2 (DIC) saturation concentration", "",
       KeyFilter::Number},
      {"Constants", "", "Phyisical attributes", Idx::AtmosphericCO2, "Atmospheric partial pressure of CO2", "",
       KeyFilter::Number},
      {"Constants", "", "Phyisical attributes", Idx::HenryConstant, "Henry's law constant for CO2", "",
       KeyFilter::Number},
      {"Deposition", "", "Atmospheric deposition loads", kDepositionTag + CSubPar::Dep::Dry, "Dry", "kg/ha/yr",
       KeyFilter::Number},
      {"Deposition", "", "Atmospheric deposition loads", kDepositionTag + CSubPar::Dep::Wet, "Wet", "kg/ha/yr",
       KeyFilter::Number},
  };
  return boxes;
}

// The container and index of a tag.
CParContainer& ContainerOf(CSubPar& block, int tag, std::size_t& index) {
  // For a parameter, the index is the tag itself. The comma sets index before the container is
  // returned.
  if (tag < kParameterCount) return index = tag, block.parameters;
  // Tags 8 up to the first percent tag are deposition: tag 8 gives index 0 and tag 9 gives index
  // 1.
  if (tag < TSubParEditForm::kFirstPercentTag) return index = tag - kDepositionTag, block.deposition;
  // For example, kFirstPercentTag + 2 gives landscapePercent index 2, which is the third unit.
  index = tag - TSubParEditForm::kFirstPercentTag;
  return block.landscapePercent;
}

const CParContainer& ContainerOf(const CSubPar& block, int tag, std::size_t& index) {
  // Reuses the non-const overload. The result is handed back as const, so nothing is written
  // through it.
  return ContainerOf(const_cast<CSubPar&>(block), tag, index);
}

// The current percentages in unit order. CheckBeforeWrite compares them whole, and
// LandUseTotalIs100 sums them.
std::vector<double> Percentages(const CSubPar& block) {
  std::vector<double> values;
  for (const CPar& par : block.landscapePercent.pars) values.push_back(par.currentValue);
  return values;
}

// Decimals of a value as the boxes show it.
int ShownDecimals(double value) {
  const QString text = platform::FormatGeneral(value, kShownDigits);
  // Text in exponent form counts as the full kShownDigits decimals, which narrows the tolerance.
  if (text.contains(QLatin1Char('E'))) return kShownDigits;
  const int point = text.indexOf(QLocale().decimalPoint());
  // The locale's decimal point is used. For example, the text "12.25" has its point at 2 of 5
  // characters, giving 5 - 2 - 1 = 2; text without a point gives 0.
  return point < 0 ? 0 : static_cast<int>(text.size()) - point - 1;
}

}  // namespace

// The sum may differ from 100 by at most half a unit in the finest decimal any value shows. For
// example, 33.3 three times totals 99.9 with one decimal, so the tolerance is 0.05 and the check
// fails. An empty list sums to 0 against a tolerance of 0.5, and also fails.
bool LandUseTotalIs100(const std::vector<double>& percentages) {
  double total = 0.0;
  int decimals = 0;
  for (double p : percentages) {
    total += p;
    decimals = std::max(decimals, ShownDecimals(p));
  }
  // Half the last shown decimal, plus room for the rounding of the sum itself.
  const double tolerance = 0.5 * std::pow(10.0, -decimals) + 1e-9;
  return std::fabs(total - 100.0) <= tolerance;
}

// The pages and land-use boxes are built before the network's reaches are read. The working blocks
// are sized by the set's landscape-unit count.
TSubParEditForm::TSubParEditForm(Workspace& workspace, QWidget* parent) : TUpdatingForm(workspace, parent) {
  setWindowTitle("Sub-catchment Parameters");
  windowtag::Set(*this, windowtag::TimeSeries);
  core_ = new pareditor::ParEditCore(*this, *this, workspace,
                                     {"Sub-catchment Parameter Edit Message", "Sub-Catchment Parameter Edit Message",
                                      pareditor::kTakeEffect, platform::MsgButtons::YesNo,
                                      /*applyNoClearsModified*/ true, "You must enter a number",
                                      /*userEditMarksModified*/ true});
  core_->OkBtn->setObjectName("SubOKBtn");
  core_->CancelBtn->setObjectName("SubCancelBtn");
  // Without a set there are no land-use boxes, and every working CSubPar is built for zero units.
  unitCount_ = workspace.parSet ? workspace.parSet->landscapeUnitCount : 0;

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  core_->BuildPages(PageControl1, Boxes());
  BuildLandUseEdits();

  const CStructure* network = workspace.systemStructure.get();
  if (network) reachIds_ = network->OrderedReachIds(CStructure::kDescending);
  for (const std::string& id : reachIds_) workingPars.emplace(id, CSubPar(unitCount_));
  // The chooser does not exist yet at this point, so ShownBlock answers none during this load.
  LoadFromParSet();

  chooser_ = new pareditor::ReachChooser(this, network);
  // A reach chosen in the chooser takes effect only when the pending box commits successfully.
  chooser_->SetBeforeChange([this] { return core_->CommitPending(); });
  connect(chooser_, &pareditor::ReachChooser::Chosen, this, [this](bool fromTree) {
    core_->ShowValues();
    // Only a choice made in the tree is passed on to the network tool.
    if (fromTree && this->workspace.networkTool) this->workspace.networkTool->SetReach(chooser_->currentReach);
  });
  LockSub = new QCheckBox("Lock sub-catchments", this);
  LockSub->setObjectName("LockSub");

  auto* name = new QLabel("Name", this);
  pareditor::LayOutReachEditor(*this, "Sub-catchment select", *chooser_, nullptr, LockSub, PageControl1,
                               core_->ButtonRow());
  // Puts the Name caption first in the chooser's group, above the tree. The cast takes that
  // group's layout to be a vertical box layout.
  static_cast<QVBoxLayout*>(chooser_->tvStructure->parentWidget()->layout())->insertWidget(0, name);

  // The total is checked when the focus leaves the land-use group.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // A message box taking the focus is not a move out of the group.
    if (old && now && now->window() == window() && SubLandGroup->isAncestorOf(old) &&
        !SubLandGroup->isAncestorOf(now))
      SubLandGroupExit();
  });

  // The number of land-use columns is the unit count divided by rowsPerColumn, rounded up, and at
  // least 1.
  const int columns = std::max(1, (unitCount_ + rowsPerColumn - 1) / rowsPerColumn);
  // The width is 144 per column plus 25, at least 313, plus 287. For example, 2 columns give 288 +
  // 25 = 313, so 600 wide.
  setFixedSize(QSize(std::max(144 * columns + 25, 313) + 287, 388).expandedTo(sizeHint()));
  if (chooser_->UsesTree()) {
    // The opening reach is chosen in the tree, which the open tool hears of.
    chooser_->tvStructure->setFocus();
    if (workspace.networkTool) workspace.networkTool->SetReach(chooser_->currentReach);
  }
  // The values are shown and Apply disabled only after the layout and focus are set.
  core_->ShowValues();
  core_->DisableApply();
  // The editor opens unmodified, whatever the steps above did.
  core_->modified = false;
}

// Adds one caption, box and "%" label per landscape unit, filled column by column. Unit i goes to
// row i mod rowsPerColumn and grid column 4 times (i / rowsPerColumn). The fourth grid column of
// each group stays empty as a 12-pixel gap.
void TSubParEditForm::BuildLandUseEdits() {
  auto* page = new QWidget;
  page->setObjectName("Land use groups");
  SubLandGroup = new QGroupBox("Land Use %", page);
  SubLandGroup->setObjectName("SubLandGroup");
  auto* grid = new QGridLayout(SubLandGroup);
  for (int i = 0; i < unitCount_; ++i) {
    const int column = (i / rowsPerColumn) * 4;
    const int row = i % rowsPerColumn;
    const auto& names = workspace.parSet->landscapeShortNames;
    auto* caption =
        new QLabel(i < static_cast<int>(names.size()) ? platform::FromFileText(names[i]) : QString(), SubLandGroup);
    caption->setProperty("Tag", i + 1);
    auto* box = new QLineEdit(SubLandGroup);
    // Each box is named after its tag; for example, the first unit's box is Edit_ followed by
    // kFirstPercentTag.
    box->setObjectName(QStringLiteral("Edit_%1").arg(kFirstPercentTag + i));
    box->setFixedWidth(110);
    box->setAlignment(Qt::AlignRight);
    caption->setBuddy(box);
    grid->addWidget(caption, row, column);
    grid->addWidget(box, row, column + 1);
    grid->addWidget(new QLabel("%", SubLandGroup), row, column + 2);
    grid->setColumnMinimumWidth(column + 3, 12);
    // Bound like a table box, so leaving this box commits that unit's percentage.
    core_->Bind(box, kFirstPercentTag + i, KeyFilter::Number);
    // Kept so that paintEvent can refresh each caption from the set's short names.
    unitLabels_.push_back(caption);
  }
  auto* column = new QVBoxLayout(page);
  column->addWidget(SubLandGroup);
  column->addStretch(1);
  // Inserted at index 2, so it is the third tab.
  PageControl1->insertTab(2, page, "Land use groups");
}

// Copies value by value, skipping any index the stored container lacks. A set with fewer entries
// than the working block leaves the rest as they were.
void TSubParEditForm::LoadFromParSet() {
  if (workspace.parSet)
    for (auto& [id, entry] : workingPars) {
      const CSubPar* stored = pareditor::StoredIn(workspace.parSet->subPars, id);
      if (!stored) continue;
      // The tags run through the parameters, then deposition, then each unit's percentage.
      for (int tag = 0; tag < kFirstPercentTag + unitCount_; ++tag) {
        std::size_t index = 0;
        const CParContainer& from = ContainerOf(*stored, tag, index);
        if (index < from.Size()) ContainerOf(entry, tag, index).Value(index) = from.GetValue(index);
      }
    }
  core_->modified = false;
}

void TSubParEditForm::paintEvent(QPaintEvent* event) {
  // Short names changed in the options window show at the next paint.
  if (workspace.parSet)
    for (int i = 0; i < static_cast<int>(unitLabels_.size()); ++i) {
      const auto& names = workspace.parSet->landscapeShortNames;
      if (i < static_cast<int>(names.size())) {
        const QString name = platform::FromFileText(names[i]);
        // setText is called only when the text differs, so an unchanged caption causes no further
        // update.
        if (unitLabels_[i]->text() != name) unitLabels_[i]->setText(name);
      }
    }
  TUpdatingForm::paintEvent(event);
}

void TSubParEditForm::UpdateReach(const CReach& reach) { chooser_->Follow(reach); }

std::optional<int> TSubParEditForm::ShownBlock() const {
  // The null check answers none while the constructor has not created the chooser yet.
  return chooser_ ? chooser_->IndexIn(reachIds_) : std::nullopt;
}

std::vector<int> TSubParEditForm::CommitTargets() const {
  // With the lock box checked, every sub-catchment is a target; otherwise only the shown one.
  return pareditor::CommitBlocks(LockSub->isChecked(), ShownBlock(), static_cast<int>(reachIds_.size()));
}

double& TSubParEditForm::Working(int block, int tag) {
  std::size_t index = 0;
  CParContainer& container = ContainerOf(workingPars[reachIds_.at(block)], tag, index);
  // ContainerOf sets index before Value uses it.
  return container.Value(index);
}

const CSubPar* TSubParEditForm::StoredBlock(int block) const {
  return workspace.parSet ? pareditor::StoredIn(workspace.parSet->subPars, reachIds_.at(block)) : nullptr;
}

double TSubParEditForm::OldValue(int block, int tag) const {
  const CSubPar* stored = StoredBlock(block);
  std::size_t index = 0;
  const CParContainer& container = ContainerOf(stored ? *stored : workingPars.at(reachIds_.at(block)), tag, index);
  // For an index beyond the container's size, the old value is 0.0.
  return index < container.Size() ? container.GetValue(index) : 0.0;
}

QString TSubParEditForm::LinePrefix(int block, int tag) const {
  const std::string& id = reachIds_.at(block);
  std::string reachName;
  if (workspace.parSet)
    if (const CReachPar* reach = pareditor::StoredIn(workspace.parSet->reachPars, id)) reachName = reach->name;
  const CSubPar* stored = StoredBlock(block);
  std::size_t index = 0;
  const CParContainer& container = ContainerOf(stored ? *stored : workingPars.at(id), tag, index);
  const std::string parameter = index < container.Size() ? container.GetName(index) : CSubPar::kPercentName;
  return QStringLiteral("Reach ") + platform::FromFileText(reachName) + QChar(' ') +
         platform::FromFileText(parameter);
}

std::optional<QString> TSubParEditForm::Check(int tag, double value) const {
  // For example, a base flow index of 1.2, or an area of 0, is refused with the text returned;
  // every other tag passes.
  if (tag == Idx::BaseFlowIndex && (value < 0.0 || value > 1.0))
    return QStringLiteral("B.F.I. must be in range 0 <= BFI <= 1");
  if (tag == Idx::Area && !(value > 0.0)) return QStringLiteral("Area must be > 0.0");
  return std::nullopt;
}

// Runs when the focus leaves the land-use group. It returns true without a shown block or when the
// total is 100. Otherwise it shows kTotalMessage and puts the focus back on the box left last.
bool TSubParEditForm::SubLandGroupExit() {
  const std::optional<int> block = ShownBlock();
  if (!block || LandUseTotalIs100(Percentages(workingPars[reachIds_[*block]]))) return true;
  platform::ShowError(kTotalMessage);
  if (QLineEdit* box = core_->lastEdit) box->setFocus();
  return false;
}

std::optional<QString> TSubParEditForm::CheckBeforeWrite() {
  // Only the sub-catchments whose land use was edited: a total the file
  // brought in is not the editor's to refuse.
  for (int block = 0; block < static_cast<int>(reachIds_.size()); ++block) {
    const CSubPar& working = workingPars[reachIds_[block]];
    const CSubPar* stored = StoredBlock(block);
    // Percentages unchanged from the stored block are skipped, whatever their total.
    if (stored && Percentages(*stored) == Percentages(working)) continue;
    if (LandUseTotalIs100(Percentages(working))) continue;
    // The first failing block is brought into view before its message is returned. Follow is
    // handed a CReach carrying only that block's id.
    if (ShownBlock() != block) {
      CReach reach;
      reach.id = reachIds_[block];
      chooser_->Follow(reach);
    }
    return kTotalMessage;
  }
  return std::nullopt;
}

void TSubParEditForm::WriteBack() {
  if (!workspace.parSet) return;
  // Walks the set's blocks, not the working copy. Set ids without a working entry are skipped, and
  // no block is ever added.
  for (auto& [id, stored] : workspace.parSet->subPars) {
    const auto working = workingPars.find(id);
    if (working == workingPars.end()) continue;
    for (int tag = 0; tag < kFirstPercentTag + unitCount_; ++tag) {
      std::size_t index = 0;
      CParContainer& to = ContainerOf(stored, tag, index);
      // index comes from the receiving container, and the same tag gives the same index in the
      // working block.
      if (index < to.Size()) to.Value(index) = ContainerOf(working->second, tag, index).GetValue(index);
    }
  }
}

void TSubParEditForm::closeEvent(QCloseEvent* event) {
  // The core marks the set changed if the editor is modified; the base close runs after that.
  core_->WindowClosing();
  TUpdatingForm::closeEvent(event);
}
