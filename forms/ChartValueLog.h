// Stand-in until the window is built: an empty dialog with its caption.
#pragma once

#include <QDialog>

class Workspace;

class TChartValueLog : public QDialog {
  Q_OBJECT
 public:
  explicit TChartValueLog(Workspace&, QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Chart Value Information"); }
};
