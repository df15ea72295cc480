// Stand-in until the window is built: an empty dialog with its caption.
#pragma once

#include <QDialog>

class Workspace;

class TfrmParameterHistory : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmParameterHistory(Workspace&, QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Parameter History"); }
};
