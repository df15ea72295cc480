// Raised for an observed-data line that cannot be an observation: a date
// that is no calendar date, or a value that is not a finite number.
#pragma once

#include <string>

class ObsException {
 public:
  ObsException(int line, int type, const std::string& reachName);
  ObsException(int line, int type, const std::string& reachName, int fileLine, const std::string& reason);
  ObsException(const ObsException& other);
  ObsException& operator=(const ObsException& other) = default;
  ~ObsException();

  // "<reason> (observation L of variable T at reach 'R')".
  std::string Account() const;
  // The account after the file and its line: "<path>, line N: <account>".
  std::string Describe(const std::string& path) const;

  int line;               // position of the data line within its block, from 1
  int type;               // variable code of the block
  std::string reachName;  // reach of the block
  int fileLine = 0;       // line of the file, from 1; 0 when not known
  std::string reason = kNoCalendarDate;

  static constexpr const char* kNoCalendarDate = "the date is not a calendar date";
  static constexpr const char* kNotFinite = "the value is not a finite number";
};
