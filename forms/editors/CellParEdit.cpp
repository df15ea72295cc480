/*
 * Edits the cell parameters of each landscape unit of the current parameter set in a child window,
 * with one tab per unit. A ParEditCore builds the pages of edit boxes from Boxes(). Each box
 * carries a flat tag that ContainerOf maps to an index in one of three containers of a CCellPar.
 * Edits go to workingPars, one working copy per unit; LoadFromParSet fills it from the set and
 * WriteBack copies it into the set. The form is handed to the core and supplies the working and
 * stored value, a log prefix and the commit targets for each block and tag. When the lock box is
 * checked, the targets are all units rather than the shown one.
 */
#include "editors/CellParEdit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "CParSet.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/FileEncoding.h"
#include "platform/TabRows.h"

namespace {

using pareditor::KeyFilter;

// Tags 0..48 are the parameters, 49..53 the hydrology values, 54..65 the
// initial values.
constexpr int kHydrologyTag = CCellPar::Param::Count;
// With the ranges given above, 49 parameters plus 5 hydrology values give 54, and adding 12
// initial values gives 66 tags.
constexpr int kInitialTag = kHydrologyTag + CCellPar::Hydro::Count;
constexpr int kTagCount = kInitialTag + CCellPar::Initial::Count;

// Built once, on the first call, and kept for the program's life. BuildPages receives the entries
// in this order. Each entry's tag selects its value through ContainerOf.
const std::vector<pareditor::BoxDescription>& Boxes() {
  static const std::vector<pareditor::BoxDescription> boxes = {
      {"Processes", "SOC", "", 3, "Organic layer SOC to DOC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "SOC", "", 4, "Organic layer SOC to DIC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "SOC", "", 7, "Mineral layer SOC to DOC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "SOC", "", 8, "Mineral layer SOC to DIC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "PDC", "", 0, "Organic layer PDC to SOC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "PDC", "", 1, "Organic layer PDC to DIC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "PDC", "", 2, "Organic layer PDC to DOC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "PDC", "", 12, "Daily PDC input to organic layer", "kg / day", KeyFilter::SignedNumber},
      {"Processes", "PDC", "", 44, "Direct runoff PDC to DOC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "DOC", "", 5, "Organic layer DOC to SOC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "DOC", "", 6, "Organic layer DOC to DIC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "DOC", "", 9, "Mineral layer DOC to SOC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "DOC", "", 10, "Mineral layer DOC to DIC", "/ day", KeyFilter::SignedNumber},
      {"Processes", "DIC", "", 11, "Organic layer CO2 mass transfer velocity", "/ day", KeyFilter::SignedNumber},
      {"Processes", "DIC", "", 30, "Mineral layer CO2 mass transfer velocity", "/ day", KeyFilter::SignedNumber},
      {"Processes", "Enzymatic latch", "", 31, "Organic layer return time", "years", KeyFilter::None},
      {"Processes", "Enzymatic latch", "", 32, "Organic layer enzymatic latch rate", "/ day", KeyFilter::None},
      {"Processes", "Enzymatic latch", "", 33, "Organic layer critical SMD threshold", "mm", KeyFilter::None},
      {"Processes", "Enzymatic latch", "", 34, "Mineral layer return time", "years", KeyFilter::None},
      {"Processes", "Enzymatic latch", "", 35, "Mineral layer enzymatic latch rate", "/ day", KeyFilter::None},
      {"Processes", "Enzymatic latch", "", 36, "Mineral layer critical SMD threshold", "mm", KeyFilter::None},
      {"Processes", "Sulphate", "", 37, "Organic layer b1", "/ day", KeyFilter::None},
      {"Processes", "Sulphate", "", 38, "Organic layer b2", "/ day", KeyFilter::SignedNumber},
      {"Processes", "Sulphate", "", 39, "Mineral layer b1", "/ day", KeyFilter::None},
      {"Processes", "Sulphate", "", 40, "Mineral layer b2", "/ day", KeyFilter::SignedNumber},
      {"Initial Values", "Direct runoff", "", 54, "Flow", "m³/s", KeyFilter::SignedNumber},
      {"Initial Values", "Direct runoff", "", 57, "PDC", "kg/ha", KeyFilter::SignedNumber},
      {"Initial Values", "Direct runoff", "", 64, "DOC", "mg/l", KeyFilter::SignedNumber},
      {"Initial Values", "Organic layer", "", 55, "Flow", "m³/s", KeyFilter::SignedNumber},
      {"Initial Values", "Organic layer", "", 58, "SOC", "kg/ha", KeyFilter::SignedNumber},
      {"Initial Values", "Organic layer", "", 59, "DOC", "mg/l", KeyFilter::SignedNumber},
      {"Initial Values", "Organic layer", "", 60, "DIC", "mg/l", KeyFilter::SignedNumber},
      {"Initial Values", "Mineral layer", "", 56, "Flow", "m³/s", KeyFilter::SignedNumber},
      {"Initial Values", "Mineral layer", "", 61, "SOC", "kg/ha", KeyFilter::SignedNumber},
      {"Initial Values", "Mineral layer", "", 62, "DOC", "mg/l", KeyFilter::SignedNumber},
      {"Initial Values", "Mineral layer", "", 63, "DIC", "mg/l", KeyFilter::SignedNumber},
      {"Initial Values", "Temperature", "", 65, "Initial soil temperature", "°C", KeyFilter::SignedNumber},
      {"Constants", "Volume", "Volume constants", 52, "Organic layer retention volume", "m³", KeyFilter::SignedNumber},
      {"Constants", "Volume", "Volume constants", 53, "Mineral layer retention volume", "m³", KeyFilter::SignedNumber},
      {"Constants", "Time", "Time constants", 49, "Direct runoff residence time", "days", KeyFilter::SignedNumber},
      {"Constants", "Time", "Time constants", 50, "Organic layer residence time", "days", KeyFilter::SignedNumber},
      {"Constants", "Time", "Time constants", 51, "Mineral layer residence time", "days", KeyFilter::SignedNumber},
      {"Constants", "DICmax", "", 28, "Organic layer DICmax", "/ day", KeyFilter::SignedNumber},
      {"Constants", "DICmax", "", 29, "Mineral layer DICmax", "/ day", KeyFilter::SignedNumber},
      {"Thresholds", "Soil Moisture Deficit", "Limiting factors", 16, "Maximum soil moisture deficit", "mm", KeyFilter::SignedNumber},
      {"Thresholds", "Soil Moisture Deficit", "Limiting factors", 41, "Zero rate depth", "mm", KeyFilter::SignedNumber},
      {"Thresholds", "Soil Moisture Deficit", "Limiting factors", 42, "Max rate depth", "mm", KeyFilter::SignedNumber},
      {"Thresholds", "Soil Moisture Deficit", "Limiting factors", 43, "Max rate fraction at box max capacity", "", KeyFilter::SignedNumber},
      {"Thresholds", "Sustainable Flows", "Limiting factors", 26, "Minimum organic layer flow", "cumecs", KeyFilter::SignedNumber},
      {"Thresholds", "Sustainable Flows", "Limiting factors", 27, "Minimum mineral layer flow", "cumecs", KeyFilter::SignedNumber},
      {"Sub-models", "Soil Temperature", "Snow pack effects", 18, "Snow depth factor", "", KeyFilter::SignedNumber},
      {"Sub-models", "Soil Temperature", "Summer / winter temperatures", 17, "Difference between summer/winter maximums", "°C", KeyFilter::SignedNumber},
      {"Sub-models", "Soil Temperature", "Summer / winter temperatures", 24, "Thermal conductivity of soil", "", KeyFilter::SignedNumber},
      {"Sub-models", "Soil Temperature", "Summer / winter temperatures", 25, "Specific heat capacity due to freeze/thaw", "", KeyFilter::SignedNumber},
      {"Sub-models", "Temperature Response", "COUP Model response function", 19, "Response to a 10 °C soil temperature", "", KeyFilter::SignedNumber},
      {"Sub-models", "Temperature Response", "COUP Model response function", 20, "Base temperature for each process", "", KeyFilter::SignedNumber},
      {"Sub-models", "Snow Pack", "Snow accumulation sub-model", 21, "Initial depth (as water equivalent)", "mm", KeyFilter::SignedNumber},
      {"Sub-models", "Snow Pack", "Snow accumulation sub-model", 22, "Degree day factor for snowmelt", "mm/°C/day", KeyFilter::SignedNumber},
      {"Sub-models", "Snow Pack", "Snow accumulation sub-model", 23, "Water equivalent factor", "", KeyFilter::SignedNumber},
      {"Fertiliser", "Addition", "", 13, "Fertiliser addition start day", "julian day", KeyFilter::None},
      {"Fertiliser", "Addition", "", 14, "Fertiliser addition period", "days", KeyFilter::None},
      {"Fertiliser", "Inputs", "", 15, "Litterfall", "kg/ha/day", KeyFilter::SignedNumber},
      {"Partitioning", "Organic layer", "", 45, "Fast pool fraction", "ø", KeyFilter::SignedNumber},
      {"Partitioning", "Organic layer", "", 46, "Rate constant", "ø", KeyFilter::SignedNumber},
      {"Partitioning", "Mineral layer", "", 47, "Fast pool fraction", "ø", KeyFilter::SignedNumber},
      {"Partitioning", "Mineral layer", "", 48, "Rate constant", "ø", KeyFilter::SignedNumber},
  };
  return boxes;
}

// The comma operator stores the index and then yields the container. Examples: tag 12 gives
// parameters[12], tag 50 gives hydrology[1], tag 60 gives initialValues[6].
CParContainer& ContainerOf(CCellPar& block, int tag, std::size_t& index) {
  if (tag < kHydrologyTag) return index = tag, block.parameters;
  if (tag < kInitialTag) return index = tag - kHydrologyTag, block.hydrology;
  index = tag - kInitialTag;
  return block.initialValues;
}

// Reuses the non-const mapping; the result is handed back as const, so only reads go through it.
const CParContainer& ContainerOf(const CCellPar& block, int tag, std::size_t& index) {
  return ContainerOf(const_cast<CCellPar&>(block), tag, index);
}

}  // namespace

TCellParEditForm::TCellParEditForm(Workspace& workspace, QWidget* parent) : QWidget(parent), workspace_(workspace) {
  setWindowTitle("Landscape unit Parameters");
  windowtag::Set(*this, windowtag::TimeSeries);
  core_ = new pareditor::ParEditCore(*this, *this, workspace,
                                     {"Cell Parameter Edit Message", "Cell Parameter Edit Message",
                                      pareditor::kTakeEffect, platform::MsgButtons::YesNo,
                                      /*applyNoClearsModified*/ true, "You must enter a number!",
                                      /*userEditMarksModified*/ false});
  core_->OkBtn->setObjectName("CellEditOKBtn");
  core_->CancelBtn->setObjectName("CancelBtn");
  // A missing set gives no units, and a negative count is clamped to 0 before resizing.
  const int units = workspace.parSet ? workspace.parSet->landscapeUnitCount : 0;
  workingPars.resize(static_cast<std::size_t>(std::max(units, 0)));

  TabControl1 = new QTabWidget(this);
  TabControl1->setObjectName("TabControl1");
  // A unit with no short name gets an empty tab caption.
  for (int i = 0; i < units; ++i) {
    const auto& names = workspace.parSet->landscapeShortNames;
    TabControl1->addTab(new QWidget,
                        i < static_cast<int>(names.size()) ? platform::FromFileText(names[i]) : QString());
  }
  // The tab rows are what the layout shows; TabControl1 is hidden but still holds the current unit
  // and emits currentChanged.
  auto* tabRows = new platform::TabRows(TabControl1, this);
  TabControl1->hide();
  connect(TabControl1, &QTabWidget::currentChanged, this, &TCellParEditForm::TabChanged);

  ParEditLabel = new QLabel(this);
  ParEditLabel->setObjectName("ParEditLabel");
  QFont bold = ParEditLabel->font();
  bold.setBold(true);
  bold.setPixelSize(13);
  ParEditLabel->setFont(bold);
  CellSubLabel = new QLabel(this);
  CellSubLabel->setObjectName("CellSubLabel");
  LockCellParCheck = new QCheckBox("Lock parameter sets", this);
  LockCellParCheck->setObjectName("LockCellParCheck");
  LockCellParCheck->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
  LockCellParCheck->setToolTip("Edit parameters for all land use classes");
  connect(LockCellParCheck, &QCheckBox::toggled, this, &TCellParEditForm::LockClicked);
  // Called once directly so the sub-label shows the state before any toggle.
  LockClicked();

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  core_->BuildPages(PageControl1, Boxes());
  // Remembers the last box the user edited; TabChanged hands it to the core before leaving a unit.
  connect(core_, &pareditor::ParEditCore::UserEdited, this, [this](QLineEdit* box) { lastChangedEdit_ = box; });

  auto* header = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  titles->addWidget(ParEditLabel);
  titles->addWidget(CellSubLabel);
  header->addLayout(titles, 1);
  header->addWidget(LockCellParCheck, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  layout->addWidget(tabRows);
  layout->addLayout(header);
  QWidget* pages = pareditor::WithTabRows(PageControl1);
  QWidget* buttons = core_->ButtonRow();
  layout->addWidget(pages, 1);
  layout->addWidget(buttons);
  ShowLandscapeUnitName();
  // Wide enough for the longest caption; the tabs wrap into rows at that
  // width and the height follows them.
  constexpr int kWidth = 520;
  const QMargins margins = layout->contentsMargins();
  const int inner = kWidth - margins.left() - margins.right();
  // Three spacings lie between the layout's four items. The two rows of tabs are measured at the
  // inner width, where they wrap.
  const int height = margins.top() + margins.bottom() + 3 * layout->spacing() + tabRows->heightForWidth(inner) +
                     header->sizeHint().height() +
                     pages->findChild<platform::TabRows*>()->heightForWidth(inner) +
                     PageControl1->sizeHint().height() + buttons->sizeHint().height();
  // 431 is a floor, so the form is never shorter than that even with few tab rows.
  setFixedSize(kWidth, std::max(431, height));
}

void TCellParEditForm::LoadFromParSet() {
  // Cleared even when there is no set, so a fresh load never starts out modified.
  core_->modified = false;
  if (!workspace_.parSet) return;
  const auto& stored = workspace_.parSet->cellPars;
  // Limited to the units both copies have. The index check skips tags a stored container is too
  // small for, leaving the working value as it was.
  for (std::size_t i = 0; i < workingPars.size() && i < stored.size(); ++i)
    for (int tag = 0; tag < kTagCount; ++tag) {
      std::size_t index = 0;
      const CParContainer& from = ContainerOf(stored[i], tag, index);
      if (index < from.Size()) ContainerOf(workingPars[i], tag, index).Value(index) = from.GetValue(index);
    }
}

// Returns false when TabChanged refused the switch and put the old tab back; selecting the unit
// already shown returns true.
bool TCellParEditForm::SelectUnit(int unit) {
  TabControl1->setCurrentIndex(unit);
  return shownUnit_ == unit;
}

void TCellParEditForm::TabChanged(int index) {
  // -1 arrives when there are no tabs; a switch to the tab already shown needs no work.
  if (index == shownUnit_ || index < 0) return;
  // The box changed last belongs to the unit of the old tab.
  if (!core_->BoxLeft(lastChangedEdit_)) {
    // This re-enters TabChanged with shownUnit_, which the first check ignores.
    TabControl1->setCurrentIndex(shownUnit_);  // back, which the tab rows see too
    return;
  }
  shownUnit_ = index;
  ShowLandscapeUnitName();
  // The core refills the boxes for the newly shown unit.
  core_->ShowValues();
}

void TCellParEditForm::ShowLandscapeUnitName() {
  const auto& names = workspace_.parSet ? workspace_.parSet->landscapeLongNames : std::vector<std::string>{};
  // A unit with no long name gets an empty header.
  ParEditLabel->setText(shownUnit_ < static_cast<int>(names.size()) ? platform::FromFileText(names[shownUnit_])
                                                                    : QString());
}

void TCellParEditForm::LockClicked() {
  const bool all = LockCellParCheck->isChecked();
  CellSubLabel->setText(all ? "Editing ALL landscape units!" : "Editing individual landscape unit");
  CellSubLabel->setStyleSheet(all ? "color: red;" : "color: green;");
}

// Tab captions are set only when they differ, so an unchanged name causes no relayout. A changed
// header schedules one more repaint.
void TCellParEditForm::paintEvent(QPaintEvent* event) {
  // Names changed in the options window show at the next paint.
  if (workspace_.parSet) {
    const auto& names = workspace_.parSet->landscapeShortNames;
    for (int i = 0; i < TabControl1->count() && i < static_cast<int>(names.size()); ++i) {
      const QString name = platform::FromFileText(names[i]);
      if (TabControl1->tabText(i) != name) TabControl1->setTabText(i, name);
    }
    const QString header = ParEditLabel->text();
    ShowLandscapeUnitName();
    if (header != ParEditLabel->text()) update();
  }
  QWidget::paintEvent(event);
}

std::optional<int> TCellParEditForm::ShownBlock() const {
  // With zero units, or a shown unit past the working copies, no block is shown.
  if (shownUnit_ >= static_cast<int>(workingPars.size())) return std::nullopt;
  return shownUnit_;
}

std::vector<int> TCellParEditForm::CommitTargets() const {
  // The lock state, the shown block and the unit count decide which blocks a commit writes.
  return pareditor::CommitBlocks(LockCellParCheck->isChecked(), ShownBlock(), static_cast<int>(workingPars.size()));
}

double& TCellParEditForm::Working(int block, int tag) {
  std::size_t index = 0;
  // at() throws for a block outside the working copies.
  CParContainer& container = ContainerOf(workingPars.at(block), tag, index);
  return container.Value(index);
}

double TCellParEditForm::OldValue(int block, int tag) const {
  const auto& stored = workspace_.parSet->cellPars;
  // Units the stored set does not have fall back to the working copy.
  const CCellPar& from = block < static_cast<int>(stored.size()) ? stored[block] : workingPars.at(block);
  std::size_t index = 0;
  const CParContainer& container = ContainerOf(from, tag, index);
  return container.GetValue(index);
}

// Example: unit short name "U1" and parameter name "P" give "U1 P"; a unit with no short name
// gives " P".
QString TCellParEditForm::LinePrefix(int block, int tag) const {
  const CParSet& set = *workspace_.parSet;
  const CCellPar& from = block < static_cast<int>(set.cellPars.size()) ? set.cellPars[block] : workingPars.at(block);
  std::size_t index = 0;
  const CParContainer& container = ContainerOf(from, tag, index);
  const QString unit = block < static_cast<int>(set.landscapeShortNames.size())
                           ? platform::FromFileText(set.landscapeShortNames[block])
                           : QString();
  return unit + QChar(' ') + platform::FromFileText(container.GetName(index));
}

// Mirrors LoadFromParSet, with the stored container's size as the bound. Neither the modified flag
// nor the set's changed flag is touched here.
void TCellParEditForm::WriteBack() {
  if (!workspace_.parSet) return;
  auto& stored = workspace_.parSet->cellPars;
  for (std::size_t i = 0; i < workingPars.size() && i < stored.size(); ++i)
    for (int tag = 0; tag < kTagCount; ++tag) {
      std::size_t index = 0;
      CParContainer& to = ContainerOf(stored[i], tag, index);
      if (index < to.Size()) to.Value(index) = ContainerOf(workingPars[i], tag, index).GetValue(index);
    }
}

void TCellParEditForm::closeEvent(QCloseEvent* event) {
  // The core is told before the main window, and the close is always accepted.
  core_->WindowClosing();
  if (MainWindowLink* main = workspace_.mainWindow) main->ChildWindowClosing();
  event->accept();
}
