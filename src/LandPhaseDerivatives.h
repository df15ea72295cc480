#pragma once

// Right-hand side of the land phase: 39 equations for one landscape unit
// (three water stores in series, their carbon pools and 23 running totals).
// Time is in days; flows are m3/s per km2, volumes m3 per km2, carbon kg per
// km2, the derived concentrations kg per m3. 86400 turns a flow per second
// into a volume per day.
//
// This runs five times per integration step for every unit and day, so it
// reads plain arrays prepared once per unit and day and allocates nothing.
// The fast form only computes; after the day the caller tests the
// floating-point flags and, on a fault, integrates the day again with the
// checked form, which tests the flags after every guarded block and throws
// the EqnException naming the block (or a FloatingPointError for a fault
// outside the blocks).

#include <cmath>

#include "CCellPar.h"
#include "CSubPar.h"
#include "EqnException.h"
#include "FloatingPointError.h"

namespace land {

// The land state vector.
enum State : int {
  DirectRunoffFlow,
  OrganicFlow,
  MineralFlow,
  DirectRunoffVolume,
  OrganicVolume,  // drainage volume
  MineralVolume,
  PDC,
  OrganicFastSOC,
  OrganicDOC,
  OrganicDIC,
  MineralFastSOC,
  MineralDOC,
  MineralDIC,
  // Running totals.
  TotalWaterIn,
  TotalWaterOut,  // to the reach
  TotalPDCIn,
  TotalPDCStore,  // PDC store over time
  TotalFertiliserIn,
  TotalDOCOut,  // to the reach
  TotalDICOut,  // to the reach
  TotalOrganicPDCtoDOC,
  TotalOrganicToMineralDOC,
  TotalMineralDOCOut,
  TotalOrganicDICOut,
  TotalOrganicToMineralDIC,
  TotalMineralDICOut,
  TotalOrganicDOCtoSOC,
  TotalOrganicSOCtoDOC,
  TotalOrganicDOCtoDIC,
  TotalOrganicSOCtoDIC,
  TotalOrganicPDCtoDIC,
  TotalMineralDOCtoSOC,
  TotalMineralSOCtoDOC,
  TotalMineralDOCtoDIC,
  TotalMineralSOCtoDIC,
  TotalOrganicPDCtoSOC,
  DirectRunoffDOC,
  OrganicSlowSOC,
  MineralSlowSOC,
  StateCount
};
inline constexpr int kFirstTotal = TotalWaterIn;
inline constexpr int kTotalCount = TotalOrganicPDCtoSOC - TotalWaterIn + 1;  // 23

// The input vector, filled by the daily drivers before each integration.
enum Input : int {
  WaterInput = 0,           // I0: HER as a flow, input of the organic layer
  TemperatureResponse = 1,  // I1
  OrganicRetention = 2,     // I2: H3
  MineralRetention = 3,     // I3: H4
  PDCInput = 4,             // I4, per day
  LitterInput = 5,          // I5: fertiliser or litter, per day
  MoistureResponse = 6,     // I6
  DirectRunoffInput = 19,   // I19: water input less infiltration, as a flow
  OrganicLatch = 23,        // I23: wet days since the soil was dry, at most P31
  MineralLatch = 24,        // I24: at most P34
  Deposition = 26,          // I26, per day
  InputCount = 29
};

// Scratch vector of the equations: the concentrations of each evaluation.
enum Derived : int {
  OrganicDOCConcentration,
  OrganicDICConcentration,
  MineralDOCConcentration,
  MineralDICConcentration,
  DerivedCount = 23
};

// The guarded blocks, in evaluation order, with the code and name that an
// EqnException from each carries.
enum Block : int {
  BlockDirectRunoff,
  BlockOrganicFlow,
  BlockMineralFlow,
  BlockDirectRunoffVolume,
  BlockOrganicVolume,
  BlockMineralVolume,
  BlockPDC,
  BlockDirectRunoffDOC,
  BlockOrganicFastSOC,
  BlockOrganicSlowSOC,
  BlockOrganicDOC,
  BlockOrganicDIC,
  BlockMineralFastSOC,
  BlockMineralSlowSOC,
  BlockMineralDOC,
  BlockMineralDIC,
  BlockCount
};

struct EquationName {
  int code;
  const char* name;
};

inline constexpr EquationName kEquations[BlockCount] = {
    {100, "direct runoff"},
    {101, "organic layer flow"},
    {102, "mineral layer flow"},
    {113, "Direct runoff water volume change"},
    {111, "Organic layer drainage volume change"},
    {112, "Mineral layer drainage volume change"},
    {109, "PDC in the organic layer"},
    {109, "PDC in the organic layer"},
    {109, "SOC in the organic layer"},
    {109, "SOC in the organic layer"},
    {109, "DOC in the organic layer"},
    {109, "DIC in the organic layer"},
    {109, "SOC in the mineral layer"},
    {109, "SOC in the mineral layer"},
    {109, "DOC in the mineral layer"},
    {109, "DIC in the mineral layer"},
};

inline constexpr const char* kPhase = "land";

// Below this water volume (m3 per km2) the direct-runoff store is empty: a
// drying store leaves a rounding residue whose sign depends on the last bit.
inline constexpr double kEmptyRunoffVolume = 0.0001;

// The shorthands that depend only on the day's inputs and the parameters.
// Each is a function so that the fast form, which takes them once per unit
// and day, and the checked form, which forms them in every evaluation, get
// the same values.
inline double RateFactor(const double* in) {  // R: the organic layer's; mineral rates use I1
  return in[TemperatureResponse] * in[MoistureResponse];
}
// DOC to SOC rates, raised by deposition.
inline double OrganicDocToSoc(const double* in, const double* p) {
  using P = CCellPar::Param;
  return p[P::OrganicDOCtoSOC] + p[P::OrganicB1] * std::pow(in[Deposition], p[P::OrganicB2]);
}
inline double MineralDocToSoc(const double* in, const double* p) {
  using P = CCellPar::Param;
  return p[P::MineralDOCtoSOC] + p[P::MineralB1] * std::pow(in[Deposition], p[P::MineralB2]);
}
// Enzymatic latch activity: 1 while dry, 0 once the return time is reached.
inline double OrganicLatchActivity(const double* in, const double* p) {
  return 1.0 - in[OrganicLatch] / p[CCellPar::Param::OrganicReturnTime];
}
inline double MineralLatchActivity(const double* in, const double* p) {
  return 1.0 - in[MineralLatch] / p[CCellPar::Param::MineralReturnTime];
}

struct DayFactors {
  double R = 0.0, KO = 0.0, KM = 0.0, AO = 0.0, AM = 0.0;
};

inline DayFactors ComputeDayFactors(const double* in, const double* p) {
  DayFactors f;
  f.R = RateFactor(in);
  f.KO = OrganicDocToSoc(in, p);
  f.KM = MineralDocToSoc(in, p);
  f.AO = OrganicLatchActivity(in, p);
  f.AM = MineralLatchActivity(in, p);
  return f;
}

// What one evaluation reads: the input vector, the unit's working parameters
// and hydrology, the sub-catchment's parameters, the day factors (fast form
// only; computed from the same inputs and parameters), and the derived vector
// it writes.
struct RhsContext {
  const double* inputs = nullptr;        // InputCount
  const double* parameters = nullptr;    // CCellPar::Param::Count
  const double* hydrology = nullptr;     // CCellPar::Hydro::Count
  const double* subCatchment = nullptr;  // CSubPar::Param::Count
  double* derived = nullptr;             // DerivedCount
  const DayFactors* day = nullptr;
};

namespace detail {

// Shorthands that a block may use; a fault while one is formed is charged to
// the first block that uses it.
enum Shorthand : unsigned {
  UsesR = 1u << 0,
  UsesE = 1u << 1,
  UsesF = 1u << 2,
  UsesLO = 1u << 3,
  UsesLM = 1u << 4,
  UsesKO = 1u << 5,
  UsesKM = 1u << 6,
  UsesAO = 1u << 7,
  UsesAM = 1u << 8,
  UsesXO = 1u << 9,
  UsesXM = 1u << 10,
};

// Checked form only: tests the flags after one shorthand.
template <bool Checked>
inline void NoteShorthand(unsigned& faulted, unsigned bit) {
  if constexpr (Checked) {
    if (fpe::Raised()) faulted |= bit;
    fpe::Clear();
  }
}

// Checked form only: a fault in the block, or in a shorthand it used, throws
// the block's exception with its operands.
template <bool Checked>
inline void GuardBlock(Block block, unsigned uses, unsigned faulted, double op0, double op1, double op2) {
  if constexpr (Checked) {
    if (fpe::Raised() || (faulted & uses) != 0)
      throw EqnException(kEquations[block].code, kPhase, kEquations[block].name, op0, op1, op2);
  }
}

template <bool Checked>
inline void GuardOutside(const char* where) {
  if constexpr (Checked) {
    if (fpe::Raised()) throw FloatingPointError(where);
  }
}

}  // namespace detail

// Evaluates the 39 derivatives of state s into ds. Each formula keeps its
// written order of operations.
template <bool Checked>
inline void Equations(const double* s, double* ds, const RhsContext& c) {
  using P = CCellPar::Param;
  using H = CCellPar::Hydro;
  using S = CSubPar::Param;
  using namespace detail;
  const double* const in = c.inputs;
  const double* const p = c.parameters;
  const double* const h = c.hydrology;
  const double* const sub = c.subCatchment;

  // A fault from the integrator's own arithmetic comes before this call.
  detail::GuardOutside<Checked>("land-phase integration");

  const double I0 = in[WaterInput];
  const double I1 = in[TemperatureResponse];
  const double I2 = in[OrganicRetention];
  const double I3 = in[MineralRetention];
  const double I4 = in[PDCInput];
  const double I5 = in[LitterInput];
  const double I19 = in[DirectRunoffInput];

  const double S0 = sub[S::BaseFlowIndex];
  const double S1 = sub[S::ThresholdSoilZoneFlow];
  const double S2 = sub[S::CO2Saturation];
  const double S6 = sub[S::RainfallExcess];

  const double s0 = s[DirectRunoffFlow], s1 = s[OrganicFlow], s2 = s[MineralFlow];
  const double s3 = s[DirectRunoffVolume], s4 = s[OrganicVolume], s5 = s[MineralVolume];
  const double s6 = s[PDC], s7 = s[OrganicFastSOC], s8 = s[OrganicDOC], s9 = s[OrganicDIC];
  const double s10 = s[MineralFastSOC], s11 = s[MineralDOC], s12 = s[MineralDIC];
  const double s36 = s[DirectRunoffDOC], s37 = s[OrganicSlowSOC], s38 = s[MineralSlowSOC];

  // 1. Concentrations of the two soil layers (kg per m3).
  const double VO = s4 + I2;  // organic drainage plus retention volume
  const double VM = s5 + I3;
  double C0 = 0.0, C1 = 0.0, C2 = 0.0, C3 = 0.0;
  if (VO > 0) {
    C0 = s8 / VO;
    C1 = s9 / VO;
  }
  if (VM > 0) {
    C2 = s11 / VM;
    C3 = s12 / VM;
  }
  c.derived[OrganicDOCConcentration] = C0;
  c.derived[OrganicDICConcentration] = C1;
  c.derived[MineralDOCConcentration] = C2;
  c.derived[MineralDICConcentration] = C3;
  detail::GuardOutside<Checked>("land-phase concentrations");

  // 2. Shorthands.
  unsigned faulted = 0;
  double R, KO, KM, AO, AM;
  if constexpr (Checked) {
    R = RateFactor(in);
    NoteShorthand<Checked>(faulted, UsesR);
    KO = OrganicDocToSoc(in, p);
    NoteShorthand<Checked>(faulted, UsesKO);
    KM = MineralDocToSoc(in, p);
    NoteShorthand<Checked>(faulted, UsesKM);
    AO = OrganicLatchActivity(in, p);
    NoteShorthand<Checked>(faulted, UsesAO);
    AM = MineralLatchActivity(in, p);
    NoteShorthand<Checked>(faulted, UsesAM);
  } else {
    R = c.day->R;
    KO = c.day->KO;
    KM = c.day->KM;
    AO = c.day->AO;
    AM = c.day->AM;
  }
  const double F = s1 > S1 ? S1 : s1;        // organic flow up to the threshold
  const double E = s1 > S1 ? s1 - S1 : 0.0;  // above it, to the direct runoff store
  NoteShorthand<Checked>(faulted, UsesE | UsesF);
  // DIC limiters: both use the organic layer's DIC concentration.
  const double LO = (p[P::OrganicDICMax] - C1) / p[P::OrganicDICMax];
  NoteShorthand<Checked>(faulted, UsesLO);
  const double LM = (p[P::MineralDICMax] - C1) / p[P::MineralDICMax];
  NoteShorthand<Checked>(faulted, UsesLM);
  // Exchange from the slow to the fast SOC pool.
  const double XO = 1e-6 * p[P::OrganicPartitioningRate] *
                    (s37 / (1.0 - p[P::OrganicFastPoolFraction]) - s7 / p[P::OrganicFastPoolFraction]);
  NoteShorthand<Checked>(faulted, UsesXO);
  const double XM = 1e-6 * p[P::MineralPartitioningRate] *
                    (s38 / (1.0 - p[P::MineralFastPoolFraction]) - s10 / p[P::MineralFastPoolFraction]);
  NoteShorthand<Checked>(faulted, UsesXM);

  const bool dicO = C1 > 0;  // the DIC terms of the pools depend on it
  const unsigned lo = dicO ? UsesLO : 0u;
  const unsigned lm = dicO ? UsesLM : 0u;

  const double P0 = p[P::OrganicPDCtoSOC], P1 = p[P::OrganicPDCtoDIC];
  const double P2 = p[P::OrganicPDCtoDOC], P3 = p[P::OrganicSOCtoDOC];
  const double P4 = p[P::OrganicSOCtoDIC], P6 = p[P::OrganicDOCtoDIC];
  const double P7 = p[P::MineralSOCtoDOC], P8 = p[P::MineralSOCtoDIC];
  const double P10 = p[P::MineralDOCtoDIC], P11 = p[P::OrganicCO2Transfer];
  const double P29 = p[P::MineralDICMax], P30 = p[P::MineralCO2Transfer];
  const double P32 = p[P::OrganicLatchRate], P35 = p[P::MineralLatchRate];
  const double P44 = p[P::DirectRunoffPDCtoDOC];
  const double H0 = h[H::DirectRunoffTimeConstant];
  const double H1 = h[H::OrganicTimeConstant];
  const double H2 = h[H::MineralTimeConstant];

  // 3. The guarded blocks.
  ds[DirectRunoffFlow] = (S6 * I19 + E - s0) / H0;
  GuardBlock<Checked>(BlockDirectRunoff, UsesE, faulted, s0, s3, H0);

  ds[OrganicFlow] = (I0 - s1) / H1;
  GuardBlock<Checked>(BlockOrganicFlow, 0, faulted, s1, s4, H1);

  ds[MineralFlow] = (S0 * F - s2) / H2;
  GuardBlock<Checked>(BlockMineralFlow, UsesF, faulted, s2, s5, H2);

  ds[DirectRunoffVolume] = (S6 * I19 + E - s0) * 86400;
  GuardBlock<Checked>(BlockDirectRunoffVolume, UsesE, faulted, s0, s3, I0);

  ds[OrganicVolume] = (I0 - s1) * 86400;
  GuardBlock<Checked>(BlockOrganicVolume, 0, faulted, s1, s4, I0);

  ds[MineralVolume] = (S0 * F - s2) * 86400;
  GuardBlock<Checked>(BlockMineralVolume, UsesF, faulted, s2, s5, I0);

  // PDC loses to DOC without the moisture factor (P2 s6 I1); what it loses
  // to DIC reaches no pool.
  {
    double d = I4 + I5 - P0 * s6 * R - P2 * s6 * I1;
    if (dicO) d = d - LO * P1 * s6 * R;
    ds[PDC] = d;
  }
  GuardBlock<Checked>(BlockPDC, UsesR | lo, faulted, s0, VO, I0);

  // Direct runoff DOC: organic DOC carried by the flow above the threshold
  // (divided by V_O itself), and, while the store holds water, the PDC
  // turned to DOC in it and the DOC its outflow carries.
  {
    double d = 0.0;
    if (s1 > S1) d = d + (s1 - S1) * s8 * 86400 / VO;
    if (s3 > kEmptyRunoffVolume) {
      d = d + (P44 * s6 * I1 - s0 * s36 * 86400 / s3);
      ds[PDC] = ds[PDC] - P44 * s6 * I1;
    }
    ds[DirectRunoffDOC] = d;
  }
  GuardBlock<Checked>(BlockDirectRunoffDOC, 0, faulted, s0, VO, I0);

  {
    double d = KO * R * s8 - P3 * R * s7 - P32 * AO * s7 * R + XO;
    if (dicO) d = d - LO * P4 * s7 * R;
    ds[OrganicFastSOC] = d;
  }
  GuardBlock<Checked>(BlockOrganicFastSOC, UsesKO | UsesR | UsesAO | UsesXO | lo, faulted, s0, VO, I0);

  {
    double d = P0 * s6 * R - XO;
    if (dicO) d = d - LO * P4 * s37 * R;
    ds[OrganicSlowSOC] = d;
  }
  GuardBlock<Checked>(BlockOrganicSlowSOC, UsesR | UsesXO | lo, faulted, s0, VO, I0);

  {
    double d = P32 * AO * s7 * R + P3 * R * s7 + P2 * s6 * R - KO * R * s8;
    if (dicO) d = d - LO * P6 * s8 * R;
    if (C0 > 0) d = d - 86400 * C0 * s1;
    ds[OrganicDOC] = d;
  }
  GuardBlock<Checked>(BlockOrganicDOC, UsesAO | UsesR | UsesKO | lo, faulted, s0, VO, I0);

  // Gas exchange divides the DIC amount by the volume less the saturation
  // concentration.
  {
    double d = 0.0;
    if (dicO) d = d + (LO * P6 * s8 * R + LO * P4 * s7 * R + LO * P4 * s37 * R - 86400 * C1 * s1);
    if (VO > 0) d = d - P11 * s9 / (VO - S2);
    ds[OrganicDIC] = d;
  }
  GuardBlock<Checked>(BlockOrganicDIC, dicO ? (UsesR | UsesLO) : 0u, faulted, s0, VO, I0);

  {
    double d = KM * I1 * s11 - P7 * I1 * s10 - P35 * AM * s10 * I1 + XM;
    if (dicO) d = d - LM * P8 * s10 * I1;
    ds[MineralFastSOC] = d;
  }
  GuardBlock<Checked>(BlockMineralFastSOC, UsesKM | UsesAM | UsesXM | lm, faulted, s0, VM, I0);

  {
    double d = -XM;
    if (dicO) d = d - LM * P8 * s38 * I1;
    ds[MineralSlowSOC] = d;
  }
  GuardBlock<Checked>(BlockMineralSlowSOC, UsesXM | lm, faulted, s0, VM, I0);

  {
    double d = 86400 * (S0 * F * C0 - s2 * C2) + P7 * I1 * s10 - KM * I1 * s11 + P35 * AM * s10 * I1;
    if (dicO) d = d - LM * P10 * s11 * I1;
    ds[MineralDOC] = d;
  }
  GuardBlock<Checked>(BlockMineralDOC, UsesF | UsesKM | UsesAM | lm, faulted, s0, VM, I0);

  // The mineral DIC production and gas exchange have no condition.
  ds[MineralDIC] = LM * P8 * s10 * I1 + LM * P8 * s38 * I1 + LM * P10 * s11 * I1 + 86400 * (S0 * F * C1 - s2 * C3) -
                   P30 * s12 / (VM - S2);
  GuardBlock<Checked>(BlockMineralDIC, UsesLM | UsesF, faulted, s0, VM, I0);

  // 4. Running totals, outside any guard.
  ds[TotalWaterIn] = (S6 * I19 + I0) * 86400;
  ds[TotalWaterOut] = ((1 - S0) * F + s2 + s0) * 86400;
  ds[TotalPDCIn] = I4;
  ds[TotalPDCStore] = s6;
  ds[TotalFertiliserIn] = I5;
  {
    double d = (1 - S0) * F * s8 * 86400 / VO + s2 * s11 * 86400 / VM;
    if (s3 > kEmptyRunoffVolume) d = d + s0 * s36 * 86400 / s3;
    ds[TotalDOCOut] = d;
  }
  ds[TotalDICOut] = (1 - S0) * F * s9 * 86400 / VO + s2 * s12 * 86400 / VM;
  ds[TotalOrganicPDCtoDOC] = P2 * s6 * R;
  ds[TotalOrganicToMineralDOC] = S0 * 86400 * C0 * s1;
  ds[TotalMineralDOCOut] = 86400 * C2 * s2;
  ds[TotalOrganicDICOut] = (C1 - S2) * P11 + 86400 * C1 * F;
  ds[TotalOrganicToMineralDIC] = S0 * 86400 * C1 * s1;
  ds[TotalMineralDICOut] = 86400 * C3 * s2;
  ds[TotalOrganicDOCtoSOC] = KO * R * s8;
  ds[TotalOrganicSOCtoDOC] = P3 * R * s7;
  ds[TotalOrganicDOCtoDIC] = LO * P6 * s8 * R;
  ds[TotalOrganicSOCtoDIC] = LO * P4 * s7 * R;
  ds[TotalOrganicPDCtoDIC] = LO * P1 * s6 * R;
  ds[TotalMineralDOCtoSOC] = KM * I1 * s11;
  ds[TotalMineralSOCtoDOC] = P7 * I1 * s10;
  ds[TotalMineralDOCtoDIC] = (P29 - C3) / P29 * P10 * s11 * I1;
  ds[TotalMineralSOCtoDIC] = (P29 - C3) / P29 * P8 * s10 * I1;
  ds[TotalOrganicPDCtoSOC] = P0 * s6 * R;
  if constexpr (Checked) {
    if (fpe::Raised() || faulted != 0) throw FloatingPointError("land-phase running totals");
  }
}

}  // namespace land

// The land phase's right-hand side: reads s0..s38 from y, writes ds0..ds38
// into work. The fast form (context.day must hold the day factors of the
// context's inputs and parameters); see land::Equations<true> for the checked
// one.
inline void LandPhaseDerivatives(const double* y, double* work, const land::RhsContext& context) {
  land::Equations<false>(y, work, context);
}
