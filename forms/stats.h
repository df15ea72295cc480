// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TfrmStats : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TfrmStats(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Simple statistics");
    windowtag::Set(*this, windowtag::TimeSeries);
  }
};
