// The assembly of a reach's inputs between its land phase and its in-stream
// phase: effluents, aquatic PDC, abstractions, deposition and land use.

#include <gtest/gtest.h>

#include <vector>

#include "CAbsSeries.h"
#include "CDepSeries.h"
#include "CEffSeries.h"
#include "CInputSeriesContainer.h"
#include "CLandSeries.h"
#include "CModel.h"

namespace {

using ReachIdx = CReachPar::Param;
constexpr int kDays = 3;

// Two landscape units, matched by the two-unit sub block, and reach R1 with constant effluent flow
// 0.5, effluent DOC 4.0 and litter fall 0.25. These constants are what the cases fall back to when
// no table applies.
CParSet ParameterSet() {
  CParSet p;
  p.timeSteps = kDays;
  p.landscapeUnitCount = 2;
  p.ResetLandscapeUnits();
  CReachPar r;
  r.parameters.Value(ReachIdx::EffluentFlow) = 0.5;
  r.parameters.Value(ReachIdx::EffluentDOC) = 4.0;
  r.parameters.Value(ReachIdx::LitterFallRate) = 0.25;
  p.reachPars["R1"] = r;
  p.subPars["R1"] = CSubPar(2);
  return p;
}

// A model standing on reach R1 after its land phase.
CModel Model(bool effluentSwitch, double abstractionRate = 0.0) {
  CParSet p = ParameterSet();
  p.reachPars["R1"].effluentSwitch = effluentSwitch;
  p.reachPars["R1"].parameters.Value(ReachIdx::AbstractionFlow) = abstractionRate;
  CModel m(p);
  m.currentReach = "R1";
  m.landFlow = {1.0f, 2.0f, 3.0f};
  m.landDocLoad = {10.0f, 20.0f, 30.0f};
  m.landDicLoad = {5.0f, 6.0f, 7.0f};
  return m;
}

// A table of `rows` rows whose row j on day d holds base + 10 j + d.
CBaseSeries Table(int rows, double base) {
  // Row 0 of Table(4, 1.0) reads 1, 2, 3 over the three days, and row 1 reads 11, 12, 13.
  CBaseSeries t(rows, kDays, "");
  for (int j = 0; j < rows; ++j)
    for (int d = 0; d < kDays; ++d) t.values[j][d] = base + 10.0 * j + d;
  return t;
}

TEST(ReachInputs, EffluentsAddToTheLandOutflows) {
  CEffSeries first(kDays, 4), second(kDays, 4), other(kDays, 4);
  first.series["R1"] = Table(4, 1.0);   // flow 1, 2, 3; DOC 11, 12, 13 mg/l
  second.series["R1"] = Table(4, 2.0);  // flow 2, 3, 4; DOC 12, 13, 14 mg/l
  other.series["R2"] = Table(4, 1.0);
  struct Case {
    const char* what;
    bool effluentSwitch, useEffluents;
    std::vector<CEffSeries*> files;
    std::vector<float> flow, doc;
  };
  // A DOC load is flow times concentration times 86.4, turning m3/s and mg/l into kg per day. The
  // constants give 0.5 x 4.0 x 86.4 = 172.8, and day 0 of the first file gives 1 x 11 x 86.4. With
  // the switch set, a table replaces the constants. With the switch clear and no table, nothing is
  // added.
  const Case cases[] = {
      {"file and switch, option on: the file only", true, true, {&first},
       {2.0f, 4.0f, 6.0f}, {10.0f + 1 * 11 * 86.4f, 20.0f + 2 * 12 * 86.4f, 30.0f + 3 * 13 * 86.4f}},
      {"option off: the reach block's constants", true, false, {&first},
       {1.5f, 2.5f, 3.5f}, {10.0f + 172.8f, 20.0f + 172.8f, 30.0f + 172.8f}},
      {"no table for the reach: the constants", true, true, {&other},
       {1.5f, 2.5f, 3.5f}, {10.0f + 172.8f, 20.0f + 172.8f, 30.0f + 172.8f}},
      {"switch clear, no table: land outflows alone", false, true, {&other},
       {1.0f, 2.0f, 3.0f}, {10.0f, 20.0f, 30.0f}},
      {"two files: both add up", false, true, {&first, &second},
       {1.0f + 1 + 2, 2.0f + 2 + 3, 3.0f + 3 + 4},
       {10.0f + 11 * 86.4f + 2 * 12 * 86.4f, 20.0f + 2 * 12 * 86.4f + 3 * 13 * 86.4f,
        30.0f + 3 * 13 * 86.4f + 4 * 14 * 86.4f}},
  };
  for (const Case& c : cases) {
    CModel m = Model(c.effluentSwitch);
    // Pre-filled with another reach's values, so the result shows the inputs are overwritten, not
    // added to.
    m.reachInputs[CModel::kInputFlow] = {99.0f, 99.0f, 99.0f};  // a previous reach's values
    m.ApplyPointInputs(c.files, c.useEffluents, {}, false);
    for (int d = 0; d < kDays; ++d) {
      EXPECT_FLOAT_EQ(m.reachInputs[CModel::kInputFlow][d], c.flow[d]) << c.what << " day " << d;
      EXPECT_FLOAT_EQ(m.reachInputs[CModel::kInputDoc][d], c.doc[d]) << c.what << " day " << d;
      // Effluents leave the DIC input at the land load.
      EXPECT_EQ(m.reachInputs[CModel::kInputDic][d], m.landDicLoad[d]) << c.what;
    }
  }
}

TEST(ReachInputs, AquaticPdcIsCollectedAndNeverReset) {
  CAbsSeries pdc(kDays);
  pdc.series["R1"] = Table(1, 5.0);
  CModel m = Model(false);
  m.ApplyAquaticPdc({&pdc}, false);  // option off: the litter fall rate
  m.ApplyAquaticPdc({&pdc}, true);   // option on: the file's row
  m.ApplyAquaticPdc({}, true);       // no file: the litter fall rate again
  // Each call adds to the PDC input: the litter rate 0.25, then the file's 5, 6, 7, then 0.25
  // again, so day 0 ends at 5.5.
  for (int d = 0; d < kDays; ++d) EXPECT_DOUBLE_EQ(m.reachInputs[CModel::kInputPdc][d], 0.25 + (5.0 + d) + 0.25);
}

TEST(ReachInputs, AbstractionsComeFromFilesOrTheConstantRate) {
  CAbsSeries a(kDays), b(kDays);
  a.series["R1"] = Table(1, 0.5);
  b.series["R1"] = Table(1, 1.0);
  struct Case {
    const char* what;
    double rate;
    bool useAbstractions;
    std::vector<CAbsSeries*> files;
    std::vector<float> expected;
  };
  // With the option off, a positive rate is used even though a file is present, and a negative
  // rate gives 0. With the option on, the tables add day by day: 0.5 + 1.0 = 1.5, 1.5 + 2.0 = 3.5,
  // 2.5 + 3.0 = 5.5.
  const Case cases[] = {
      {"no table, rate 0", 0.0, true, {}, {0, 0, 0}},
      {"no table, negative rate", -1.0, false, {&a}, {0, 0, 0}},
      {"no table, positive rate", 0.75, false, {&a}, {0.75f, 0.75f, 0.75f}},
      {"two tables add up, the rate is ignored", 0.75, true, {&a, &b}, {1.5f, 3.5f, 5.5f}},
  };
  for (const Case& c : cases) {
    CModel m = Model(false, c.rate);
    // Pre-filled so the result shows the daily abstractions are replaced, not accumulated.
    m.abstractionDaily = {9.0f, 9.0f, 9.0f};  // a previous reach's values
    m.ApplyAbstractions(c.files, c.useAbstractions);
    EXPECT_EQ(m.abstractionDaily, c.expected) << c.what;
  }
}

TEST(ReachInputs, DepositionSeriesReplacesTheSubCatchmentValuesOnlyWhenItHasTheReach) {
  CDepSeries dep(kDays, 4);
  dep.series["R1"] = Table(4, 1.0);  // rows 0 and 1 are added: 12, 14, 16
  CDepSeries without(kDays, 4);
  without.series["R2"] = Table(4, 1.0);
  CModel m = Model(false);
  m.ApplyDeposition(&dep, true);
  EXPECT_TRUE(m.depositionLoaded);
  EXPECT_EQ(m.depositionDaily[0], (std::vector<float>{12.0f, 14.0f, 16.0f}));
  // The flag is cleared before each call, so a series without R1, the option off and a null series
  // must each leave it unset.
  for (auto [series, use] : {std::pair{&without, true}, std::pair{&dep, false}, std::pair{(CDepSeries*)nullptr, true}}) {
    m.depositionLoaded = false;
    m.ApplyDeposition(series, use);
    EXPECT_FALSE(m.depositionLoaded);
  }
}

TEST(ReachInputs, LandUsePeriodsOnlyWithTheOption) {
  CLandSeries land;
  CLandItem period(2);
  period.values = {30.0, 70.0};
  land.periods["R1"] = {period, period};
  CModel m = Model(false);
  m.SetLandUsePeriods(&land, false);
  EXPECT_TRUE(m.landUsePeriods.empty());
  m.SetLandUsePeriods(&land, true);
  EXPECT_EQ(m.landUsePeriods.size(), 2u);
  m.currentReach = "R2";
  // A reach with no periods in the file gets an empty list, not the previous reach's periods.
  m.SetLandUsePeriods(&land, true);
  EXPECT_TRUE(m.landUsePeriods.empty());
}

// Lookup order shown by the cases: first a series whose column names list the reach, then the
// series whose id is the reach, then the only series when there is exactly one, otherwise nullptr.
TEST(ReachInputs, DrivingDataByAssignmentThenIdThenTheOnlySeries) {
  CInputSeriesContainer c;
  c.series.emplace("R1", CInputSeries(1, 5, 1, "R1"));
  EXPECT_EQ(CModel::DrivingDataOf(c, "R9"), &c.series.at("R1")) << "one series drives every reach";
  CInputSeries upland(1, 5, 1, "Upland");
  // Column names are given as one comma-separated string of reach ids.
  upland.SetColumnNames("R2,R3");
  c.series.emplace("Upland", upland);
  EXPECT_EQ(CModel::DrivingDataOf(c, "R1"), &c.series.at("R1"));
  EXPECT_EQ(CModel::DrivingDataOf(c, "R3"), &c.series.at("Upland"));
  EXPECT_EQ(CModel::DrivingDataOf(c, "R9"), nullptr);
  EXPECT_EQ(CModel::DrivingDataOf(CInputSeriesContainer(), "R1"), nullptr);
  // A reach assigned away from the series that bears its id runs on the assigned one.
  c.series.at("Upland").SetColumnNames("R1");
  EXPECT_EQ(CModel::DrivingDataOf(c, "R1"), &c.series.at("Upland"));
}

}  // namespace
