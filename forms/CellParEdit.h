// Stand-in until the window is built: an empty child window with its
// caption and the editor operations its opener calls.
#pragma once

#include <QWidget>

#include "WindowTag.h"

class Workspace;

class TCellParEditForm : public QWidget {
  Q_OBJECT
 public:
  explicit TCellParEditForm(Workspace&, QWidget* parent = nullptr) : QWidget(parent) {
    setWindowTitle("Landscape unit Parameters");
    windowtag::Set(*this, windowtag::TimeSeries);
  }
  void LoadFromParSet() {}
  void ShowValues() {}
  void DisableApply() {}
};
