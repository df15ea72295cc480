// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TSurfaceForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TSurfaceForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Surface");
    windowtag::Set(*this, windowtag::Surface);
  }
  void PrintChart() {}
};
