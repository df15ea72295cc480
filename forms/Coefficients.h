// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TfrmCoefficients : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TfrmCoefficients(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Coefficients");
    windowtag::Set(*this, windowtag::TimeSeries);
  }
};
