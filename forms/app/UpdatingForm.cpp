/*
 * Gives the reach-following windows their shared behaviour. Reaches and chart clicks go to the
 * workspace's network tool and chart value log, and the main window is told when a window opens or
 * closes. Each use of workspace.networkTool and workspace.mainWindow first checks for null, so a
 * window still works while the tool is closed or when there is no main window.
 */
#include "app/UpdatingForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "charts/ChartValueLog.h"
#include "app/Network.h"
#include "app/Workspace.h"
#include "app/MainWindowLink.h"
#include "platform/ChartView.h"

TUpdatingForm::TUpdatingForm(Workspace& workspace_, QWidget* parent) : QWidget(parent), workspace(workspace_) {}

// Does nothing by default; only windows that follow the reach override it.
void TUpdatingForm::UpdateReach(const CReach&) {}

void TUpdatingForm::Redraw() { update(); }

void RedrawFollowingWindows(QMdiArea& area) {
  // Whether or not they are visible to be painted.
  for (QMdiSubWindow* child : area.subWindowList()) {
    if (auto* following = qobject_cast<TUpdatingForm*>(child->widget())) following->Redraw();
    child->repaint();
    // Letting pending events run after each child means each one repaints before the next window
    // rebuilds.
    QCoreApplication::processEvents();
  }
}

void TUpdatingForm::ReportReach(const CReach& reach) {
  if (workspace.networkTool) workspace.networkTool->SetReach(reach);
}

void TUpdatingForm::ReportClicks(platform::ChartView* chart) {
  // The connection has this window as its context, so it ends when this window or the chart is
  // destroyed.
  connect(chart, &platform::ChartView::SeriesClicked, this, [this, chart](int series, int point) {
    TChartValueLog* log = workspace.forms.ChartValueLog;
    if (!log) return;
    log->ShowPoint(*chart, series, point);
    log->show();
  });
}

void TUpdatingForm::closeEvent(QCloseEvent* event) {
  if (MainWindowLink* main = workspace.mainWindow) main->ChildWindowClosing();
  if (workspace.networkTool) workspace.networkTool->UnregisterForm(this);
  event->accept();
}

void ChartWindow::showEvent(QShowEvent* event) {
  TUpdatingForm::showEvent(event);
  if (MainWindowLink* main = workspace.mainWindow) main->ChildWindowShown();
  // A show always rebuilds, whatever InputsChanged reports.
  Redraw();
}

void ChartWindow::RedrawIfChanged() {
  if (InputsChanged()) Redraw();
}

void ChartWindow::paintEvent(QPaintEvent* event) {
  // A change is rebuilt before the base class paints.
  RedrawIfChanged();
  TUpdatingForm::paintEvent(event);
}
