/*
 * Keeps one stream and one reach selected from a network held by shared pointer, and keeps the
 * stream box, track bar, number box and reach box in step with that choice. SetNetwork and
 * FollowResults replace the network and reselect without emitting anything. FollowReach and the
 * user handlers (UserChose, StreamChosen) go through ShowStream or ShowPosition, then report the
 * reach and emit SelectionChanged. ShowStream copies the stream and refills the reach list before
 * ShowPosition clamps the position and copies the reach, so the copies and the controls agree.
 * Code changes the controls under QSignalBlocker, so valueChanged does not loop back into
 * UserChose.
 */
#include "charts/ReachSelector.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

#include "CResultsGroup.h"
#include "CStructure.h"
#include "app/Workspace.h"
#include "platform/WholeNumberBox.h"
#include "platform/FileEncoding.h"

ReachSelector::ReachSelector(QWidget* window)
    : QObject(window),
      streamBox(new QComboBox(window)),
      trackBar(new QSlider(Qt::Horizontal, window)),
      numberBox(new platform::WholeNumberBox(window)),
      reachBox(new QComboBox(window)),
      numberCaption(new QLabel(QStringLiteral("Select reach by number"), window)),
      nameCaption(new QLabel(QStringLiteral("Select reach by name"), window)) {
  // Object names let layouts and tests find each control.
  streamBox->setObjectName(QStringLiteral("cbStreamSelection"));
  trackBar->setObjectName(QStringLiteral("ReachTrackBar"));
  numberBox->setObjectName(QStringLiteral("ReachEdit"));
  reachBox->setObjectName(QStringLiteral("TimeReachCombo"));
  numberCaption->setObjectName(QStringLiteral("ProLabel1"));
  nameCaption->setObjectName(QStringLiteral("ProLabel2"));

  streamBox->setMinimumWidth(145);
  // Hidden until FillStreamBox finds more than one stream.
  streamBox->setVisible(false);
  trackBar->setTickPosition(QSlider::TicksBelow);
  trackBar->setTickInterval(1);
  trackBar->setPageStep(1);
  // A placeholder range until FillReachList sets 1..n for the stream shown.
  trackBar->setRange(1, 1);
  numberBox->setRange(1, 1);
  numberBox->setMinimumWidth(56);
  numberBox->setAlignment(Qt::AlignRight);
  reachBox->setMinimumWidth(201);
  reachBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  // Only a user's action reaches these handlers: code sets the controls with
  // their signals blocked, and activated() is never sent for a change by code.
  connect(trackBar, &QSlider::valueChanged, this, &ReachSelector::UserChose);
  connect(numberBox, &QSpinBox::valueChanged, this, &ReachSelector::UserChose);
  // The reach box's items are 0-based, positions 1-based: item 2 is position 3.
  connect(reachBox, &QComboBox::activated, this, [this](int index) { UserChose(index + 1); });
  connect(streamBox, &QComboBox::activated, this, &ReachSelector::StreamChosen);
}

QString ReachSelector::ReachItemText(const CReach& reach) {
  return platform::FromFileText(reach.name) + QStringLiteral(" (") + platform::FromFileText(reach.id) +
         QStringLiteral(")");
}

QString ReachSelector::StreamTitle() const { return platform::FromFileText(stream_.name); }

void ReachSelector::SetNetwork(std::shared_ptr<const CStructure> network) {
  // The old reach's id is captured before network_ is replaced; an empty id means no reach to
  // keep.
  const std::string keep = hasReach_ ? reach_.id : std::string();
  network_ = std::move(network);
  FillStreamBox();
  // Cleared first so the empty-network path leaves no reach; ShowStream sets it again through
  // ShowPosition otherwise.
  hasReach_ = false;
  if (!network_ || network_->streams.empty()) {
    stream_ = CStream();
    reach_ = CReach();
    FillReachList();
    return;
  }
  // The holder's id and the reach's index within it give the box item and the 1-based position to
  // restore.
  const CStream* holder = keep.empty() ? nullptr : network_->StreamHolding(keep);
  if (holder)
    ShowStream(platform::FromFileText(holder->id), FindReachIndex(*holder, keep) + 1);
  else
    ShowStream(streamBox->count() > 0 ? streamBox->itemText(0) : QString(), 1);
}

void ReachSelector::FollowResults(const Workspace& workspace) {
  // Compares pointer identity. followsResults_ makes the first call go through even when both
  // pointers are null, and later calls with the same results return here even if systemStructure
  // has changed.
  if (followsResults_ && workspace.calibrationResults == results_) return;
  followsResults_ = true;
  results_ = workspace.calibrationResults;
  // The results' own network is preferred; the loaded network is used only when there are no
  // results or they carry no structure.
  std::shared_ptr<const CStructure> network = results_ ? results_->structure : nullptr;
  SetNetwork(network ? std::move(network) : workspace.systemStructure);
}

void ReachSelector::SetStreamsOnly() {
  streamsOnly_ = true;
  for (QWidget* w : std::initializer_list<QWidget*>{trackBar, numberBox, reachBox, numberCaption, nameCaption})
    w->hide();
}

void ReachSelector::FollowReach(const CReach& reach) {
  if (!network_ || network_->streams.empty()) return;
  const CStream* holder = network_->StreamHolding(reach.id);
  if (holder) {
    ShowStream(platform::FromFileText(holder->id), FindReachIndex(*holder, reach.id) + 1);
  } else {
    // Not in this network (one loaded since the run): the first reach of the
    // stream shown.
    ShowStream(platform::FromFileText(stream_.id), 1);
  }
  // In streams-only mode the reach is selected but not reported. SelectionChanged is emitted even
  // when nothing is reported.
  if (hasReach_ && report_ && !streamsOnly_) report_(reach_);
  emit SelectionChanged();
}

void ReachSelector::FillStreamBox() {
  // Signals are blocked while the items are rebuilt.
  QSignalBlocker block(streamBox);
  streamBox->clear();
  if (network_)
    for (const std::string& id : network_->OrderedStreamIds(CStructure::kDescending))
      streamBox->addItem(platform::FromFileText(id));
  streamBox->setVisible(streamBox->count() > 1);
}

void ReachSelector::ShowStream(const QString& streamId, int position) {
  const std::string id = platform::ToFileText(streamId);
  // Three cases: the id is known; it is unknown but streams exist, so the first in descending
  // order is used; or there is no stream, leaving a default stream.
  if (network_ && network_->HasStream(id)) {
    stream_ = network_->GetStream(id);
  } else if (network_ && !network_->streams.empty()) {
    const auto ordered = network_->OrderedStreamIds(CStructure::kDescending);
    stream_ = network_->GetStream(ordered.front());
  } else {
    stream_ = CStream();
  }
  {
    // The last item with the stream's id, as the box may list an id twice.
    QSignalBlocker block(streamBox);
    // Stays 0 when no item matches the id.
    int item = 0;
    for (int i = 0; i < streamBox->count(); ++i)
      if (platform::ToFileText(streamBox->itemText(i)) == stream_.id) item = i;
    if (streamBox->count() > 0) streamBox->setCurrentIndex(item);
  }
  FillReachList();
  ShowPosition(position);
}

void ReachSelector::FillReachList() {
  // Kept at least 1 so an empty stream still gives the controls the range 1..1; they are then
  // disabled below.
  const int n = std::max(1, ReachCount());
  QSignalBlocker blockTrack(trackBar);
  QSignalBlocker blockNumber(numberBox);
  QSignalBlocker blockReach(reachBox);
  trackBar->setRange(1, n);
  numberBox->setRange(1, n);
  reachBox->clear();
  for (const CReach& reach : stream_.reaches) reachBox->addItem(ReachItemText(reach));
  const bool any = !stream_.reaches.empty();
  trackBar->setEnabled(any);
  numberBox->setEnabled(any);
  reachBox->setEnabled(any);
}

void ReachSelector::ShowPosition(int position) {
  const int n = ReachCount();
  hasReach_ = n > 0;
  if (!hasReach_) {
    position_ = 1;
    reach_ = CReach();
    return;
  }
  // Clamped to the stream: position 7 in a stream of 5 reaches becomes 5 and copies Reach(4).
  position_ = std::clamp(position, 1, n);
  reach_ = stream_.Reach(static_cast<std::size_t>(position_ - 1));
  QSignalBlocker blockTrack(trackBar);
  QSignalBlocker blockNumber(numberBox);
  QSignalBlocker blockReach(reachBox);
  trackBar->setValue(position_);
  numberBox->setValue(position_);
  reachBox->setCurrentIndex(position_ - 1);
}

void ReachSelector::UserChose(int position) {
  // An empty stream has no reach to select or report.
  if (ReachCount() == 0) return;
  ShowPosition(position);
  if (report_) report_(reach_);
  emit SelectionChanged();
}

void ReachSelector::StreamChosen(int index) {
  if (index < 0) return;
  // The track bar keeps its position, within the new stream's reaches.
  ShowStream(streamBox->itemText(index), streamsOnly_ ? 1 : position_);
  if (hasReach_ && report_) report_(reach_);
  emit SelectionChanged();
}

QWidget* ReachSelector::BuildBottomBar(QWidget* middle) {
  // Built once; later calls return the same bar, since the controls can sit in only one layout.
  if (bottomBar_) return bottomBar_;
  bottomBar_ = new QWidget(qobject_cast<QWidget*>(parent()));
  bottomBar_->setObjectName(QStringLiteral("ReachSelectorBar"));
  auto* grid = new QGridLayout(bottomBar_);
  grid->setContentsMargins(8, 2, 8, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  trackBar->setMinimumWidth(241);
  // Beside a middle higher than the two rows each caption stays on its control.
  const Qt::Alignment captions = middle ? Qt::AlignBottom : Qt::Alignment();
  const Qt::Alignment controls = middle ? Qt::AlignTop : Qt::Alignment();
  grid->addWidget(numberCaption, 0, 0, 1, 2, Qt::AlignHCenter | captions);
  grid->addWidget(trackBar, 1, 0, controls);
  grid->addWidget(numberBox, 1, 1, controls);
  // The stretching column 2 pushes the number controls left and the reach box right; a middle
  // widget spans both rows there.
  grid->setColumnStretch(2, 1);
  grid->addWidget(nameCaption, 0, 3, Qt::AlignHCenter | captions);
  grid->addWidget(reachBox, 1, 3, controls);
  if (middle) grid->addWidget(middle, 0, 2, 2, 1, Qt::AlignVCenter);
  return bottomBar_;
}
