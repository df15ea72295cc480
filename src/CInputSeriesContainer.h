// All loaded driving data: one series per block of the driving-data files,
// keyed by the block name (a reach id).
#pragma once

#include <map>
#include <string>

#include "CInputSeries.h"

class CParSet;

class CInputSeriesContainer {
 public:
  // Reads one driving-data file and adds its blocks; a block whose name is
  // already stored is dropped (the first one stays). Each block holds the
  // set's time steps T of rows, or all of its own D rows when D < T (a run
  // then refuses the series). False, with "<path>, line N: <reason>" in
  // *error, when the file cannot be opened, is truncated or malformed;
  // nothing is added then. A block without radiation gets the clear-sky
  // estimate at the latitude and longitude of the reach it names; one that
  // names no reach (a station) is marked radiationByReach instead.
  bool Load(const std::string& fileName, const CParSet& parSet, std::string* error = nullptr);

  // The series stored under exactly that name; null when there is none.
  CInputSeries* Get(const std::string& name);
  const CInputSeries* Get(const std::string& name) const;
  // The series at position i in name order; null when i is out of range.
  CInputSeries* GetByIndex(int i);
  const CInputSeries* GetByIndex(int i) const;

  // Integer at the start of the text (leading white space skipped, the rest
  // ignored). False, target unchanged, when the text starts with no integer.
  static bool ParseInt(const std::string& text, int& target);

  std::map<std::string, CInputSeries> series;
  int blockCount = 0;    // blocks of the file read last
  int daysPerBlock = 0;  // data lines per block of the file read last
};
