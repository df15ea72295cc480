/*
 * Builds the in-stream parameter editor on ParEditCore, with one working CRiverPar per stream id.
 * Tags 0 to 4 address a block's initial values and tags 5 and 6 its parameters, split by ValueOf
 * and ContainerOf. The shown block is currentStream's position in streamIds_. It changes through
 * the stream box, or through UpdateReach as it follows the network tool, and a commit only ever
 * targets that one stream. LoadFromParSet reads the set's own block when there is one stream, and
 * the network's stream blocks when there are more. WriteBack stores every stream's values into the
 * network, and the first stream's into the set's block.
 */
#include "editors/RiverParEdit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "CParSet.h"
#include "CStructure.h"
#include "app/Network.h"
#include "app/WindowTag.h"
#include "app/Workspace.h"
#include "platform/FileEncoding.h"

namespace {

using pareditor::KeyFilter;

// Tag 5 becomes parameter index 0 and tag 6 becomes index 1.
constexpr int kInitialCount = 5;  // tags 0..4 are the initial values, 5 and 6 the parameters

// Tags do not follow table order. The Parameters page lists tags 5 and 6 first, and water
// temperature (tag 4) sits on the River dynamics sub-page with flow.
const std::vector<pareditor::BoxDescription>& Boxes() {
  static const std::vector<pareditor::BoxDescription> boxes = {
      {"Parameters", "", "", 5, "Minimum water temperature", "oC", KeyFilter::Number},
      {"Parameters", "", "", 6, "Water temperature lag factor", "", KeyFilter::Number},
      {"Initial Values", "River dynamics", "", 0, "Flow", "m³/s", KeyFilter::Number},
      {"Initial Values", "River dynamics", "", 4, "Water temperature", "oC", KeyFilter::Number},
      {"Initial Values", "Open water carbon", "", 1, "PDC concentration", "mg/l", KeyFilter::Number},
      {"Initial Values", "Open water carbon", "", 2, "DOC concentration", "mg/l", KeyFilter::Number},
      {"Initial Values", "Open water carbon", "", 3, "DIC concentration", "mg/l", KeyFilter::Number},
  };
  return boxes;
}

// Returns the value by reference from the matching container. For example, tag 6 gives
// parameters.Value(1) and tag 3 gives initialValues.Value(3).
double& ValueOf(CRiverPar& block, int tag) {
  return tag < kInitialCount ? block.initialValues.Value(tag) : block.parameters.Value(tag - kInitialCount);
}

// Picks the container only; callers turn the tag into an index within it themselves.
const CParContainer& ContainerOf(const CRiverPar& block, int tag) {
  return tag < kInitialCount ? block.initialValues : block.parameters;
}

// The values only; the names stay those of the receiving block.
void CopyValues(const CRiverPar& from, CRiverPar& to) {
  // The loop bounds come from the class's counts, not from the box table, so every value is
  // copied, including any without a box.
  for (std::size_t i = 0; i < CRiverPar::Initial::Count; ++i)
    to.initialValues.Value(i) = from.initialValues.GetValue(i);
  for (std::size_t i = 0; i < CRiverPar::Param::Count; ++i) to.parameters.Value(i) = from.parameters.GetValue(i);
}

}  // namespace

// Unlike the reach editor, the constructor leaves the working copy default-built and does not show
// values or disable Apply; the opener does those.
TRiverParEditForm::TRiverParEditForm(Workspace& workspace, QWidget* parent) : TUpdatingForm(workspace, parent) {
  setWindowTitle("Instream Parameters");
  windowtag::Set(*this, windowtag::TimeSeries);
  core_ = new pareditor::ParEditCore(
      *this, *this, workspace,
      {"River Parameter Edit Message", "River Parameter Edit Message", pareditor::kKeepChanges,
       platform::MsgButtons::YesNoCancel, /*applyNoClearsModified*/ false, "You must enter a floating-point number!",
       /*userEditMarksModified*/ false});
  core_->OkBtn->setObjectName("RiverOKBtn");
  core_->CancelBtn->setObjectName("RiverCancelBtn");

  if (workspace.systemStructure) {
    streamIds_ = workspace.systemStructure->OrderedStreamIds(CStructure::kDescending);
    for (const std::string& id : streamIds_) workingPars.emplace(id, CRiverPar());
    // The first stream in walk order is the one shown first.
    if (!streamIds_.empty()) currentStream = workspace.systemStructure->GetStream(streamIds_.front());
  }

  cbStreamSelection = new QComboBox(this);
  cbStreamSelection->setObjectName("cbStreamSelection");
  // The box is editable, so a stream id can be typed. NoInsert keeps typed text out of the list.
  cbStreamSelection->setEditable(true);
  cbStreamSelection->setInsertPolicy(QComboBox::NoInsert);
  cbStreamSelection->setMinimumWidth(120);
  for (const std::string& id : streamIds_) cbStreamSelection->addItem(platform::FromFileText(id));
  // With a single stream there is nothing to choose, so the box and its caption are hidden.
  cbStreamSelection->setVisible(streamIds_.size() > 1);
  // currentTextChanged fires for every typed character and for every list choice.
  connect(cbStreamSelection, &QComboBox::currentTextChanged, this, &TRiverParEditForm::StreamTextChanged);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  core_->BuildPages(PageControl1, Boxes());

  auto* top = new QHBoxLayout;
  auto* streamCaption = new QLabel("Stream", this);
  streamCaption->setVisible(streamIds_.size() > 1);
  top->addStretch(1);
  top->addWidget(streamCaption);
  top->addWidget(cbStreamSelection);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(pareditor::WithTabRows(PageControl1), 1);
  layout->addWidget(core_->ButtonRow());
  // The window is at least 414 by 355 and grows to the size hint when that is larger.
  setFixedSize(QSize(414, 355).expandedTo(sizeHint()));
}

void TRiverParEditForm::LoadFromParSet() {
  // modified is cleared first, so the early return below also leaves the editor unmodified.
  core_->modified = false;
  const auto& network = workspace.systemStructure;
  if (!network || streamIds_.empty()) return;
  if (streamIds_.size() == 1) {
    // With one stream, the source is the set's own block; the network's stream block is not read
    // here.
    if (workspace.parSet) CopyValues(workspace.parSet->riverPar, workingPars[streamIds_.front()]);
  } else {
    // With more streams, each stream's block in the network is the source. Ids the network no
    // longer has keep their working values.
    for (const std::string& id : streamIds_)
      if (network->HasStream(id)) CopyValues(network->GetStream(id).riverPar, workingPars[id]);
  }
  // The stream shown stays shown (its copy taking the new values).
  const std::string shown = network->HasStream(currentStream.id) ? currentStream.id : streamIds_.front();
  // currentStream is refreshed from the network so that it carries the new values; OldValue falls
  // back on it.
  if (network->HasStream(shown)) currentStream = network->GetStream(shown);
}

void TRiverParEditForm::ShowValues() { core_->ShowValues(); }
void TRiverParEditForm::DisableApply() { core_->DisableApply(); }

std::optional<int> TRiverParEditForm::ShownBlock() const {
  // Returns none when currentStream names a stream that is not in streamIds_.
  const auto found = std::find(streamIds_.begin(), streamIds_.end(), currentStream.id);
  if (found == streamIds_.end()) return std::nullopt;
  return static_cast<int>(found - streamIds_.begin());
}

std::vector<int> TRiverParEditForm::CommitTargets() const {
  const std::optional<int> shown = ShownBlock();
  // There is no lock box here, so a commit stores into the shown stream alone, or into nothing.
  return shown ? std::vector<int>{*shown} : std::vector<int>{};
}

double& TRiverParEditForm::Working(int block, int tag) { return ValueOf(workingPars[streamIds_.at(block)], tag); }

double TRiverParEditForm::OldValue(int block, int tag) const {
  // What the next run would use: the stream's block in the network.
  const auto& network = workspace.systemStructure;
  const std::string& id = streamIds_.at(block);
  // Without a network, or for a stream the network lacks, the value comes from the currentStream
  // copy.
  const CRiverPar& used = network && network->HasStream(id) ? network->GetStream(id).riverPar : currentStream.riverPar;
  // The index within the container; for example, tag 5 gives index 0.
  const std::size_t index = tag < kInitialCount ? tag : tag - kInitialCount;
  return ContainerOf(used, tag).GetValue(index);
}

QString TRiverParEditForm::LinePrefix(int block, int tag) const {
  const CRiverPar& working = workingPars.at(streamIds_.at(block));
  const std::size_t index = tag < kInitialCount ? tag : tag - kInitialCount;
  // The change line starts with the parameter's name from the working copy alone, with no stream
  // id.
  return platform::FromFileText(ContainerOf(working, tag).GetName(index));
}

void TRiverParEditForm::WriteBack() {
  // The run reads each stream's block, so every stream receives its values
  // whatever their number; the set's own block (kept by text parameter
  // files) follows the stream it stands for: the first by id.
  const auto& network = workspace.systemStructure;
  // Without a network nothing is written, and that includes the set's own block.
  if (!network) return;
  for (const std::string& id : streamIds_)
    if (network->HasStream(id)) CopyValues(workingPars[id], network->GetStream(id).riverPar);
  if (workspace.parSet && !network->streams.empty()) {
    const auto first = workingPars.find(network->streams.begin()->first);
    // If the working copy has no entry for that stream, the set's block is left as it is.
    if (first != workingPars.end()) CopyValues(first->second, workspace.parSet->riverPar);
  }
  // Only with several streams is the network marked changed.
  if (network->streams.size() > 1) network->changed = true;
}

void TRiverParEditForm::StreamTextChanged(const QString& text) {
  const std::string id = platform::ToFileText(text);
  // Text that names no stream selects nothing.
  if (std::find(streamIds_.begin(), streamIds_.end(), id) == streamIds_.end()) return;
  // If the pending box fails to commit, the old stream stays shown.
  if (!core_->CommitPending()) return;
  SelectStream(id);
  core_->ShowValues();
  // The network tool is pointed at the newly shown stream's first reach, when it has one.
  if (workspace.networkTool && !currentStream.reaches.empty())
    workspace.networkTool->SetReach(currentStream.Reach(0));
}

void TRiverParEditForm::SelectStream(const std::string& id) {
  const auto& network = workspace.systemStructure;
  // An id missing from the network leaves currentStream as it was.
  if (network && network->HasStream(id)) currentStream = network->GetStream(id);
}

void TRiverParEditForm::UpdateReach(const CReach& reach) {
  // With fewer than two streams, there is no stream to follow.
  if (streamIds_.size() < 2) return;
  const auto& network = workspace.systemStructure;
  if (!network || !network->HasReach(reach.id)) return;
  // The result of this commit is not used, so the shown stream changes even when the pending box
  // is refused.
  core_->CommitPending();
  currentStream = network->StreamOfReach(reach.id);
  {
    // Blocked so that setting the box does not reach StreamTextChanged, commit again or move the
    // network tool.
    const QSignalBlocker block(cbStreamSelection);
    const int item = cbStreamSelection->findText(platform::FromFileText(currentStream.id));
    // findText returns -1 for an id the box lacks; std::max then picks the first item.
    cbStreamSelection->setCurrentIndex(std::max(item, 0));
  }
  core_->ShowValues();
}

void TRiverParEditForm::closeEvent(QCloseEvent* event) {
  // The core marks the set changed if the editor is modified; the base close runs after that.
  core_->WindowClosing();
  TUpdatingForm::closeEvent(event);
}
