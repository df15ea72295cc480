// Abstraction or aquatic PDC input series: one value a day (row 0). Its
// tables are not marked loaded.
#pragma once

#include "CSeriesFile.h"

class CAbsSeries : public CSeriesFile {
 public:
  explicit CAbsSeries(int days) : CSeriesFile(days, 1, false) {}
};
