/*
 * Shared machinery of the parameter editors. ParEditCore owns the OK, Apply and Cancel buttons,
 * binds line edits to tags, filters their keys and, when focus moves to another control, reads and
 * checks a box and stores its value into each block the host names, recording a change line per
 * changed block. Apply then writes back through the host, marks the parameter set changed and logs
 * those lines. The host supplies the shown block, targets, working and old values and line
 * prefixes. ReachChooser lists the network's reaches in a tree or a combo and lets a before-hook
 * veto a change before it emits Chosen.
 */
#include "editors/ParEditCommon.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "CParSet.h"
#include "CStructure.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/FileEncoding.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"
#include "platform/TabRows.h"

namespace pareditor {

namespace {

// Fixed pixel width of every value box BuildPages creates.
constexpr int kBoxWidth = 96;
// Pieces of a change line: "<prefix> changed from <old> to <new>".
const QString kChangedFrom = QStringLiteral(" changed from ");
const QString kTo = QStringLiteral(" to ");

// Change lines show both values as the single-precision numbers the
// parameter files keep.
QString LineValue(double value) { return platform::FormatGeneral(static_cast<float>(value), 4); }

// The landscape units the pages are built for: their count and short names.
std::pair<int, std::vector<std::string>> Units(const Workspace& workspace) {
  // Without a set the pair is empty (count 0, no names), so FitsWorkspace also sees an editor
  // built without a set as fitting a set with zero units and no names.
  if (!workspace.parSet) return {};
  return {workspace.parSet->landscapeUnitCount, workspace.parSet->landscapeShortNames};
}

}  // namespace

// Inside an MDI frame the frame is closed, so the frame goes away together with the window.
void CloseEditorWindow(QWidget& window) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
    frame->close();
  else
    window.close();
}

// The holder takes the pages' parent and the layout reparents the pages into it, so callers lay
// out the holder instead of the pages.
QWidget* WithTabRows(QTabWidget* pages) {
  auto* holder = new QWidget(pages->parentWidget());
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new platform::TabRows(pages, holder));
  layout->addWidget(pages, 1);
  return holder;
}

// Filter None admits every character; the others admit only characters that can belong to a
// number, leaving sign and whole-number rules to ReadBox.
bool Admits(KeyFilter filter, QChar c) { return filter == KeyFilter::None || platform::CanBelongToNumber(c); }

// Text that is no number gives no value and an empty refusal, which BoxLeft replaces with the
// rules' conversion message.
BoxReading ReadBox(KeyFilter filter, const QString& text, const ValueCheck& check) {
  const platform::NumberReading reading = platform::ReadNumber(text);
  switch (reading.kind) {
    case platform::NumberReading::Kind::None:
      return {};
    case platform::NumberReading::Kind::Ambiguous:
      // Advises only the readings this box stores.
      return {std::nullopt, platform::AmbiguousNumberText(text, reading, [&](const QString& typed) {
                // Each candidate text is read with the same filter and check: an empty result
                // means that reading would be stored.
                const BoxReading taken = ReadBox(filter, typed, check);
                return taken.value ? QString() : taken.refusal;
              })};
    case platform::NumberReading::Kind::Number:
      break;
  }
  // The minus is looked for in the text, so "-0" is refused under Number or WholeNumber although
  // it reads as zero.
  const bool noSign = filter == KeyFilter::Number || filter == KeyFilter::WholeNumber;
  if (noSign && text.trimmed().startsWith(QLatin1Char('-'))) return {std::nullopt, platform::NoSignText(text)};
  // For WholeNumber "2.5" is refused because floor gives 2, while "3.0" reads 3 and passes.
  if (filter == KeyFilter::WholeNumber && reading.value != std::floor(reading.value))
    return {std::nullopt, platform::WholeOnlyText(text)};
  // The host's check sees only values that passed the filter rules, and its message becomes the
  // refusal.
  if (check)
    if (const std::optional<QString> message = check(reading.value)) return {std::nullopt, *message};
  return {reading.value, QString()};
}

// For ids {"A","B","C"} with current reach "B" the result is 1; nullopt when no reach is chosen or
// its id is absent.
std::optional<int> ReachChooser::IndexIn(const std::vector<std::string>& ids) const {
  if (!hasReach_) return std::nullopt;
  const auto found = std::find(ids.begin(), ids.end(), currentReach.id);
  if (found == ids.end()) return std::nullopt;
  return static_cast<int>(found - ids.begin());
}

// Locked with count 3 gives {0,1,2}; unlocked gives just the shown block, or nothing when none is
// shown.
std::vector<int> CommitBlocks(bool locked, std::optional<int> shown, int count) {
  std::vector<int> blocks;
  if (locked) {
    for (int i = 0; i < count; ++i) blocks.push_back(i);
  } else if (shown) {
    blocks.push_back(*shown);
  }
  return blocks;
}

// Chooser, optional extra widget and lock box go in a left column, the pages with their tab rows
// fill the rest, and the buttons run along the bottom.
void LayOutReachEditor(QWidget& window, const QString& groupTitle, ReachChooser& chooser, QWidget* extra,
                       QWidget* lock, QTabWidget* pages, QWidget* buttons) {
  auto* group = new QGroupBox(groupTitle, &window);
  auto* inGroup = new QVBoxLayout(group);
  inGroup->addWidget(chooser.tvStructure, 1);
  inGroup->addWidget(chooser.ReachComboBox);
  // Both chooser widgets are added but only one is visible; with the combo in use, this stretch
  // keeps it at the top of the group.
  if (!chooser.UsesTree()) inGroup->addStretch(1);
  if (extra) inGroup->addWidget(extra);
  auto* left = new QVBoxLayout;
  left->addWidget(group, 1);
  left->addWidget(lock);
  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addWidget(WithTabRows(pages), 1);
  auto* layout = new QVBoxLayout(&window);
  layout->addLayout(body, 1);
  layout->addWidget(buttons);
  group->setFixedWidth(250);
}

// Without a main window nothing is reported, not even the status panel.
void ReportApplied(Workspace& workspace, const QStringList& lines) {
  MainWindowLink* main = workspace.mainWindow;
  if (!main) return;
  // The set keeps the full path; the status bar shows the file's name.
  const QString file =
      workspace.parSet ? QFileInfo(QFile::decodeName(workspace.parSet->fileName.c_str())).fileName() : QString();
  // With no set the file name is empty and the panel reads "Parameters:  [Modified]".
  main->SetStatusPanel(1, QStringLiteral("Parameters: ") + file + QStringLiteral(" [Modified]"));
  for (const QString& line : lines) main->Log(line);
}

// Parented to the window, the core is deleted with it; the network and units recorded here let
// FitsWorkspace later tell whether the workspace has moved on.
ParEditCore::ParEditCore(QWidget& window, ParEditHost& host, Workspace& workspace, EditorRules rules)
    : QObject(&window),
      window_(window),
      host_(host),
      workspace_(workspace),
      rules_(std::move(rules)),
      builtForNetwork_(workspace.systemStructure) {
  builtForUnits_ = Units(workspace);
  // The buttons take no focus, so pressing one never leaves a box first:
  // OK and Apply commit the box typed into themselves, once.
  auto button = [&window](const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), &window);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  OkBtn = button("OK");
  OkBtn->setDefault(true);
  ApplyBtn = button("Apply");
  ApplyBtn->setObjectName("ApplyBtn");
  // Apply is enabled by any text change in a bound box or by EditedOutsideBoxes and disabled again
  // after a write or reload.
  ApplyBtn->setEnabled(false);
  CancelBtn = button("Cancel");
  // Return and Escape reach the window from any box: OK and Cancel answer them.
  window.installEventFilter(this);
  connect(OkBtn, &QPushButton::clicked, this, &ParEditCore::OkClicked);
  connect(ApplyBtn, &QPushButton::clicked, this, &ParEditCore::ApplyClicked);
  connect(CancelBtn, &QPushButton::clicked, this, &ParEditCore::CancelClicked);
}

QWidget* ParEditCore::ButtonRow() {
  auto* row = new QWidget(&window_);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  for (QPushButton* b : {OkBtn, ApplyBtn, CancelBtn}) layout->addWidget(b);
  return row;
}

// A second box bound to the same tag replaces the first in the tag map.
void ParEditCore::Bind(QLineEdit* box, int tag, KeyFilter filter) {
  boxes_[tag] = box;
  filters_[box] = filter;
  box->setProperty("Tag", tag);
  box->installEventFilter(this);
  // textChanged also fires on setText, so ShowValues enables Apply; that is why DisableApply
  // follows ShowValues when the editor opens.
  connect(box, &QLineEdit::textChanged, this, [this] { ApplyBtn->setEnabled(true); });
  // textEdited fires only on typing, so only a box the user typed into becomes pending for
  // CommitPending.
  connect(box, &QLineEdit::textEdited, this, [this, box] {
    pending_ = box;
    if (rules_.userEditMarksModified) modified = true;
    emit UserEdited(box);
  });
}

// Null for a tag no box was bound to.
QLineEdit* ParEditCore::Box(int tag) const {
  const auto found = boxes_.find(tag);
  return found == boxes_.end() ? nullptr : found->second;
}

// Reads the property set in Bind; a box never bound reads as tag 0.
int ParEditCore::TagOf(const QLineEdit* box) const { return box->property("Tag").toInt(); }

bool ParEditCore::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        OkClicked();
        return true;
      case Qt::Key_Escape:
        CancelClicked();
        return true;
      default:
        break;
    }
  }
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box && event->type() == QEvent::KeyPress) {
    // Printable characters outside the box's set are dropped; editing and
    // navigation keys (which carry control characters or none) pass.
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // With a Number filter a typed "a" is swallowed, while Backspace carries a control character
    // and passes.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !Admits(filters_[box], typed.at(0))) return true;
  } else if (box && event->type() == QEvent::FocusOut) {
    // Only a move to another control of the editor leaves the box. A message
    // box, another window or the window's closing takes the focus without
    // storing: Cancel and the close box close a window whose box holds a
    // refused text, and a refusal is not shown twice.
    QWidget* now = QApplication::focusWidget();
    if (now && now != box && window_.isAncestorOf(now)) BoxLeft(box);
  }
  // Every other event, and every key not handled above, goes on to its normal handling.
  return QObject::eventFilter(watched, event);
}

// One tab per page, a nested tab widget for sub-pages placed at the top of the page, a group box
// per group title, and per description a row of caption, box and unit, each box bound to its tag.
void ParEditCore::BuildPages(QTabWidget* pages, const std::vector<BoxDescription>& descriptions) {
  struct Area {
    QVBoxLayout* column;
    std::map<QString, QGridLayout*> grids;  // by group title ("" for no group)
    QTabWidget* subPages = nullptr;
    std::vector<QLabel*> captions;
  };
  std::map<QString, Area> areas;  // by "page/sub-page"
  std::function<Area&(const QString&, const QString&)> areaOf = [&](const QString& page,
                                                                    const QString& sub) -> Area& {
    // A page's own area has the key "page/" with an empty sub-page part.
    const QString key = page + QChar('/') + sub;
    if (auto found = areas.find(key); found != areas.end()) return found->second;
    QWidget* holder = nullptr;
    if (sub.isEmpty()) {
      holder = new QWidget;
      holder->setObjectName(page);
      pages->addTab(holder, page);
    } else {
      // The page's own area is created first when needed, so a sub-page always has a page column
      // to sit in.
      Area& parent = areaOf(page, QString());
      if (!parent.subPages) {
        parent.subPages = new QTabWidget;
        parent.column->insertWidget(0, parent.subPages);
      }
      holder = new QWidget;
      holder->setObjectName(sub);
      parent.subPages->addTab(holder, sub);
    }
    auto* column = new QVBoxLayout(holder);
    // std::map keeps references to its elements valid across later inserts, so a returned Area&
    // stays usable while further areas are added.
    return areas.emplace(key, Area{column, {}, nullptr, {}}).first->second;
  };

  for (const BoxDescription& description : descriptions) {
    Area& area = areaOf(QString::fromUtf8(description.page), QString::fromUtf8(description.subPage));
    const QString group = QString::fromUtf8(description.group);
    // Grids are created in the order their groups first appear in the descriptions, which sets
    // their order on the page.
    QGridLayout*& grid = area.grids[group];
    if (!grid) {
      grid = new QGridLayout;
      // Column 3 stays empty and takes the spare width, keeping caption, box and unit packed to
      // the left.
      grid->setColumnStretch(3, 1);
      grid->setHorizontalSpacing(8);
      if (group.isEmpty()) {
        area.column->addLayout(grid);
      } else {
        auto* frame = new QGroupBox(group);
        frame->setLayout(grid);
        area.column->addWidget(frame);
      }
    }
    const int row = grid->rowCount();
    auto* caption = new QLabel(QString::fromUtf8(description.label));
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("Edit_%1").arg(description.tag));
    box->setFixedWidth(kBoxWidth);
    box->setAlignment(Qt::AlignRight);
    caption->setBuddy(box);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(description.unit)), row, 2);
    area.captions.push_back(caption);
    Bind(box, description.tag, description.filter);
  }
  // Boxes line up across the groups of a page.
  for (auto& [key, area] : areas) {
    // The widest caption of the whole area sets column 0 of every grid in it, so boxes line up
    // across groups.
    int width = 0;
    for (QLabel* caption : area.captions) width = std::max(width, caption->sizeHint().width());
    for (auto& [group, grid] : area.grids) grid->setColumnMinimumWidth(0, width);
    // The trailing stretch keeps the groups at the top of the page.
    area.column->addStretch(1);
  }
}

// Nothing is shown while the host has no block; setText leaves each box unmodified, so BoxLeft
// ignores it until the user types again.
void ParEditCore::ShowValues() {
  const std::optional<int> block = host_.ShownBlock();
  if (!block) return;
  for (auto& [tag, box] : boxes_)
    box->setText(platform::FormatGeneral(host_.Working(*block, tag), host_.Digits(tag)));
  // The boxes now hold stored values, so nothing is pending.
  pending_ = nullptr;
}

void ParEditCore::DisableApply() { ApplyBtn->setEnabled(false); }

// True means nothing blocks moving on; a box never typed into has nothing to store.
bool ParEditCore::BoxLeft(QLineEdit* box) {
  if (!box || !box->isModified()) return true;
  // One refusal per action: a click on the reach tree leaves the box and
  // then asks to commit it before the reach changes.
  if (box == refused_) return false;
  const int tag = TagOf(box);
  lastEdit = box;
  // Set before reading, so even a refused text makes Cancel ask before closing.
  modified = true;
  // The box stays marked refused only until the event loop runs again; a second leave in the same
  // action returns false without a second message, and then focus returns to the box if it still
  // exists.
  auto refuse = [this, box](const QString& message) {
    platform::ShowError(message);
    refused_ = box;
    QTimer::singleShot(0, this, [this, box = QPointer<QLineEdit>(box)] {
      refused_ = nullptr;
      if (box) box->setFocus();
    });
    return false;
  };
  const BoxReading reading =
      ReadBox(filters_[box], box->text(), [this, tag](double value) { return host_.Check(tag, value); });
  if (!reading.value) return refuse(reading.refusal.isEmpty() ? rules_.conversionMessage : reading.refusal);
  const double value = *reading.value;
  if (pending_ == box) pending_ = nullptr;
  // A box left again, or committed before it is left, holds what it stored:
  // only a block whose value it changes gets a change line.
  for (int block : host_.CommitTargets()) {
    double& working = host_.Working(block, tag);
    if (working == value) continue;
    // The old value is fetched before the working value is overwritten.
    const double old = host_.OldValue(block, tag);
    working = value;
    changeList << host_.LinePrefix(block, tag) + kChangedFrom + LineValue(old) + kTo + LineValue(value);
  }
  return true;
}

// Only a box with typed, unstored text is committed; with none there is nothing to refuse.
bool ParEditCore::CommitPending() { return pending_ ? BoxLeft(pending_) : true; }

ParEditCore::ApplyOutcome ParEditCore::Apply(Question question) {
  // The pending box is committed first so its change line is among those written.
  if (!CommitPending()) return ApplyOutcome::Refused;
  if (!Unapplied()) return ApplyOutcome::NotModified;
  if (const std::optional<QString> message = host_.CheckBeforeWrite()) {
    platform::ShowError(*message);
    return ApplyOutcome::Refused;
  }
  if (question == Question::Ask) {
    switch (platform::services().messages->Show(rules_.applyCaption, rules_.applyQuestion,
                                                platform::MsgIcon::Warning, rules_.applyButtons)) {
      case platform::MsgAnswer::Yes:
        break;
      case platform::MsgAnswer::No: {
        // Not kept: the working copy goes back to the set, so that no later
        // Apply or OK writes what was declined.
        const bool stillModified = modified && !rules_.applyNoClearsModified;
        // Reloading discards the declined working copy; Reloaded clears modified, which is then
        // restored unless the rules say No clears it.
        host_.LoadFromParSet();
        host_.ShowValues();
        Reloaded();
        modified = stillModified;
        return ApplyOutcome::Declined;
      }
      default:
        return ApplyOutcome::Cancelled;
    }
  }
  // The host writes first; the change log and status report follow, and only then are the lines
  // cleared.
  host_.WriteBack();
  if (workspace_.parSet) {
    // Written values are unsaved from now on, whether the editor closes or not.
    workspace_.parSet->changed = true;
    // The set's change log lists only what was written into it.
    for (const QString& line : changeList) workspace_.parSet->AddChangeLogEntry(platform::ToFileText(line));
  }
  ReportApplied(workspace_, changeList);
  changeList.clear();
  editedOutsideBoxes_ = false;
  ApplyBtn->setEnabled(false);
  return ApplyOutcome::Written;
}

void ParEditCore::ApplyClicked() { Apply(Question::Ask); }

// Answered skips Apply's own question, since the close question already asked it; answering No
// closes without writing.
void ParEditCore::OkClicked() {
  if (!CommitPending()) return;
  if (Unapplied()) {
    const platform::MsgAnswer answer = platform::services().messages->Show(
        rules_.closeCaption, kKeepChanges, platform::MsgIcon::Warning, platform::MsgButtons::YesNo);
    // With Answered only Refused can stop the close; the window then stays open.
    if (answer == platform::MsgAnswer::Yes && Apply(Question::Answered) == ApplyOutcome::Refused) return;
  }
  CloseEditorWindow(window_);
}

// Asks only when something was modified; closing writes nothing.
void ParEditCore::CancelClicked() {
  if (modified && platform::services().messages->Show(rules_.closeCaption, kAreYouSure, platform::MsgIcon::Warning,
                                                      platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes)
    return;
  CloseEditorWindow(window_);
}

// A window closing after any modification marks the set changed.
void ParEditCore::WindowClosing() {
  if (modified && workspace_.parSet) workspace_.parSet->changed = true;
}

// For changes made through other controls, which leave no change line but must still count as
// unapplied.
void ParEditCore::EditedOutsideBoxes() {
  modified = true;
  editedOutsideBoxes_ = true;
  ApplyBtn->setEnabled(true);
}

// A box left holding the value it already stored sets modified but adds no line, so this stays
// false unless edits were made outside the boxes.
bool ParEditCore::Unapplied() const {
  return pending_ || (modified && (!changeList.isEmpty() || editedOutsideBoxes_));
}

// True lets the caller load a new set: after a successful write, or on No without writing; Cancel
// or a refused write returns false.
bool ParEditCore::SettleBeforeNewSet() {
  if (!Unapplied()) return true;
  switch (platform::services().messages->Show(rules_.closeCaption, kKeepChanges, platform::MsgIcon::Warning,
                                              platform::MsgButtons::YesNoCancel)) {
    case platform::MsgAnswer::Yes:
      return Apply(Question::Answered) != ApplyOutcome::Refused;
    case platform::MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void ParEditCore::Reloaded() {
  modified = false;
  changeList.clear();
  editedOutsideBoxes_ = false;
  pending_ = nullptr;
  ApplyBtn->setEnabled(false);
}

// Neither weak pointer ordering before the other means both share one owner, or both are empty;
// units must match in count and short names.
bool ParEditCore::FitsWorkspace() const {
  const std::weak_ptr<const CStructure> network = workspace_.systemStructure;
  const bool sameNetwork = !builtForNetwork_.owner_before(network) && !network.owner_before(builtForNetwork_);
  return sameNetwork && Units(workspace_) == builtForUnits_;
}

ReachChooser::ReachChooser(QWidget* parent, const CStructure* network) : QObject(parent) {
  tvStructure = new QTreeWidget(parent);
  tvStructure->setObjectName("tvStructure");
  tvStructure->setHeaderHidden(true);
  tvStructure->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ReachComboBox = new QComboBox(parent);
  ReachComboBox->setObjectName("ReachComboBox");
  ReachComboBox->setEditable(true);
  ReachComboBox->setInsertPolicy(QComboBox::NoInsert);

  // Without a network there are no streams: the empty combo is shown and no reach is chosen.
  if (network) streams_ = network->OrderedStreams(CStructure::kDescending);
  // The tree, showing ids, appears with two or more streams; otherwise the combo lists the first
  // stream's reaches by name.
  treeShown_ = streams_.size() >= 2;
  tvStructure->setVisible(treeShown_);
  tvStructure->setEnabled(treeShown_);
  ReachComboBox->setVisible(!treeShown_);
  ReachComboBox->setEnabled(!treeShown_);
  if (treeShown_) {
    for (const CStream& stream : streams_) {
      auto* top = new QTreeWidgetItem(tvStructure, {platform::FromFileText(stream.id)});
      for (const CReach& reach : stream.reaches) new QTreeWidgetItem(top, {platform::FromFileText(reach.id)});
    }
    tvStructure->expandAll();
  } else if (!streams_.empty()) {
    for (const CReach& reach : streams_.front().reaches) ReachComboBox->addItem(platform::FromFileText(reach.name));
  }
  // The first reach of the first stream starts selected; signals are blocked so construction emits
  // no Chosen.
  if (!streams_.empty() && !streams_.front().reaches.empty()) {
    currentStream = streams_.front();
    currentReach = currentStream.Reach(0);
    hasReach_ = true;
    const QSignalBlocker blockTree(tvStructure), blockList(ReachComboBox);
    if (treeShown_)
      tvStructure->setCurrentItem(tvStructure->topLevelItem(0)->child(0));
    else
      ReachComboBox->setCurrentIndex(0);
  }
  connect(tvStructure, &QTreeWidget::currentItemChanged, this, &ReachChooser::TreeChanged);
  connect(ReachComboBox, &QComboBox::currentIndexChanged, this, &ReachChooser::ListChanged);
}

// Takes the first reach with this id in any stream; the widgets are left as they are.
bool ReachChooser::Take(const std::string& reachId) {
  for (const CStream& stream : streams_)
    for (const CReach& reach : stream.reaches)
      if (reach.id == reachId) {
        currentStream = stream;
        currentReach = reach;
        hasReach_ = true;
        return true;
      }
  return false;
}

void ReachChooser::TreeChanged(QTreeWidgetItem* item, QTreeWidgetItem*) {
  if (!item) return;
  // A stream stands for its first reach.
  QTreeWidgetItem* target = item->childCount() > 0 ? item->child(0) : item;
  const bool accepted = !before_ || before_();
  const QSignalBlocker block(tvStructure);
  // On a veto or an unknown id the tree returns to the current reach; only nodes with a parent are
  // reaches, so a stream with the same text is skipped.
  if (!accepted || !Take(platform::ToFileText(target->text(0)))) {
    const auto back =
        tvStructure->findItems(platform::FromFileText(currentReach.id), Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* node : back)
      if (node->parent()) tvStructure->setCurrentItem(node);
    return;
  }
  tvStructure->setCurrentItem(target);
  emit Chosen(true);
}

void ReachChooser::ListChanged(int index) {
  // An index outside the first stream's reaches, such as -1, is ignored.
  if (index < 0 || streams_.empty() || index >= static_cast<int>(streams_.front().reaches.size())) return;
  if (before_ && !before_()) {
    const QSignalBlocker block(ReachComboBox);
    ReachComboBox->setCurrentIndex(FindReachIndex(streams_.front(), currentReach.id));
    return;
  }
  currentStream = streams_.front();
  currentReach = currentStream.Reach(static_cast<std::size_t>(index));
  emit Chosen(false);
}

void ReachChooser::Follow(const CReach& reach) {
  // The hook runs for its effect; its answer does not stop the move.
  if (before_) before_();
  if (!Take(reach.id)) return;
  if (treeShown_) {
    const QSignalBlocker block(tvStructure);
    tvStructure->collapseAll();
    // The tree is collapsed first, so only the path to the followed reach ends up expanded and
    // scrolled into view.
    for (QTreeWidgetItem* node :
         tvStructure->findItems(platform::FromFileText(reach.id), Qt::MatchExactly | Qt::MatchRecursive))
      if (node->parent()) {
        tvStructure->setCurrentItem(node);
        tvStructure->scrollToItem(node);
      }
    emit Chosen(true);
  } else {
    const QSignalBlocker block(ReachComboBox);
    ReachComboBox->setCurrentIndex(FindReachIndex(streams_.front(), reach.id));
    emit Chosen(false);
  }
}

}  // namespace pareditor
