// Base of the child windows that follow the reach chosen on the network tool.
//
// The protocol with the network tool (workspace.networkTool, null while the
// tool is closed): the main window registers a window with the tool when it
// opens it; the tool calls UpdateReach on every registered window when the
// user clicks a reach on its plan; a window whose own selection changes, and
// a window answering UpdateReach, reports its reach with ReportReach (the
// tool redraws and notifies nobody); closing a window unregisters it.
#pragma once

#include <QWidget>

#include "CReach.h"

class QMdiArea;
class Workspace;

namespace platform {
class ChartView;
}

class TUpdatingForm : public QWidget {
  Q_OBJECT
 public:
  explicit TUpdatingForm(Workspace& workspace, QWidget* parent = nullptr);

  // The network tool's selection moved to this reach (the tool's own copy;
  // keep what is needed, never the reference).
  virtual void UpdateReach(const CReach& reach);

  // Rebuilds what the window shows from the workspace and the options as
  // they are now. Called for every open window after a run, a load and an OK
  // in the options window (RedrawFollowingWindows); chart windows also call it
  // on their own selection, tab and show, and when a paint finds the results,
  // observed data or chart options changed.
  virtual void Redraw();

 protected:
  // Leaves the network tool's list and, when it was the last child window
  // but this one, disables the main window's Window menu.
  void closeEvent(QCloseEvent* event) override;

  // Tells the network tool, when it is open, that this window now shows `reach`.
  void ReportReach(const CReach& reach);

  // A click on a bar or point of the chart fills the chart value log and shows it.
  void ReportClicks(platform::ChartView* chart);

  Workspace& workspace;
};

// The one rule after a run, a results or observed-data load and new options:
// every reach-following window in `area` redraws from the workspace and the
// options as they are now, and every child window repaints, pending events
// handled after each. The fit must be computed before.
void RedrawFollowingWindows(QMdiArea& area);

// A reach-following window of charts: rebuilt whenever it is shown, and on
// the first paint after what its charts are built from changed (a run, a
// load, new options); any other paint only draws what is there, so a zoom
// survives it.
class ChartWindow : public TUpdatingForm {
  Q_OBJECT
 public:
  using TUpdatingForm::TUpdatingForm;

  // Rebuilds now if what the charts are built from changed, as a paint does.
  void RedrawIfChanged();

 protected:
  // True when the workspace or the options no longer hold what the charts
  // were last built from.
  virtual bool InputsChanged() const = 0;

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};
