// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TDailyLoadsForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TDailyLoadsForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Daily loads");
    windowtag::Set(*this, windowtag::DailyLoads);
  }
};
