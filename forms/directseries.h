// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TDirectSeriesForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TDirectSeriesForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Direct runoff results");
    windowtag::Set(*this, windowtag::LandStore);
  }
};
