// Stand-in until the window is built: an empty dialog with its caption.
#pragma once

#include <QDialog>

class Workspace;

class TParNameForm : public QDialog {
  Q_OBJECT
 public:
  explicit TParNameForm(Workspace&, QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("General Parameters"); }
};
