// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TAnnualLoads1Form : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TAnnualLoads1Form(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Total loads by process");
    windowtag::Set(*this, windowtag::LoadsByProcess);
  }
};
