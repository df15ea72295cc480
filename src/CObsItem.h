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
  // lines[first + count - 1], as the line reader gives them (it refuses a
  // control character). A line that is not "day/month/year value" adds no
  // observation; count becomes the number of observations read. Returns
  // the number of such lines that are not blank, and the index of the first
  // in *firstSkipped when there is one. Throws
  // ObsException for a date that cannot be a calendar date or a value that
  // is not a finite number, with the line's position in the block (from 1)
  // and in the file: lineNumbers[i] for lines[i], or i + 1 without them.
  int ReadLines(const std::vector<std::string>& lines, std::size_t first,
                const std::vector<int>* lineNumbers = nullptr, std::size_t* firstSkipped = nullptr);
  // Whether the line starts with a day/month/year, as a data line does.
  static bool HoldsDate(const std::string& line);

  std::vector<dateCl::Date> dates;  // observation dates, at 00:00
  std::vector<double> values;       // one per date, same order
  int count = 0;
  std::string reachName;  // id of the reach observed
  std::int8_t type = 0;   // variable code; 0 when the keyword line named none
};
