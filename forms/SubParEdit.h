// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TSubParEditForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TSubParEditForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Sub-catchment Parameters");
    windowtag::Set(*this, windowtag::TimeSeries);
  }
};
