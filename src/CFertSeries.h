// Organic fertiliser or terrestrial PDC input series: one value a day per
// landscape unit, row j being unit j in the parameter set's order.
#pragma once

#include "CSeriesFile.h"

class CFertSeries : public CSeriesFile {
 public:
  CFertSeries(int days, int valuesPerDay) : CSeriesFile(days, valuesPerDay, true) {}
  // Stores the dimensions for the next Load; tables already read keep theirs.
  void SetSize(int days_, int valuesPerDay_) {
    days = days_;
    valuesPerDay = valuesPerDay_;
  }
};
