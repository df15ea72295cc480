// Stand-in until the window is built: an empty dialog with its caption.
#pragma once

#include <QDialog>

class Workspace;

class TMessageForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMessageForm(Workspace&, QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Please wait"); }
};
