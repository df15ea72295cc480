/*
 * Simulates one river reach day by day. From the reach's parameters and daily inputs it works out
 * the water temperature, the flow geometry and the volume. It then integrates the PDC, DOC and DIC
 * masses over each day with the Kutta-Merson solver and writes the day's values into the results
 * set. ReachDerivatives is the right-hand side: it reads the vars and rates_ that Run and
 * Hydraulics fill, and writes fluxes and concentrations back. y, vars and the member `day` carry
 * state from one day to the next. Each day first runs with floating-point faults checked only at
 * its end; a faulting day is restored and run again with a check after each part.
 */
#include "ReachModel.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "CInputSeries.h"
#include "CResultsSet.h"
#include "EqnException.h"
#include "FloatingPointError.h"
#include "KuttaMerson.h"

namespace {

using ReachIdx = CReachPar::Param;
using SubIdx = CSubPar::Param;
using RiverInit = CRiverPar::Initial;
using RiverIdx = CRiverPar::Param;

// The reach's rows of the results set.
using namespace results;
// State i's mass goes to balance row kBalanceMass + i.
constexpr int kBalanceMass = kBalancePDCMass;   // PDC, DOC, DIC mass in three rows
constexpr int kBalanceFlux = kBalancePDCOutput;  // the 13 terms in rows 6 to 18

// Entries of the reach input and next-initial-value series read here.
enum ReachInputIndex : int { kInputFlow = 0, kInputDoc = 3, kInputDic = 4 };
enum NextInitialIndex : int { kNextPdc = 2, kNextDoc = 3, kNextDic = 4 };

constexpr double kSecondsPerDay = 86400.0;
// This is the first trial step handed to the solver for each one-day interval.
constexpr double kInitialStep = 0.1;
constexpr int kFirstDay = 0;

constexpr int kInstreamCode = 212;
constexpr const char* kInstreamPhase = "instream";
constexpr const char* kInstreamEquation = "reach volume";
constexpr const char* kAbstractionMessage = "Abstraction could not be performed on ";
constexpr const char* kAbstractionReach = " in reach ";

// A fault outside the in-stream equations ends the run as a plain
// floating-point error.
void CheckNoFault(const char* where, int day) {
  // Days are reported counting from 1.
  if (fpe::Raised()) throw FloatingPointError(where, day + 1);
}

}  // namespace

void ReachDerivatives(const double* y, double* dydt, const double* vars, double* fluxes, const InstreamRates& rates,
                      double* concentrations) {
  // `y` is the trial state that the solver is evaluating, and `vars` stay fixed during one solve.
  // `fluxes` and `concentrations` are overwritten at every call, so after a solve they hold the
  // values of the last evaluation.
  const double volume = vars[kVarVolume];
  const double outflow = vars[kVarOutflow];
  const double pdc = y[kStatePdc];
  const double doc = y[kStateDoc];
  const double dic = y[kStateDic];

  double cDoc = 0.0, cDic = 0.0, cPdc = 0.0;
  // Concentration is mass × 1000 / volume, so 2 units of DOC in a volume of 1000 give cDoc 2. With
  // no volume all three concentrations are 0, and so are the outflow and settling fluxes.
  if (volume > 0.0) {
    cDoc = doc * 1000.0 / volume;
    cDic = dic * 1000.0 / volume;
    cPdc = pdc * 1000.0 / volume;
  }
  concentrations[kConcDoc] = cDoc;
  concentrations[kConcDic] = cDic;
  concentrations[kConcPdc] = cPdc;

  double photolyticRate = 0.0;
  // The rate falls as DOC shades itself. When selfShading equals cDoc, the rate is half of
  // radiationMultiplier × relative radiation. A selfShading of 0 or below turns photolysis off.
  if (rates.selfShading > 0.0)
    photolyticRate =
        rates.radiationMultiplier * vars[kVarRelativeRadiation] * rates.selfShading / (rates.selfShading + cDoc);

  const double f = vars[kVarTemperatureFactor];
  // 86.4 × outflow × cPdc equals kSecondsPerDay × outflow × pdc / volume, which is the day's
  // outflow volume taken as a share of the held mass.
  fluxes[kFluxPdcOutput] = 86.4 * outflow * cPdc;
  fluxes[kFluxDocOutput] = 86.4 * outflow * cDoc;
  fluxes[kFluxDicOutput] = 86.4 * outflow * cDic;
  fluxes[kFluxPdcInput] = vars[kVarPdcInput];
  fluxes[kFluxDocInput] = vars[kVarDocInput];
  fluxes[kFluxDicInput] = vars[kVarDicInput];
  fluxes[kFluxPdcSettling] = rates.area * rates.settlingVelocity * cPdc * 1000.0;
  fluxes[kFluxPdcToDoc] = rates.pdcToDoc * pdc;
  fluxes[kFluxDocToPdc] = rates.docToPdc * doc;
  fluxes[kFluxDicToPdc] = rates.photosynthesis * dic;
  // Transfer runs both ways with a positive rate: it removes DIC when cDic is above co2Saturation
  // × 1000 and adds DIC when cDic is below it.
  fluxes[kFluxDicMassTransfer] = rates.dicMassTransfer * (cDic - rates.co2Saturation * 1000.0);
  // Only microbial and photolytic conversion are scaled by the temperature factor.
  fluxes[kFluxMicrobialDocToDic] = rates.microbialDocToDic * f * doc;
  fluxes[kFluxPhotolyticDocToDic] = photolyticRate * f * doc;

  dydt[kStatePdc] = fluxes[kFluxPdcInput] - fluxes[kFluxPdcOutput] - fluxes[kFluxPdcSettling] -
                    fluxes[kFluxPdcToDoc] + fluxes[kFluxDocToPdc] + fluxes[kFluxDicToPdc];
  dydt[kStateDoc] = fluxes[kFluxDocInput] - fluxes[kFluxDocOutput] + fluxes[kFluxPdcToDoc] -
                    fluxes[kFluxMicrobialDocToDic] - fluxes[kFluxPhotolyticDocToDic] - fluxes[kFluxDocToPdc];
  dydt[kStateDic] = fluxes[kFluxDicInput] - fluxes[kFluxDicOutput] + fluxes[kFluxMicrobialDocToDic] +
                    fluxes[kFluxPhotolyticDocToDic] - fluxes[kFluxDicMassTransfer] - fluxes[kFluxDicToPdc];

  // A division by zero, overflow or invalid operation anywhere above leaves
  // a derivative that is not finite.
  if (!std::isfinite(dydt[kStatePdc]) || !std::isfinite(dydt[kStateDoc]) || !std::isfinite(dydt[kStateDic])) {
    // The exception carries the outflow and volume; Run adds the 1-based day.
    throw EqnException(kInstreamCode, kInstreamPhase, kInstreamEquation, outflow, volume, 0.0);
  }
}

ReachModel::ReachModel(const CParSet& parameters_, const CSubPar& subPar_, const CReachPar& reachPar_,
                       const CRiverPar& riverPar_, CResultsSet* results_)
    : parameters(parameters_),
      reachPar(reachPar_),
      subPar(subPar_),
      riverPar(riverPar_),
      vars(kReachVarCount, 0.0),
      fluxes(kReachFluxCount, 0.0),
      concentrations(3, 0.0),
      y(kReachStateCount, 0.0),
      work(100, 0.0),
      results(results_) {
  // The rates are copied once here, and ReachDerivatives reads only this copy while it integrates.
  const CParContainer& r = reachPar.parameters;
  rates_.area = r.GetValue(ReachIdx::Area);
  rates_.settlingVelocity = r.GetValue(ReachIdx::PDCSettlingVelocity);
  rates_.selfShading = r.GetValue(ReachIdx::SelfShadingFactor);
  rates_.radiationMultiplier = r.GetValue(ReachIdx::RadiationMultiplier);
  rates_.microbialDocToDic = r.GetValue(ReachIdx::MicrobialDOCtoDIC);
  rates_.pdcToDoc = r.GetValue(ReachIdx::PDCtoDOC);
  rates_.docToPdc = r.GetValue(ReachIdx::DOCtoPDC);
  rates_.dicMassTransfer = r.GetValue(ReachIdx::DICTransferRate);
  rates_.photosynthesis = r.GetValue(ReachIdx::Photosynthesis);
  rates_.co2Saturation = subPar.parameters.GetValue(SubIdx::CO2Saturation);
}

double ReachModel::WaterTemperature(double airTemperature, double previousTemperature) const {
  const double lag = riverPar.parameters.GetValue(RiverIdx::WaterTemperatureLag);
  const double minimum = riverPar.parameters.GetValue(RiverIdx::MinWaterTemperature);
  // This is a lagged mean: with lag 4, minimum 0, air 10 and previous 6 it gives 10/4 + 0.75 × 6 =
  // 7. Air below the minimum counts as the minimum, and with lag 1 the result follows the air
  // alone.
  return std::max(minimum, airTemperature) / lag + (lag - 1.0) / lag * previousTemperature;
}

ReachModel::Geometry ReachModel::GeometryOfFlow(double flow) const {
  const CParContainer& r = reachPar.parameters;
  const double bedWidth = r.GetValue(ReachIdx::Width);
  Geometry g;
  // Width and depth follow power laws of the flow. The cross-section is a trapezoid with the bed
  // width at the bottom and `width` at the surface.
  g.width = r.GetValue(ReachIdx::FlowA) * std::pow(flow, r.GetValue(ReachIdx::FlowB));
  g.depth = r.GetValue(ReachIdx::FlowC) * std::pow(flow, r.GetValue(ReachIdx::FlowF));
  g.area = (bedWidth + g.width) * 0.5 * g.depth;
  const double halfSpread = (g.width - bedWidth) * 0.5;
  // The wetted perimeter is the bed plus two sloping sides. A bed of 2, a surface of 4 and a depth
  // of 1 give an area of 3, a perimeter of 2 + 2√2 ≈ 4.83 and a hydraulic radius of about 0.62.
  const double perimeter = bedWidth + 2.0 * std::sqrt(halfSpread * halfSpread + g.depth * g.depth);
  const double radius = g.area / perimeter;
  // This is Manning's formula: velocity = R^(2/3) × slope^(1/2) / n.
  g.velocity = (1.0 / r.GetValue(ReachIdx::ManningN)) * std::pow(radius, 2.0 / 3.0) * std::pow(r.GetValue(ReachIdx::Slope), 0.5);
  return g;
}

void ReachModel::StartingState(bool firstReachOfStream, const std::vector<float>& nextInitialValues) {
  const double length = reachPar.parameters.GetValue(ReachIdx::Length);
  const Geometry g = GeometryOfFlow(riverPar.initialValues.GetValue(RiverInit::Flow));
  const double volume = length * g.area;
  vars[kVarVolume] = volume;
  vars[kVarVelocity] = g.velocity;
  if (firstReachOfStream) {
    // Mass is concentration × volume × 0.001, the inverse of the × 1000 / volume used for
    // concentrations.
    y[kStatePdc] = riverPar.initialValues.GetValue(RiverInit::PDC) * volume * 0.001;
    y[kStateDoc] = riverPar.initialValues.GetValue(RiverInit::DOC) * volume * 0.001;
    y[kStateDic] = riverPar.initialValues.GetValue(RiverInit::DIC) * volume * 0.001;
  } else {
    // Every other reach starts from entries 2 to 4 of the next-initial-value series, in PDC, DOC,
    // DIC order.
    y[kStatePdc] = double(nextInitialValues[kNextPdc]) * volume * 0.001;
    y[kStateDoc] = double(nextInitialValues[kNextDoc]) * volume * 0.001;
    y[kStateDic] = double(nextInitialValues[kNextDic]) * volume * 0.001;
  }
  // The starting masses are recorded before any day changes y.
  for (int i = 0; i < kReachStateCount; ++i) results->initialReachMasses[i] = y[i];
}

void ReachModel::Hydraulics() {
  const double length = reachPar.parameters.GetValue(ReachIdx::Length);
  const double previousVolume = vars[kVarVolume];
  const double previousVelocity = vars[kVarVelocity];
  // The day's inflow volume is kept in single precision.
  const float inflow = static_cast<float>(vars[kVarFlowIn] * kSecondsPerDay);

  double volume = 0.0, outflow = 0.0, depth = 0.0, velocity = 0.0, residence = 0.0;
  // When the velocity or the length is not positive, the volume, outflow, depth, velocity and
  // residence time are all set to 0.
  if (previousVelocity > 0.0 && length > 0.0) {
    // length / previousVelocity is the travel time in seconds, and k is the share of yesterday's
    // volume still held after a day. With length 1000 and velocity 0.5 the travel time is 2000 s,
    // k = exp(−43.2) ≈ 0, and the volume is about inflow × 2000 / 86400.
    const double k = std::exp(-kSecondsPerDay / (length / previousVelocity));
    volume = length / (kSecondsPerDay * previousVelocity) * double(inflow) * (1.0 - k) + previousVolume * k;
    // Outflow balances the day: what was held plus what came in, less what is held now, spread
    // over the day's seconds.
    outflow = (previousVolume + double(inflow) - volume) / kSecondsPerDay;
    const Geometry g = GeometryOfFlow(outflow);
    depth = g.depth;
    velocity = g.velocity;
    // A reach whose water has stopped has no residence time to speak of.
    if (velocity != 0.0) residence = length / (kSecondsPerDay * velocity);
  }
  vars[kVarOutflow] = outflow;
  vars[kVarVolume] = volume;
  vars[kVarDepth] = depth;
  vars[kVarVelocity] = velocity;
  vars[kVarResidenceTime] = residence;
  // Residence time goes straight into the balance row at the member `day`, which Run sets before
  // calling this.
  results->reachBalanceDaily[kWrittenBlock].values[kBalanceResidenceTime][day] = residence;
}

void ReachModel::ClearDay(int d) {
  // Zeroes day d in every daily and balance row, so a failed first pass leaves nothing in the
  // results before the rerun.
  for (CBaseSeries::Row& row : results->reachDaily[kWrittenBlock].values) row[d] = 0.0;
  for (CBaseSeries::Row& row : results->reachBalanceDaily[kWrittenBlock].values) row[d] = 0.0;
}

void ReachModel::Concentrations() {
  const double volume = vars[kVarVolume];
  // With no volume, the day's concentration cells are left as they were.
  if (volume > 0.0) {
    auto& daily = results->reachDaily[kWrittenBlock].values;
    daily[kReachPDC][day] = y[kStatePdc] * 1000.0 / volume;
    daily[kReachDOC][day] = y[kStateDoc] * 1000.0 / volume;
    daily[kReachDIC][day] = y[kStateDic] * 1000.0 / volume;
  }
}

bool ReachModel::Run(const CInputSeries& drivingData, const std::vector<float>& abstractionDaily,
                     const std::vector<std::vector<float>>& reachInputs, const std::vector<float>& nextInitialValues,
                     const std::function<void()>& stepHydroProgress, std::vector<std::string>* messages,
                     bool firstReachOfStream, const std::vector<float>& landFlow,
                     const std::vector<float>& landDocLoad, const std::vector<float>& landDicLoad) {
  const int days = parameters.timeSteps;
  const float* radiation = drivingData.Column(kSolarRadiation);
  const float* airTemperature = drivingData.Column(kAirTemperature);
  auto& daily = results->reachDaily[kWrittenBlock].values;
  auto& balance = results->reachBalanceDaily[kWrittenBlock].values;

  double maxRadiation = 0.0;
  // The run's highest radiation, floored at 0, is used to scale each day's radiation into relative
  // radiation.
  for (int d = 0; d < days; ++d)
    if (double(radiation[d]) > maxRadiation) maxRadiation = radiation[d];
  double previousTemperature = riverPar.initialValues.GetValue(RiverInit::WaterTemperature);
  // The PDC input is the same every day: area × litter-fall rate × 100.
  const double pdcInput = reachPar.parameters.GetValue(ReachIdx::Area) * reachPar.parameters.GetValue(ReachIdx::LitterFallRate) * 100.0;

  // This is the solver's callback; it evaluates trial states against the members vars and rates_,
  // which stay fixed during one day's solve.
  auto rhs = [this](const double* state, double* dydt) {
    ReachDerivatives(state, dydt, vars.data(), fluxes.data(), rates_, concentrations.data());
  };

  bool abstractionReported = false;
  // The reach's water is not reduced by an abstraction; say so once.
  auto reportAbstraction = [&](int d) {
    // Nothing is reported when there is no message list or no positive abstraction on the day, and
    // once one message has been added, later days add none.
    if (messages && !abstractionReported && double(abstractionDaily[d]) > 0.0) {
      // The date is the start date's Julian day plus d.
      dateCl::Date date(static_cast<long>(parameters.startDate.julianDay));
      date += d;
      messages->push_back(kAbstractionMessage + date.Format(dateCl::kFormatDayMonthYear) + kAbstractionReach +
                          reachPar.name);
      abstractionReported = true;
    }
  };
  auto progress = [&] {
    if (stepHydroProgress) stepHydroProgress();
  };

  // One day. Untested, the fault flags are left for the caller to test once;
  // tested, they are tested after each part, so that a fault is charged to
  // the part that raised it, and the message and progress call come where
  // they fall in the day.
  auto runDay = [&]<bool Tested>(std::bool_constant<Tested>) {
    const int d = day;
    vars[kVarFlowIn] = reachInputs[kInputFlow][d];
    vars[kVarDocInput] = reachInputs[kInputDoc][d];
    vars[kVarDicInput] = reachInputs[kInputDic][d];
    vars[kVarPdcInput] = pdcInput;
    // With no radiation at all over the run, no day has any relative to it.
    vars[kVarRelativeRadiation] = maxRadiation != 0.0 ? double(radiation[d]) / maxRadiation : 0.0;

    const double temperature = WaterTemperature(airTemperature[d], previousTemperature);
    previousTemperature = temperature;
    daily[kReachWaterTemperature][d] = temperature;
    vars[kVarTemperatureFactor] = std::pow(1.047, temperature - 20.0);

    // Day 0 sets the starting volume, velocity and masses before Hydraulics reads them.
    if (d == kFirstDay) StartingState(firstReachOfStream, nextInitialValues);
    Hydraulics();
    if constexpr (Tested) CheckNoFault("in-stream hydraulics", d);

    daily[kReachOutflow][d] = vars[kVarOutflow];
    daily[kReachVolume][d] = vars[kVarVolume];
    daily[kReachVelocity][d] = vars[kVarVelocity];
    daily[kReachDepth][d] = vars[kVarDepth];
    daily[kReachResidenceTime][d] = vars[kVarResidenceTime];
    daily[kReachDiffuseFlow][d] = landFlow[d];
    daily[kReachDiffuseDOC][d] = landDocLoad[d];
    daily[kReachDiffuseDIC][d] = landDicLoad[d];
    balance[kBalanceOutflow][d] = vars[kVarOutflow];
    balance[kBalanceVolume][d] = vars[kVarVolume];

    try {
      // The masses are carried from d − 1 to d in place in y.
      KuttaMerson(rhs, d - 1, d, kInitialStep, kReachStateCount, y.data(), work.data());
    } catch (EqnException& e) {
      // The solver's exception gets the 1-based day and is rethrown as the same object.
      e.timestep = d + 1;
      throw;
    }
    if constexpr (Tested) {
      CheckNoFault("in-stream integration", d);
      reportAbstraction(d);
      progress();
      fpe::Clear();  // whatever the callback computed is not the model's
    }

    // The balance rows take the masses at the end of the day and the fluxes of the solver's last
    // evaluation.
    for (int i = 0; i < kReachStateCount; ++i) balance[kBalanceMass + i][d] = y[i];
    for (int i = 0; i < kReachFluxCount; ++i) balance[kBalanceFlux + i][d] = fluxes[i];
    Concentrations();
    if constexpr (Tested) CheckNoFault("in-stream concentrations", d);
  };

  for (day = kFirstDay; day < days; ++day) {
    const int d = day;
    // What the day starts from, should it have to run again.
    double yBefore[kReachStateCount];
    // Saved here are y, the volume, the velocity and the previous temperature, which are the
    // values a day carries into the next.
    std::copy(y.begin(), y.begin() + kReachStateCount, yBefore);
    const double volumeBefore = vars[kVarVolume];
    const double velocityBefore = vars[kVarVelocity];
    const double temperatureBefore = previousTemperature;

    fpe::Clear();
    bool faulted = false;
    try {
      runDay(std::false_type{});
    } catch (const EqnException&) {
      // The fault is not rethrown here; the tested rerun decides which error is raised.
      faulted = true;  // an earlier part may have faulted first
    }
    if (faulted || fpe::Raised()) {
      // Rare: the day again from its start, testing each part, so that the
      // error and what is stored are those of a day tested step by step.
      std::copy(yBefore, yBefore + kReachStateCount, y.begin());
      vars[kVarVolume] = volumeBefore;
      vars[kVarVelocity] = velocityBefore;
      previousTemperature = temperatureBefore;
      ClearDay(d);
      fpe::Clear();
      // The tested rerun throws at the part that faults, with either FloatingPointError or the
      // solver's EqnException with its day set.
      runDay(std::true_type{});
      // The same arithmetic meets the same fault; should it not, the day's
      // flags were raised all the same.
      throw FloatingPointError("in-stream concentrations", d + 1);
    }
    // A day that ran clean without per-part checks reports its abstraction and progress only after
    // it has finished.
    reportAbstraction(d);
    progress();
  }
  // Every fault leaves by an exception, so reaching this line means that each day ran.
  return true;
}
