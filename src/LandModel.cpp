/*
 * Runs the daily land phase of a catchment carbon and water model. Each day StartDay sets the
 * deposition and water input shared by all landscape units. Then each unit with a positive share
 * gets its own drivers from UnitDrivers, a one-day Kutta-Merson integration of its state
 * equations, minimum-flow floors, stored states and fluxes, and a weighted addition to the outflow
 * series. Per-unit memory lives in state, snowPack and carry_. The buffers y, inputs and cellPar
 * are reused by each unit in turn, so one unit's day must finish before the next starts.
 * Floating-point flags are checked once per unit; a fault rolls the unit back and reruns it in a
 * tested mode that throws naming the stage and day.
 */
#include "LandModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "CInputSeries.h"
#include "CResultsSet.h"
#include "FloatingPointError.h"
#include "KuttaMerson.h"

namespace {

using P = CCellPar::Param;
using H = CCellPar::Hydro;
using IV = CCellPar::Initial;
using S = CSubPar::Param;

constexpr double kSecondsPerDay = 86400.0;
constexpr double kMmPerDayToFlow = 86.4;         // mm per day to m3/s per km2: / 86.4
constexpr double kWetDayPrecipitation = 0.0001;  // mm: at or above, dry deposition is washed in
constexpr double kKgPerKm2ToKgPerHa = 0.01;
constexpr double kPercent = 0.01;
constexpr double kFloorOff = 9998.0;  // a minimum flow at or above this is no floor
constexpr double kFrozenSoil = 0.1;   // degrees C: at or below, no infiltration

// Soil temperature.
constexpr double kHeatCapacity = 1.1e6;
constexpr double kFrozenHeatCapacityBase = 1.1;
constexpr double kMegaJoule = 1.0e6;
constexpr double kDampingDepthSquared = 0.16;  // 0.4 squared

// Temperature response without the COUP option.
constexpr double kQ10Base = 1.047;
constexpr double kReferenceTemperature = 20.0;

// Snow.
constexpr double kAllSnowBelow = -1.5;
constexpr double kNoSnowFrom = 1.0;
constexpr double kMixedSnowSpan = 2.5;
constexpr double kSnowDensityFactor = 1.23;
constexpr double kMeltThreshold = 0.5;
constexpr double kDailySnowLoss = 0.09;
constexpr double kDepthScale = 0.1;

// Rows of a unit's daily fluxes: the change of states 15 .. 38.
constexpr int kFluxFirstState = land::TotalPDCIn;
constexpr int kFluxRows = 24;

// Floors the Julian day to a whole day count; Run adds the day index to it to build each day's
// date.
long DayNumber(const dateCl::Date& date) { return static_cast<long>(std::floor(date.julianDay)); }

}  // namespace

// Per-unit rows are sized from the unit count, with a negative count giving none;
// PrepareParameters later rejects a negative count. The vectors y, work, inputs and derived are
// scratch space shared by every unit.
LandModel::LandModel(const CParSet& parameters, const CSubPar& subPar, const CReachPar& reachPar,
                     CResultsSet* results)
    : parameters(parameters),
      subPar(subPar),
      reachPar(reachPar),
      results(results),
      landscapeUnitCount(parameters.landscapeUnitCount),
      state(std::max(0, parameters.landscapeUnitCount), std::vector<double>(land::StateCount, 0.0)),
      snowPack(std::max(0, parameters.landscapeUnitCount), 0.0),
      y(land::StateCount, 0.0),
      work(kWorkSize, 0.0),
      inputs(land::InputCount, 0.0),
      derived(land::DerivedCount, 0.0) {}

// Julian day of 31 December minus that of 1 January plus one, so 365 or 366.
double LandModel::DaysInYear(const dateCl::Date& date) {
  const dateCl::Date first(1, 1, date.year);
  const dateCl::Date last(12, 31, date.year);
  return last.julianDay - first.julianDay + 1.0;
}

// True only when the day before lies in another year, that is on 1 January.
bool LandModel::IsNewYear(const dateCl::Date& date) {
  dateCl::Date before = date;
  before += -1.0;
  return before.year != date.year;
}

// At or below -1.5 degrees all precipitation is snow; below 1 degree a share (1 - T) / 2.5 is,
// which is 1 at -1.5 and 0 at 1. For example T = 0 and P = 10 gives 4. The pack gains 1.23 times
// the snowfall and melts (T - 0.5) * ddf above 0.5 degrees, never more than it holds. It then
// loses 0.09 a day or empties, so it never goes negative.
void LandModel::SnowPack(double& pack, double T, double P, double ddf) {
  double snowfall = 0.0;
  if (T <= kAllSnowBelow)
    snowfall = P;
  else if (T < kNoSnowFrom)
    snowfall = (1.0 - T) * P / kMixedSnowSpan;
  pack = pack + kSnowDensityFactor * snowfall;
  if (T > kMeltThreshold) {
    const double melt = std::min((T - kMeltThreshold) * ddf, pack);
    pack = pack - melt;
  }
  if (pack >= kDailySnowLoss)
    pack = pack - kDailySnowLoss;
  else
    pack = 0.0;
}

// The response is 0 at or beyond the zero-rate depth and falls linearly from 1 at the max-rate
// depth; e.g. zero 100, max 50, smd 75 gives 0.5. Below the max-rate depth it falls from 1 towards
// the fraction at smd 0; e.g. fraction 0.4, max 50, smd 25 gives 0.7.
double LandModel::SmdResponse(double smd, double zero, double max, double fraction) {
  if (smd >= zero) return 0.0;
  if (max < smd) return 1.0 - (smd - max) / (zero - max);
  // At or below the max rate depth; a max rate depth of 0 leaves only smd
  // at or below 0, where the response is full.
  if (max == 0.0) return 1.0;
  return 1.0 - (1.0 - fraction) * (max - smd) / max;
}

// Copies each unit's parameter blocks, the sub-catchment parameters, deposition and landscape
// percents into flat arrays. Throws if the unit count is negative or if there are fewer blocks
// than units.
void LandModel::PrepareParameters() {
  const int units = landscapeUnitCount;
  if (units < 0) throw std::invalid_argument("land phase: negative landscape-unit count");
  if (static_cast<int>(parameters.cellPars.size()) < units)
    throw std::invalid_argument("land phase: fewer landscape-unit blocks than landscape units");
  unitParameters_.assign(units, UnitParameters{});
  for (int u = 0; u < units; ++u) {
    const CCellPar& block = parameters.cellPars[u];
    UnitParameters& up = unitParameters_[u];
    for (unsigned i = 0; i < IV::Count; ++i) up.initialValues[i] = block.initialValues.GetValue(i);
    for (unsigned i = 0; i < P::Count; ++i) up.parameters[i] = block.parameters.GetValue(i);
    for (unsigned i = 0; i < H::Count; ++i) up.hydrology[i] = block.hydrology.GetValue(i);
  }
  for (unsigned i = 0; i < S::Count; ++i) sub_[i] = subPar.parameters.GetValue(i);
  for (unsigned i = 0; i < CSubPar::Dep::Count; ++i) deposition_[i] = subPar.deposition.GetValue(i);
  percent_.assign(units, 0.0);
  for (int u = 0; u < units; ++u) percent_[u] = subPar.landscapePercent.GetValue(u);
}

// Throws invalid_argument before any day runs, so no result is partly written by a size mismatch.
// The fertiliser and PDC tables are checked only when their option is on and they are loaded;
// otherwise UnitDrivers falls back to parameters. For deposition only the first row is checked,
// since only row 0 is read.
void LandModel::CheckSizes(const Inputs& in, const Options& options, const Outflows& out) const {
  const int days = parameters.timeSteps;
  const int units = landscapeUnitCount;
  auto refuse = [](const std::string& what) { throw std::invalid_argument("land phase: " + what); };
  if (in.drivingData == nullptr || in.drivingData->days < days || in.drivingData->columns <= kPrecipitation ||
      in.drivingData->values.size() <
          static_cast<std::size_t>(in.drivingData->columns) * static_cast<std::size_t>(in.drivingData->days))
    refuse("the driving data do not cover the run's days");
  if (results == nullptr || results->days < days || results->landscapeUnitCount < units)
    refuse("the results set does not fit the run");
  for (std::vector<float>* series : {out.flow, out.docLoad, out.dicLoad})
    if (series == nullptr || static_cast<int>(series->size()) < days)
      refuse("the outflow series are shorter than the run");
  auto checkTable = [&](const CBaseSeries* table, bool used, const char* what) {
    if (!used || table == nullptr || !table->loaded) return;
    if (static_cast<int>(table->values.size()) < units) refuse(what);
    for (int u = 0; u < units; ++u)
      if (static_cast<int>(table->values[u].size()) < days) refuse(what);
  };
  checkTable(in.fertiliser, options.useOrganicFertiliser, "the organic fertiliser table does not cover the run");
  checkTable(in.terrestrialPDC, options.useTerrestrialPDC, "the terrestrial PDC table does not cover the run");
  if (in.landUsePeriods != nullptr)
    for (const CLandItem& period : *in.landUsePeriods)
      if (static_cast<int>(period.values.size()) < units)
        refuse("a land-use period has fewer values than landscape units");
  if (in.depositionLoaded && (in.depositionDaily == nullptr || in.depositionDaily->empty() ||
                              static_cast<int>(in.depositionDaily->front().size()) < days))
    refuse("the deposition series does not cover the run");
}

// Flow times time constant times 86400 gives a start volume; e.g. flow 0.5 with time constant 2
// gives 86400. Soil carbon is split by the fast-pool fraction. Start concentrations become amounts
// by multiplying by volume and 0.001, the reverse of StoreDay's * 1000 / volume.
void LandModel::SetStartState(int u) {
  const UnitParameters& up = unitParameters_[u];
  const auto& iv = up.initialValues;
  const auto& p = up.parameters;
  const auto& h = up.hydrology;
  std::vector<double>& s = state[u];
  std::fill(s.begin(), s.end(), 0.0);
  s[land::DirectRunoffFlow] = iv[IV::DirectRunoffFlow];
  s[land::OrganicFlow] = iv[IV::OrganicFlow];
  s[land::MineralFlow] = iv[IV::MineralFlow];
  // Flow times time constant, as a volume.
  s[land::DirectRunoffVolume] = iv[IV::DirectRunoffFlow] * h[H::DirectRunoffTimeConstant] * kSecondsPerDay;
  s[land::OrganicVolume] = iv[IV::OrganicFlow] * h[H::OrganicTimeConstant] * kSecondsPerDay;
  s[land::MineralVolume] = iv[IV::MineralFlow] * h[H::MineralTimeConstant] * kSecondsPerDay;
  s[land::PDC] = iv[IV::DirectRunoffPDC];
  s[land::OrganicFastSOC] = iv[IV::OrganicSOC] * p[P::OrganicFastPoolFraction];
  s[land::OrganicSlowSOC] = (1.0 - p[P::OrganicFastPoolFraction]) * iv[IV::OrganicSOC];
  // mg/l times the layer's retention plus drainage volume gives kg per km2.
  const double organicVolume = h[H::OrganicRetentionVolume] + s[land::OrganicVolume];
  const double mineralVolume = h[H::MineralRetentionVolume] + s[land::MineralVolume];
  s[land::OrganicDOC] = iv[IV::OrganicDOC] * organicVolume * 0.001;
  s[land::OrganicDIC] = iv[IV::OrganicDIC] * organicVolume * 0.001;
  s[land::MineralFastSOC] = p[P::MineralFastPoolFraction] * iv[IV::MineralSOC];
  s[land::MineralSlowSOC] = (1.0 - p[P::MineralFastPoolFraction]) * iv[IV::MineralSOC];
  s[land::MineralDOC] = iv[IV::MineralDOC] * mineralVolume * 0.001;
  s[land::MineralDIC] = iv[IV::MineralDIC] * mineralVolume * 0.001;
  s[land::DirectRunoffDOC] = iv[IV::DirectRunoffDOC] * s[land::DirectRunoffVolume] * 0.001;
  // The initial snow pack is its own parameter (not the soil's conductivity).
  snowPack[u] = p[P::InitialSnowDepth];
}

// Covers the days from the date to the year's end that fall inside the run; e.g. with 365 days and
// DayOfYear 305, toYearEnd is 61, cut to 30 if only 30 run days remain. It also sums the
// precipitation over those days, which is the divisor for sharing wet deposition.
void LandModel::SetUpDepositionYear(int day, const dateCl::Date& date, const float* precipitation) {
  year_.yearDays = DaysInYear(date);
  const int toYearEnd = static_cast<int>(year_.yearDays) - date.DayOfYear() + 1;
  const int covered = std::min(toYearEnd, parameters.timeSteps - day);
  year_.coveredDays = covered;
  double sum = 0.0;
  for (int i = 0; i < covered; ++i) sum += precipitation[day + i];
  year_.yearPrecipitation = sum;
}

// Packs the loose arguments into Inputs, Options and Outflows and forwards them to the main Run.
bool LandModel::Run(const CInputSeries& drivingData, CBaseSeries* fertiliser, CBaseSeries* terrestrialPDC,
                    bool usePrecipitation, std::vector<float>& landFlow, std::vector<float>& landDocLoad,
                    std::vector<float>& landDicLoad, const std::vector<CLandItem>& landUsePeriods,
                    const std::vector<std::vector<float>>& depositionDaily, bool depositionLoaded, bool useSnow,
                    bool useCoup, bool useOrganicFertiliser, bool useTerrestrialPDC,
                    const std::function<void()>& stepLandProgress) {
  Inputs in;
  in.drivingData = &drivingData;
  in.fertiliser = fertiliser;
  in.terrestrialPDC = terrestrialPDC;
  in.landUsePeriods = &landUsePeriods;
  in.depositionDaily = &depositionDaily;
  in.depositionLoaded = depositionLoaded;
  Options options;
  options.usePrecipitation = usePrecipitation;
  options.useSnow = useSnow;
  options.useCoup = useCoup;
  options.useOrganicFertiliser = useOrganicFertiliser;
  options.useTerrestrialPDC = useTerrestrialPDC;
  return Run(in, options, Outflows{&landFlow, &landDocLoad, &landDicLoad}, stepLandProgress);
}

// Parameters are prepared before sizes are checked, because CheckSizes uses the unit count.
// Exceptions propagate; the return value is true whenever the run completes.
bool LandModel::Run(const Inputs& in, const Options& options, const Outflows& out,
                    const std::function<void()>& stepLandProgress) {
  PrepareParameters();
  CheckSizes(in, options, out);
  const int days = parameters.timeSteps;
  const int units = landscapeUnitCount;
  const CInputSeries& driving = *in.drivingData;
  const float* precipitation = driving.Column(kPrecipitation);
  const float* her = driving.Column(kHer);

  // The context holds pointers to the member buffers, not their values, so the equations read
  // whatever UnitDrivers last wrote into them.
  context_.inputs = inputs.data();
  context_.parameters = cellPar.parameters.data();
  context_.hydrology = cellPar.hydrology.data();
  context_.subCatchment = sub_.data();
  context_.derived = derived.data();
  context_.day = &dayFactors_;

  const long startDay = DayNumber(parameters.startDate);
  rhsEvaluations = 0;
  fpe::Clear();
  // The deposition year, carries and states are reset so that a second Run starts afresh.
  year_ = DepositionYear{};
  SetUpDepositionYear(0, dateCl::Date(startDay), precipitation);
  carry_.assign(units, UnitCarry{});
  for (int u = 0; u < units; ++u) SetStartState(u);
  dayPercent_.assign(units, 0.0);
  if (fpe::Raised()) throw FloatingPointError("land-phase start values");

  for (int d = 0; d < days; ++d) {
    const dateCl::Date date(startDay + d);
    // A copy of the deposition year from before StartDay, so a retest can replay the dry store
    // from the same value.
    const DepositionYear yearBefore = year_;
    // The flags are cleared once a day and tested once per active unit.
    // A raised flag is rare: the part of the day at fault is then found by
    // running it again, testing each step.
    fpe::Clear();
    const DayStart start = StartDay(d, date, precipitation, her, out);
    // The day's start again, from its own deposition year, tested.
    auto retestStart = [&] {
      year_ = yearBefore;
      fpe::Clear();
      StartDay(d, date, precipitation, her, out);
      if (fpe::Raised()) throw FloatingPointError("land-phase deposition", d + 1);
    };

    // The day's shares: the last period that contains the day wins.
    const CLandItem* period = nullptr;
    if (in.landUsePeriods != nullptr)
      for (const CLandItem& item : *in.landUsePeriods)
        if (item.Contains(date)) period = &item;
    // Falls back to the sub-catchment's percents when no period contains the date.
    for (int u = 0; u < units; ++u) dayPercent_[u] = period ? period->values[u] : percent_[u];

    bool tested = false;  // the flags were found clear after an earlier unit
    for (int u = 0; u < units; ++u) {
      const double pu = dayPercent_[u];
      // Written so that NaN shares are also skipped. A skipped unit's state, carry and results for
      // the day are left untouched, and its lastActiveDay stays on the earlier day.
      if (!(pu > 0)) continue;
      // Snapshots the unit's carry, pack and summed outflows so a faulted attempt can be undone.
      const UnitCarry carryBefore = carry_[u];
      const double packBefore = snowPack[u];
      const float outBefore[3] = {(*out.flow)[d], (*out.docLoad)[d], (*out.dicLoad)[d]};
      UnitDay(std::false_type{}, u, d, in, options, start, out);
      // Rolls the unit back and retests StartDay first if no earlier unit proved its flags clear,
      // since the fault may come from there. It then restores the outflows that retestStart zeroed
      // and reruns the unit in tested mode, which throws with the failing stage.
      if (fpe::Raised()) {
        carry_[u] = carryBefore;
        snowPack[u] = packBefore;
        ClearUnitDay(u, d);
        if (!tested) retestStart();
        (*out.flow)[d] = outBefore[0];
        (*out.docLoad)[d] = outBefore[1];
        (*out.dicLoad)[d] = outBefore[2];
        fpe::Clear();
        UnitDay(std::true_type{}, u, d, in, options, start, out);
        // The same arithmetic meets the same fault; should it not,
        // the day's flags were raised all the same.
        throw FloatingPointError("land-phase results", d + 1);
      }
      tested = true;
      // State is committed only after a clean day. lastActiveDay is set afterwards because
      // UnitDrivers, DailyFluxes and AddOutflows read the previous value.
      std::copy(y.begin(), y.end(), state[u].begin());
      carry_[u].lastActiveDay = d;
    }
    // With no active unit, a raised flag can only come from StartDay.
    if (!tested && fpe::Raised()) {
      retestStart();
      throw FloatingPointError("land-phase deposition", d + 1);
    }
    if (stepLandProgress) stepLandProgress();
  }
  return true;
}

// Dry deposition is the annual amount times share over the year's days; e.g. dry 730, a full
// 365-day year gives 2 per day. Wet deposition follows the day's precipitation; e.g. wet 100, year
// precipitation 1000 and today 10 gives 1. The dry store is emptied into washed on any day with
// precipitation of at least 0.0001.
LandModel::DayStart LandModel::StartDay(int d, const dateCl::Date& date, const float* precipitation, const float* her,
                                        const Outflows& out) {
  if (IsNewYear(date)) SetUpDepositionYear(d, date, precipitation);
  (*out.flow)[d] = 0.0f;
  (*out.docLoad)[d] = 0.0f;
  (*out.dicLoad)[d] = 0.0f;

  // The day's deposition: dry deposition gathers until a wet day.
  const double dry = deposition_[CSubPar::Dep::Dry];
  const double wet = deposition_[CSubPar::Dep::Wet];
  const double share = year_.coveredDays / year_.yearDays;
  const double dryDay = dry > 0 ? dry * share / year_.yearDays : 0.0;
  DayStart day;
  day.dayOfYear = date.DayOfYear();
  // A year segment without precipitation has no wet deposition to share.
  if (wet > 0 && year_.yearPrecipitation != 0.0) day.wet = wet * share / year_.yearPrecipitation * precipitation[d];
  year_.dryStore = year_.dryStore + dryDay;
  if (precipitation[d] >= kWetDayPrecipitation) {
    day.washed = year_.dryStore;
    year_.dryStore = 0.0;
  }
  // her times 1000 over seconds per day; this input is the same for every unit.
  inputs[land::WaterInput] = static_cast<double>(her[d]) * 1000.0 / kSecondsPerDay;
  return day;
}

// The false instance runs unchecked. The true instance tests the flags after each stage and throws
// that stage's name. Exceptions from integration get the 1-based day before being rethrown. Floors
// are applied after integration and before storing, so results show the floored flows.
template <bool Tested>
void LandModel::UnitDay(std::bool_constant<Tested>, int u, int d, const Inputs& in, const Options& options,
                        const DayStart& start, const Outflows& out) {
  UnitDrivers(u, d, in, options, start);
  if constexpr (Tested)
    if (fpe::Raised()) throw FloatingPointError("land-phase drivers", d + 1);
  try {
    if constexpr (Tested)
      IntegrateTested(u, d);
    else
      Integrate(d);
  } catch (EqnException& e) {
    e.timestep = d + 1;
    throw;
  } catch (FloatingPointError& e) {
    e.SetDay(d + 1);
    throw;
  }
  const double* p = cellPar.parameters.data();
  // Minimum flows; 9998 or more switches the floor off.
  if (p[P::MinOrganicFlow] < kFloorOff && p[P::MinOrganicFlow] > y[land::OrganicFlow])
    y[land::OrganicFlow] = p[P::MinOrganicFlow];
  if (p[P::MinMineralFlow] < kFloorOff && p[P::MinMineralFlow] > y[land::MineralFlow])
    y[land::MineralFlow] = p[P::MinMineralFlow];
  StoreDay(u, d);
  DailyFluxes(u, d);
  AddOutflows(u, d, dayPercent_[u], out);
  if constexpr (Tested)
    if (fpe::Raised()) throw FloatingPointError("land-phase results", d + 1);
}

// Zeroes every result cell the unit's day may have written, so a failed attempt leaves no partial
// values.
void LandModel::ClearUnitDay(int u, int d) {
  CResultsSet& r = *results;
  for (auto* table : {&r.landStateDaily[u], &r.landDailyFluxes[u]})
    for (CBaseSeries::Row& row : table->values) row[d] = 0.0;
  for (auto* tables : {&r.directRunoffDaily, &r.organicLayerDaily, &r.mineralLayerDaily})
    for (CBaseSeries& table : *tables) table.values[u][d] = 0.0;
  for (CBaseSeries* table : {&r.soilTemperatureDaily, &r.snowPackDaily, &r.snowDepthDaily}) table->values[u][d] = 0.0;
}

// Reads the day's driving values and fills inputs and the unit's carry before integration.
void LandModel::UnitDrivers(int u, int d, const Inputs& in, const Options& options, const DayStart& start) {
  const CInputSeries& driving = *in.drivingData;
  const double smd = driving.Value(kSoilMoistureDeficit, d);
  const double her = driving.Value(kHer, d);
  const double airTemperature = driving.Value(kAirTemperature, d);
  const double precipitation = driving.Value(kPrecipitation, d);
  UnitCarry& carry = carry_[u];

  // A fresh copy every day, so the return-time scaling never accumulates.
  cellPar = unitParameters_[u];
  double* p = cellPar.parameters.data();
  const double* h = cellPar.hydrology.data();
  p[P::OrganicReturnTime] = p[P::OrganicReturnTime] * year_.yearDays;
  p[P::MineralReturnTime] = p[P::MineralReturnTime] * year_.yearDays;
  if (carry.lastActiveDay < 0) {
    // Each unit's latch counters start at its return times.
    carry.organicLatch = p[P::OrganicReturnTime];
    carry.mineralLatch = p[P::MineralReturnTime];
  }
  inputs[land::OrganicRetention] = h[H::OrganicRetentionVolume];
  inputs[land::MineralRetention] = h[H::MineralRetentionVolume];

  // Soil temperature, from the unit's last active day.
  const double T0 = carry.lastActiveDay < 0 ? cellPar.initialValues[IV::SoilTemperature]
                                            : results->soilTemperatureDaily.values[u][carry.lastActiveDay];
  const double conductivity = p[P::SoilThermalConductivity];
  const double c = T0 > 0 ? conductivity / kHeatCapacity
                          : conductivity / ((p[P::FreezeThawHeatCapacity] + kFrozenHeatCapacityBase) * kMegaJoule);
  double T = T0 + c * kSecondsPerDay / kDampingDepthSquared * (airTemperature - T0);

  if (options.useSnow) {
    SnowPack(snowPack[u], airTemperature, precipitation, p[P::DegreeDayFactor]);
    results->snowPackDaily.values[u][d] = snowPack[u];
    const double depth = snowPack[u] * kDepthScale / p[P::WaterEquivalentFactor];
    // Soil temperature is multiplied by exp(factor * depth), with depth as the pack times 0.1 over
    // the water-equivalent factor.
    T = T * std::exp(p[P::SnowDepthSoilTempFactor] * depth);
    results->snowDepthDaily.values[u][d] = depth;
  }
  results->soilTemperatureDaily.values[u][d] = T;

  // Without COUP the response is 1.047 to the power T - 20; e.g. T = 10 gives about 0.632.
  inputs[land::TemperatureResponse] = options.useCoup
                                          ? std::pow(p[P::TempResponse10], (T - p[P::BaseTempResponse]) * 0.1)
                                          : std::pow(kQ10Base, T - kReferenceTemperature);
  inputs[land::MoistureResponse] = SmdResponse(smd, p[P::ZeroRateDepth], p[P::MaxRateDepth], p[P::MaxSMDFraction]);

  // A loaded deposition series replaces the computed washed plus wet amount; either way it is
  // scaled by 100.
  double deposition =
      in.depositionLoaded ? static_cast<double>((*in.depositionDaily)[0][d]) : start.washed + start.wet;
  inputs[land::Deposition] = deposition * 100.0;

  double litter;
  if (options.useOrganicFertiliser && in.fertiliser != nullptr && in.fertiliser->loaded) {
    litter = in.fertiliser->values[u][d];
  } else {
    // Litter falls only within [start day, start day + period); e.g. start 280 with period 30
    // covers days 280 to 309.
    const double doy = start.dayOfYear;
    const double startDay = p[P::FertiliserStartDay];
    litter = (startDay <= doy && doy < startDay + p[P::FertiliserPeriod]) ? p[P::LitterFall] : 0.0;
  }
  inputs[land::LitterInput] = litter * 100.0;

  inputs[land::PDCInput] = (options.useTerrestrialPDC && in.terrestrialPDC != nullptr && in.terrestrialPDC->loaded)
                               ? in.terrestrialPDC->values[u][d]
                               : p[P::DailyPDCInput];

  // Each day starts from the unit's committed state, not from y, which may hold another unit's
  // values.
  std::copy(state[u].begin(), state[u].end(), y.begin());

  // Water input to the direct runoff store: what does not infiltrate.
  const double water = options.usePrecipitation ? precipitation : her;
  const double maxInfiltration = sub_[S::MaxInfiltration];
  double infiltration = 0.0;
  // Infiltration saturates at the maximum; e.g. max 20 with water 10 gives 20 * (1 - e^-0.5),
  // about 7.87, leaving 2.13 to run off, each divided by 86.4. At or below 0.1 degrees, or with a
  // zero maximum, all water runs off.
  if (T > kFrozenSoil && maxInfiltration != 0.0)
    infiltration = maxInfiltration / kMmPerDayToFlow *
                   (1.0 - std::exp(-(water / kMmPerDayToFlow) / (maxInfiltration / kMmPerDayToFlow)));
  inputs[land::DirectRunoffInput] = water / kMmPerDayToFlow - infiltration;

  // Latch counters: wet days since the soil was last dry, capped by the
  // return time; one pair per unit.
  if (p[P::OrganicCriticalMoisture] > smd) {
    carry.organicLatch = carry.organicLatch + 1.0;
    if (carry.organicLatch > p[P::OrganicReturnTime]) carry.organicLatch = p[P::OrganicReturnTime];
  } else {
    carry.organicLatch = 0.0;
  }
  if (p[P::MineralCriticalMoisture] > smd) {
    carry.mineralLatch = carry.mineralLatch + 1.0;
    if (carry.mineralLatch > p[P::MineralReturnTime]) carry.mineralLatch = p[P::MineralReturnTime];
  } else {
    carry.mineralLatch = 0.0;
  }
  inputs[land::OrganicLatch] = carry.organicLatch;
  inputs[land::MineralLatch] = carry.mineralLatch;
}

// Day factors are computed once from the day's inputs before integrating y from d - 1 to d.
// Evaluations are counted locally and then added to the run's total.
void LandModel::Integrate(int d) {
  const land::RhsContext& context = context_;
  long long evaluations = 0;
  dayFactors_ = land::ComputeDayFactors(inputs.data(), cellPar.parameters.data());
  auto fast = [&context, &evaluations](const double* s, double* ds) {
    land::Equations<false>(s, ds, context);
    ++evaluations;
  };
  KuttaMerson(fast, d - 1, d, kInitialStep, land::StateCount, y.data(), work.data());
  rhsEvaluations += evaluations;
}

// The fault flags are clear on entry (the drivers have just been tested).
void LandModel::IntegrateTested(int u, int d) {
  Integrate(d);
  if (!fpe::Raised()) return;

  // A fault somewhere in the day: integrate it again from the same start,
  // testing every block, so that the exception names the equation. The
  // same arithmetic in the same order meets the same fault first.
  std::copy(state[u].begin(), state[u].end(), y.begin());
  auto checked = [&context = context_](const double* s, double* ds) { land::Equations<true>(s, ds, context); };
  fpe::Clear();
  KuttaMerson(checked, d - 1, d, kInitialStep, land::StateCount, y.data(), work.data());
  // No block faulted: the fault lies in the integrator's own arithmetic.
  throw FloatingPointError("land-phase integration");
}

// Layer concentrations are amounts times 1000 over drainage plus retention volume.
void LandModel::StoreDay(int u, int d) {
  CResultsSet& r = *results;
  const double VO = y[land::OrganicVolume] + inputs[land::OrganicRetention];
  const double VM = y[land::MineralVolume] + inputs[land::MineralRetention];
  auto& rows = r.landStateDaily[u].values;
  for (int i = 0; i < land::StateCount; ++i) rows[i][d] = y[i];

  auto cell = [&](std::vector<CBaseSeries>& tables, int table) -> double& { return tables[table].values[u][d]; };
  cell(r.directRunoffDaily, results::kRunoffFlow) = y[land::DirectRunoffFlow];
  cell(r.organicLayerDaily, results::kLayerFlow) = y[land::OrganicFlow];
  cell(r.mineralLayerDaily, results::kLayerFlow) = y[land::MineralFlow];
  cell(r.directRunoffDaily, results::kRunoffPDC) = y[land::PDC];
  // Only the stored volume is clamped; the state keeps a negative value.
  const double runoffVolume = y[land::DirectRunoffVolume] < 0 ? 0.0 : y[land::DirectRunoffVolume];
  // At or below the empty volume the runoff DOC cell is left unwritten.
  if (runoffVolume > land::kEmptyRunoffVolume)
    cell(r.directRunoffDaily, results::kRunoffDOC) = y[land::DirectRunoffDOC];
  cell(r.organicLayerDaily, results::kLayerFastSOC) = y[land::OrganicFastSOC];
  cell(r.organicLayerDaily, results::kLayerSlowSOC) = y[land::OrganicSlowSOC];
  cell(r.organicLayerDaily, results::kLayerDOC) = y[land::OrganicDOC] * 1000.0 / VO;
  cell(r.organicLayerDaily, results::kLayerDIC) = y[land::OrganicDIC] * 1000.0 / VO;
  cell(r.mineralLayerDaily, results::kLayerFastSOC) = y[land::MineralFastSOC];
  cell(r.mineralLayerDaily, results::kLayerSlowSOC) = y[land::MineralSlowSOC];
  cell(r.mineralLayerDaily, results::kLayerDOC) = y[land::MineralDOC] * 1000.0 / VM;
  cell(r.mineralLayerDaily, results::kLayerDIC) = y[land::MineralDIC] * 1000.0 / VM;
  cell(r.directRunoffDaily, results::kRunoffVolume) = runoffVolume;
  cell(r.organicLayerDaily, results::kLayerDrainageVolume) = y[land::OrganicVolume];
  cell(r.mineralLayerDaily, results::kLayerDrainageVolume) = y[land::MineralVolume];
}

// Returns -1 for a unit beyond carry_ or never active.
int LandModel::LastActiveDay(int unit) const {
  return unit < static_cast<int>(carry_.size()) ? carry_[unit].lastActiveDay : -1;
}

// The 24 flux rows are changes of states 15 to 38 since the unit's last active day, times 0.01. On
// a unit's first active day the whole state value counts as the change. This runs before
// lastActiveDay is set to d.
void LandModel::DailyFluxes(int u, int d) {
  auto& states = results->landStateDaily[u].values;
  auto& fluxes = results->landDailyFluxes[u].values;
  // The previous values are those of the unit's last active day.
  const int previous = carry_.empty() ? d - 1 : carry_[u].lastActiveDay;
  if (previous < 0) {
    for (int r = 0; r < kFluxRows; ++r) fluxes[r][d] = kKgPerKm2ToKgPerHa * states[kFluxFirstState + r][d];
    return;
  }
  for (int r = 0; r < kFluxRows; ++r) {
    const CBaseSeries::Row& X = states[kFluxFirstState + r];
    fluxes[r][d] = kKgPerKm2ToKgPerHa * X[d] - kKgPerKm2ToKgPerHa * X[previous];
  }
}

// Flow adds area times (1 - base flow index) times organic flow capped at the threshold, plus
// mineral and direct runoff flow, weighted by the percent share; e.g. 25 gives 0.25. Loads add the
// rise in cumulative DOC and DIC outputs since the last active day, or their whole value on a
// first active day.
void LandModel::AddOutflows(int u, int d, double share, const Outflows& out) {
  const double area = sub_[S::Area];
  const double baseFlowIndex = sub_[S::BaseFlowIndex];
  const double threshold = sub_[S::ThresholdSoilZoneFlow];
  const double w = share * kPercent;
  const double F = threshold >= y[land::OrganicFlow] ? y[land::OrganicFlow] : threshold;
  const int previous = carry_[u].lastActiveDay;
  const auto& states = results->landStateDaily[u].values;
  const double docBefore = previous >= 0 ? states[land::TotalDOCOut][previous] : 0.0;
  const double dicBefore = previous >= 0 ? states[land::TotalDICOut][previous] : 0.0;
  (*out.flow)[d] += area * ((1 - baseFlowIndex) * F + y[land::MineralFlow] + y[land::DirectRunoffFlow]) * w;
  (*out.docLoad)[d] += area * (y[land::TotalDOCOut] - docBefore) * w;
  (*out.dicLoad)[d] += area * (y[land::TotalDICOut] - dicBefore) * w;
}
