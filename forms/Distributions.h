// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TDistForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TDistForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Distributions");
    windowtag::Set(*this, windowtag::Distributions);
  }
  void PrintCharts() {}
};
