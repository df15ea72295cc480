#include "ReachModel.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CInputSeries.h"
#include "CResultsSet.h"
#include "EqnException.h"
#include "FloatingPointError.h"
#include "support/Tolerance.h"

namespace {

using ReachIdx = CReachPar::Param;
using RiverInit = CRiverPar::Initial;
using RiverIdx = CRiverPar::Param;
using namespace results;

// Bed width 1, surface width 1 and depth 1 whatever the flow, Manning's n 1
// and slope 1: the cross-section is 1 m2, the wetted perimeter 3 m and the
// velocity (1/3)^(2/3) m/s. A reach as long as the water travels in a day,
// fed with its own outflow, then holds a steady volume of `length` m3 and
// flushes its masses at a rate of exactly 1 per day.
const double kVelocity = std::pow(1.0 / 3.0, 2.0 / 3.0);
const double kLength = 86400.0 * kVelocity;

struct Reach {
  int days;
  CParSet parSet;
  CReachPar reachPar;
  CSubPar subPar{1};
  CRiverPar riverPar;
  CInputSeries driving;
  std::vector<float> abstraction;
  std::vector<std::vector<float>> inputs;
  std::vector<float> next = std::vector<float>(6, 0.0f);
  std::vector<float> landFlow, landDoc, landDic;
  std::vector<std::string> messages;
  int progressCalls = 0;
  bool progressFaults = false;  // the progress call raises the division-by-zero flag
  std::unique_ptr<CResultsSet> results;

  explicit Reach(int n) : days(n), driving(n, kInputColumnCount, 1, "R1") {
    parSet.timeSteps = n;
    parSet.startDate = dateCl::Date(2, 27, 2004);
    parSet.landscapeUnitCount = 1;
    parSet.ResetLandscapeUnits();
    CParContainer& r = reachPar.parameters;
    r.Value(ReachIdx::Length) = kLength;
    r.Value(ReachIdx::Width) = 1.0;
    r.Value(ReachIdx::FlowA) = 1.0;
    r.Value(ReachIdx::FlowB) = 0.0;
    r.Value(ReachIdx::FlowC) = 1.0;
    r.Value(ReachIdx::FlowF) = 0.0;
    r.Value(ReachIdx::ManningN) = 1.0;
    r.Value(ReachIdx::Slope) = 1.0;
    reachPar.name = "Test reach";
    riverPar.initialValues.Value(RiverInit::Flow) = 1.0;
    riverPar.initialValues.Value(RiverInit::WaterTemperature) = 20.0;
    riverPar.parameters.Value(RiverIdx::WaterTemperatureLag) = 1.0;
    for (int d = 0; d < n; ++d) {
      driving.Value(kAirTemperature, d) = 20.0f;
      driving.Value(kSolarRadiation, d) = 10.0f;
    }
    abstraction.assign(n, 0.0f);
    inputs.assign(6, std::vector<float>(n, 0.0f));
    inputs[0].assign(n, static_cast<float>(kVelocity));  // inflow = steady outflow
    landFlow.assign(n, 0.25f);
    landDoc.assign(n, 1.5f);
    landDic.assign(n, 2.5f);
    results = std::make_unique<CResultsSet>(n, parSet, std::vector<int>{2004}, 1, 5);
  }

  ReachModel Run(bool first = true) {
    ReachModel model(parSet, subPar, reachPar, riverPar, results.get());
    model.Run(driving, abstraction, inputs, next, [this] { Progress(); }, &messages, first, landFlow, landDoc,
              landDic);
    return model;
  }
  void Progress() {
    ++progressCalls;
    if (progressFaults) std::feraiseexcept(FE_DIVBYZERO);
  }
  double Daily(int row, int d) const { return results->reachDaily[0].values[row][d]; }
  double Balance(int row, int d) const { return results->reachBalanceDaily[0].values[row][d]; }
};

TEST(ReachModel, SteadyReachFlushesMassesAtTheResidenceRate) {
  Reach r(6);
  r.riverPar.initialValues.Value(RiverInit::DOC) = 10.0;  // mg/l
  const double doc0 = 10.0 * kLength * 0.001;              // kg
  const double docIn = 3.0;                                // kg/day
  r.inputs[3].assign(6, static_cast<float>(docIn));
  r.Run();

  // The inflow is held in single precision, so the steady state holds to
  // float accuracy only.
  EXPECT_NEAR_REL(r.results->initialReachMasses[1], doc0, 1e-12);
  for (int d = 0; d < 6; ++d) {
    EXPECT_NEAR_REL(r.Daily(1, d), kLength, 1e-6) << d;
    EXPECT_NEAR_REL(r.Daily(0, d), kVelocity, 1e-6) << d;
    EXPECT_NEAR_REL(r.Daily(6, d), kVelocity, 1e-6) << d;
    EXPECT_NEAR_REL(r.Daily(7, d), 1.0, 1e-12) << d;
    EXPECT_NEAR_REL(r.Daily(8, d), 1.0, 1e-6) << d;
    EXPECT_EQ(r.Daily(5, d), 20.0);
    EXPECT_EQ(r.Daily(9, d), 0.25);
    EXPECT_EQ(r.Daily(10, d), 1.5);
    EXPECT_EQ(r.Daily(11, d), 2.5);
    EXPECT_EQ(r.Balance(0, d), r.Daily(0, d));
    EXPECT_EQ(r.Balance(1, d), r.Daily(1, d));
    EXPECT_EQ(r.Balance(2, d), r.Daily(8, d));
    // dDOC = in - DOC: DOC(t) = in + (DOC0 - in) e^-(t+1) at the end of day t.
    const double expected = docIn + (doc0 - docIn) * std::exp(-(d + 1.0));
    EXPECT_NEAR_REL(r.Balance(4, d), expected, 2e-3) << d;
    EXPECT_NEAR_REL(r.Daily(3, d), r.Balance(4, d) * 1000.0 / r.Daily(1, d), 1e-12) << d;
    EXPECT_EQ(r.Balance(10, d), docIn);  // DOC input term
  }
  EXPECT_EQ(r.progressCalls, 6);
  EXPECT_TRUE(r.messages.empty());
}

// The steady reach again, with PDC settling and DIC gas exchange each set to
// remove one flushing's worth (settling = PDC, exchange = DIC - V x
// saturation, in kg/day). At steady state, by hand:
//   PDC: litter in = outflow + settling = 2 PDC, so PDC = litter / 2;
//   DIC: in = DIC + (DIC - V s), so DIC = (in + V s) / 2 and the exchange is
//   (in - V s) / 2: a loss to the air above saturation, a gain below it.
TEST(ReachModel, SettlingAndGasExchangeHoldTheSteadyStateWorkedByHand) {
  struct Case {
    const char* name;
    double dicIn;              // kg/day
    double saturationVolume;  // V x saturation, kg
  } const cases[] = {
      {"above saturation: outgassing", 3.0, 0.0},
      {"below saturation: uptake", 3.0, 9.0},
  };
  const int days = 40;  // the masses relax at 2 per day
  const double volume = kLength;
  for (const Case& c : cases) {
    Reach r(days);
    CParContainer& p = r.reachPar.parameters;
    p.Value(ReachIdx::Area) = 2.0;
    p.Value(ReachIdx::LitterFallRate) = 0.05;  // 2 x 0.05 x 100 = 10 kg/day
    p.Value(ReachIdx::PDCSettlingVelocity) = volume / (2.0 * 1e6);
    p.Value(ReachIdx::DICTransferRate) = volume / 1000.0;
    r.subPar.parameters.Value(CSubPar::Param::CO2Saturation) = c.saturationVolume / volume;
    r.riverPar.initialValues.Value(RiverInit::PDC) = 1.0;
    r.riverPar.initialValues.Value(RiverInit::DIC) = 1.0;
    r.inputs[4].assign(days, static_cast<float>(c.dicIn));
    r.Run();

    const int last = days - 1;
    const double pdc = 10.0 / 2.0;
    const double dic = (c.dicIn + c.saturationVolume) / 2.0;
    const double exchange = (c.dicIn - c.saturationVolume) / 2.0;
    SCOPED_TRACE(c.name);
    EXPECT_NEAR_REL(r.Balance(kBalancePDCInput, last), 10.0, 1e-12);
    EXPECT_NEAR_REL(r.Balance(kBalancePDCMass, last), pdc, 1e-5);
    EXPECT_NEAR_REL(r.Balance(kBalancePDCOutput, last), pdc, 1e-5);
    EXPECT_NEAR_REL(r.Balance(kBalancePDCSettling, last), pdc, 1e-5);
    EXPECT_NEAR_REL(r.Balance(kBalanceDICMass, last), dic, 1e-5);
    EXPECT_NEAR_REL(r.Balance(kBalanceDICOutput, last), dic, 1e-5);
    EXPECT_NEAR_REL(r.Balance(kBalanceDICAtmosphere, last), exchange, 1e-5);
    EXPECT_NEAR_REL(r.Daily(kReachDIC, last), dic * 1000.0 / volume, 1e-5);
  }
}

TEST(ReachModel, TransformationTermsMoveMassBetweenPools) {
  // With no outflow, settling or gas exchange the three masses keep their sum.
  double y[3] = {4.0, 5.0, 6.0}, dydt[3];
  std::vector<double> vars(kReachVarCount, 0.0), fluxes(kReachFluxCount), conc(3);
  vars[kVarTemperatureFactor] = 1.0;
  InstreamRates rates;
  rates.pdcToDoc = 0.1;
  rates.docToPdc = 0.02;
  rates.photosynthesis = 0.03;
  rates.microbialDocToDic = 0.05;
  ReachDerivatives(y, dydt, vars.data(), fluxes.data(), rates, conc.data());
  EXPECT_NEAR(dydt[0] + dydt[1] + dydt[2], 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(dydt[0], -0.4 + 0.1 + 0.18);
  EXPECT_DOUBLE_EQ(dydt[1], 0.4 - 0.25 - 0.1);
  EXPECT_DOUBLE_EQ(dydt[2], 0.25 - 0.18);
  // Volume 0: concentrations, outputs and settling are 0, and the gas
  // exchange works on the saturation alone.
  rates.dicMassTransfer = 0.5;
  rates.co2Saturation = 0.002;
  ReachDerivatives(y, dydt, vars.data(), fluxes.data(), rates, conc.data());
  EXPECT_EQ(conc[0], 0.0);
  EXPECT_EQ(fluxes[kFluxDocOutput], 0.0);
  EXPECT_EQ(fluxes[kFluxPdcSettling], 0.0);
  EXPECT_DOUBLE_EQ(fluxes[kFluxDicMassTransfer], -0.5 * 0.002 * 1000.0);
}

TEST(ReachModel, PhotolysisFollowsRadiationAndSelfShading) {
  std::vector<double> vars(kReachVarCount, 0.0), fluxes(kReachFluxCount), conc(3);
  vars[kVarVolume] = 1000.0;
  vars[kVarTemperatureFactor] = 2.0;
  vars[kVarRelativeRadiation] = 0.5;
  double y[3] = {0.0, 4.0, 0.0}, dydt[3];  // DOC 4 kg in 1000 m3: 4 mg/l
  InstreamRates rates;
  rates.radiationMultiplier = 0.3;
  rates.selfShading = 4.0;
  ReachDerivatives(y, dydt, vars.data(), fluxes.data(), rates, conc.data());
  EXPECT_DOUBLE_EQ(conc[kConcDoc], 4.0);
  EXPECT_DOUBLE_EQ(fluxes[kFluxPhotolyticDocToDic], 0.3 * 0.5 * 4.0 / 8.0 * 2.0 * 4.0);
  rates.selfShading = 0.0;  // no shading factor: no photolysis
  ReachDerivatives(y, dydt, vars.data(), fluxes.data(), rates, conc.data());
  EXPECT_EQ(fluxes[kFluxPhotolyticDocToDic], 0.0);
}

TEST(ReachModel, WaterTemperatureLagsTheAirAboveTheMinimum) {
  Reach r(1);
  r.riverPar.parameters.Value(RiverIdx::MinWaterTemperature) = 2.0;
  struct Case {
    double lag, air, previous, expected;
  };
  const Case cases[] = {
      {1.0, 12.0, 5.0, 12.0}, {1.0, -3.0, 5.0, 2.0}, {2.0, 12.0, 4.0, 8.0},
      {4.0, 0.0, 10.0, 0.5 + 7.5}, {2.0, 2.0, 2.0, 2.0},
  };
  for (const Case& c : cases) {
    r.riverPar.parameters.Value(RiverIdx::WaterTemperatureLag) = c.lag;
    ReachModel model(r.parSet, r.subPar, r.reachPar, r.riverPar, r.results.get());
    EXPECT_DOUBLE_EQ(model.WaterTemperature(c.air, c.previous), c.expected) << c.lag << " " << c.air;
  }
}

TEST(ReachModel, LaterReachOfAStreamStartsFromThePreviousConcentrations) {
  Reach r(2);
  r.riverPar.initialValues.Value(RiverInit::PDC) = 1.0;
  r.next = {0.0f, 0.0f, 5.0f, 6.0f, 7.0f, 0.0f};
  r.Run(false);
  const double volume = kLength * 1.0;
  EXPECT_NEAR_REL(r.results->initialReachMasses[0], 5.0 * volume * 0.001, 1e-12);
  EXPECT_NEAR_REL(r.results->initialReachMasses[1], 6.0 * volume * 0.001, 1e-12);
  EXPECT_NEAR_REL(r.results->initialReachMasses[2], 7.0 * volume * 0.001, 1e-12);
  Reach first(2);
  first.riverPar.initialValues.Value(RiverInit::PDC) = 1.0;
  first.next = r.next;
  first.Run(true);
  EXPECT_NEAR_REL(first.results->initialReachMasses[0], 1.0 * volume * 0.001, 1e-12);
  EXPECT_EQ(first.results->initialReachMasses[1], 0.0);
}

TEST(ReachModel, ReachWithoutLengthOrStartingFlowStaysEmpty) {
  for (int variant = 0; variant < 2; ++variant) {
    Reach r(4);
    r.riverPar.initialValues.Value(RiverInit::DOC) = 10.0;
    if (variant == 0) r.reachPar.parameters.Value(ReachIdx::Length) = 0.0;
    else r.reachPar.parameters.Value(ReachIdx::Slope) = 0.0;  // no starting velocity
    r.Run();
    for (int d = 0; d < 4; ++d) {
      for (int row : {0, 1, 2, 3, 4, 6, 7, 8}) EXPECT_EQ(r.Daily(row, d), 0.0) << variant << " row " << row;
      EXPECT_EQ(r.Balance(2, d), 0.0);
    }
  }
}

TEST(ReachModel, RunWithoutRadiationHasNoPhotolysis) {
  // The relative radiation of a run whose radiation is never above 0 is 0.
  Reach r(3);
  r.reachPar.parameters.Value(ReachIdx::SelfShadingFactor) = 5.0;
  r.reachPar.parameters.Value(ReachIdx::RadiationMultiplier) = 0.2;
  r.riverPar.initialValues.Value(RiverInit::DOC) = 10.0;
  for (int d = 0; d < 3; ++d) r.driving.Value(kSolarRadiation, d) = 0.0f;
  r.Run();
  for (int d = 0; d < 3; ++d) EXPECT_EQ(r.Balance(18, d), 0.0);
}

TEST(ReachModel, StoppedWaterHasNoResidenceTimeInsteadOfFailing) {
  // A depth exponent so steep that the first day's outflow gives a depth of
  // 0 (the power underflows): the velocity becomes 0 on a reach of length.
  Reach r(3);
  r.reachPar.parameters.Value(ReachIdx::FlowF) = 1000.0;
  r.riverPar.initialValues.Value(RiverInit::Flow) = 1.0;
  r.inputs[0].assign(3, 0.0f);
  r.Run();
  EXPECT_GT(r.Daily(0, 0), 0.0);
  EXPECT_EQ(r.Daily(6, 0), 0.0);
  EXPECT_EQ(r.Daily(8, 0), 0.0);
  EXPECT_EQ(r.Daily(1, 1), 0.0);
}

TEST(ReachModel, FailingEquationNamesTheInstreamPhaseAndDay) {
  Reach r(5);
  r.riverPar.initialValues.Value(RiverInit::DOC) = 10.0;
  r.reachPar.parameters.Value(ReachIdx::MicrobialDOCtoDIC) = 1e307;
  r.driving.Value(kAirTemperature, 0) = 20.0f;
  try {
    r.Run();
    FAIL() << "no exception";
  } catch (const EqnException& e) {
    EXPECT_EQ(e.code, 212);
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.timestep, 1);
    EXPECT_EQ(e.phase, "instream");
    EXPECT_EQ(e.equation, "reach volume");
    EXPECT_NEAR_REL(e.operands[0], kVelocity, 1e-6);
    EXPECT_NEAR_REL(e.operands[1], kLength, 1e-6);
    EXPECT_EQ(e.operands[2], 0.0);
    EXPECT_EQ(e.operands[3], -999.0);
    EXPECT_EQ(e.operands[4], -999.0);
  }
  // Day 0 was stored before the integration failed.
  EXPECT_GT(r.Daily(1, 0), 0.0);
}

// The flags are tested once a day; a fault is still charged to the part of
// the day that raised it, and the day keeps only what that part had stored.
TEST(ReachModel, FaultOutsideTheEquationsEndsTheRun) {
  struct Case {
    const char* what;
    void (*set)(Reach&);
    const char* where;
    int day;
  };
  const Case cases[] = {
      {"lag factor 0", [](Reach& r) { r.riverPar.parameters.Value(RiverIdx::WaterTemperatureLag) = 0.0; },
       "in-stream hydraulics", 1},
      {"manning's n 0", [](Reach& r) { r.reachPar.parameters.Value(ReachIdx::ManningN) = 0.0; },
       "in-stream hydraulics", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reach r(3);
    c.set(r);
    try {
      r.Run();
      ADD_FAILURE() << "no exception";
    } catch (const FloatingPointError& e) {
      EXPECT_EQ(e.where, c.where);
      EXPECT_EQ(e.day, c.day);
    }
    EXPECT_EQ(r.progressCalls, c.day - 1);
    EXPECT_EQ(r.Daily(kReachOutflow, c.day - 1), 0.0);
    EXPECT_EQ(r.Balance(kBalanceOutflow, c.day - 1), 0.0);
  }
}

TEST(ReachModel, FaultsOfTheProgressCallAreNotTheModels) {
  Reach r(3);
  r.progressFaults = true;
  r.Run();
  EXPECT_EQ(r.progressCalls, 3);
}

TEST(ReachModel, AbstractionThatIsNotPerformedIsReportedOnce) {
  Reach r(4);
  r.abstraction = {0.0f, 0.0f, 0.3f, 0.3f};
  r.Run();
  ASSERT_EQ(r.messages.size(), 1u);
  // Day 2 of a run from 27 February 2004 is the leap day.
  EXPECT_EQ(r.messages[0], "Abstraction could not be performed on 29/2/2004 in reach Test reach");
  // The reach's water is not reduced by it.
  Reach same(4);
  same.Run();
  for (int d = 0; d < 4; ++d) EXPECT_EQ(r.Daily(1, d), same.Daily(1, d));
}

}  // namespace
