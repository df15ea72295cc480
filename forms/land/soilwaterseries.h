// The soil water window ("Organic layer results"): the land-store window on
// the organic (soil water) layer of the calibration results.
#pragma once

#include "land/LandStore.h"

class TSoilWaterSeriesForm : public TLandStoreForm {
  Q_OBJECT
 public:
  explicit TSoilWaterSeriesForm(Workspace& workspace, QWidget* parent = nullptr)
      : TLandStoreForm(TLandStoreForm::OrganicLayer(), workspace, parent) {}
};
