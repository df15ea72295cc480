/*
 * Shows the workspace's parameter history in a four-column grid (set name, run time, type, status)
 * inside a tool window, and lets the user act on the set in the current row. The grid is rebuilt
 * on each show the program itself starts, by walking the history forward from its first entry.
 * Reverting and viewing both find the stored set by the name in column 0 of the current row and
 * copy it into heldSet. Either action stops without a message when the lookup throws
 * std::out_of_range. Reverting also weighs unsaved changes and whether the stored set fits the
 * current network, then replaces the workspace's set, reloads the main window's editors and hides
 * the window.
 */
#include "dialogs/ParameterHistory.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <set>
#include <stdexcept>

#include "app/FileText.h"
#include "app/Log.h"
#include "dialogs/ParHistoryLog.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/DialogRunner.h"
#include "platform/Messages.h"
#include "platform/Services.h"

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// Width of the set-name column; the minimum window width below counts it too, so both must stay in
// step.
constexpr int kSetNameWidth = 165;

// Only the keys of reachPars are kept, in a std::set, so comparing two sets of ids ignores the
// map's order and folds duplicates.
std::set<std::string> ReachIds(const CParSet& set) {
  std::set<std::string> ids;
  for (const auto& [id, reach] : set.reachPars) ids.insert(id);
  return ids;
}

}  // namespace

TfrmParameterHistory::TfrmParameterHistory(Workspace& workspace, QWidget* parent)
    : QDialog(parent, Qt::Tool), workspace_(workspace) {
  setObjectName("frmParameterHistory");
  setWindowTitle("frmParameterHistory");
  setSizeGripEnabled(true);
  resize(520, 260);

  // Starts with no rows; FormShow and FillHistoryGrid size the grid to the history each time the
  // window is shown.
  sgParHistory = new QTableWidget(0, 4, this);
  sgParHistory->setObjectName("sgParHistory");
  sgParHistory->verticalHeader()->hide();
  sgParHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgParHistory->setSelectionMode(QAbstractItemView::SingleSelection);
  sgParHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The scroll bar is always shown, so its width is a fixed part of the minimum width computed
  // below.
  sgParHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sgParHistory->setContextMenuPolicy(Qt::CustomContextMenu);
  btnViewLog = new QPushButton("View log...", this);
  btnViewLog->setObjectName("btnViewLog");
  Button1 = new QPushButton("Revert to selected...", this);
  Button1->setObjectName("Button1");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Reverttothis1 = PopupMenu1->addAction("Revert to this");
  Reverttothis1->setObjectName("Reverttothis1");
  pmParHistory = PopupMenu1->addAction(QString());
  pmParHistory->setObjectName("pmParHistory");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnViewLog);
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sgParHistory);
  layout->addLayout(buttons);
  // At its least the window still shows every column with its heading whole.
  const QMargins margins = layout->contentsMargins();
  // Sum of the margins, both frame edges, the scroll bar, the set-name column and three
  // default-width columns. For example, margins of 9, a frame of 1, a 17-pixel scroll bar and
  // 100-pixel sections give 18 + 2 + 17 + 165 + 300 = 502.
  setMinimumWidth(margins.left() + margins.right() + 2 * sgParHistory->frameWidth() +
                  sgParHistory->verticalScrollBar()->sizeHint().width() + kSetNameWidth +
                  3 * sgParHistory->horizontalHeader()->defaultSectionSize());

  connect(btnViewLog, &QPushButton::clicked, this, &TfrmParameterHistory::btnViewLogClick);
  connect(Button1, &QPushButton::clicked, this, &TfrmParameterHistory::Button1Click);
  // The menu's revert item runs the same handler as the button, so both act on the grid's current
  // row.
  connect(Reverttothis1, &QAction::triggered, this, &TfrmParameterHistory::Button1Click);
  connect(sgParHistory, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The row under the mouse is the one the menu acts on.
    const int row = sgParHistory->rowAt(at.y());
    // rowAt gives -1 below the last row; the selection then stays as it was, and the menu still
    // opens and acts on that row.
    if (row >= 0) sgParHistory->selectRow(row);
    // The position arrives in viewport coordinates, the same ones rowAt takes, so it is mapped
    // from the viewport. The menu opens 16 pixels down and right of the cursor.
    PopupMenu1->popup(sgParHistory->viewport()->mapToGlobal(at) + QPoint(16, 16));
  });
}

void TfrmParameterHistory::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example on restoring a minimised window.
  // Only shows the program starts refill the grid, so the user's selection survives the rest.
  if (!event->spontaneous()) FormShow();
}

void TfrmParameterHistory::FormShow() {
  sgParHistory->setRowCount(static_cast<int>(workspace_.parHistory.Size()));
  // The labels are set again after the row count, once the grid has its four columns.
  sgParHistory->setHorizontalHeaderLabels({"Set name", "Run time", "Type", "Status"});
  sgParHistory->setColumnWidth(0, kSetNameWidth);
  FillHistoryGrid();
}

QString TfrmParameterHistory::TimeText(const dateCl::Date& time) {
  // No zero padding, so hour 9, minute 5, second 3 gives "9:5:3".
  return QString("%1:%2:%3").arg(time.hour).arg(time.minute).arg(time.sec);
}

void TfrmParameterHistory::FillHistoryGrid() {
  CParHistory& history = workspace_.parHistory;
  sgParHistory->setRowCount(static_cast<int>(history.Size()));
  // With an empty history the grid is left with no rows and nothing selected, and First/Next are
  // never called.
  if (history.Size() == 0) return;
  // The walk direction is shared history state, so it is set before First() to make Next() step
  // the same way on every fill.
  history.direction = 1;
  history.First();
  int row = 0;
  // A do-while, so the first entry is written before any Next(). The loop ends when the rows are
  // full or Next() returns false, so no write goes past the last row.
  do {
    const QStringList cells{FileText(history.CurrentSetName()), TimeText(history.CurrentRunTime()),
                            FileText(history.CurrentRunType()), StatusText(history.CurrentSucceeded())};
    for (int column = 0; column < cells.size(); ++column)
      sgParHistory->setItem(row, column, new QTableWidgetItem(cells[column]));
    ++row;
  } while (row < sgParHistory->rowCount() && history.Next());
  // Makes the first row current, so reverting or viewing works straight after the window is shown.
  sgParHistory->selectRow(0);
}

QString TfrmParameterHistory::CurrentSetName() const {
  const int row = sgParHistory->currentRow();
  // A row with no item in column 0 gives an empty name, which the callers treat as "nothing to
  // do".
  const QTableWidgetItem* cell = row >= 0 ? sgParHistory->item(row, 0) : nullptr;
  return cell ? cell->text() : QString();
}

// The reference reach ids come from the system structure when it has streams, otherwise from the
// current parameter set. When neither exists, no reference is available and any set is accepted.
// For example, a stored set with reaches {1, 2, 3} against a network of {1, 2} is refused for its
// reaches before the landscape units are checked.
QString TfrmParameterHistory::Mismatch(const CParSet& set) const {
  const CParSet* current = workspace_.parSet.get();
  std::set<std::string> network;
  if (workspace_.systemStructure && !workspace_.systemStructure->streams.empty()) {
    for (const std::string& id : workspace_.systemStructure->OrderedReachIds(0)) network.insert(id);
  } else if (current) {
    network = ReachIds(*current);
  } else {
    return {};
  }
  // Set equality, so the same ids in any order match.
  if (ReachIds(set) != network) return "its reaches are not the reaches of the current network";
  // The landscape unit count is compared only when there is a current set to compare against.
  if (current && set.landscapeUnitCount != current->landscapeUnitCount)
    return QString("it has %1 landscape units, the current parameter set %2")
        .arg(set.landscapeUnitCount)
        .arg(current->landscapeUnitCount);
  return {};
}

void TfrmParameterHistory::Button1Click() {
  MainWindowLink* main = workspace_.mainWindow;
  // Stops without a message while the main window reports that its parameter editors are not
  // settled.
  if (main && !main->ParameterEditorsSettled()) return;
  // The warning appears only for a set marked changed; any answer but Yes cancels the revert.
  if (workspace_.parSet && workspace_.parSet->changed &&
      platform::services().messages->Show("Unsaved Parameters",
                                          "The current parameter set has not been saved. If you revert to a "
                                          "previous parameter set, you will lose these changes.\r\n\r\n"
                                          "Do you still want to revert?",
                                          MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  const QString name = CurrentSetName();
  if (name.isEmpty()) return;
  CParSet stored;
  try {
    // An out_of_range from the lookup ends the revert without a message.
    stored = workspace_.parHistory.GetParSet(FileBytes(name));
  } catch (const std::out_of_range&) {
    return;
  }
  // A refused set leaves the workspace, heldSet and the window as they were.
  const QString mismatch = Mismatch(stored);
  if (!mismatch.isEmpty()) {
    platform::services().messages->Show("Revert Parameters",
                                        "Cannot revert to the parameter set '" + name + "': " + mismatch + ".",
                                        MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  heldSet = stored;
  // The workspace gets its own copy, built from heldSet, so heldSet remains this window's scratch
  // copy.
  workspace_.SetParameters(std::make_unique<CParSet>(heldSet));
  // The log line is written only while the log window exists.
  if (TLogForm* log = workspace_.forms.LogForm)
    log->Add("Reverted to parameter set with name '" + FileText(heldSet.description) + "'");
  // The editors are reloaded after the set has been replaced, so they read the new set; then the
  // window hides.
  if (main) main->ReloadParameterEditors();
  hide();
}

void TfrmParameterHistory::btnViewLogClick() {
  const QString name = CurrentSetName();
  if (name.isEmpty()) return;
  try {
    // Viewing also overwrites heldSet, replacing the set last reverted to.
    heldSet = workspace_.parHistory.GetParSet(FileBytes(name));
  } catch (const std::out_of_range&) {
    return;
  }
  TfrmParHistoryLog* window = workspace_.forms.frmParHistoryLog;
  // Without a log window nothing is shown, though heldSet has already been replaced.
  if (!window) return;
  // Cleared first, so only the chosen set's events are shown.
  window->reLog->clear();
  if (heldSet.changeLog.empty()) {
    window->reLog->append("No events to display.");
  } else {
    for (const std::string& line : heldSet.changeLog) window->reLog->append(FileText(line));
  }
  // The log window is run through the platform dialog service.
  platform::services().dialogs->Exec(*window);
}
