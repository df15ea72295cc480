// The dated observations of one variable at one reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DATECL.h"

class CObsItem {
 public:
  CObsItem() = default;
  // count default dates and count zero values.
  CObsItem(int count, const std::string& reachName, int type);
  CObsItem(const CObsItem& other) = default;
  CObsItem& operator=(const CObsItem& other) = default;
  ~CObsItem() = default;

  // Resizes the date list alone; new entries are default dates.
  void SetCount(int n);

  int GetCount() const { return count; }
  std::string GetName() const { return reachName; }
  int GetType() const { return type; }

  // Appends the other item's observations; count follows the values.
  void Append(const CObsItem& other);

  // Stable sort by day number (with fraction), ascending.
  void SortByDate();
  // Sorts, then replaces each run of equal dates by one observation holding
  // the mean of the run's values.
  void AverageSameDate();

  // Fills the item from its block's data lines, lines[first] to
  // lines[first + count - 1]. A line that is not "day/month/year value"
  // adds no observation; count becomes the number of observations read.
  // Throws ObsException (line within the block, from 1) for a date that
  // cannot be a calendar date.
  void ReadLines(const std::vector<std::string>& lines, std::size_t first);

  std::vector<dateCl::Date> dates;  // observation dates, at 00:00
  std::vector<double> values;       // one per date, same order
  int count = 0;
  std::string reachName;  // id of the reach observed
  std::int8_t type = 0;   // variable code; 0 when the keyword line named none
};
