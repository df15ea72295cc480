// The parameter history: the sets the runs of this session used, newest
// first; a stored set can be made the current set again or its change log
// viewed.
#pragma once

#include <QDialog>

#include "CParSet.h"

class QMenu;
class QAction;
class QPushButton;
class QTableWidget;
class Workspace;

class TfrmParameterHistory : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmParameterHistory(Workspace& workspace, QWidget* parent = nullptr);

  void FormShow();
  void FillHistoryGrid();
  // Revert to the set of the grid's current row.
  void Button1Click();
  // The change log of the set of the grid's current row, in the log window.
  void btnViewLogClick();

  static QString StatusText(bool succeeded) { return succeeded ? "Succeeded" : "Failed"; }
  // "H:M:S" without leading zeros.
  static QString TimeText(const dateCl::Date& time);

  QTableWidget* sgParHistory;
  QPushButton* btnViewLog;
  QPushButton* Button1;
  QMenu* PopupMenu1;
  QAction* Reverttothis1;
  QAction* pmParHistory;

  // Scratch copy of the last set reverted to or viewed.
  CParSet heldSet;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The set name of the current row; empty when no row is current.
  QString CurrentSetName() const;
  // Why the set cannot replace the current one; empty when it can.
  QString Mismatch(const CParSet& set) const;

  Workspace& workspace_;
};
