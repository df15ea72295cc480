// The parameter history log ("frmParHistoryLog"): the change log of a stored
// parameter set, read-only.
#pragma once

#include <QDialog>

class QTextEdit;
class Workspace;

class TfrmParHistoryLog : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmParHistoryLog(Workspace& workspace, QWidget* parent = nullptr);

  QTextEdit* reLog;
};
