// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TRiverParEditForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TRiverParEditForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Instream Parameters");
    windowtag::Set(*this, windowtag::TimeSeries);
  }
  void LoadFromParSet() {}
  void ShowValues() {}
  void DisableApply() {}
};
