// Plausible parameter blocks and synthetic daily weather for a small upland
// catchment, shared by the example-catchment generator and the whole-run
// benchmark. Values follow the units the model expects: flows in m3/s per
// km2, volumes in m3 per km2, carbon in kg per km2, concentrations in mg/l,
// rates per day, water in mm per day.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "CCellPar.h"
#include "CInputSeries.h"
#include "CReachPar.h"
#include "CRiverPar.h"
#include "CSubPar.h"
#include "DATECL.h"

namespace example {

// Landscape-unit kinds with their own soils.
enum UnitKind : int { kForest = 0, kMoorland = 1, kArable = 2, kUnitKinds = 3 };

inline const char* ShortName(int kind) {
  static const char* names[] = {"Forest", "Moor", "Arable"};
  return names[kind % kUnitKinds];
}
inline const char* LongName(int kind) {
  static const char* names[] = {"Coniferous forest", "Heather moorland", "Arable land"};
  return names[kind % kUnitKinds];
}

inline void SetUnit(CCellPar& c, int kind) {
  using I = CCellPar::Initial;
  using P = CCellPar::Param;
  using H = CCellPar::Hydro;
  kind %= kUnitKinds;
  // Organic soil carbon and DOC: peat highest, arable lowest.
  const double organicSoc[] = {1.2e6, 3.0e6, 4.0e5};
  const double organicDoc[] = {25.0, 40.0, 8.0};
  const double socToDoc[] = {3.0e-5, 2.0e-5, 5.0e-5};

  auto& iv = c.initialValues;
  iv.Value(I::DirectRunoffFlow) = 0.001;
  iv.Value(I::OrganicFlow) = 0.01;
  iv.Value(I::MineralFlow) = 0.008;
  iv.Value(I::DirectRunoffPDC) = 20.0;
  iv.Value(I::OrganicSOC) = organicSoc[kind];
  iv.Value(I::OrganicDOC) = organicDoc[kind];
  iv.Value(I::OrganicDIC) = 4.0;
  iv.Value(I::MineralSOC) = 5.0e5;
  iv.Value(I::MineralDOC) = 5.0;
  iv.Value(I::MineralDIC) = 8.0;
  iv.Value(I::DirectRunoffDOC) = 10.0;
  iv.Value(I::SoilTemperature) = 8.0;

  auto& p = c.parameters;
  p.Value(P::OrganicPDCtoSOC) = 0.01;
  p.Value(P::OrganicPDCtoDIC) = 0.002;
  p.Value(P::OrganicPDCtoDOC) = 0.005;
  p.Value(P::OrganicSOCtoDOC) = socToDoc[kind];
  p.Value(P::OrganicSOCtoDIC) = 5.0e-5;
  p.Value(P::OrganicDOCtoSOC) = 0.001;
  p.Value(P::OrganicDOCtoDIC) = 0.01;
  p.Value(P::MineralSOCtoDOC) = 1.0e-5;
  p.Value(P::MineralSOCtoDIC) = 1.0e-5;
  p.Value(P::MineralDOCtoSOC) = 0.002;
  p.Value(P::MineralDOCtoDIC) = 0.005;
  p.Value(P::OrganicCO2Transfer) = 5000.0;
  p.Value(P::DailyPDCInput) = kind == kArable ? 30.0 : 60.0;
  p.Value(P::FertiliserStartDay) = 280.0;
  p.Value(P::FertiliserPeriod) = 30.0;
  p.Value(P::LitterFall) = kind == kForest ? 5.0 : 1.0;
  p.Value(P::SMDMax) = 120.0;
  p.Value(P::MaxTempDifference) = 10.0;
  p.Value(P::SnowDepthSoilTempFactor) = -0.05;
  p.Value(P::TempResponse10) = 2.0;
  p.Value(P::BaseTempResponse) = 20.0;
  p.Value(P::InitialSnowDepth) = 0.0;
  p.Value(P::DegreeDayFactor) = 2.5;
  p.Value(P::WaterEquivalentFactor) = 0.3;
  p.Value(P::SoilThermalConductivity) = 0.8;
  p.Value(P::FreezeThawHeatCapacity) = 5.0;
  p.Value(P::MinOrganicFlow) = 9999.0;  // no floor
  p.Value(P::MinMineralFlow) = 9999.0;
  p.Value(P::OrganicDICMax) = 0.05;
  p.Value(P::MineralDICMax) = 0.05;
  p.Value(P::MineralCO2Transfer) = 5000.0;
  p.Value(P::OrganicReturnTime) = 0.1;  // share of a year
  p.Value(P::OrganicLatchRate) = 1.0e-5;
  p.Value(P::OrganicCriticalMoisture) = 20.0;
  p.Value(P::MineralReturnTime) = 0.1;
  p.Value(P::MineralLatchRate) = 1.0e-6;
  p.Value(P::MineralCriticalMoisture) = 40.0;
  p.Value(P::OrganicB1) = 0.0;
  p.Value(P::OrganicB2) = 1.0;
  p.Value(P::MineralB1) = 0.0;
  p.Value(P::MineralB2) = 1.0;
  p.Value(P::ZeroRateDepth) = 150.0;
  p.Value(P::MaxRateDepth) = 50.0;
  p.Value(P::MaxSMDFraction) = 0.8;
  p.Value(P::DirectRunoffPDCtoDOC) = 0.01;
  p.Value(P::OrganicFastPoolFraction) = 0.2;
  p.Value(P::OrganicPartitioningRate) = 1.0;
  p.Value(P::MineralFastPoolFraction) = 0.2;
  p.Value(P::MineralPartitioningRate) = 1.0;

  auto& h = c.hydrology;
  h.Value(H::DirectRunoffTimeConstant) = 0.5;  // days
  h.Value(H::OrganicTimeConstant) = kind == kMoorland ? 1.5 : 3.0;
  h.Value(H::MineralTimeConstant) = 25.0;
  h.Value(H::OrganicRetentionVolume) = 1.0e5;  // 100 mm
  h.Value(H::MineralRetentionVolume) = 3.0e5;
}

// A sub-catchment of `area` km2 divided between `units` landscape units.
inline CSubPar SubCatchment(int units, double area, const double* percents) {
  using S = CSubPar::Param;
  CSubPar s(units);
  s.parameters.Value(S::BaseFlowIndex) = 0.5;
  s.parameters.Value(S::ThresholdSoilZoneFlow) = 0.05;
  s.parameters.Value(S::CO2Saturation) = 0.001;  // 1 mg/l
  s.parameters.Value(S::AtmosphericCO2) = 0.00038;
  s.parameters.Value(S::HenryConstant) = 0.034;
  s.parameters.Value(S::Area) = area;
  s.parameters.Value(S::RainfallExcess) = 0.1;
  s.parameters.Value(S::MaxInfiltration) = 50.0;
  for (int u = 0; u < units; ++u) s.landscapePercent.Value(u) = percents[u];
  s.deposition.Value(CSubPar::Dep::Dry) = 2.0;
  s.deposition.Value(CSubPar::Dep::Wet) = 4.0;
  return s;
}

// A reach of `length` m on a slope, with an optional effluent discharge.
inline CReachPar Reach(const std::string& name, double length, double bedWidth, double slope, double latitude,
                       double longitude, bool effluent) {
  using R = CReachPar::Param;
  CReachPar r;
  r.name = name;
  auto& p = r.parameters;
  p.Value(R::Length) = length;
  p.Value(R::Width) = bedWidth;
  p.Value(R::Latitude) = latitude;
  p.Value(R::Longitude) = longitude;
  p.Value(R::FlowA) = 6.0;  // surface width = a Q^b
  p.Value(R::FlowB) = 0.26;
  p.Value(R::Area) = length * bedWidth * 1e-6;  // km2 of water surface
  p.Value(R::PDCSettlingVelocity) = 0.1;
  p.Value(R::SelfShadingFactor) = 10.0;
  p.Value(R::RadiationMultiplier) = 0.05;
  p.Value(R::MicrobialDOCtoDIC) = 0.01;
  p.Value(R::PDCtoDOC) = 0.05;
  p.Value(R::DOCtoPDC) = 0.001;
  p.Value(R::DICTransferRate) = 0.5;
  p.Value(R::Photosynthesis) = 0.001;
  p.Value(R::AbstractionFlow) = 0.0;
  p.Value(R::EffluentFlow) = 0.02;
  p.Value(R::EffluentDOC) = 8.0;
  p.Value(R::LitterFallRate) = 1.0;
  p.Value(R::Slope) = slope;
  p.Value(R::FlowC) = 0.35;  // depth = c Q^f
  p.Value(R::FlowF) = 0.4;
  p.Value(R::ManningN) = 0.04;
  r.effluentSwitch = effluent;
  return r;
}

inline CRiverPar River(double initialFlow) {
  using I = CRiverPar::Initial;
  using P = CRiverPar::Param;
  CRiverPar r;
  r.initialValues.Value(I::Flow) = initialFlow;
  r.initialValues.Value(I::PDC) = 1.0;
  r.initialValues.Value(I::DOC) = 8.0;
  r.initialValues.Value(I::DIC) = 3.0;
  r.initialValues.Value(I::WaterTemperature) = 6.0;
  r.parameters.Value(P::MinWaterTemperature) = 0.0;
  r.parameters.Value(P::WaterTemperatureLag) = 3.0;
  return r;
}

// A small deterministic generator, so the weather is the same everywhere.
class Weather {
 public:
  explicit Weather(std::uint32_t seed) : state_(seed) {}
  double Uniform() {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) * (1.0 / 16777216.0);
  }

  // Fills the five columns of a driving-data series day by day from `start`:
  // a seasonal air temperature, wet and dry days, a soil moisture bucket
  // whose overflow is the HER, and a seasonal radiation dimmed on wet days.
  void Fill(CInputSeries& s, const dateCl::Date& start, double temperatureOffset, double rainFactor) {
    const double kTwoPi = 6.283185307179586;
    double smd = 30.0;
    for (int d = 0; d < s.days; ++d) {
      dateCl::Date date(static_cast<long>(start.julianDay) + d);
      const double season = std::cos(kTwoPi * (date.DayOfYear() - 200) / 365.25);  // 1 in mid July
      const bool winter = season < 0.0;
      const double temperature = 8.0 + 7.0 * season + 4.0 * (Uniform() - 0.5) + temperatureOffset;
      const bool wet = Uniform() < (winter ? 0.6 : 0.45);
      const double rain = wet ? -std::log(1.0 - Uniform()) * 6.0 * rainFactor : 0.0;
      const double evaporation = std::max(0.2, 1.5 + 1.3 * season);
      smd += evaporation - rain;
      double her = 0.0;
      if (smd < 0.0) {
        her = -smd;
        smd = 0.0;
      }
      if (smd > 140.0) smd = 140.0;
      const double radiation = (9.0 + 8.0 * season) * (wet ? 0.6 : 1.0);
      s.Value(kSoilMoistureDeficit, d) = static_cast<float>(smd);
      s.Value(kHer, d) = static_cast<float>(her);
      s.Value(kAirTemperature, d) = static_cast<float>(temperature);
      s.Value(kPrecipitation, d) = static_cast<float>(rain);
      s.Value(kSolarRadiation, d) = static_cast<float>(radiation);
    }
  }

 private:
  std::uint32_t state_;
};

}  // namespace example
