// The groundwater window ("Mineral layer results"): the land-store window on
// the mineral (groundwater) layer of the calibration results.
#pragma once

#include "land/LandStore.h"

class TGroundSeriesForm : public TLandStoreForm {
  Q_OBJECT
 public:
  explicit TGroundSeriesForm(Workspace& workspace, QWidget* parent = nullptr)
      : TLandStoreForm(TLandStoreForm::MineralLayer(), workspace, parent) {}
};
