// Stand-in until the window is built: an empty dialog with its caption.
#pragma once

#include <QDialog>

class Workspace;

class TfrmParHistoryLog : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmParHistoryLog(Workspace&, QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Parameter History Log"); }
};
