// A synthetic sub-catchment for the land phase: plausible parameters for
// every landscape unit and smooth, deterministic driving data with wet and
// dry spells, warm and freezing days. Shared by the tests and the benchmark.
#pragma once

#include <cfenv>
#include <cmath>
#include <memory>
#include <vector>

#include "CBaseSeries.h"
#include "CCellPar.h"
#include "CInputSeries.h"
#include "CLandItem.h"
#include "CParSet.h"
#include "CReachPar.h"
#include "CResultsSet.h"
#include "CSubPar.h"
#include "DATECL.h"
#include "LandModel.h"

namespace test {

// Parameters of a landscape unit; `variant` shifts rates and constants so
// that the units of one catchment differ.
inline void SetTypicalUnit(CCellPar& cell, int variant) {
  using P = CCellPar::Param;
  using IV = CCellPar::Initial;
  // v scales some values per unit: unit 0 gets 1.0, unit 2 gets 1.3.
  const double v = 1.0 + 0.15 * variant;
  auto iv = [&](unsigned i, double x) { cell.initialValues.Value(i) = x; };
  auto p = [&](unsigned i, double x) { cell.parameters.Value(i) = x; };
  auto h = [&](unsigned i, double x) { cell.hydrology.Value(i) = x; };
  iv(IV::DirectRunoffFlow, 0.001);
  iv(IV::OrganicFlow, 0.02);
  iv(IV::MineralFlow, 0.01);
  iv(IV::DirectRunoffPDC, 100.0 * v);
  iv(IV::OrganicSOC, 2000.0 * v);
  iv(IV::OrganicDOC, 20.0);
  iv(IV::OrganicDIC, 2.0);
  iv(IV::MineralSOC, 3000.0);
  iv(IV::MineralDOC, 5.0 * v);
  iv(IV::MineralDIC, 3.0);
  iv(IV::DirectRunoffDOC, 10.0);
  iv(IV::SoilTemperature, 5.0);
  const double rates[] = {0.01, 0.002, 0.03, 0.004, 0.0015, 0.02, 0.006, 0.003, 0.001, 0.025, 0.005, 0.07};
  // Fills parameters 0 to P::OrganicCO2Transfer in index order from rates. The array holds 12
  // values, so that index must be at most 11.
  for (unsigned i = 0; i <= P::OrganicCO2Transfer; ++i) p(i, rates[i] * v);
  p(P::DailyPDCInput, 1.0);
  p(P::FertiliserStartDay, 280.0);
  p(P::FertiliserPeriod, 30.0);
  p(P::LitterFall, 5.0);
  p(P::SnowDepthSoilTempFactor, -0.1);
  p(P::TempResponse10, 2.0);
  p(P::BaseTempResponse, 10.0);
  p(P::InitialSnowDepth, 5.0);
  p(P::DegreeDayFactor, 3.0);
  p(P::WaterEquivalentFactor, 0.3);
  p(P::SoilThermalConductivity, 0.5);
  p(P::FreezeThawHeatCapacity, 0.9);
  p(P::MinOrganicFlow, 9998.0);
  p(P::MinMineralFlow, 9998.0);
  p(P::OrganicDICMax, 0.01);
  p(P::MineralDICMax, 0.01);
  p(P::MineralCO2Transfer, 0.04);
  p(P::OrganicReturnTime, 0.1 * v);  // years
  p(P::OrganicLatchRate, 0.01);
  p(P::OrganicCriticalMoisture, 60.0);
  p(P::MineralReturnTime, 0.2);
  p(P::MineralLatchRate, 0.01);
  p(P::MineralCriticalMoisture, 80.0);
  p(P::OrganicB1, 0.001);
  p(P::OrganicB2, 0.5);
  p(P::MineralB1, 0.001);
  p(P::MineralB2, 0.5);
  p(P::ZeroRateDepth, 150.0);
  p(P::MaxRateDepth, 50.0);
  p(P::MaxSMDFraction, 0.6);
  p(P::DirectRunoffPDCtoDOC, 0.02);
  p(P::OrganicFastPoolFraction, 0.3);
  p(P::OrganicPartitioningRate, 0.5);
  p(P::MineralFastPoolFraction, 0.4);
  p(P::MineralPartitioningRate, 0.5);
  h(CCellPar::Hydro::DirectRunoffTimeConstant, 1.0 * v);
  h(CCellPar::Hydro::OrganicTimeConstant, 5.0 * v);
  h(CCellPar::Hydro::MineralTimeConstant, 30.0);
  h(CCellPar::Hydro::OrganicRetentionVolume, 500.0);
  h(CCellPar::Hydro::MineralRetentionVolume, 2000.0 * v);
}

// Driving data of day d: a seasonal temperature and soil moisture deficit,
// and rain on about half of the days.
inline void FillDrivingData(CInputSeries& series, int startDayOfYear) {
  const double pi = 3.14159265358979323846;
  for (int d = 0; d < series.days; ++d) {
    // The phase is zero on day of year 110, so air temperature peaks at 18 degrees near day 201
    // and falls to -4 near day 19, which gives the freezing days.
    const double season = 2.0 * pi * (d + startDayOfYear - 110) / 365.0;
    // Ranges from -4 to 10. Negative values become zero, which gives the dry days. On day 0 it is
    // 3.
    const double rain = 3.0 + 5.0 * std::sin(d * 1.3) + 2.0 * std::sin(d * 0.37);
    const float precipitation = rain > 0 ? static_cast<float>(rain) : 0.0f;
    // The soil moisture deficit swings between 10 and 130 and lags temperature by 0.6 radians,
    // about 35 days.
    series.Value(kSoilMoistureDeficit, d) = static_cast<float>(70.0 + 60.0 * std::sin(season - 0.6));
    // Set to 70 percent of the day's precipitation after negatives are cut to zero.
    series.Value(kHer, d) = static_cast<float>(0.7 * precipitation);
    series.Value(kAirTemperature, d) = static_cast<float>(7.0 + 11.0 * std::sin(season));
    series.Value(kPrecipitation, d) = precipitation;
    series.Value(kSolarRadiation, d) = 100.0f;
  }
}

// One reach's sub-catchment with everything LandModel::Run needs.
struct SyntheticCatchment {
  CParSet set;
  CSubPar sub;
  CReachPar reach;
  CInputSeries driving;
  std::unique_ptr<CResultsSet> results;
  std::vector<float> flow, doc, dic;
  std::vector<CLandItem> periods;
  std::vector<std::vector<float>> deposition;
  LandModel::Options options;
  int progressCalls = 0;
  bool progressFaults = false;  // the progress call raises the division-by-zero flag

  SyntheticCatchment(int units, int days, const dateCl::Date& start = dateCl::Date(1, 1, 2001))
      : sub(units), driving(days, kInputColumnCount, 1, "1") {
    set.landscapeUnitCount = units;
    // Called once the count is set and before set.cellPars is filled below.
    set.ResetLandscapeUnits();
    set.timeSteps = days;
    set.startDate = start;
    for (int u = 0; u < units; ++u) SetTypicalUnit(set.cellPars[u], u);
    using S = CSubPar::Param;
    sub.parameters.Value(S::BaseFlowIndex) = 0.6;
    sub.parameters.Value(S::ThresholdSoilZoneFlow) = 0.03;
    sub.parameters.Value(S::CO2Saturation) = 0.0005;
    sub.parameters.Value(S::Area) = 10.0;
    sub.parameters.Value(S::RainfallExcess) = 0.5;
    sub.parameters.Value(S::MaxInfiltration) = 20.0;
    sub.deposition.Value(CSubPar::Dep::Dry) = 10.0;
    sub.deposition.Value(CSubPar::Dep::Wet) = 20.0;
    // The units share the sub-catchment equally; with 3 units each gets about 33.33 percent.
    for (int u = 0; u < units; ++u) sub.landscapePercent.Value(u) = 100.0 / units;
    // The start date's day of year sets the phase, so the seasons follow the calendar.
    FillDrivingData(driving, start.DayOfYear());
    // A single deposition series of zeros, one value per day.
    deposition.assign(1, std::vector<float>(days, 0.0f));
    // Reset sizes everything from set.timeSteps, so it must follow the assignment above.
    Reset();
  }

  // Fresh results and outflow series, for another run.
  void Reset() {
    const int days = set.timeSteps;
    std::vector<int> years;
    // The years list is passed empty.
    results = std::make_unique<CResultsSet>(days, set, years, set.landscapeUnitCount, 5);
    flow.assign(days, 0.0f);
    doc.assign(days, 0.0f);
    dic.assign(days, 0.0f);
  }

  // Builds a LandModel on the current blocks and runs it.
  LandModel Run() {
    // The model is built on the current set, sub-catchment and reach, so changes made between runs
    // take effect. Call Reset first to run with fresh results and zeroed outflows.
    LandModel model(set, sub, reach, results.get());
    model.Run(driving, nullptr, nullptr, options.usePrecipitation, flow, doc, dic, periods, deposition, false,
              options.useSnow, options.useCoup, options.useOrganicFertiliser, options.useTerrestrialPDC,
              [this] { Progress(); });
    return model;
  }

  void Progress() {
    ++progressCalls;
    // Counts each call. With progressFaults set, each call also raises the floating-point
    // division-by-zero flag, which a caller can read with std::fetestexcept.
    if (progressFaults) std::feraiseexcept(FE_DIVBYZERO);
  }
};

}  // namespace test
