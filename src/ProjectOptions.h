// The option block that ends a project file: the twenty model and result
// switches of the options window, as a plain value the window fills later.
#pragma once

#include <array>
#include <iosfwd>

struct ProjectOptions {
  // In block order; the comment names the options window's control.
  bool organicFertiliser = false;       // OFertCheck
  bool organicPdc = false;              // PDCCheck
  bool multipleGrowthPeriods = false;   // GrowthCheck
  bool depositionSeries = false;        // DepCheck
  bool effluentSeries = false;          // EffCheck
  bool abstractionSeries = false;       // AbsCheck
  bool landscapeUnitPeriods = false;    // LandCheck
  bool dateColumn = false;              // cbFileDate
  bool landPhaseEquationOutput = false; // CellBalCheck
  bool dailyLoads = false;              // DailyCheck
  bool instreamEquationOutput = false;  // RiverBalCheck
  bool soilTemperature = false;         // SoilTempCheck
  bool snowDepth = false;               // SnowDepthCheck
  bool snowWater = false;               // SnowWaterCheck
  bool groupSingle = false;             // rbResultsGroupSingle
  bool groupStream = false;             // rbResultsGroupStream
  bool groupReach = false;              // rbResultsGroupReach
  bool coupTemperature = false;         // COUPCheck
  bool snowModel = false;               // SnowCheck
  bool usePrecipitation = false;        // PrecipCheck

  static constexpr int kCount = 20;

  // The members in block order, so reading and writing share one list.
  static const std::array<bool ProjectOptions::*, kCount>& Order();

  bool operator==(const ProjectOptions&) const = default;
};

// Writes the twenty lines, "1" or "0" each, ending in CR LF.
std::ostream& WriteProjectOptions(std::ostream& out, const ProjectOptions& options);

// Reads twenty values ("0" or "1", blanks and line breaks skipped) in block
// order. The three result-grouping switches behave as radio buttons: a "1"
// clears the other two, a "0" clears only its own. When a value cannot be
// read the stream is left failed and `options` is not changed.
std::istream& ReadProjectOptions(std::istream& in, ProjectOptions& options);
