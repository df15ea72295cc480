// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TGroundSeriesForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TGroundSeriesForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Mineral layer results");
    windowtag::Set(*this, windowtag::LandStore);
  }
};
