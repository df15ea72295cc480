/*
 * Turns the lines of a text parameter file into numbers, counts, dates and parameter blocks. The
 * free functions parse one line's text and put the reason for a failure into a string. ParReader
 * takes each line from its LineReader and turns a failed parse into a Fail that names what was
 * expected. ReadCellAndRiverValues makes these calls in the fixed order of the landscape-unit,
 * date, time-step and river sections, so the caller must already have read every line that comes
 * before that section.
 */
#include "ParameterTextReader.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "CParSet.h"
#include "CReachPar.h"

namespace partext {

std::string Trim(std::string_view s) { return std::string(textio::Trim(s, " \t")); }

std::vector<std::string_view> Tokens(std::string_view line) { return textio::Words(line); }

namespace {

// A finite number, the whole token. Values too small for a normal double are
// kept (the writer's six digits can land there), infinities and NaN refused.
bool ParseNumber(std::string_view token, double& value) {
  // The token is copied because the scan needs a terminated string. %n records how many characters
  // the number used, so "1.5x" scans 1.5 but uses only 3 of its 4 characters and is refused.
  const std::string text(token);
  double v = 0.0;
  int used = 0;
  if (textio::Scan(text.c_str(), "%lf%n", &v, &used) != 1 || static_cast<std::size_t>(used) != text.size() ||
      !std::isfinite(v))
    return false;
  value = v;
  return true;
}

}  // namespace

bool ParseValues(std::string_view line, std::size_t count, std::vector<double>& values, std::string& why) {
  std::vector<std::string_view> tokens = Tokens(line);
  // Words after the first `count` are ignored; only a line with too few words fails.
  if (tokens.size() < count) {
    why = "expected " + std::to_string(count) + (count == 1 ? " value" : " values") + ", found " +
          std::to_string(tokens.size());
    return false;
  }
  values.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    if (!ParseNumber(tokens[k], values[k])) {
      why = textio::Quote(tokens[k]) + " is not a number";
      return false;
    }
  }
  return true;
}

bool ParseCount(std::string_view line, int& value, std::string& why) {
  std::vector<std::string_view> tokens = Tokens(line);
  int v = 0;
  // Only the first word is read, and a negative value such as -1 is refused just like a missing
  // one.
  if (tokens.empty() || !textio::ParseInt(tokens[0], v) || v < 0) {
    why = "expected a whole number of 0 or more";
    return false;
  }
  value = v;
  return true;
}

std::vector<double> ParReader::Values(std::size_t count, const char* what) {
  std::string line = lines_.Require(what);
  std::vector<double> values;
  std::string why;
  if (!ParseValues(line, count, values, why)) lines_.Fail(std::string(what) + ": " + why);
  return values;
}

int ParReader::Count(const char* what) {
  std::string line = lines_.Require(what);
  int value = 0;
  std::string why;
  if (!ParseCount(line, value, why)) lines_.Fail(std::string(what) + ": " + why);
  return value;
}

dateCl::Date ParReader::Date(const char* what) {
  // Each separator is read as any single non-blank character and is not compared, so "15/03/2001"
  // and "15.03.2001" both give day 15, month 3 and year 2001.
  std::istringstream in(lines_.Require(what));
  textio::Classic(in);
  int day = 0, month = 0, year = 0;
  char separator1 = 0, separator2 = 0;
  if (!(in >> day >> separator1 >> month >> separator2 >> year))
    lines_.Fail(std::string(what) + ": expected day, month and year");
  if (!dateCl::IsFileYear(year)) lines_.Fail(std::string(what) + ": year out of range");
  try {
    // The constructor takes the month before the day; a date it rejects with std::invalid_argument
    // fails at this line.
    return dateCl::Date(month, day, year);
  } catch (const std::invalid_argument& e) {
    lines_.Fail(std::string(what) + ": " + e.what());
  }
}

void ParReader::ReachLine(CReachPar& par) {
  Line("reach parameters", [&](std::istream& in) { par.Read(in); });
}

std::vector<std::vector<double>> ReadUnitLines(ParReader& reader, int lines, std::size_t units, const char* what) {
  std::vector<std::vector<double>> values;
  for (int i = 0; i < lines; ++i) values.push_back(reader.Values(units, what));
  return values;
}

// Value u of line i goes to index i of cell u's container, so each line must hold a value for
// every cell.
void StoreUnitLines(const std::vector<std::vector<double>>& lines, std::vector<CCellPar>& cells,
                    CParContainer CCellPar::*container) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t u = 0; u < cells.size(); ++u) (cells[u].*container).Value(i) = lines[i][u];
}

void ReadCellAndRiverValues(ParReader& reader, CParSet& set) {
  // A negative unit count is taken as zero; each block line must still be present, but it needs no
  // values.
  const std::size_t units = set.landscapeUnitCount > 0 ? static_cast<std::size_t>(set.landscapeUnitCount) : 0;
  auto initial = ReadUnitLines(reader, kCellInitialLines, units, "landscape-unit initial values");
  // The start date and the time steps are stored in `set` as soon as they are read, so a failure
  // in a later block leaves these two changed.
  set.startDate = reader.Date("start date");
  set.timeSteps = reader.Count("time steps");
  auto parameters = ReadUnitLines(reader, kCellParameterLines, units, "landscape-unit parameters");
  auto hydrology = ReadUnitLines(reader, kCellHydrologyLines, units, "landscape-unit hydrology");
  set.ResetLandscapeUnits();
  StoreUnitLines(initial, set.cellPars, &CCellPar::initialValues);
  StoreUnitLines(parameters, set.cellPars, &CCellPar::parameters);
  StoreUnitLines(hydrology, set.cellPars, &CCellPar::hydrology);

  // River values come one per line, the initial values before the parameters.
  for (std::size_t i = 0; i < CRiverPar::Initial::Count; ++i)
    set.riverPar.initialValues.Value(i) = reader.Value("river initial value");
  for (std::size_t i = 0; i < CRiverPar::Param::Count; ++i)
    set.riverPar.parameters.Value(i) = reader.Value("river parameter");
}

}  // namespace partext
