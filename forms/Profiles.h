// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TProfilesForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TProfilesForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Profiles");
    windowtag::Set(*this, windowtag::Profiles);
  }
  void PrintCharts() {}
};
