// One land-use period: first and last day (both at 00:00, both inclusive)
// and the percentage of the sub-catchment's area in each landscape unit.
#pragma once

#include <istream>
#include <vector>

#include "DATECL.h"

class CLandItem {
 public:
  // Default dates and count zeros. Throws std::invalid_argument for a
  // negative count.
  explicit CLandItem(int count);

  std::vector<double>& GetValues() { return values; }
  const std::vector<double>& GetValues() const { return values; }

  // The date lies from start to end, both inclusive (by day number with its
  // fraction, so on the last day only 00:00 counts).
  bool Contains(const dateCl::Date& date) const {
    return date.julianDay >= start.julianDay && date.julianDay <= end.julianDay;
  }

  dateCl::Date start;
  dateCl::Date end;
  std::vector<double> values;  // one per landscape unit, in unit order
  int count = 0;
};

// Reads one period: start date, end date (each day, month, year with one
// separator character of any kind between them, as in 1/1/2000 or 1-1-2000),
// then `count` values. Sets failbit when an item cannot be read; a date out of
// range throws std::invalid_argument.
std::istream& operator>>(std::istream& in, CLandItem& item);
