// Raised for an observed-data line whose date cannot be a calendar date.
#pragma once

#include <string>

class ObsException {
 public:
  ObsException(int line, int type, const std::string& reachName);
  ObsException(const ObsException& other);
  ObsException& operator=(const ObsException& other) = default;
  ~ObsException();

  int line;               // position of the data line within its block, from 1
  int type;               // variable code of the block
  std::string reachName;  // reach of the block
};
