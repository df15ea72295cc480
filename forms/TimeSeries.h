// Stand-in until the window is built: an empty child window with its
// caption and print tag.
#pragma once

#include "UpdatingForm.h"
#include "WindowTag.h"

class TTimeSeriesForm : public TUpdatingForm {
  Q_OBJECT
 public:
  explicit TTimeSeriesForm(Workspace& workspace, QWidget* parent = nullptr) : TUpdatingForm(workspace, parent) {
    setWindowTitle("Time Series");
    windowtag::Set(*this, windowtag::TimeSeries);
  }
  void PrintCharts() {}
};
