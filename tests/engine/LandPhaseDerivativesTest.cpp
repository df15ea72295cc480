/*
 * Tests the land phase's right-hand side through a Unit fixture that holds every input, parameter,
 * hydrology and sub-catchment array, plus the state and its derivatives, and evaluates them with
 * either the fast LandPhaseDerivatives or the checked land::Equations<true>. The tests compare
 * water and carbon balances against the running totals. They cover edge cases at the flow
 * threshold and with empty stores or pools, and check that the two forms give identical results.
 * Parameterised cases then break one value each and expect the checked form to throw an
 * EqnException naming the equation, its code and its operands. Each evaluation rebuilds the
 * context, so changes to in or p reach the day factors.
 */
#include "LandPhaseDerivatives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "FloatingPointError.h"

namespace {

using P = CCellPar::Param;
using H = CCellPar::Hydro;
using S = CSubPar::Param;

// One landscape unit with every store and pool filled and every rate set,
// so that each term of each equation is active.
struct Unit {
  std::array<double, land::InputCount> in{};
  std::array<double, P::Count> p{};
  std::array<double, H::Count> h{};
  std::array<double, S::Count> sub{};
  // Outputs the equations write besides the derivatives, such as the organic DIC concentration
  // checked at the end of CheckedAndFastFormsAgree.
  std::array<double, land::DerivedCount> derived{};
  std::array<double, land::StateCount> s{};
  // All seven arrays are value-initialised to zero, so any entry the constructor does not set
  // takes part as 0.
  std::array<double, land::StateCount> ds{};

  Unit() {
    // The loop below writes p[0] through p[OrganicCO2Transfer] from these twelve values in order,
    // so that index must be at most 11.
    const double rates[] = {0.01, 0.002, 0.03, 0.004, 0.0015, 0.02, 0.006, 0.003, 0.001, 0.025, 0.005, 0.07};
    for (unsigned i = 0; i <= P::OrganicCO2Transfer; ++i) p[i] = rates[i];
    p[P::OrganicDICMax] = 10.0;
    p[P::MineralDICMax] = 12.0;
    p[P::MineralCO2Transfer] = 0.04;
    p[P::OrganicReturnTime] = 30.0;
    p[P::OrganicLatchRate] = 0.01;
    p[P::MineralReturnTime] = 20.0;
    p[P::MineralLatchRate] = 0.02;
    p[P::OrganicB1] = 0.1;
    p[P::OrganicB2] = 0.5;
    p[P::MineralB1] = 0.2;
    p[P::MineralB2] = 0.7;
    p[P::DirectRunoffPDCtoDOC] = 0.02;
    p[P::OrganicFastPoolFraction] = 0.3;
    p[P::OrganicPartitioningRate] = 0.5;
    p[P::MineralFastPoolFraction] = 0.4;
    p[P::MineralPartitioningRate] = 0.6;
    // Assigns h in enumerator order; a braced list shorter than H::Count would leave the rest
    // zero.
    h = {1.0, 5.0, 20.0, 1000.0, 5000.0};
    sub[S::BaseFlowIndex] = 0.6;
    sub[S::ThresholdSoilZoneFlow] = 0.025;
    sub[S::CO2Saturation] = 0.0005;
    sub[S::RainfallExcess] = 0.3;
    in[land::WaterInput] = 0.02;
    in[land::TemperatureResponse] = 1.1;
    in[land::OrganicRetention] = 1000.0;
    in[land::MineralRetention] = 5000.0;
    in[land::PDCInput] = 1.0;
    in[land::LitterInput] = 2.0;
    in[land::MoistureResponse] = 0.8;
    in[land::DirectRunoffInput] = 0.01;
    in[land::OrganicLatch] = 3.0;
    in[land::MineralLatch] = 5.0;
    in[land::Deposition] = 4.0;
    // Organic flow 0.03 is above the threshold 0.025, so by default the excess path to the direct
    // runoff store is active (excess 0.005).
    s[land::DirectRunoffFlow] = 0.01;
    s[land::OrganicFlow] = 0.03;
    s[land::MineralFlow] = 0.02;
    s[land::DirectRunoffVolume] = 800.0;
    s[land::OrganicVolume] = 2000.0;
    s[land::MineralVolume] = 40000.0;
    s[land::PDC] = 100.0;
    s[land::OrganicFastSOC] = 500.0;
    s[land::OrganicDOC] = 20.0;
    s[land::OrganicDIC] = 2.0;
    s[land::MineralFastSOC] = 1000.0;
    s[land::MineralDOC] = 50.0;
    s[land::MineralDIC] = 10.0;
    s[land::DirectRunoffDOC] = 5.0;
    s[land::OrganicSlowSOC] = 1200.0;
    s[land::MineralSlowSOC] = 1500.0;
  }

  // Kept as a member because the returned context holds its address, so the Unit must outlive any
  // context it hands out.
  land::DayFactors day;
  land::RhsContext Context() {
    // Recomputed on every call, so a test that edits in or p before Evaluate gets day factors that
    // match the edit.
    day = land::ComputeDayFactors(in.data(), p.data());
    return {in.data(), p.data(), h.data(), sub.data(), derived.data(), &day};
  }
  void Evaluate() {
    const land::RhsContext c = Context();
    LandPhaseDerivatives(s.data(), ds.data(), c);
  }
  void EvaluateChecked() {
    const land::RhsContext c = Context();
    // Clears the floating-point flags first, so that only a fault raised by this evaluation
    // counts.
    fpe::Clear();
    land::Equations<true>(s.data(), ds.data(), c);
  }
  // Concentration denominator of the organic layer: stored volume plus retention, 2000 + 1000 =
  // 3000 by default.
  double VO() const { return s[land::OrganicVolume] + in[land::OrganicRetention]; }
  // Mineral counterpart: 40000 + 5000 = 45000 by default.
  double VM() const { return s[land::MineralVolume] + in[land::MineralRetention]; }
};

TEST(LandPhaseDerivatives, WaterLeavingTheStoresMatchesTheRunningTotals) {
  // Every drop that leaves the organic layer goes to the mineral layer, the
  // direct runoff store or the reach, whether the flow is above the
  // threshold or not.
  for (double organicFlow : {0.01, 0.025, 0.08}) {
    // Flows 0.01, 0.025 and 0.08 cover below, exactly at and above the 0.025 threshold.
    Unit u;
    u.s[land::OrganicFlow] = organicFlow;
    u.Evaluate();
    // Sum of the three volume derivatives; it must equal net inflow minus outflow as the totals
    // record it.
    const double stored = u.ds[land::DirectRunoffVolume] + u.ds[land::OrganicVolume] + u.ds[land::MineralVolume];
    EXPECT_NEAR(stored, u.ds[land::TotalWaterIn] - u.ds[land::TotalWaterOut], 1e-9) << "organic flow " << organicFlow;
  }
}

// The carbon stores of a unit, PDC to the direct runoff DOC.
constexpr int kCarbonStores[] = {land::PDC,        land::OrganicFastSOC, land::OrganicSlowSOC, land::OrganicDOC,
                                 land::OrganicDIC, land::MineralFastSOC, land::MineralSlowSOC, land::MineralDOC,
                                 land::MineralDIC, land::DirectRunoffDOC};

TEST(LandPhaseDerivatives, CarbonMovedBetweenStoresIsNeitherMadeNorLost) {
  // Every process is active: organic flow above the threshold, water in the
  // direct runoff store, organic DIC, deposition, wet-soil latches, a soil
  // moisture response below 1. Carbon that moves between the stores
  // cancels; what the unit gains or loses is what the running totals record
  // (PDC and litter in; DOC and DIC to the reach; PDC to DIC, which reaches
  // no store), less what no total records: the gas exchange of both layers,
  // the DIC carried by the organic flow above the threshold, and the PDC
  // the organic layer loses to DOC at the temperature rate alone, beyond
  // the DOC it gains at the combined rate (total 20).
  for (double organicFlow : {0.03, 0.02}) {  // above and below the threshold
    Unit u;
    u.s[land::OrganicFlow] = organicFlow;
    u.Evaluate();
    double change = 0.0;
    // Sums the derivatives of all ten carbon stores, so transfers between stores cancel out.
    for (int i : kCarbonStores) change += u.ds[i];

    const double S0 = u.sub[S::BaseFlowIndex], S2 = u.sub[S::CO2Saturation];
    // C1 = 2 / 3000 with the default organic DIC and volume.
    const double C1 = u.s[land::OrganicDIC] / u.VO();
    // 0.03 − 0.025 = 0.005 in the first pass and 0 in the second, which switches dicAbove on and
    // off.
    const double above = std::max(0.0, organicFlow - u.sub[S::ThresholdSoilZoneFlow]);
    // Gas exchange of the organic layer, 0.07 × 2 / (3000 − 0.0005); no running total records it.
    const double organicExchange = u.p[P::OrganicCO2Transfer] * u.s[land::OrganicDIC] / (u.VO() - S2);
    const double mineralExchange = u.p[P::MineralCO2Transfer] * u.s[land::MineralDIC] / (u.VM() - S2);
    // Seconds per day times excess flow times concentration: 86400 × 0.005 × 2/3000 = 0.288 in the
    // first pass.
    const double dicAbove = 86400.0 * above * C1;
    const double moisture = u.in[land::MoistureResponse];
    // The total records PDC to DOC at rate × temperature × moisture, but PDC loses it at rate ×
    // temperature; the difference is total × (1/0.8 − 1) = total × 0.25.
    const double pdcBeyondTotal = u.ds[land::TotalOrganicPDCtoDOC] * (1.0 / moisture - 1.0);
    // Carbon the totals count as entering (PDC and fertiliser) minus what leaves to the reach or
    // to DIC outside the stores.
    const double recorded = u.ds[land::TotalPDCIn] + u.ds[land::TotalFertiliserIn] - u.ds[land::TotalDOCOut] -
                            u.ds[land::TotalDICOut] - u.ds[land::TotalOrganicPDCtoDIC];
    EXPECT_NEAR(change, recorded - organicExchange - mineralExchange - dicAbove - pdcBeyondTotal, 1e-9)
        << "organic flow " << organicFlow;
    // All three untracked terms must be non-zero, so the balance really exercises each of them.
    EXPECT_GT(organicExchange * mineralExchange * pdcBeyondTotal, 0.0);
    // dicAbove must be positive exactly when the flow is above the threshold.
    EXPECT_EQ(dicAbove > 0.0, organicFlow > u.sub[S::ThresholdSoilZoneFlow]);
  }
}

TEST(LandPhaseDerivatives, FlowAtTheThresholdSendsNothingToTheDirectRunoffStore) {
  Unit u;
  // At the threshold the excess is zero, so no organic water, and no DOC with it, goes to the
  // direct runoff store.
  u.s[land::OrganicFlow] = u.sub[S::ThresholdSoilZoneFlow];
  u.s[land::DirectRunoffVolume] = 0.0;  // no PDC to DOC in the store either
  u.Evaluate();
  const double s0 = u.s[land::DirectRunoffFlow];
  // With no excess only rainfall excess feeds the store: (0.3 × 0.01 − 0.01) / 1 = −0.007.
  EXPECT_DOUBLE_EQ(u.ds[land::DirectRunoffFlow], (u.sub[S::RainfallExcess] * u.in[land::DirectRunoffInput] - s0) /
                                                     u.h[H::DirectRunoffTimeConstant]);
  // The mineral flow relaxes toward the base-flow share of the capped organic flow: (0.6 × 0.025 −
  // 0.02) / 20 = −0.00025.
  EXPECT_DOUBLE_EQ(
      u.ds[land::MineralFlow],
      (u.sub[S::BaseFlowIndex] * u.s[land::OrganicFlow] - u.s[land::MineralFlow]) / u.h[H::MineralTimeConstant]);
  // Exact zero: with no excess and an empty store, no term adds or removes direct runoff DOC.
  EXPECT_EQ(u.ds[land::DirectRunoffDOC], 0.0);

  // 0.026 gives an excess of 0.001, which carries organic DOC into the store.
  u.s[land::OrganicFlow] += 0.001;  // just above: organic DOC reaches the store
  u.Evaluate();
  EXPECT_GT(u.ds[land::DirectRunoffDOC], 0.0);
}

TEST(LandPhaseDerivatives, WithoutOrganicDicNoPoolLosesCarbonToDic) {
  Unit u;
  // With C1 zero every DIC-producing term in the pools is switched off.
  u.s[land::OrganicDIC] = 0.0;  // C1 = 0
  u.Evaluate();
  // Copy of the derivatives to compare against after the DIC rates are tripled.
  const auto before = u.ds;
  EXPECT_EQ(before[land::OrganicDIC], 0.0);

  // The DIC rates then change no pool but the mineral DIC, and the totals
  // that count DIC production whatever C1 is.
  for (int rate :
       {P::OrganicPDCtoDIC, P::OrganicSOCtoDIC, P::OrganicDOCtoDIC, P::MineralSOCtoDIC, P::MineralDOCtoDIC})
    u.p[rate] *= 3.0;
  // Pools other than mineral DIC must not change at all, because their DIC terms all depend on C1
  // > 0.
  u.Evaluate();
  for (int i : {land::PDC, land::OrganicFastSOC, land::OrganicSlowSOC, land::OrganicDOC, land::OrganicDIC,
                land::MineralFastSOC, land::MineralSlowSOC, land::MineralDOC})
    EXPECT_EQ(u.ds[i], before[i]) << "state " << i;
  // Mineral DIC still changes, since its gains from the mineral pools do not depend on C1.
  EXPECT_NE(u.ds[land::MineralDIC], before[land::MineralDIC]);
  for (int i : {land::TotalOrganicDOCtoDIC, land::TotalOrganicSOCtoDIC, land::TotalOrganicPDCtoDIC,
                land::TotalMineralDOCtoDIC, land::TotalMineralSOCtoDIC})
    EXPECT_NEAR(u.ds[i], 3.0 * before[i], 1e-12 * std::fabs(before[i])) << "total " << i;
}

TEST(LandPhaseDerivatives, EmptyDirectRunoffStoreMakesNoDocAndSendsNone) {
  Unit u;
  u.s[land::DirectRunoffVolume] = 0.0;
  // Below the threshold as well, so no organic DOC reaches the store either.
  u.s[land::OrganicFlow] = 0.01;  // below the threshold
  u.Evaluate();
  const auto before = u.ds;
  EXPECT_EQ(before[land::DirectRunoffDOC], 0.0);
  // With an empty store, neither this DOC nor this rate may have any effect on the results.
  u.s[land::DirectRunoffDOC] = 77.0;
  u.p[P::DirectRunoffPDCtoDOC] = 0.5;
  u.Evaluate();
  EXPECT_EQ(u.ds[land::DirectRunoffDOC], 0.0);
  // No outflow from the empty store is added to the DOC sent to the reach.
  EXPECT_EQ(u.ds[land::TotalDOCOut], before[land::TotalDOCOut]);
  // PDC is not drawn into the empty store.
  EXPECT_EQ(u.ds[land::PDC], before[land::PDC]);
}

TEST(LandPhaseDerivatives, NoDepositionLeavesTheBaseDocToSocRate) {
  Unit u;
  u.in[land::Deposition] = 0.0;
  u.Evaluate();
  // Combined rate R = 1.1 × 0.8 = 0.88.
  const double R = u.in[land::TemperatureResponse] * u.in[land::MoistureResponse];
  // Without deposition the extra term of the DOC-to-SOC rate is zero, so the total is the base
  // rate × R × organic DOC.
  EXPECT_DOUBLE_EQ(u.ds[land::TotalOrganicDOCtoSOC], u.p[P::OrganicDOCtoSOC] * R * u.s[land::OrganicDOC]);
}

TEST(LandPhaseDerivatives, EmptyUnitOnlyExchangesDicWithTheAir) {
  Unit u;
  u.s.fill(0.0);
  // The retentions are kept so both layer volumes stay positive (1000 and 5000) and no
  // concentration divides by zero.
  const double I2 = u.in[land::OrganicRetention], I3 = u.in[land::MineralRetention];
  u.in.fill(0.0);
  u.in[land::OrganicRetention] = I2;
  u.in[land::MineralRetention] = I3;
  // The checked form is used, so any division by zero or overflow would throw.
  u.EvaluateChecked();  // and nothing faults
  for (int i = 0; i < land::StateCount; ++i) {
    if (i == land::TotalOrganicDICOut)
      EXPECT_DOUBLE_EQ(u.ds[i], -u.sub[S::CO2Saturation] * u.p[P::OrganicCO2Transfer]);
    else
      EXPECT_EQ(u.ds[i], 0.0) << "state " << i;
  }
}

TEST(LandPhaseDerivatives, CheckedAndFastFormsAgree) {
  Unit fast, checked;
  fast.Evaluate();
  checked.EvaluateChecked();
  // Compares whole arrays exactly, so the two forms must match bit for bit.
  EXPECT_EQ(fast.ds, checked.ds);
  EXPECT_EQ(fast.derived, checked.derived);
  // Organic DIC 2 over VO 3000.
  EXPECT_DOUBLE_EQ(fast.derived[land::OrganicDICConcentration], 2.0 / fast.VO());
}

// One fault case: make breaks a fresh Unit, code and equation are what the exception must carry,
// and operands rebuilds the first three expected operands from the broken Unit.
struct FaultCase {
  std::string name;
  std::function<void(Unit&)> make;
  int code;
  std::string equation;
  std::function<std::array<double, 3>(const Unit&)> operands;
};

// Lets the test framework print a case by its name.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LandPhaseFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(LandPhaseFaults, CheckedFormNamesTheEquation) {
  const FaultCase& c = GetParam();
  Unit u;
  c.make(u);

  // The fast form only raises the flags.
  fpe::Clear();
  u.Evaluate();
  // The fast form must not throw; it is checked only for the raised flag.
  EXPECT_TRUE(fpe::Raised());

  try {
    u.EvaluateChecked();
    // Reached only if the checked form returned normally.
    FAIL() << "no exception";
  } catch (const EqnException& e) {
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.equation, c.equation);
    EXPECT_EQ(e.phase, "land");
    EXPECT_EQ(e.timestep, 0);
    // The fault is counted once and reported at timestep 0.
    EXPECT_EQ(e.count, 1);
    const auto ops = c.operands(u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e.operands[i], ops[i]) << "operand " << i;
    // Only three operands are filled; slots 3 and 4 must hold −999 in every case.
    EXPECT_EQ(e.operands[3], -999.0);
    EXPECT_EQ(e.operands[4], -999.0);
  }
}

std::array<double, 3> OrganicOperands(const Unit& u) {
  // The operands organic-layer faults report: direct runoff flow, organic volume plus retention,
  // and water input.
  return {u.s[land::DirectRunoffFlow], u.VO(), u.in[land::WaterInput]};
}
std::array<double, 3> MineralOperands(const Unit& u) {
  return {u.s[land::DirectRunoffFlow], u.VM(), u.in[land::WaterInput]};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LandPhaseFaults,
    testing::Values(FaultCase{"ZeroDirectRunoffTimeConstant", [](Unit& u) { u.h[H::DirectRunoffTimeConstant] = 0.0; },
                              100, "direct runoff",
                              [](const Unit& u) -> std::array<double, 3> {
                                // A zero time constant divides the direct runoff flow equation by
                                // zero; the third operand is that constant.
                                return {u.s[land::DirectRunoffFlow], u.s[land::DirectRunoffVolume], 0.0};
                              }},
                    FaultCase{"TinyMineralTimeConstantOverflows",
                              [](Unit& u) { u.h[H::MineralTimeConstant] = 1e-320; }, 102, "mineral layer flow",
                              [](const Unit& u) -> std::array<double, 3> {
                                // Dividing by a subnormal divisor overflows the mineral flow
                                // derivative.
                                return {u.s[land::MineralFlow], u.s[land::MineralVolume], 1e-320};
                              }},
                    FaultCase{"FlowAboveThresholdWithoutOrganicVolume",
                              [](Unit& u) {
                                // Both zero, so VO = 0, and the above-threshold DIC term divides
                                // by zero.
                                u.in[land::OrganicRetention] = 0.0;
                                u.s[land::OrganicVolume] = 0.0;
                              },
                              109, "PDC in the organic layer", OrganicOperands},
                    FaultCase{"AbsurdPdcRateOverflows", [](Unit& u) { u.p[P::OrganicPDCtoSOC] = 1e308; }, 109,
                              "PDC in the organic layer", OrganicOperands},
                    FaultCase{"ZeroOrganicDicMaxWithOrganicDic", [](Unit& u) { u.p[P::OrganicDICMax] = 0.0; }, 109,
                              "PDC in the organic layer", OrganicOperands},
                    FaultCase{"ZeroOrganicReturnTime", [](Unit& u) { u.p[P::OrganicReturnTime] = 0.0; }, 109,
                              "SOC in the organic layer", OrganicOperands},
                    FaultCase{"OrganicVolumeEqualsSaturation", [](Unit& u) { u.sub[S::CO2Saturation] = u.VO(); }, 109,
                              "DIC in the organic layer", OrganicOperands},
                    FaultCase{"ZeroMineralDicMaxWithOrganicDic", [](Unit& u) { u.p[P::MineralDICMax] = 0.0; }, 109,
                              "SOC in the mineral layer", MineralOperands},
                    FaultCase{"ZeroMineralDicMaxWithoutOrganicDic",
                              [](Unit& u) {
                                // With C1 zero the guarded mineral SOC terms are skipped, so the
                                // fault moves to the mineral DIC equation, whose latch terms are
                                // not guarded.
                                u.p[P::MineralDICMax] = 0.0;
                                u.s[land::OrganicDIC] = 0.0;
                              },
                              109, "DIC in the mineral layer", MineralOperands},
                    FaultCase{"MineralFastPoolFractionOne", [](Unit& u) { u.p[P::MineralFastPoolFraction] = 1.0; },
                              109, "SOC in the mineral layer", MineralOperands}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(LandPhaseDerivatives, FaultOutsideTheBlocksIsNoEquationFault) {
  // P28 = 0 while C1 = 0: no block divides by it, the running totals do.
  Unit u;
  // Every equation block that divides by this maximum is guarded by C1 > 0, so the fault arises
  // only in the running totals.
  u.p[P::OrganicDICMax] = 0.0;
  u.s[land::OrganicDIC] = 0.0;
  // The checked evaluation must throw FloatingPointError.
  EXPECT_THROW(u.EvaluateChecked(), FloatingPointError);
}

}  // namespace
