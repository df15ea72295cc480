// Tables of daily values by series name (a reach id), read from one of the
// optional input files: abstraction and aquatic PDC (.abs, .api), effluent
// (.ets), deposition (.dts), organic fertiliser and terrestrial PDC (.ofd,
// .tpi). The kinds share this one reader and differ only in the values per
// day and in whether their tables are marked loaded.
//
// File: line 1 the number of series; then per series a name line and one
// line per day of the run holding the day's values separated by blanks.
#pragma once

#include <map>
#include <string>

#include "CBaseSeries.h"

class CSeriesFile {
 public:
  // Reads the file and adds its series (a name read again replaces the table
  // stored under it). False, with "<path>, line N: <reason>" in *error, when
  // the file cannot be opened, the count is not a non-negative number, the
  // file ends early, or a day line holds fewer than valuesPerDay numbers;
  // nothing loaded before changes then.
  bool Load(const std::string& path, std::string* error = nullptr);

  // The table of the series, or null: the reach has no such input.
  const CBaseSeries* Find(const std::string& name) const;

  // Each table: valuesPerDay rows by days columns, keyed by the name line
  // without leading and trailing blanks and tabs.
  std::map<std::string, CBaseSeries> series;
  int days = 0;
  int valuesPerDay = 0;
  std::string fileName;  // the file last read

 protected:
  CSeriesFile(int days, int valuesPerDay, bool marksLoaded);

 private:
  bool marksLoaded_;
};
