// The reach selector that every reach-following chart window shares: a stream
// box, a track bar and a number box (with its up/down arrows) giving the
// reach's position in the stream, a reach box listing "name (id)", and their
// captions. It keeps its own copies of the network, the stream and the reach,
// so a network loaded later can never leave it pointing at freed reaches.
//
// How a window uses it:
//   selector_ = new ReachSelector(this);               // controls become the window's children
//   layout: put selector_->streamBox beside the titles and selector_->BuildBottomBar()
//           (or the single controls) under the charts;
//   connect(selector_, &ReachSelector::SelectionChanged, this, &MyForm::Redraw);
//   selector_->SetReportReach([this](const CReach& r) { ReportReach(r); });  // TUpdatingForm's tool call
//   selector_->FollowResults(workspace);                // before each redraw: the results' network
//   void UpdateReach(const CReach& r) override { selector_->FollowResults(workspace); selector_->FollowReach(r); }
//   the redraw reads selector_->Stream(), Reach(), Position() and Title().
//
// One path for every change: a user's action on any of the controls, and a
// reach from the network tool (FollowReach), bring all controls into step
// (with their signals blocked, so code never fires a user's handler), report
// the reach to the tool and emit SelectionChanged once. SetNetwork changes the
// selection silently: the caller redraws anyway.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "CReach.h"
#include "CStream.h"

class CResultsGroup;
class CStructure;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class QWidget;
class Workspace;

class ReachSelector : public QObject {
  Q_OBJECT

 public:
  // The controls are created as children of `window` (not yet placed).
  explicit ReachSelector(QWidget* window);

  // Takes a copy of the network; fills the stream box (streams in descending
  // order, shown only with more than one stream) and keeps the selected reach
  // when the new network holds it, else selects the first reach of the first
  // stream. A null or empty network leaves the selector empty.
  void SetNetwork(std::shared_ptr<const CStructure> network);

  // Offers the reaches the workspace's calibration results were computed for
  // (the network loaded now while there are no results or they hold no
  // network) and keeps those results alive while it does. Nothing changes
  // while they are the results followed already: a network loaded since the
  // run does not change the reaches offered.
  void FollowResults(const Workspace& workspace);
  // The results followed; null before FollowResults or without results.
  const CResultsGroup* Results() const { return results_.get(); }

  // The network tool's reach: its stream and position are selected (the
  // stream's first reach when the network holds no such reach), the reach is
  // reported back and SelectionChanged is emitted.
  void FollowReach(const CReach& reach);

  // For windows that follow streams only (surface, inputs): the reach
  // controls stay hidden, a stream chosen in the box reports its first
  // reach, and a reach from the network tool selects its stream without
  // reporting anything back.
  void SetStreamsOnly();

  // Called with the newly selected reach after every change a user makes and
  // after FollowReach; a window passes it on to the network tool.
  void SetReportReach(std::function<void(const CReach&)> report) { report_ = std::move(report); }

  // The selection. Stream() and Reach() are copies made when it changed;
  // without a network they are default objects and HasReach() is false.
  bool HasReach() const { return hasReach_; }
  const CStream& Stream() const { return stream_; }
  const CReach& Reach() const { return reach_; }
  // Position of the reach in the stream, from 1; 0 without a reach.
  int Position() const { return hasReach_ ? position_ : 0; }
  int ReachCount() const { return static_cast<int>(stream_.reaches.size()); }
  // The stream's name, the left title of the window.
  QString StreamTitle() const;

  // The standard row under the charts: "Select reach by number" over the track
  // bar and number box on the left, "Select reach by name" over the reach box
  // on the right, and `middle` (if any) in the room between them. Built once;
  // the controls move into it.
  QWidget* BuildBottomBar(QWidget* middle = nullptr);

  // Item text of the reach box: name, " (", id and ")".
  static QString ReachItemText(const CReach& reach);

  // The controls, named as the windows name them, for layouts and tests.
  QComboBox* const streamBox;   // cbStreamSelection
  QSlider* const trackBar;      // ReachTrackBar
  QSpinBox* const numberBox;    // ReachEdit with its up/down arrows (UpDown1)
  QComboBox* const reachBox;    // TimeReachCombo
  QLabel* const numberCaption;  // ProLabel1 "Select reach by number"
  QLabel* const nameCaption;    // ProLabel2 "Select reach by name"

 signals:
  // The selection changed; the window redraws.
  void SelectionChanged();

 private:
  // Stream box and copies for the stream with this id (first stream when the
  // id is unknown); the reach at `position` (kept within 1..n).
  void ShowStream(const QString& streamId, int position);
  void FillStreamBox();
  void FillReachList();
  // Controls in step with the position, copies taken; no signal fires.
  void ShowPosition(int position);
  // A user's change: show it, report it, announce it.
  void UserChose(int position);
  void StreamChosen(int index);

  std::shared_ptr<const CStructure> network_;
  std::shared_ptr<const CResultsGroup> results_;
  bool followsResults_ = false;
  std::function<void(const CReach&)> report_;
  CStream stream_;
  CReach reach_;
  int position_ = 1;
  bool hasReach_ = false;
  bool streamsOnly_ = false;
  QWidget* bottomBar_ = nullptr;
};
