// Line reading shared by the readers of the text parameter files: the
// current format and the version 1.0 import, whose first 78 lines are read
// alike. Every failure names the file and the line.
#pragma once

#include <cstddef>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CCellPar.h"
#include "CSubPar.h"
#include "DATECL.h"
#include "TextFile.h"

class CParSet;
class CReachPar;

namespace partext {

inline constexpr int kCellInitialLines = 12;
inline constexpr int kCellParameterLines = 49;
inline constexpr int kCellHydrologyLines = 5;

// Sub-catchment parameters in the order of the files ("area", index 5, comes
// first on its own).
inline constexpr unsigned kSubLineParams[] = {
    CSubPar::Param::BaseFlowIndex,   CSubPar::Param::ThresholdSoilZoneFlow, CSubPar::Param::CO2Saturation,
    CSubPar::Param::AtmosphericCO2,  CSubPar::Param::HenryConstant,         CSubPar::Param::RainfallExcess,
    CSubPar::Param::MaxInfiltration,
};

// Blanks and tabs trimmed from both ends.
std::string Trim(std::string_view s);
// The words of the line, split where stream extraction would split them.
std::vector<std::string_view> Tokens(std::string_view line);
// The first `count` numbers of the line; the reason in `why` when it has fewer.
bool ParseValues(std::string_view line, std::size_t count, std::vector<double>& values, std::string& why);
// A count or time steps: the first word, a whole number of 0 or more.
bool ParseCount(std::string_view line, int& value, std::string& why);

// Lines of the file with the reader's position, so each failure names its line.
class ParReader {
 public:
  explicit ParReader(const std::string& path) : lines_(path) {}

  std::string Text(const char* what) { return Trim(lines_.Require(what)); }
  std::string Raw(const char* what) { return lines_.Require(what); }
  std::vector<double> Values(std::size_t count, const char* what);
  double Value(const char* what) { return Values(1, what)[0]; }
  int Count(const char* what);
  dateCl::Date Date(const char* what);

  // One line handed to `read` as a stream; an std::invalid_argument that
  // it throws fails the read at this line.
  template <class Read>
  void Line(const char* what, Read read) {
    std::istringstream in(lines_.Require(what));
    textio::Classic(in);
    try {
      read(in);
    } catch (const std::invalid_argument& e) {
      lines_.Fail(e.what());
    }
  }
  void ReachLine(CReachPar& par);

  [[noreturn]] void Fail(const std::string& what) const { lines_.Fail(what); }

 private:
  textio::LineReader lines_;
};

// One line per index, one value per landscape unit, each followed by a tab.
std::vector<std::vector<double>> ReadUnitLines(ParReader& reader, int lines, std::size_t units, const char* what);
void StoreUnitLines(const std::vector<std::vector<double>>& lines, std::vector<CCellPar>& cells,
                    CParContainer CCellPar::*container);

// The lines after the names up to the reach count: the land-phase blocks of
// `set.landscapeUnitCount` units, start date, time steps and river values.
// The blocks are sized only once the file has shown that it holds their values.
void ReadCellAndRiverValues(ParReader& reader, CParSet& set);

}  // namespace partext
