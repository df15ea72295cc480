// The land-use periods of one file, by reach id.
//
// File: white-space separated records, line breaks counting as blanks; each
// record is a reach id, a number of periods N and N periods (start date, end
// date, one percentage per landscape unit).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CLandItem.h"

class CLandSeries {
 public:
  CLandSeries() = default;
  // Reads the file; throws textio::FileError ("<path>, line N: <reason>")
  // when it cannot be opened or a record cannot be read.
  CLandSeries(const std::string& fileName, int landscapeUnitCount);

  // Reads the file in place of what is held. False, with the reason in
  // *error, when the file cannot be opened, a count is not a non-negative
  // number, a date or value cannot be read or is out of range, or the file
  // ends inside a record; the object is unchanged then.
  bool Load(const std::string& fileName, int landscapeUnitCount, std::string* error = nullptr);

  // Periods are stored under exactly that name.
  bool Has(const std::string& name) const { return periods.count(name) != 0; }
  // The periods stored under the name, in file order; an empty list when there are none.
  const std::vector<CLandItem>& Get(const std::string& name) const;

  // A later record of the same reach replaces an earlier one.
  std::map<std::string, std::vector<CLandItem>> periods;
  std::string fileName;

 private:
  // Throws textio::FileError.
  static std::map<std::string, std::vector<CLandItem>> Read(const std::string& path, int landscapeUnitCount);
};
