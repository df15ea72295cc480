/*
 * Builds the reach parameter editor on the shared ParEditCore, with one working CReachPar per
 * reach id kept in walk order in reachIds_. The ReachChooser picks the shown reach, and that
 * reach's index in reachIds_ is the block the core shows and commits to; the chooser's
 * before-change hook commits a pending box first. The discharge switch is stored straight into the
 * working copy and reported to the core as an edit outside the boxes, and it also shows or hides
 * the Effluent / Abstractions page. WriteBack copies the first kEditedCount values and the switch,
 * and only into reaches the set already holds.
 */
#include "editors/ReachParEdit.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <algorithm>

#include "CParSet.h"
#include "CStructure.h"
#include "app/Network.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/FileEncoding.h"
#include "platform/TabRows.h"

namespace {

using pareditor::KeyFilter;
using Idx = CReachPar::Param;

// WriteBack's copy loop stops before this index, so values from EffluentSwitch on keep what the
// set already holds. The switch itself travels in the entry's effluentSwitch field.
constexpr int kEditedCount = Idx::EffluentSwitch;  // parameter 23 has no box and is never written back
// The constructor finds this page by its object name (findChild), so this text must match the name
// BuildPages gives the page built from the rows that use it.
const char* const kSwitchPage = "Effluent / Abstractions";

// The table is built on the first call and shared by every editor. Each row's tag is the CReachPar
// parameter index that Working, OldValue and the change lines use.
const std::vector<pareditor::BoxDescription>& Boxes() {
  static const std::vector<pareditor::BoxDescription> boxes = {
      {"Dimensions", "", "Dimensions", Idx::Length, "Length", "metres", KeyFilter::WholeNumber},
      {"Dimensions", "", "Dimensions", Idx::Area, "Area", "km²", KeyFilter::Number},
      {"Dimensions", "", "Dimensions", Idx::Latitude, "Latitude", "degrees", KeyFilter::SignedNumber},
      {"Dimensions", "", "Dimensions", Idx::Longitude, "Longitude", "degrees", KeyFilter::SignedNumber},
      {"Flow", "", "Velocity / flow information", Idx::FlowA, "a&nbsp;&nbsp;&nbsp;(W<sub>top</sub> = <b>a</b> Q<sup>b</sup>)",
       "ø", KeyFilter::Number},
      {"Flow", "", "Velocity / flow information", Idx::FlowB, "b&nbsp;&nbsp;&nbsp;(W<sub>top</sub> = a Q<sup><b>b</b></sup>)",
       "ø", KeyFilter::Number},
      {"Flow", "", "Velocity / flow information", Idx::FlowC, "c&nbsp;&nbsp;&nbsp;(d = <b>c</b> Q<sup>f</sup>)", "ø",
       KeyFilter::Number},
      {"Flow", "", "Velocity / flow information", Idx::FlowF, "f&nbsp;&nbsp;&nbsp;(d = c Q<sup><b>f</b></sup>)", "ø",
       KeyFilter::Number},
      {"Flow", "", "Velocity / flow information", Idx::Width, "Width at sediment surface", "m", KeyFilter::Number},
      {"Flow", "", "Velocity / flow information", Idx::ManningN, "Manning's n", "ø", KeyFilter::Number},
      {"Flow", "", "Velocity / flow information", Idx::Slope, "Slope", "m/m", KeyFilter::Number},
      {"PDC", "", "", Idx::PDCSettlingVelocity, "Open water PDC settling velocity", "m/day", KeyFilter::Number},
      {"PDC", "", "", Idx::PDCtoDOC, "Open water PDC -> DOC", "/day", KeyFilter::Number},
      {"PDC", "", "", Idx::LitterFallRate, "Litter fall rate", "kg/ha/day", KeyFilter::Number},
      {"DOC", "", "", Idx::SelfShadingFactor, "DOC -> DIC self-shading factor", "mg/l", KeyFilter::Number},
      {"DOC", "", "", Idx::RadiationMultiplier, "DOC -> DIC radiation multiplier", "kg m²/kW", KeyFilter::Number},
      {"DOC", "", "", Idx::MicrobialDOCtoDIC, "Open water DOC -> DIC microbial", "/day", KeyFilter::Number},
      {"DOC", "", "", Idx::DOCtoPDC, "Open water DOC -> PDC", "/day", KeyFilter::Number},
      {"DIC", "", "", Idx::DICTransferRate, "Open water DIC mass transfer rate", "m/day", KeyFilter::Number},
      {"DIC", "", "", Idx::Photosynthesis, "DIC -> PDC (photosynthesis)", "/day", KeyFilter::Number},
      {kSwitchPage, "", "Abstraction", Idx::AbstractionFlow, "Flow", "m³/s", KeyFilter::None},
      {kSwitchPage, "", "Effluent", Idx::EffluentFlow, "Flow", "m³/s", KeyFilter::None},
      {kSwitchPage, "", "Effluent", Idx::EffluentDOC, "DOC concentration", "mg/l", KeyFilter::None},
  };
  return boxes;
}

}  // namespace

// The order of steps matters. The working copy is filled before the chooser exists. The chooser's
// hook makes a pending box commit before another reach shows. ShowValues runs only after the pages
// and layout exist, so the switch page can be hidden.
TReachParEditForm::TReachParEditForm(Workspace& workspace, QWidget* parent) : TUpdatingForm(workspace, parent) {
  setWindowTitle("Reach Parameters");
  windowtag::Set(*this, windowtag::TimeSeries);
  core_ = new pareditor::ParEditCore(
      *this, *this, workspace,
      {"Reach Parameter Edit Message", "Reach Parameter Edit Message", pareditor::kKeepChanges,
       platform::MsgButtons::YesNoCancel, /*applyNoClearsModified*/ true, "You must enter a number!",
       /*userEditMarksModified*/ false});
  core_->OkBtn->setObjectName("ReachOKBtn");
  core_->CancelBtn->setObjectName("ReachCancelBtn");

  const CStructure* network = workspace.systemStructure.get();
  // Without a network, reachIds_ stays empty and the editor has no blocks to show or commit.
  if (network) reachIds_ = network->OrderedReachIds(CStructure::kDescending);
  // operator[] inserts a default CReachPar for each id. LoadFromParSet only overwrites entries
  // that exist, so every reach needs a key first, even one the set holds no block for.
  for (const std::string& id : reachIds_) workingPars[id];
  LoadFromParSet();

  chooser_ = new pareditor::ReachChooser(this, network);
  // A reach chosen in the chooser takes effect only when the box still being typed into converts
  // and passes its checks; otherwise the old reach stays shown.
  chooser_->SetBeforeChange([this] { return core_->CommitPending(); });
  connect(chooser_, &pareditor::ReachChooser::Chosen, this, [this](bool fromTree) {
    ShowValues();
    // Only a choice made in the tree is passed on to the network tool; a choice made in the list
    // is not.
    if (fromTree && this->workspace.networkTool) this->workspace.networkTool->SetReach(chooser_->currentReach);
  });

  STWCheck = new QCheckBox("Reach has discharge / abstraction", this);
  STWCheck->setObjectName("STWCheck");
  STWCheck->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
  STWCheck->setToolTip("Add / remove effluent input");
  // clicked fires on the user's click but not on setChecked, so ShowValues filling the box never
  // reaches SwitchClicked.
  connect(STWCheck, &QCheckBox::clicked, this, &TReachParEditForm::SwitchClicked);
  LockReaches = new QCheckBox("Lock reaches", this);
  LockReaches->setObjectName("LockReaches");

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  core_->BuildPages(PageControl1, Boxes());
  // ShowSwitchPage hides and shows this page's tab and its groups.
  TabSheet7 = PageControl1->findChild<QWidget*>(kSwitchPage);

  pareditor::LayOutReachEditor(*this, "Reach select", *chooser_, STWCheck, LockReaches, PageControl1,
                               core_->ButtonRow());
  // The window is at least 606 by 407 and grows to the layout's size hint when that is larger.
  setFixedSize(QSize(606, 407).expandedTo(sizeHint()));

  if (chooser_->UsesTree()) {
    // The opening reach is chosen in the tree, which the open tool hears of.
    chooser_->tvStructure->setFocus();
    if (workspace.networkTool) workspace.networkTool->SetReach(chooser_->currentReach);
  }
  // Until this point SwitchClicked ignores clicks, so nothing is stored while the form is being
  // built.
  switchReady_ = true;
  ShowValues();
  // Filling the boxes may have enabled Apply, so it is turned off for an editor that has no
  // changes yet.
  core_->DisableApply();
}

// Shows the chosen reach's values and switch. With no reach chosen, only the switch page is
// hidden, and the boxes keep their text.
void TReachParEditForm::ShowValues() {
  const std::optional<int> block = ShownBlock();
  if (!block) {
    ShowSwitchPage(false);
    return;
  }
  core_->ShowValues();
  const bool on = workingPars[reachIds_[*block]].effluentSwitch;
  // The blocker stops the checkbox signals while its state is copied from the working copy.
  const QSignalBlocker quiet(STWCheck);
  STWCheck->setChecked(on);
  ShowSwitchPage(on);
}

void TReachParEditForm::ShowSwitchPage(bool on) {
  platform::TabRows::SetTabVisible(PageControl1, PageControl1->indexOf(TabSheet7), on);
  // Both the tab and every group on the page follow the switch.
  for (QGroupBox* group : TabSheet7->findChildren<QGroupBox*>()) group->setVisible(on);
}

// A user's click stores the new state into the shown reach only, even while the lock box is
// checked. The core is then told, so the editor is marked modified.
void TReachParEditForm::SwitchClicked(bool on) {
  const std::optional<int> block = ShownBlock();
  if (!switchReady_ || !block) return;
  workingPars[reachIds_[*block]].effluentSwitch = on;
  ShowSwitchPage(on);
  core_->EditedOutsideBoxes();
}

// The whole CReachPar is copied, name included. Entries the set has no block for keep their
// earlier values.
void TReachParEditForm::LoadFromParSet() {
  if (workspace.parSet)
    for (auto& [id, entry] : workingPars)
      if (const CReachPar* stored = pareditor::StoredIn(workspace.parSet->reachPars, id)) entry = *stored;
  core_->modified = false;
}

void TReachParEditForm::UpdateReach(const CReach& reach) { chooser_->Follow(reach); }

// The chosen reach's position in reachIds_; every host call receives this number as its block.
std::optional<int> TReachParEditForm::ShownBlock() const { return chooser_->IndexIn(reachIds_); }

std::vector<int> TReachParEditForm::CommitTargets() const {
  return pareditor::CommitBlocks(LockReaches->isChecked(), ShownBlock(), static_cast<int>(reachIds_.size()));
}

double& TReachParEditForm::Working(int block, int tag) {
  // at() throws for a block outside reachIds_, so an index that is out of range never reaches the
  // map.
  return workingPars[reachIds_.at(block)].parameters.Value(tag);
}

const CReachPar* TReachParEditForm::StoredBlock(int block) const {
  return workspace.parSet ? pareditor::StoredIn(workspace.parSet->reachPars, reachIds_.at(block)) : nullptr;
}

double TReachParEditForm::OldValue(int block, int tag) const {
  const CReachPar* stored = StoredBlock(block);
  // The old value is the one stored in the set. For a reach the set does not hold, the working
  // copy's value is used instead.
  return stored ? stored->parameters.GetValue(tag) : workingPars.at(reachIds_.at(block)).parameters.GetValue(tag);
}

QString TReachParEditForm::LinePrefix(int block, int tag) const {
  const CReachPar* stored = StoredBlock(block);
  const CReachPar& names = stored ? *stored : workingPars.at(reachIds_.at(block));
  return QStringLiteral("Reach ") + platform::FromFileText(reachIds_.at(block)) + QStringLiteral(" (") +
         platform::FromFileText(names.name) + QStringLiteral(") ") +
         platform::FromFileText(names.parameters.GetName(tag));
}

void TReachParEditForm::WriteBack() {
  // Without a parameter set, nothing is written and the description is not shown again.
  if (!workspace.parSet) return;
  for (const auto& [id, working] : workingPars) {
    const auto found = workspace.parSet->reachPars.find(id);
    // Reaches the set holds no block for are skipped; WriteBack never adds a block.
    if (found == workspace.parSet->reachPars.end()) continue;
    for (int i = 0; i < kEditedCount; ++i) found->second.parameters.Value(i) = working.parameters.GetValue(i);
    found->second.effluentSwitch = working.effluentSwitch;
  }
  // The set's description is shown in the main window, when one is linked.
  if (MainWindowLink* main = workspace.mainWindow)
    main->ShowDescription(platform::FromFileText(workspace.parSet->description));
}

void TReachParEditForm::closeEvent(QCloseEvent* event) {
  // The core marks the set changed if the editor is modified; only then is the close passed on.
  core_->WindowClosing();
  TUpdatingForm::closeEvent(event);
}
