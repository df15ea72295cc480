// What the four parameter editors share: edit boxes bound to the values of
// a working copy by the number each box carries, key filters, the commit of
// a box when it is left, change lines, and the Apply, OK and Cancel
// questions. Each editor supplies its blocks through ParEditHost and builds
// its pages from a table of boxes with BuildPages.
//
// One path from a box to the working copy (BoxLeft) and one from the working
// copy to the boxes (ShowValues). Text set by code is no user edit, so
// filling the boxes never commits a value or marks the editor modified.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTreeWidget>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CReach.h"
#include "CStream.h"
#include "platform/Messages.h"

class CStructure;
class QTabWidget;
class QTreeWidgetItem;
class QWidget;
class Workspace;

namespace pareditor {

// What a box takes. A typed key that can stand in a number passes every
// filter (platform::CanBelongToNumber), so the box shows what was typed;
// the filter is then held when the box is read, and a number outside it is
// refused saying what the box takes. Pasted text is read the same way.
enum class KeyFilter {
  None,          // every character; any number
  Number,        // a number without a sign (the exponent's sign aside)
  SignedNumber,  // any number
  WholeNumber,   // a whole number without a sign
};

// Whether the typed character `c` passes `filter`; other keys are dropped.
bool Admits(KeyFilter filter, QChar c);

// A box's text as its filter and `check` take it: the value, or none and
// why. An empty reason means the text is no number, which each editor words
// its own way.
struct BoxReading {
  std::optional<double> value;
  QString refusal;
};
// Why a number may not be stored in a box; none when it may.
using ValueCheck = std::function<std::optional<QString>(double)>;
BoxReading ReadBox(KeyFilter filter, const QString& text, const ValueCheck& check = {});

// One box of an editor's page tables. Empty `subPage` or `group` put the
// box straight on the page or sub-page.
struct BoxDescription {
  const char* page;
  const char* subPage;
  const char* group;
  int tag;
  const char* label;  // may hold rich text (the flow formulae)
  const char* unit;
  KeyFilter filter;
};

// What each editor tells the shared behaviour about its blocks. Blocks are
// numbered by the editor (landscape unit, stream or reach in walk order).
class ParEditHost {
 public:
  virtual ~ParEditHost() = default;
  // The block shown, or none when nothing is shown.
  virtual std::optional<int> ShownBlock() const = 0;
  // The blocks a commit stores into: the shown block, or every block in
  // order when the editor's lock box is checked.
  virtual std::vector<int> CommitTargets() const = 0;
  // Value `tag` of a block in the working copy.
  virtual double& Working(int block, int tag) = 0;
  // The value a change line names as the old one.
  virtual double OldValue(int block, int tag) const = 0;
  // The change line up to " changed from ".
  virtual QString LinePrefix(int block, int tag) const = 0;
  // Significant digits a box shows.
  virtual int Digits(int /*tag*/) const { return 5; }
  // A message when the value may not be stored at `tag`.
  virtual std::optional<QString> Check(int /*tag*/, double /*value*/) const { return std::nullopt; }
  // Checks of the whole working copy before Apply or OK write it back; a
  // message when it must not be written.
  virtual std::optional<QString> CheckBeforeWrite() { return std::nullopt; }
  // Copies the working copy into the parameter set (and the network).
  virtual void WriteBack() = 0;
  // Fills the working copy from the parameter set; the editor is then not
  // modified.
  virtual void LoadFromParSet() = 0;
  // Shows the values of the shown block.
  virtual void ShowValues() = 0;
};

// The texts and answers that differ between the editors.
struct EditorRules {
  QString applyCaption;  // caption of the Apply question
  QString closeCaption;  // caption of the OK and Cancel questions
  QString applyQuestion;
  platform::MsgButtons applyButtons;
  bool applyNoClearsModified;  // Apply answered No clears the modified state
  QString conversionMessage;   // a text that is not a number
  bool userEditMarksModified;  // typing alone marks the editor modified
};

inline const QString kKeepChanges = QStringLiteral("Parameters have been changed.  Keep changes?");
inline const QString kTakeEffect = QStringLiteral("Changes will take effect immediately.  Are you sure?");
inline const QString kAreYouSure = QStringLiteral("Parameters have been changed.  Are you sure?");

class ParEditCore : public QObject {
  Q_OBJECT
 public:
  ParEditCore(QWidget& window, ParEditHost& host, Workspace& workspace, EditorRules rules);

  // Binds a box to value `tag` with its key filter; the box commits when left.
  void Bind(QLineEdit* box, int tag, KeyFilter filter);
  // Builds a page control from a table of boxes: pages and sub-pages as
  // tabs, groups as frames, each row caption, box and unit label aligned.
  void BuildPages(QTabWidget* pages, const std::vector<BoxDescription>& boxes);

  // Every bound box shows the shown block's value; Apply is enabled as
  // by any change of text.
  void ShowValues();
  void DisableApply();

  // The box was left: commits it when the user changed its text since the
  // editor last set it. False when it did not convert or failed a check.
  bool BoxLeft(QLineEdit* box);
  // Commits the box the user typed into and has not yet left; true when
  // there is none or the commit succeeded.
  bool CommitPending();

  // The buttons. OK and Cancel close the window when they finish; OK asks
  // one question, and its Yes writes without Apply's.
  void ApplyClicked();
  void OkClicked();
  void CancelClicked();
  // Closing: the parameter set is marked changed when the editor is modified.
  void WindowClosing();

  // A change the user made outside the boxes (the reach editor's switch):
  // the editor is modified and Apply enabled.
  void EditedOutsideBoxes();
  // Whether the working copy holds what Apply has not written: a box typed
  // into, or, while modified, a committed value or a change outside the
  // boxes since the last confirmed Apply.
  bool Unapplied() const;
  // Before the parameter set is replaced: with unapplied changes, asks
  // whether to keep them; Yes writes them without asking again. False when
  // the replacement is to stop (Cancel, or a write refused).
  bool SettleBeforeNewSet();
  // The working copy was just filled from the parameter set again: nothing
  // is modified or pending, and Apply is off.
  void Reloaded();
  // Whether the editor's pages and choosers were built for the workspace's
  // current network and landscape units.
  bool FitsWorkspace() const;

  // The button row, right-aligned: OK (also the Return key), Apply (off
  // until a box's text changes) and Cancel (also the Escape key).
  QWidget* ButtonRow();

  bool modified = false;
  QStringList changeList;  // change lines since the last confirmed Apply
  QPushButton* OkBtn;
  QPushButton* ApplyBtn;
  QPushButton* CancelBtn;
  QLineEdit* lastEdit = nullptr;  // box most recently left

  QLineEdit* Box(int tag) const;
  const std::map<int, QLineEdit*>& Boxes() const { return boxes_; }
  int TagOf(const QLineEdit* box) const;

 signals:
  // A box's text was changed by the user (before it is left).
  void UserEdited(QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class ApplyOutcome { NotModified, Written, Declined, Cancelled, Refused };
  // Whether Apply asks its own question, or the user has just answered Yes
  // to keeping the changes.
  enum class Question { Ask, Answered };
  ApplyOutcome Apply(Question question);

  QWidget& window_;
  ParEditHost& host_;
  Workspace& workspace_;
  EditorRules rules_;
  std::map<int, QLineEdit*> boxes_;
  std::map<const QLineEdit*, KeyFilter> filters_;
  QLineEdit* pending_ = nullptr;  // typed into, not yet committed
  QLineEdit* refused_ = nullptr;  // refused by the action under way
  bool editedOutsideBoxes_ = false;
  // What the pages and choosers were built for.
  std::weak_ptr<const CStructure> builtForNetwork_;
  std::pair<int, std::vector<std::string>> builtForUnits_;  // landscape-unit count and short names
};

// The reach chooser of the reach and sub-catchment editors: a tree of
// stream ids and their reach ids when the network has two or more streams,
// else a list of the one stream's reach names. It keeps copies of the
// streams, so a network replaced later never leaves it on freed reaches.
class ReachChooser : public QObject {
  Q_OBJECT
 public:
  ReachChooser(QWidget* parent, const CStructure* network);

  // Asked before the user's choice takes effect; false keeps the old one.
  void SetBeforeChange(std::function<bool()> before) { before_ = std::move(before); }

  // The network tool's reach: chosen in the tree or list; Chosen follows
  // (and the tree's handling tells the tool, as a user's choice does).
  void Follow(const CReach& reach);
  bool UsesTree() const { return treeShown_; }
  // False until a reach is chosen (a network without reaches).
  bool HasReach() const { return hasReach_; }
  // The chosen reach's place in `ids`; none without a reach or when `ids`
  // does not hold it.
  std::optional<int> IndexIn(const std::vector<std::string>& ids) const;

  QTreeWidget* tvStructure;
  QComboBox* ReachComboBox;
  CStream currentStream;
  CReach currentReach;

 signals:
  // The shown reach changed; `fromTree` when the tree chose it (which the
  // network tool hears of).
  void Chosen(bool fromTree);

 private:
  void TreeChanged(QTreeWidgetItem* item, QTreeWidgetItem* previous);
  void ListChanged(int index);
  bool Take(const std::string& reachId);

  std::vector<CStream> streams_;  // walk order
  std::function<bool()> before_;
  bool treeShown_ = false;
  bool hasReach_ = false;
};

// The block of `id` in one of the set's maps; null when it has none.
template <class Map>
const typename Map::mapped_type* StoredIn(const Map& blocks, const std::string& id) {
  const auto found = blocks.find(id);
  return found == blocks.end() ? nullptr : &found->second;
}

// The blocks a commit writes: all `count` of them while the lock box is
// checked, else the shown one (if any).
std::vector<int> CommitBlocks(bool locked, std::optional<int> shown, int count);

// The layout of the reach and sub-catchment editors: on the left a group
// holding the chooser (and `extra` below it) with the lock box under it, on
// the right the pages, the buttons at the bottom right.
void LayOutReachEditor(QWidget& window, const QString& groupTitle, ReachChooser& chooser, QWidget* extra,
                       QWidget* lock, QTabWidget* pages, QWidget* buttons);

// The page control with its tabs in as many rows as they need, above it.
QWidget* WithTabRows(QTabWidget* pages);

// "Parameters: <file> [Modified]" in the main window's status bar, the
// lines in its log window.
void ReportApplied(Workspace& workspace, const QStringList& lines);

// Closes the editor's MDI frame (or the window itself when it has none).
void CloseEditorWindow(QWidget& window);

}  // namespace pareditor
