// One block of driving data: five single-precision values per day.
//
// The values sit in one contiguous array, column by column, so the land and
// in-stream phases can take a column's day array once and index it by day.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DATECL.h"

// Columns of a driving-data series.
enum InputColumn : int {
  kSoilMoistureDeficit = 0,  // mm
  kHer = 1,                  // mm per day
  kAirTemperature = 2,       // degrees C
  kPrecipitation = 3,        // actual precipitation, mm per day
  kSolarRadiation = 4,
  kInputColumnCount = 5,
};

class CInputSeries {
 public:
  // Where and why a block could not be read: row is the index into the
  // file's lines given to ParseBlock.
  struct BlockError {
    std::size_t row = 0;
    std::string reason;
  };

  CInputSeries() = default;
  // Throws std::bad_alloc when the table cannot be had.
  CInputSeries(int days, int columns, int kind, std::string name);

  // Sizes the table to columns x days zeros and clears both flags.
  void Init(int columns, int days, std::string name);

  // Reads `days` data rows starting at lines[firstRow]; the layout (full: 4 or
  // 5 values, short: 2 or 3 values) follows from the first row. False, with
  // the offending row, when the first row has no known layout, a row holds
  // fewer values than the first or more than its layout takes, or the lines
  // run out.
  bool ParseBlock(const std::vector<std::string>& lines, std::size_t firstRow, BlockError* error = nullptr);
  void ParseFullLayout(std::size_t count, const std::vector<std::string>& lines, std::size_t firstRow);
  void ParseShortLayout(std::size_t count, const std::vector<std::string>& lines, std::size_t firstRow);
  // The numbers at the start of the line; stops at the first item that is
  // not a number.
  static std::vector<float> ParseFloats(const std::string& line);
  // Why the item at which ParseFloats stops is a value gone wrong rather than
  // text after the numbers: it is NaN, an infinity or out of range, or a
  // number follows it ("value 3 "x" is not a number"). Empty when it is not.
  // `count` receives the number of values ParseFloats reads.
  static std::string BadValue(const std::string& line, std::size_t& count);

  // columnNames joined with "," (no quotes).
  std::string GetColumnNames() const;
  // Appends the names of a comma-separated line; double quotes group a name
  // (and are dropped), line feeds are dropped.
  void SetColumnNames(const std::string& text);

  // Fills the radiation column with the clear-sky estimate: each day gets the
  // mean over its daylight half-hours, 0 when it has none.
  void EstimateSolarRadiation(double latitude, double longitude, dateCl::Date start);
  // Clear-sky radiation at the instant of the date, 0 outside daylight; adds 1
  // to daylightCount when the instant is daylight.
  double HalfHourRadiation(double latitude, double longitude, const dateCl::Date& date, double& daylightCount);
  // Sets sunrise and sunset (minutes after midnight, not wrapped) for the date's day.
  bool SunriseSunset(double latitude, double longitude, const dateCl::Date& date);
  static double CosDeg(double degrees);
  static double SinDeg(double degrees);
  static double TanDeg(double degrees);
  // 365 or 366.
  static int DaysInYear(const dateCl::Date& date);

  // The day values of one column (`days` of them).
  const float* Column(int column) const { return values.data() + static_cast<std::size_t>(column) * days; }
  float* Column(int column) { return values.data() + static_cast<std::size_t>(column) * days; }
  float Value(int column, int day) const { return Column(column)[day]; }
  float& Value(int column, int day) { return Column(column)[day]; }

  // 1 for a block read from a driving-data file.
  int kind = 0;
  // Reaches assigned to this series by the spatial assignment.
  std::vector<std::string> columnNames;
  // columns x days values, column-major: Value(column, day).
  std::vector<float> values;
  int days = 0;
  int columns = 0;
  // Block name: the id of the reach the block drives.
  std::string name;
  // Path of the driving-data file the block came from.
  std::string fileName;
  // Working values of the radiation estimate, minutes after midnight.
  double sunrise = 0.0;
  double sunset = 0.0;
  // The block had no radiation column; the radiation column holds the estimate.
  bool radiationEstimated = false;
  // The block had no radiation column and names no reach (a station the
  // spatial assignment gives to reaches): the radiation column holds 0, and
  // the run estimates it for each reach the block drives, at that reach's
  // latitude and longitude.
  bool radiationByReach = false;
  // The block had two or three values a day (precipitation, air temperature,
  // radiation): the deficit and HER columns hold copies, not values of their own.
  bool shortLayout = false;
};
