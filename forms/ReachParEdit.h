// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TReachParEditForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TReachParEditForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Reach Parameters");
    windowtag::Set(*this, windowtag::TimeSeries);
  }
  void ClearModified() {}
};
