// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TInputForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TInputForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Parameters and Input Data");
    windowtag::Set(*this, windowtag::Inputs);
  }
  void PrintCharts() {}
  void ShowTimeSeries() {}
};
