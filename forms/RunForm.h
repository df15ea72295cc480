// Stand-in until the window is built: an empty dialog with its caption.
#pragma once

#include <QDialog>

class Workspace;

class TRunForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRunForm(Workspace&, QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Model Running"); }
};
