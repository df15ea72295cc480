#include "CInputSeries.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "TextFile.h"

namespace {

constexpr std::size_t kShortLayoutMin = 2;
constexpr std::size_t kShortLayoutMax = 3;
constexpr std::size_t kFullLayoutMin = 4;
constexpr std::size_t kFullLayoutMax = 5;

constexpr int kHalfHoursPerDay = 48;
constexpr double kHalfHour = 0.020833333333333332;  // 1/48 of a day
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kSunriseZenith = 90.833;  // degrees, refraction and solar disc included
constexpr double kLowSunMu = 0.005;        // floor of the cosine of the zenith angle
constexpr double kSolarConstantTerm = 1378.0;

std::string ValueCountText(std::size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

}  // namespace

CInputSeries::CInputSeries(int days_, int columns_, int kind_, std::string name_) : kind(kind_) {
  Init(columns_, days_, std::move(name_));
}

void CInputSeries::Init(int columns_, int days_, std::string name_) {
  if (columns_ < 0 || days_ < 0) throw std::invalid_argument("negative driving-data size");
  columns = columns_;
  days = days_;
  name = std::move(name_);
  radiationEstimated = false;
  radiationByReach = false;
  shortLayout = false;
  values.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(days), 0.0f);
}

std::vector<float> CInputSeries::ParseFloats(const std::string& line) {
  std::istringstream in(line);
  textio::Classic(in);
  std::vector<float> result;
  float value = 0.0f;
  while (in >> value) result.push_back(value);
  return result;
}

std::string CInputSeries::BadValue(const std::string& line, std::size_t& count) {
  std::istringstream in(line);
  textio::Classic(in);
  float value = 0.0f;
  std::size_t stop = 0;
  // The same extraction as ParseFloats, noting where each item starts.
  for (count = 0;; ++count) {
    in >> std::ws;
    if (in.eof()) return {};
    stop = static_cast<std::size_t>(in.tellg());
    if (!(in >> value)) break;
  }
  const std::vector<std::string_view> rest = textio::Words(std::string_view(line).substr(stop));
  if (rest.empty()) return {};
  const std::string item = "value " + std::to_string(count + 1) + " " + textio::Quote(rest[0]);
  if (textio::IsNonFiniteNumber(rest[0], true)) return item + " is not a finite number";
  // A number right after it: the item stands among the values. Words after
  // the numbers, a note for instance, are no values.
  double next = 0.0;
  if (rest.size() > 1 && textio::ParseDouble(rest[1], next)) return item + " is not a number";
  return {};
}

bool CInputSeries::ParseBlock(const std::vector<std::string>& lines, std::size_t firstRow, BlockError* error) {
  auto fail = [&](std::size_t row, std::string reason) {
    if (error) *error = BlockError{row, std::move(reason)};
    return false;
  };
  if (days == 0) return true;
  if (firstRow >= lines.size() || lines.size() - firstRow < static_cast<std::size_t>(days))
    return fail(lines.size(), "unexpected end of file");

  // A value gone wrong is named on its own line, before it can make this
  // line's layout or a later line's count look wrong.
  std::size_t count = 0;
  std::string bad = BadValue(lines[firstRow], count);
  if (!bad.empty()) return fail(firstRow, bad);
  const bool isShort = count >= kShortLayoutMin && count <= kShortLayoutMax;
  const bool isFull = count >= kFullLayoutMin && count <= kFullLayoutMax;
  if (!isShort && !isFull) return fail(firstRow, "a data line must hold 2 to 5 values, found " + std::to_string(count));

  // A day with missing or surplus values would silently read as zeros.
  const std::size_t layoutMax = isShort ? kShortLayoutMax : kFullLayoutMax;
  for (std::size_t i = 1; i < static_cast<std::size_t>(days); ++i) {
    std::size_t n = 0;
    bad = BadValue(lines[firstRow + i], n);
    if (!bad.empty()) return fail(firstRow + i, bad);
    if (n < count)
      return fail(firstRow + i,
                  "expected " + ValueCountText(count) + " as on the first data line, found " + std::to_string(n));
    if (n > layoutMax)
      return fail(firstRow + i, "expected at most " + ValueCountText(layoutMax) + ", found " + std::to_string(n));
  }

  if (isShort) {
    ParseShortLayout(count, lines, firstRow);
    shortLayout = true;
  } else {
    ParseFullLayout(count, lines, firstRow);
    shortLayout = false;
  }
  return true;
}

void CInputSeries::ParseFullLayout(std::size_t count, const std::vector<std::string>& lines, std::size_t firstRow) {
  for (int i = 0; i < days; ++i) {
    std::vector<float> v = ParseFloats(lines[firstRow + i]);
    if (v.size() > static_cast<std::size_t>(columns)) continue;
    for (std::size_t j = 0; j < v.size(); ++j) Value(static_cast<int>(j), i) = v[j];
  }
  radiationEstimated = count != kFullLayoutMax;
}

void CInputSeries::ParseShortLayout(std::size_t count, const std::vector<std::string>& lines, std::size_t firstRow) {
  for (int i = 0; i < days; ++i) {
    std::vector<float> v = ParseFloats(lines[firstRow + i]);
    if (v.size() > kShortLayoutMax) continue;
    // Short layout: precipitation, air temperature [, radiation]. The deficit
    // and HER columns get copies so a land phase reading them sees water input.
    if (v.size() > 0) {
      Value(kSoilMoistureDeficit, i) = v[0];
      Value(kPrecipitation, i) = v[0];
    }
    if (v.size() > 1) {
      Value(kHer, i) = v[1];
      Value(kAirTemperature, i) = v[1];
    }
    if (v.size() > 2) Value(kSolarRadiation, i) = v[2];
  }
  radiationEstimated = count != kShortLayoutMax;
}

std::string CInputSeries::GetColumnNames() const {
  std::string joined;
  for (std::size_t i = 0; i < columnNames.size(); ++i) {
    if (i > 0) joined += ',';
    joined += columnNames[i];
  }
  return joined;
}

void CInputSeries::SetColumnNames(const std::string& text) {
  bool quoted = false;
  std::string field;
  for (char c : text) {
    if (c == '"' || c == '\n') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      columnNames.push_back(field);
      field.clear();
      quoted = false;
    } else {
      field += c;
    }
  }
  columnNames.push_back(field);
}

double CInputSeries::CosDeg(double degrees) { return std::cos(degrees * kPi * (1.0 / 180.0)); }
double CInputSeries::SinDeg(double degrees) { return std::sin(degrees * kPi * (1.0 / 180.0)); }
double CInputSeries::TanDeg(double degrees) { return std::tan(degrees * kPi * (1.0 / 180.0)); }

int CInputSeries::DaysInYear(const dateCl::Date& date) {
  dateCl::Date newYear(1, 1, date.year);
  return static_cast<int>(dateCl::LastDayOfYear(date).julianDay - newYear.julianDay) + 1;
}

bool CInputSeries::SunriseSunset(double latitude, double longitude, const dateCl::Date& date) {
  const int yearDays = DaysInYear(date);
  const int n = date.DayOfYear() - 1;
  const double g = (n - 1) * kTwoPi / yearDays;  // fractional year, radians

  const double eqTime = ((((0.001868 * std::cos(g) + 0.000075) - 0.032077 * std::sin(g)) - 0.014615 * std::cos(2 * g)) -
                         0.040849 * std::sin(2 * g)) *
                        229.18;
  const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
                      0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);

  double a = CosDeg(kSunriseZenith) / (std::cos(decl) * CosDeg(latitude)) - std::tan(decl) * TanDeg(latitude);
  if (!(a > -1.0)) a = -1.0;  // the sun does not set
  // The sun does not rise: an empty daylight window instead of the arc cosine
  // of a value above 1 (no such angle).
  if (!(a < 1.0)) a = 1.0;
  const double hourAngle = std::acos(a) * kDegreesPerRadian;

  sunrise = (longitude - hourAngle) * 4 + 720 - eqTime;
  sunset = (longitude + hourAngle) * 4 + 720 - eqTime;
  return true;
}

double CInputSeries::HalfHourRadiation(double latitude, double longitude, const dateCl::Date& date,
                                       double& daylightCount) {
  SunriseSunset(latitude, longitude, date);
  const int t = date.hour * 60 + date.minute;  // minute of the day; seconds ignored
  const int n = date.DayOfYear() - 1;

  double daylight = 0.0;
  if (t > sunrise && t < sunset) {
    daylight = 1.0;
    daylightCount += 1.0;
  }

  const double hourFromMidnight = 360.0 * t * (1.0 / 1440.0);
  const int yearDays = DaysInYear(date);
  const double g = 360.0 * n / yearDays;
  const double decl =
      0.39637 - 22.9133 * CosDeg(g) + 4.02543 * SinDeg(g) - 0.3872 * CosDeg(2 * g) + 0.052 * SinDeg(2 * g);

  // Cosine of the zenith angle; counted from midnight, -cos H is the cosine of
  // the hour angle counted from noon.
  double mu = SinDeg(decl) * SinDeg(latitude) - CosDeg(hourFromMidnight) * (CosDeg(decl) * CosDeg(latitude));
  if (!(mu > kLowSunMu)) mu = kLowSunMu;
  const double airMass = 1.0 / mu;
  const double tau = 0.128 - 0.054 * std::log10(airMass);
  return kSolarConstantTerm * mu * std::exp(-3 * tau * airMass) * daylight;
}

void CInputSeries::EstimateSolarRadiation(double latitude, double longitude, dateCl::Date start) {
  // The instant runs on from the start date without being reset to midnight,
  // so its time of day carries the rounding of the repeated additions.
  if (columns <= kSolarRadiation) return;
  dateCl::Date instant = start;
  float* radiation = Column(kSolarRadiation);
  for (int i = 0; i < days; ++i) {
    double sum = 0.0;
    double count = 0.0;
    for (int k = 0; k < kHalfHoursPerDay; ++k) {
      sum = sum + HalfHourRadiation(latitude, longitude, instant, count);
      instant += kHalfHour;
    }
    // A day without daylight (polar night) has no mean: it gets 0.
    radiation[i] = count > 0.0 ? static_cast<float>(sum / count) : 0.0f;
  }
}
