// Effluent series: four values a day (row 0 flow, row 1 DOC concentration;
// rows 2 and 3 are carried but not used).
#pragma once

#include "CSeriesFile.h"

class CEffSeries : public CSeriesFile {
 public:
  CEffSeries(int days, int valuesPerDay) : CSeriesFile(days, valuesPerDay, true) {}
};
