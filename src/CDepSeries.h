// Atmospheric deposition series: four values a day (rows 0 and 1 are added
// up by the run; rows 2 and 3 are carried but not used).
#pragma once

#include "CSeriesFile.h"

class CDepSeries : public CSeriesFile {
 public:
  CDepSeries(int days, int valuesPerDay) : CSeriesFile(days, valuesPerDay, true) {}
  // Stores the dimensions for the next Load; tables already read keep theirs.
  void SetSize(int days_, int valuesPerDay_) {
    days = days_;
    valuesPerDay = valuesPerDay_;
  }
};
