// Stand-in until the window is built: an empty dialog with its caption.
#pragma once

#include <QDialog>

class Workspace;

class TSpatialTimeForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSpatialTimeForm(Workspace&, QWidget* parent = nullptr) : QDialog(parent) { setWindowTitle("Spatial Time Series"); }
  // Puts every reach of the parameter set back in the unassigned list.
  void FillUnassigned() {}
};
