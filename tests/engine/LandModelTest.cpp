#include "LandModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FloatingPointError.h"
#include "support/SyntheticCatchment.h"

namespace {

using P = CCellPar::Param;
using H = CCellPar::Hydro;
using IV = CCellPar::Initial;
using S = CSubPar::Param;
using test::SyntheticCatchment;

// ---- Daily driver routines ----

TEST(LandModelDrivers, CalendarYears) {
  EXPECT_EQ(LandModel::DaysInYear(dateCl::Date(6, 15, 2000)), 366.0);
  EXPECT_EQ(LandModel::DaysInYear(dateCl::Date(6, 15, 2001)), 365.0);
  EXPECT_EQ(LandModel::DaysInYear(dateCl::Date(2, 1, 1900)), 365.0);
  EXPECT_TRUE(LandModel::IsNewYear(dateCl::Date(1, 1, 2001)));
  EXPECT_FALSE(LandModel::IsNewYear(dateCl::Date(1, 2, 2001)));
  EXPECT_FALSE(LandModel::IsNewYear(dateCl::Date(12, 31, 2001)));
}

struct SnowCase {
  double pack, T, P, ddf, expected;
};

TEST(LandModelDrivers, SnowPack) {
  const SnowCase cases[] = {
      {0.0, -1.5, 10.0, 3.0, 1.23 * 10.0 - 0.09},     // all snow
      {0.0, 0.0, 10.0, 3.0, 1.23 * 4.0 - 0.09},       // 0.4 of it at 0 degrees
      {2.0, 1.0, 10.0, 3.0, 2.0 - 0.5 * 3.0 - 0.09},  // none at 1 degree; melt
      {0.05, 0.5, 0.0, 3.0, 0.0},                     // below the daily loss
      {1.0, 10.0, 0.0, 3.0, 0.0},                     // melt capped at the pack
      {-1.0, 0.0, 0.0, 3.0, 0.0},                     // negative pack
  };
  for (const SnowCase& c : cases) {
    double pack = c.pack;
    LandModel::SnowPack(pack, c.T, c.P, c.ddf);
    EXPECT_NEAR(pack, c.expected, 1e-12) << "pack " << c.pack << " T " << c.T;
  }
}

TEST(LandModelDrivers, SoilMoistureResponse) {
  struct Case {
    double smd, zero, max, fraction, expected;
  } const cases[] = {
      {150.0, 150.0, 50.0, 0.6, 0.0},                                  // at the zero rate depth
      {200.0, 150.0, 50.0, 0.6, 0.0}, {100.0, 150.0, 50.0, 0.6, 0.5},  // halfway down
      {50.0, 150.0, 50.0, 0.6, 1.0},                                   // at the max rate depth
      {25.0, 150.0, 50.0, 0.6, 0.8},  {0.0, 150.0, 50.0, 0.6, 0.6},    // the maximum SMD fraction
      {0.0, 150.0, 0.0, 0.6, 1.0},                                     // max rate depth 0: full response
      {-5.0, 150.0, 0.0, 0.6, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(LandModel::SmdResponse(c.smd, c.zero, c.max, c.fraction), c.expected, 1e-12)
        << "smd " << c.smd << " max " << c.max;
}

// ---- One unit over a few days, against closed-form solutions ----

// Constant drivers and a unit reduced to linear equations: the organic flow
// relaxes to the water input, its volume follows the flow, and the PDC pool
// relaxes to input / loss rate.
TEST(LandModelRun, OneUnitFollowsClosedFormSolutions) {
  const int days = 5;
  SyntheticCatchment c(1, days);
  CCellPar& cell = c.set.cellPars[0];
  for (CParContainer* block : {&cell.initialValues, &cell.parameters, &cell.hydrology})
    for (CPar& par : block->pars) par.currentValue = 0.0;
  cell.initialValues.Value(IV::OrganicFlow) = 0.05;
  cell.initialValues.Value(IV::DirectRunoffPDC) = 50.0;
  cell.initialValues.Value(IV::SoilTemperature) = 10.0;
  cell.parameters.Value(P::OrganicPDCtoSOC) = 0.1;
  cell.parameters.Value(P::OrganicPDCtoDOC) = 0.05;
  cell.parameters.Value(P::DailyPDCInput) = 10.0;
  cell.parameters.Value(P::FertiliserStartDay) = 1.0;
  cell.parameters.Value(P::FertiliserPeriod) = 400.0;
  cell.parameters.Value(P::LitterFall) = 0.02;
  cell.parameters.Value(P::SoilThermalConductivity) = 0.5;
  cell.parameters.Value(P::OrganicDICMax) = 1.0;
  cell.parameters.Value(P::MineralDICMax) = 1.0;
  cell.parameters.Value(P::OrganicReturnTime) = 0.1;
  cell.parameters.Value(P::MineralReturnTime) = 0.1;
  cell.parameters.Value(P::OrganicFastPoolFraction) = 0.5;
  cell.parameters.Value(P::MineralFastPoolFraction) = 0.5;
  cell.parameters.Value(P::ZeroRateDepth) = 100.0;
  cell.parameters.Value(P::MaxRateDepth) = 50.0;
  cell.parameters.Value(P::MaxSMDFraction) = 0.5;
  cell.parameters.Value(P::MinOrganicFlow) = 9998.0;
  cell.parameters.Value(P::MinMineralFlow) = 9998.0;
  cell.hydrology.Value(H::DirectRunoffTimeConstant) = 1.0;
  cell.hydrology.Value(H::OrganicTimeConstant) = 2.0;
  cell.hydrology.Value(H::MineralTimeConstant) = 10.0;
  cell.hydrology.Value(H::OrganicRetentionVolume) = 100.0;
  cell.hydrology.Value(H::MineralRetentionVolume) = 100.0;
  c.sub.parameters.Value(S::ThresholdSoilZoneFlow) = 10.0;  // F = s1, E = 0
  c.sub.parameters.Value(S::RainfallExcess) = 0.0;
  c.sub.parameters.Value(S::MaxInfiltration) = 0.0;  // no infiltration, no fault
  c.sub.parameters.Value(S::Area) = 2.0;
  c.sub.landscapePercent.Value(0) = 100.0;
  c.sub.deposition.Value(CSubPar::Dep::Dry) = 0.0;
  c.sub.deposition.Value(CSubPar::Dep::Wet) = 0.0;
  for (int d = 0; d < days; ++d) {
    c.driving.Value(kSoilMoistureDeficit, d) = 20.0f;
    c.driving.Value(kHer, d) = 8.64f;  // 0.1 m3/s per km2
    c.driving.Value(kAirTemperature, d) = 10.0f;
    c.driving.Value(kPrecipitation, d) = 0.0f;
  }
  c.Run();

  const double I0 = 0.1, H1 = 2.0, s1Start = 0.05;
  const double I1 = std::pow(1.047, 10.0 - 20.0);  // soil temperature stays 10
  const double I6 = 1.0 - (1.0 - 0.5) * (50.0 - 20.0) / 50.0;
  const double k = 0.1 * I1 * I6 + 0.05 * I1;       // PDC loss rate
  const double pdcEnd = (10.0 + 0.02 * 100.0) / k;  // PDC input + litter
  const CResultsSet& r = *c.results;
  for (int d = 0; d < days; ++d) {
    const double t = d + 1.0;
    const double s1 = I0 + (s1Start - I0) * std::exp(-t / H1);
    const double pdc = pdcEnd + (50.0 - pdcEnd) * std::exp(-k * t);
    const auto& states = r.landStateDaily[0].values;
    EXPECT_NEAR(states[land::OrganicFlow][d], s1, 1e-3 * s1) << "day " << d;
    EXPECT_NEAR(states[land::OrganicVolume][d], 86400.0 * H1 * s1, 1e-3 * 86400.0 * H1 * s1);
    EXPECT_NEAR(states[land::PDC][d], pdc, 1e-3 * pdc) << "day " << d;
    EXPECT_EQ(r.organicLayerDaily[results::kLayerFlow].values[0][d], states[land::OrganicFlow][d]);
    EXPECT_EQ(r.directRunoffDaily[results::kRunoffPDC].values[0][d], states[land::PDC][d]);
    EXPECT_DOUBLE_EQ(r.soilTemperatureDaily.values[0][d], 10.0);
    // Flow to the reach: area x ((1 - BFI) x F + mineral + direct runoff) x share.
    const double flow = 2.0 * ((1 - 0.6) * states[land::OrganicFlow][d] + states[land::MineralFlow][d] +
                               states[land::DirectRunoffFlow][d]);
    EXPECT_EQ(c.flow[d], static_cast<float>(flow));
  }
  EXPECT_EQ(c.progressCalls, days);
}

TEST(LandModelRun, SoilTemperatureUsesTheFrozenHeatCapacityAtOrBelowZero) {
  SyntheticCatchment c(1, 2);
  CCellPar& cell = c.set.cellPars[0];
  cell.initialValues.Value(IV::SoilTemperature) = 0.0;
  cell.parameters.Value(P::SoilThermalConductivity) = 0.5;
  cell.parameters.Value(P::FreezeThawHeatCapacity) = 0.9;
  c.driving.Value(kAirTemperature, 0) = 10.0f;
  c.driving.Value(kAirTemperature, 1) = -4.0f;
  c.Run();
  const double T1 = 0.0 + 0.5 / (2.0 * 1e6) * 86400 / 0.16 * (10.0 - 0.0);
  const double T2 = T1 + 0.5 / 1.1e6 * 86400 / 0.16 * (-4.0 - T1);
  EXPECT_NEAR(c.results->soilTemperatureDaily.values[0][0], T1, 1e-12);
  EXPECT_NEAR(c.results->soilTemperatureDaily.values[0][1], T2, 1e-12);
}

// ---- Water closure ----

// For every unit and day: water in minus water out (running totals 13 and
// 14) equals the change of the three stored volumes. The equations balance
// exactly in every evaluation (the organic flow is split into F and E with
// F + E = s1), and the integrator combines evaluations linearly, so only
// rounding remains: a few ulps of the largest volume or total involved.
TEST(LandModelRun, WaterClosesForEveryUnitOnEveryDay) {
  const int days = 150;
  SyntheticCatchment c(6, days, dateCl::Date(11, 1, 2000));
  c.options.useSnow = true;
  c.options.useCoup = true;
  c.set.cellPars[2].parameters.Value(P::MinOrganicFlow) = 0.015;  // a floor changes flows, not volumes
  // Unit 4 rests for twenty days: its balance spans the pause.
  CLandItem pause(6);
  pause.start = dateCl::Date(12, 1, 2000);
  pause.end = dateCl::Date(12, 20, 2000);
  for (int u = 0; u < 6; ++u) pause.values[u] = u == 4 ? 0.0 : 100.0 / 5;
  c.periods.push_back(pause);
  c.Run();

  for (int u = 0; u < 6; ++u) {
    const auto& s = c.results->landStateDaily[u].values;
    const auto& iv = c.set.cellPars[u].initialValues;
    const auto& h = c.set.cellPars[u].hydrology;
    double volume = iv.GetValue(IV::DirectRunoffFlow) * h.GetValue(H::DirectRunoffTimeConstant) * 86400 +
                    iv.GetValue(IV::OrganicFlow) * h.GetValue(H::OrganicTimeConstant) * 86400 +
                    iv.GetValue(IV::MineralFlow) * h.GetValue(H::MineralTimeConstant) * 86400;
    double in = 0.0, out = 0.0;
    int active = 0;
    for (int d = 0; d < days; ++d) {
      if (s[land::TotalWaterIn][d] == 0.0 && d > 0) continue;  // resting: nothing stored
      ++active;
      const double v = s[land::DirectRunoffVolume][d] + s[land::OrganicVolume][d] + s[land::MineralVolume][d];
      const double dIn = s[land::TotalWaterIn][d] - in;
      const double dOut = s[land::TotalWaterOut][d] - out;
      const double scale = std::fabs(v) + std::fabs(s[land::TotalWaterIn][d]) + std::fabs(s[land::TotalWaterOut][d]);
      ASSERT_NEAR(v - volume, dIn - dOut, 1e-12 * scale) << "unit " << u << " day " << d;
      volume = v;
      in = s[land::TotalWaterIn][d];
      out = s[land::TotalWaterOut][d];
    }
    EXPECT_EQ(active, u == 4 ? days - 20 : days) << "unit " << u;
  }
}

// ---- Carbon closure ----

// The carbon counterpart, for every unit and day of a run with every
// process active. Carbon moved between the stores cancels, so the day's
// change of all ten carbon stores is what the running totals record: PDC
// and litter in (15, 17), DOC and DIC to the reach (18, 19), PDC to DIC
// (30), and the PDC the organic layer loses to DOC at the temperature rate
// alone beyond total 20, which counts it at the combined rate (a day's
// constant factor 1 / I6 - 1). Two losses have no total of their own; with a
// saturation of 0 they follow from the others (F is the organic flow up to
// the threshold, E the rest):
//   organic gas exchange P11 C1   = total 23 - 86400 C1 F,
//   DIC carried by E   86400 C1 E = total 24 / S0 - 86400 C1 F,
//   with 86400 C1 F = (total 19 - total 25) / (1 - S0).
// The mineral layer's gas exchange has no total at all and is off here.
TEST(LandModelRun, CarbonClosesForEveryUnitOnEveryDay) {
  const int days = 150;
  const int units = 6;
  SyntheticCatchment c(units, days, dateCl::Date(11, 1, 2000));
  c.options.useSnow = true;
  c.options.useCoup = true;
  c.sub.parameters.Value(S::CO2Saturation) = 0.0;
  for (CCellPar& cell : c.set.cellPars) cell.parameters.Value(P::MineralCO2Transfer) = 0.0;
  CLandItem pause(units);  // unit 4 rests for twenty days
  pause.start = dateCl::Date(12, 1, 2000);
  pause.end = dateCl::Date(12, 20, 2000);
  for (int u = 0; u < units; ++u) pause.values[u] = u == 4 ? 0.0 : 100.0 / 5;
  c.periods.push_back(pause);
  c.Run();

  const double S0 = c.sub.parameters.GetValue(S::BaseFlowIndex);
  const int stores[] = {land::PDC,        land::OrganicFastSOC, land::OrganicSlowSOC, land::OrganicDOC,
                        land::OrganicDIC, land::MineralFastSOC, land::MineralSlowSOC, land::MineralDOC,
                        land::MineralDIC, land::DirectRunoffDOC};
  int aboveThreshold = 0;
  for (int u = 0; u < units; ++u) {
    const auto& s = c.results->landStateDaily[u].values;
    const CParContainer& p = c.set.cellPars[u].parameters;
    // Day by day from the end of day 0.
    int previous = 0;
    for (int d = 1; d < days; ++d) {
      if (s[land::TotalWaterIn][d] == 0.0) continue;  // resting: nothing stored
      auto delta = [&](int i) { return s[i][d] - s[i][previous]; };
      double change = 0.0, scale = 0.0;
      for (int i : stores) {
        change += delta(i);
        scale += std::fabs(s[i][d]);
      }
      const double moisture =
          LandModel::SmdResponse(c.driving.Value(kSoilMoistureDeficit, d), p.GetValue(P::ZeroRateDepth),
                                 p.GetValue(P::MaxRateDepth), p.GetValue(P::MaxSMDFraction));
      const double dicWithF = (delta(land::TotalDICOut) - delta(land::TotalMineralDICOut)) / (1.0 - S0);
      const double organicExchange = delta(land::TotalOrganicDICOut) - dicWithF;
      const double dicWithE = delta(land::TotalOrganicToMineralDIC) / S0 - dicWithF;
      const double recorded = delta(land::TotalPDCIn) + delta(land::TotalFertiliserIn) - delta(land::TotalDOCOut) -
                              delta(land::TotalDICOut) - delta(land::TotalOrganicPDCtoDIC) -
                              delta(land::TotalOrganicPDCtoDOC) * (1.0 / moisture - 1.0);
      for (int t = land::TotalPDCIn; t <= land::TotalOrganicPDCtoSOC; ++t) scale += std::fabs(delta(t));
      ASSERT_NEAR(change, recorded - organicExchange - dicWithE, 1e-9 * scale) << "unit " << u << " day " << d;
      if (dicWithE > 1e-9 * scale) ++aboveThreshold;
      previous = d;
    }
  }
  EXPECT_GT(aboveThreshold, 0) << "no day sent organic water above the threshold";
}

// ---- Failures ----

// What a failing run throws, and how many days it completed.
struct Outcome {
  std::string kind;  // "none", "equation", "floating point" or "refused"
  int code = 0;
  std::string equation;  // or, for a floating-point fault, the part of the day
  int timestep = 0;      // 1-based day
  int daysDone = 0;
};

Outcome RunAndCatch(SyntheticCatchment& c) {
  Outcome o{"none", 0, "", 0, 0};
  try {
    c.Run();
  } catch (const EqnException& e) {
    o = {"equation", e.code, e.equation, e.timestep};
    EXPECT_EQ(e.phase, "land");
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.operands[3], -999.0);
    EXPECT_EQ(e.operands[4], -999.0);
  } catch (const FloatingPointError& e) {
    o = {"floating point", 0, e.where, e.day};
  } catch (const std::invalid_argument&) {
    o.kind = "refused";
  }
  o.daysDone = c.progressCalls;
  return o;
}

TEST(LandModelRun, FailuresEndTheRunWithTheirKindAndDay) {
  struct Case {
    const char* name;
    std::function<void(SyntheticCatchment&)> make;
    Outcome expected;
    std::function<void(const SyntheticCatchment&)> after;
  };
  const Case cases[] = {
      {"no direct runoff time constant, on a unit that rests until day 3",
       [](SyntheticCatchment& c) {
         c.set.cellPars[1].hydrology.Value(H::DirectRunoffTimeConstant) = 0.0;
         CLandItem rest(3);
         rest.start = dateCl::Date(1, 1, 2001);
         rest.end = dateCl::Date(1, 3, 2001);
         rest.values = {50.0, 0.0, 50.0};
         c.periods.push_back(rest);
       },
       {"equation", 100, "direct runoff", 4, 3},  // day index 3, 1-based
       [](const SyntheticCatchment& c) {
         // Earlier days and unit 0 of the failing day keep their results.
         const auto& states = c.results->landStateDaily;
         EXPECT_NE(states[0].values[land::OrganicFlow][3], 0.0);
         EXPECT_NE(states[2].values[land::OrganicFlow][2], 0.0);
         EXPECT_EQ(states[2].values[land::OrganicFlow][3], 0.0);
         EXPECT_GT(c.flow[3], 0.0f);  // unit 0's part of the failing day
       }},
      {"absurd SOC to DOC rate overflows on the first day",
       [](SyntheticCatchment& c) { c.set.cellPars[1].parameters.Value(P::OrganicSOCtoDOC) = 1e307; },
       {"equation", 109, "SOC in the organic layer", 1, 0},
       nullptr},
      // The flags are tested once per unit and day; a fault is still
      // charged to the part of the day that raised it, and the unit's day
      // keeps only what that part had stored.
      {"a fault in the drivers (snow with a water equivalent factor of 0)",
       [](SyntheticCatchment& c) {
         c.options.useSnow = true;
         c.set.cellPars[0].parameters.Value(P::WaterEquivalentFactor) = 0.0;
       },
       {"floating point", 0, "land-phase drivers", 1, 0},
       [](const SyntheticCatchment& c) {
         EXPECT_EQ(c.results->landStateDaily[0].values[land::OrganicFlow][0], 0.0);
         EXPECT_EQ(c.results->organicLayerDaily[0].values[0][0], 0.0);
         EXPECT_EQ(c.flow[0], 0.0f);
       }},
      {"wet deposition too large to share out over a dry year",
       [](SyntheticCatchment& c) {
         c.sub.deposition.Value(CSubPar::Dep::Wet) = 1e308;
         for (int d = 0; d < 10; ++d) c.driving.Value(kPrecipitation, d) = 0.001f;
       },
       {"floating point", 0, "land-phase deposition", 1, 0},
       [](const SyntheticCatchment& c) { EXPECT_EQ(c.results->soilTemperatureDaily.values[0][0], 0.0); }},
      {"a sub-catchment area too large for the reach's single-precision flow",
       [](SyntheticCatchment& c) { c.sub.parameters.Value(S::Area) = 1e300; },
       {"floating point", 0, "land-phase results", 1, 0},
       [](const SyntheticCatchment& c) {
         // Unit 0's day was stored before its outflow overflowed.
         EXPECT_NE(c.results->landStateDaily[0].values[land::OrganicFlow][0], 0.0);
         EXPECT_EQ(c.results->landStateDaily[1].values[land::OrganicFlow][0], 0.0);
       }},
      {"driving data a day short",
       [](SyntheticCatchment& c) { c.driving.Init(kInputColumnCount, 9, "1"); },
       {"refused", 0, "", 0, 0},
       nullptr},
      {"a land-use period without a value for every unit",
       [](SyntheticCatchment& c) { c.periods.push_back(CLandItem(1)); },
       {"refused", 0, "", 0, 0},
       nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SyntheticCatchment c(3, 10);
    k.make(c);
    const Outcome o = RunAndCatch(c);
    EXPECT_EQ(o.kind, k.expected.kind);
    EXPECT_EQ(o.code, k.expected.code);
    EXPECT_EQ(o.equation, k.expected.equation);
    EXPECT_EQ(o.timestep, k.expected.timestep);
    EXPECT_EQ(o.daysDone, k.expected.daysDone);
    if (k.after) k.after(c);
  }
}

TEST(LandModelRun, FaultsOfTheProgressCallAreNotTheModels) {
  SyntheticCatchment c(2, 5);
  c.progressFaults = true;
  c.Run();
  EXPECT_EQ(c.progressCalls, 5);
}

// Valid data that would divide by zero: a run without any precipitation
// but with wet deposition, no infiltration capacity, a max rate depth of 0.
// Each gives its neutral value instead of a fault.
TEST(LandModelRun, NeutralValuesWhereValidDataDivideByZero) {
  const int days = 30;
  SyntheticCatchment c(1, days);
  for (int d = 0; d < days; ++d) {
    c.driving.Value(kPrecipitation, d) = 0.0f;
    c.driving.Value(kSoilMoistureDeficit, d) = 0.0f;
  }
  c.sub.parameters.Value(S::MaxInfiltration) = 0.0;
  c.set.cellPars[0].parameters.Value(P::MaxRateDepth) = 0.0;
  c.set.cellPars[0].parameters.Value(P::ZeroRateDepth) = 1000.0;
  const LandModel model = c.Run();
  // The last day's inputs: no wet deposition, and no dry deposition washed
  // in without rain; a full moisture response; all water runs off directly.
  EXPECT_EQ(model.inputs[land::Deposition], 0.0);
  EXPECT_EQ(model.inputs[land::MoistureResponse], 1.0);
  EXPECT_DOUBLE_EQ(model.inputs[land::DirectRunoffInput], double(c.driving.Value(kHer, days - 1)) / 86.4);
  for (int i = 0; i < land::StateCount; ++i)
    ASSERT_TRUE(std::isfinite(c.results->landStateDaily[0].values[i][days - 1])) << "state " << i;
}

// ---- Rulings on the carried values ----

TEST(LandModelRun, RestingUnitResumesFromItsOwnLastDay) {
  const int days = 15;
  SyntheticCatchment c(2, days);
  CLandItem rest(2);
  rest.start = dateCl::Date(1, 6, 2001);  // days 5 .. 9
  rest.end = dateCl::Date(1, 10, 2001);
  rest.values = {100.0, 0.0};
  c.periods.push_back(rest);
  c.Run();

  const auto& s = c.results->landStateDaily[1].values;
  const auto& fluxes = c.results->landDailyFluxes[1].values;
  for (int d = 5; d < 10; ++d) EXPECT_EQ(s[land::TotalDOCOut][d], 0.0) << "nothing stored while resting";
  // Day 10's load and fluxes are the change since day 4, not the whole total.
  const double area = 10.0, w = 0.5;
  SyntheticCatchment alone(2, days);
  alone.periods = c.periods;
  alone.sub.landscapePercent.Value(0) = 0.0;
  alone.periods[0].values[0] = 0.0;
  alone.Run();  // unit 1 alone gives the same unit-1 states
  const double unitLoad = area * (s[land::TotalDOCOut][10] - s[land::TotalDOCOut][4]) * w;
  EXPECT_NEAR(alone.doc[10], static_cast<float>(unitLoad), 1e-6 * std::fabs(unitLoad));
  EXPECT_LT(std::fabs(alone.doc[10]), 0.5 * area * s[land::TotalDOCOut][10] * w);
  for (int r = 0; r < 24; ++r)
    EXPECT_DOUBLE_EQ(fluxes[r][10], 0.01 * s[15 + r][10] - 0.01 * s[15 + r][4]) << "row " << r;
  // The soil temperature resumes from day 4's.
  const double T4 = c.results->soilTemperatureDaily.values[1][4];
  const double Ta = c.driving.Value(kAirTemperature, 10);
  const double k = T4 > 0 ? 0.5 / 1.1e6 : 0.5 / ((0.9 + 1.1) * 1e6);
  EXPECT_DOUBLE_EQ(c.results->soilTemperatureDaily.values[1][10], T4 + k * 86400 / 0.16 * (Ta - T4));
}

// A drying direct-runoff store used to keep a rounding residue of water
// whose sign came from the last bit: above zero, the store stayed open and
// piled up DOC with no water to hold it, flushed by the next rain; below, its
// DOC froze; and steps at the smallest size could drive its DOC negative.
TEST(LandModelRun, DriedDirectRunoffStorePilesUpNoDoc) {
  const int wetStart = 0, dryDays = 60, rewetting = wetStart + dryDays + 1, days = rewetting + 1;
  for (const double H0 : {0.5, 0.5000001, 0.7, 1.0, 1.3, 2.0}) {
    SCOPED_TRACE(H0);
    SyntheticCatchment c(1, days);
    c.set.cellPars[0].hydrology.Value(H::DirectRunoffTimeConstant) = H0;
    // No organic water above the threshold: the store's only DOC source
    // is its own PDC turned to DOC.
    c.sub.parameters.Value(S::ThresholdSoilZoneFlow) = 10.0;
    for (int d = 0; d < days; ++d) {
      const bool wet = d == wetStart || d == rewetting;
      c.driving.Value(kSoilMoistureDeficit, d) = 20.0f;
      c.driving.Value(kHer, d) = wet ? 30.0f : 0.0f;
      c.driving.Value(kPrecipitation, d) = wet ? 30.0f : 0.0f;
      c.driving.Value(kAirTemperature, d) = 10.0f;  // soil below 20 C: a rate factor at most 1
    }
    c.Run();

    const auto& s = c.results->landStateDaily[0].values;
    const double S0 = c.sub.parameters.GetValue(S::BaseFlowIndex);
    const double P44 = c.set.cellPars[0].parameters.GetValue(P::DirectRunoffPDCtoDOC);
    int emptied = -1;
    for (int d = 0; d < days; ++d) {
      EXPECT_GE(s[land::DirectRunoffDOC][d], 0.0) << "day " << d;
      if (d > 0 && d < rewetting && s[land::DirectRunoffVolume][d - 1] <= land::kEmptyRunoffVolume) {
        if (emptied < 0) emptied = d - 1;
        EXPECT_EQ(s[land::DirectRunoffDOC][d], s[land::DirectRunoffDOC][d - 1]) << "empty store, day " << d;
      }
    }
    ASSERT_GT(emptied, wetStart) << "the store never emptied";

    // The re-wetting day's DOC load from the store: the DOC output less
    // what the two soil layers carry (all of the organic flow is below
    // the threshold, so its share is (1 - S0) / S0 of what goes down).
    auto delta = [&](int i) { return s[i][rewetting] - s[i][rewetting - 1]; };
    const double fromStore = delta(land::TotalDOCOut) - (1.0 - S0) / S0 * delta(land::TotalOrganicToMineralDOC) -
                             delta(land::TotalMineralDOCOut);
    const double made = P44 * std::max(s[land::PDC][rewetting - 1], s[land::PDC][rewetting]);
    EXPECT_GT(fromStore, 0.0);
    EXPECT_LE(fromStore, s[land::DirectRunoffDOC][emptied] + made + 1e-9);
  }
}

TEST(LandModelRun, UnitsDoNotShareLatchCounters) {
  // Unit 0 with and without a busy neighbour gives the same results: the
  // latch counters, like every other state, belong to the unit.
  const int days = 200;
  SyntheticCatchment both(2, days), alone(2, days);
  for (SyntheticCatchment* c : {&both, &alone}) {
    c->set.cellPars[1].parameters.Value(P::OrganicReturnTime) = 0.03;
    c->set.cellPars[1].parameters.Value(P::OrganicCriticalMoisture) = 200.0;  // always wet
    c->set.cellPars[0].parameters.Value(P::OrganicLatchRate) = 0.5;
  }
  alone.sub.landscapePercent.Value(1) = 0.0;
  both.Run();
  alone.Run();
  const auto& a = both.results->landStateDaily[0].values;
  const auto& b = alone.results->landStateDaily[0].values;
  for (int i = 0; i < land::StateCount; ++i)
    for (int d = 0; d < days; ++d) ASSERT_EQ(a[i][d], b[i][d]) << "state " << i << " day " << d;
}

TEST(LandModelRun, InitialSnowPackIsItsOwnParameter) {
  SyntheticCatchment c(1, 1);
  c.options.useSnow = true;
  c.set.cellPars[0].parameters.Value(P::InitialSnowDepth) = 10.0;
  c.set.cellPars[0].parameters.Value(P::SoilThermalConductivity) = 0.5;
  c.driving.Value(kAirTemperature, 0) = -5.0f;
  c.driving.Value(kPrecipitation, 0) = 0.0f;
  c.Run();
  EXPECT_DOUBLE_EQ(c.results->snowPackDaily.values[0][0], 10.0 - 0.09);
  EXPECT_DOUBLE_EQ(c.results->snowDepthDaily.values[0][0], (10.0 - 0.09) * 0.1 / 0.3);
}

TEST(LandModelRun, DryDepositionIsWashedInOnTheFirstWetDay) {
  // 100 days from 1 January: the year segment covers 100 days; no rain
  // until the last day, which washes in all the dry deposition gathered.
  const int days = 100;
  SyntheticCatchment c(1, days);
  for (int d = 0; d < days; ++d) c.driving.Value(kPrecipitation, d) = 0.0f;
  c.driving.Value(kPrecipitation, days - 1) = 0.0002f;
  c.sub.deposition.Value(CSubPar::Dep::Dry) = 365.0;
  c.sub.deposition.Value(CSubPar::Dep::Wet) = 50.0;
  const LandModel model = c.Run();
  const double dryDay = 365.0 * (100.0 / 365.0) / 365.0;
  double gathered = 0.0;
  for (int d = 0; d < days; ++d) gathered += dryDay;
  const double wetDay = 50.0 * (100.0 / 365.0) / static_cast<double>(0.0002f) * static_cast<double>(0.0002f);
  EXPECT_NEAR(model.inputs[land::Deposition], (gathered + wetDay) * 100.0, 1e-9);
}

TEST(LandModelRun, MinimumFlowFloorsTheStoredAndCarriedFlow) {
  SyntheticCatchment c(1, 3);
  for (int d = 0; d < 3; ++d) c.driving.Value(kHer, d) = 0.0f;
  c.set.cellPars[0].parameters.Value(P::MinOrganicFlow) = 0.5;
  c.Run();
  for (int d = 0; d < 3; ++d)
    EXPECT_EQ(c.results->organicLayerDaily[results::kLayerFlow].values[0][d], 0.5) << "day " << d;
}

TEST(LandModelRun, CopiesOfTheInputsGiveIdenticalResults) {
  SyntheticCatchment a(3, 60), b(3, 60);
  a.options.useSnow = b.options.useSnow = true;
  a.Run();
  b.Run();
  EXPECT_EQ(a.flow, b.flow);
  EXPECT_EQ(a.doc, b.doc);
  EXPECT_EQ(a.dic, b.dic);
  for (int u = 0; u < 3; ++u) EXPECT_EQ(a.results->landStateDaily[u].values, b.results->landStateDaily[u].values);
}

}  // namespace

namespace {

// Running totals 15 and 17 count the PDC and litter inputs, so their daily
// fluxes (kg/ha) show which source fed each day.
TEST(LandModelRun, CarbonInputsFollowTheirSources) {
  const int days = 400;  // from 1 January 2001: days 99 .. 108 are days 100 .. 109 of the year
  struct Case {
    const char* name;
    bool useFertiliser, useTerrestrialPDC, tablesLoaded;
  } const cases[] = {
      {"parameters", false, false, true},
      {"tables", true, true, true},
      {"tables not loaded", true, true, false},
  };
  for (const Case& k : cases) {
    SyntheticCatchment c(2, days);
    for (CCellPar& cell : c.set.cellPars) {
      cell.parameters.Value(P::FertiliserStartDay) = 100.0;
      cell.parameters.Value(P::FertiliserPeriod) = 10.0;
      cell.parameters.Value(P::LitterFall) = 3.0;
      cell.parameters.Value(P::DailyPDCInput) = 7.0;
    }
    CBaseSeries fertiliser(2, days, ""), pdc(2, days, "");
    for (int u = 0; u < 2; ++u)
      for (int d = 0; d < days; ++d) {
        fertiliser.values[u][d] = 0.5 + u;
        pdc.values[u][d] = 2.0 + d % 3;
      }
    fertiliser.loaded = pdc.loaded = k.tablesLoaded;
    LandModel model(c.set, c.sub, c.reach, c.results.get());
    model.Run(c.driving, &fertiliser, &pdc, false, c.flow, c.doc, c.dic, c.periods, c.deposition, false, false, false,
              k.useFertiliser, k.useTerrestrialPDC, [] {});
    const bool tables = k.useFertiliser && k.tablesLoaded;
    for (int u = 0; u < 2; ++u) {
      const auto& fluxes = c.results->landDailyFluxes[u].values;
      for (int d = 0; d < days; ++d) {
        const int doy = d < 365 ? d + 1 : d - 364;
        const double litter = tables ? (0.5 + u) * 100.0 : (doy >= 100 && doy < 110 ? 300.0 : 0.0);
        const double input = tables ? 2.0 + d % 3 : 7.0;
        ASSERT_NEAR(fluxes[land::TotalFertiliserIn - land::TotalPDCIn][d], 0.01 * litter, 1e-9)
            << k.name << " unit " << u << " day " << d;
        ASSERT_NEAR(fluxes[0][d], 0.01 * input, 1e-9) << k.name << " unit " << u << " day " << d;
      }
    }
  }
}

TEST(LandModelRun, DepositionSeriesReplacesTheSubCatchmentDeposition) {
  SyntheticCatchment c(1, 20);
  for (int d = 0; d < 20; ++d) c.deposition[0][d] = 0.25f * d;
  LandModel model(c.set, c.sub, c.reach, c.results.get());
  model.Run(c.driving, nullptr, nullptr, false, c.flow, c.doc, c.dic, c.periods, c.deposition, true, false, false,
            false, false, [] {});
  EXPECT_DOUBLE_EQ(model.inputs[land::Deposition], 0.25 * 19 * 100.0);
}

}  // namespace

namespace {

TEST(LandModelRun, LaterOfTwoOverlappingPeriodsGivesTheShares) {
  SyntheticCatchment c(2, 10);
  CLandItem first(2), second(2);
  first.start = dateCl::Date(1, 1, 2001);
  first.end = dateCl::Date(1, 10, 2001);
  first.values = {0.0, 100.0};
  second.start = dateCl::Date(1, 4, 2001);  // days 3 .. 5
  second.end = dateCl::Date(1, 6, 2001);
  second.values = {100.0, 0.0};
  c.periods = {first, second};
  c.Run();
  const auto& unit0 = c.results->landStateDaily[0].values[land::TotalWaterIn];
  const auto& unit1 = c.results->landStateDaily[1].values[land::TotalWaterIn];
  for (int d = 0; d < 10; ++d) {
    const bool secondWins = d >= 3 && d <= 5;
    EXPECT_EQ(unit0[d] != 0.0, secondWins) << "day " << d;
    EXPECT_EQ(unit1[d] != 0.0, !secondWins) << "day " << d;
  }
}

}  // namespace
