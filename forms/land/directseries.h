// The direct runoff window ("Direct runoff results"): the land-store window on
// the direct-runoff store of the calibration results.
#pragma once

#include "land/LandStore.h"

class TDirectSeriesForm : public TLandStoreForm {
  Q_OBJECT
 public:
  explicit TDirectSeriesForm(Workspace& workspace, QWidget* parent = nullptr)
      : TLandStoreForm(TLandStoreForm::DirectRunoff(), workspace, parent) {}
};
