/*
 * Writes and reads the twenty option switches as one 0-or-1 line each. Both directions walk the
 * same member-pointer table, so their orders match. Reading fills a copy and stores it only after
 * all twenty values have been extracted.
 */
#include "ProjectOptions.h"

#include <istream>
#include <ostream>

#include "TextFile.h"

const std::array<bool ProjectOptions::*, ProjectOptions::kCount>& ProjectOptions::Order() {
  // The table is built on the first call and shared by every later call.
  static const std::array<bool ProjectOptions::*, kCount> order = {
      &ProjectOptions::organicFertiliser,  &ProjectOptions::organicPdc,
      &ProjectOptions::multipleGrowthPeriods, &ProjectOptions::depositionSeries,
      &ProjectOptions::effluentSeries,     &ProjectOptions::abstractionSeries,
      &ProjectOptions::landscapeUnitPeriods, &ProjectOptions::dateColumn,
      &ProjectOptions::landPhaseEquationOutput, &ProjectOptions::dailyLoads,
      &ProjectOptions::instreamEquationOutput, &ProjectOptions::soilTemperature,
      &ProjectOptions::snowDepth,          &ProjectOptions::snowWater,
      &ProjectOptions::groupSingle,        &ProjectOptions::groupStream,
      &ProjectOptions::groupReach,         &ProjectOptions::coupTemperature,
      &ProjectOptions::snowModel,          &ProjectOptions::usePrecipitation,
  };
  return order;
}

std::ostream& WriteProjectOptions(std::ostream& out, const ProjectOptions& options) {
  for (bool ProjectOptions::*member : ProjectOptions::Order()) textio::PutLine(out, options.*member ? "1" : "0");
  return out;
}

namespace {

bool IsGrouping(bool ProjectOptions::*member) {
  return member == &ProjectOptions::groupSingle || member == &ProjectOptions::groupStream ||
         member == &ProjectOptions::groupReach;
}

}  // namespace

std::istream& ReadProjectOptions(std::istream& in, ProjectOptions& options) {
  ProjectOptions read = options;
  for (bool ProjectOptions::*member : ProjectOptions::Order()) {
    bool value = false;
    // Bool extraction accepts 0 or 1; any other number, or a word, fails the stream here.
    if (!(in >> value)) return in;
    // For example, 1 for single followed by 1 for stream leaves only stream on.
    if (value && IsGrouping(member)) read.groupSingle = read.groupStream = read.groupReach = false;
    read.*member = value;
  }
  options = read;
  return in;
}
