// Whole runs of the example catchment: a main river of three reaches joined
// by a two-reach tributary, three landscape units, two years of weather.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CEffSeries.h"
#include "CInputSeriesContainer.h"
#include "CLandSeries.h"
#include "CModel.h"
#include "CParSet.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "DATECL.h"
#include "EqnException.h"
#include "FloatingPointError.h"
#include "LandPhaseDerivatives.h"
#include "MemoryBudget.h"
#include "TextFile.h"
#include "support/MemoryLimits.h"
#include "support/ResultsHash.h"
#include "support/TempDir.h"

namespace {

using namespace results;
using RP = CReachPar::Param;
using SP = CSubPar::Param;

const std::string kExample = std::string(OSKO_TEST_DATA) + "/../../examples/catchment/catchment";

struct Catchment {
  CParSet parameters;
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  CInputSeriesContainer driving;
  CEffSeries effluents{0, 4};
  std::unique_ptr<CResultsGroup> results;
  bool stop = false;
  std::vector<std::string> messages;
  int resets = 0, landSteps = 0, hydroSteps = 0;
  std::function<void()> onLandStep;
  int threads = 0;                 // 0: the model's own choice
  CLandSeries* landUse = nullptr;  // used when given
  memorybudget::Sources memory;    // where the model's memory checks read the limits

  Catchment() {
    std::string error;
    EXPECT_TRUE(network->ReadFile(kExample + ".ssf", &error)) << error;
    EXPECT_TRUE(parameters.ReadText(kExample + ".par", network, &error)) << error;
    EXPECT_TRUE(driving.Load(kExample + ".dat", parameters, &error)) << error;
  }

  // A fresh results group for the parameter set as it stands.
  void NewResults() {
    results = std::make_unique<CResultsGroup>(parameters.timeSteps, parameters.reachCount, parameters, network,
                                              parameters.landscapeUnitCount);
  }

  bool Run() {
    if (!results) NewResults();
    RunInputs inputs;
    inputs.inputSeries = &driving;
    if (!effluents.series.empty()) inputs.effluentSeries = {&effluents};
    inputs.landUseSeries = landUse;
    RunProgress progress;
    progress.stopRun = &stop;
    progress.resetProgress = [this] { ++resets; };
    progress.stepLandProgress = [this] {
      ++landSteps;
      if (onLandStep) onLandStep();
    };
    progress.stepHydroProgress = [this] { ++hydroSteps; };
    ModelSwitches switches;
    switches.useSnow = true;
    switches.useEffluents = true;
    switches.useLandUse = landUse != nullptr;
    CModel model(parameters, memory);
    if (threads > 0) model.threadCount = threads;
    return model.Run(results.get(), inputs, network.get(), progress, switches, &messages);
  }

  const CResultsSet& Set(const std::string& id) const { return *results->sets.at(id); }
};

// Every daily cell of the reach and land-state tables.
std::vector<double> AllReachValues(const CResultsGroup& g) {
  std::vector<double> all;
  for (const auto& [id, set] : g.sets) {
    for (const auto* tables : {&set->reachDaily, &set->reachBalanceDaily, &set->landStateDaily})
      for (const CBaseSeries& t : *tables)
        for (const auto& row : t.values) all.insert(all.end(), row.begin(), row.end());
  }
  return all;
}

// The network with one stream given a new order.
void ReorderStream(CStructure& network, const std::string& id, std::uint16_t order) {
  CStructure rebuilt;
  for (const auto& [streamId, stream] : network.streams) {
    CStream copy = stream;
    if (streamId == id) copy.order = order;
    rebuilt.AddStream(copy);
  }
  network = rebuilt;
}

bool AllZero(const CResultsGroup& g) {
  for (double v : AllReachValues(g))
    if (v != 0.0) return false;
  return true;
}

TEST(ModelRun, ExampleRunIsCompleteFiniteAndContinuous) {
  Catchment c;
  ASSERT_TRUE(c.Run());
  const int days = c.parameters.timeSteps;
  EXPECT_TRUE(c.results->resultsAvailable);
  EXPECT_EQ(c.resets, 5);
  EXPECT_EQ(c.hydroSteps, 5 * days);
  EXPECT_EQ(c.landSteps, 5 * days);
  EXPECT_TRUE(c.messages.empty());

  for (double v : AllReachValues(*c.results)) ASSERT_TRUE(std::isfinite(v));
  for (const auto& [id, set] : c.results->sets) {
    // Statistics were computed: the whole-run mean flow is the mean of the days.
    double sum = 0.0;
    for (int d = 0; d < days; ++d) sum += set->reachDaily[0].values[kReachOutflow][d];
    EXPECT_NEAR(set->statMean[0][0], sum / days, 1e-9 * sum) << id;
    EXPECT_GT(set->statMean[0][0], 0.0) << id;
    EXPECT_GT(set->statMean[0][kReachDOC], 0.0) << id;
  }

  // Water continuity: from each day's stored volumes and outflow, the day's
  // inflow is the change of volume plus the outflow; it must equal the land
  // inflow plus the upstream reaches' outflows (and the effluent of 103).
  for (const auto& [id, set] : c.results->sets) {
    const CReach reach = *c.network->ReachById(id);
    const CReachPar& block = c.parameters.reachPars.at(id);
    const double effluent = block.effluentSwitch ? block.parameters.GetValue(CReachPar::Param::EffluentFlow) : 0.0;
    const auto& daily = set->reachDaily[0].values;
    double worst = 0.0;
    for (int d = 1; d < days; ++d) {
      double expected = daily[kReachDiffuseFlow][d] + effluent;
      for (const std::string& up : reach.inputs) expected += c.Set(up).reachBalanceDaily[0].values[kBalanceOutflow][d];
      const double inflow =
          (daily[kReachVolume][d] - daily[kReachVolume][d - 1]) / 86400.0 + daily[kReachOutflow][d];
      worst = std::max(worst, std::fabs(inflow - expected) / std::max(expected, 1e-3));
    }
    // The day's inflow is held in single precision.
    EXPECT_LT(worst, 1e-6) << id;
  }
  // The outlet carries more water than any reach above it.
  EXPECT_GT(c.Set("103").statMean[0][0], c.Set("102").statMean[0][0]);
  EXPECT_GT(c.Set("102").statMean[0][0], c.Set("202").statMean[0][0]);
}

// The example's results, bit for bit: a change that is not meant to move
// results fails here. When a deliberate change moves them, the new hash is
// written here with the reason in the commit message.
TEST(ModelRun, ExampleResultsKeepTheirPinnedHash) {
  Catchment c;
  ASSERT_TRUE(c.Run());
  const std::uint64_t hash = test::TablesHash(*c.results);
  EXPECT_EQ(hash, 0xefffb55e79af564aull) << std::hex << "now " << hash;
}

// A drying direct-runoff store used to pile up DOC with no water to hold it,
// or freeze it, by the last bit of a residue: DOC of -20.9 and 426.7 mg C/l.
TEST(ModelRun, ExampleDocStaysWithinWhatStreamsCarry) {
  Catchment c;
  ASSERT_TRUE(c.Run());
  for (const auto& [id, set] : c.results->sets) {
    const auto& doc = set->reachDaily[0].values[kReachDOC];
    for (int d = 0; d < c.parameters.timeSteps; ++d) {
      ASSERT_GE(doc[d], 0.0) << "reach " << id << " day " << d;
      ASSERT_LE(doc[d], 100.0) << "reach " << id << " day " << d;
    }
  }
}

// A unit switched off before the last day used to show loads totals of 0
// while its daily loads added up to thousands of kg C/ha.
TEST(ModelRun, LoadsTotalsOfAUnitSwitchedOffBeforeTheEndAreItsRunTotals) {
  test::TempDir dir;
  // At 103 the arable unit stops on 1 June 2005; at 102 the forest pauses
  // over the winter of 2004 and runs to the end. At 101 the arable unit
  // never runs.
  const std::string lup = dir.Write("use.lup",
                                    "103 1\n1/6/2005 30/9/2005 60 40 0\n"
                                    "102 1\n1/11/2004 28/2/2005 0 70 30\n");
  CLandSeries landUse;
  std::string error;
  ASSERT_TRUE(landUse.Load(lup, 3, &error)) << error;
  Catchment c;
  c.landUse = &landUse;
  ASSERT_TRUE(c.Run());
  const int days = c.parameters.timeSteps;
  for (const auto& [id, set] : c.results->sets) {
    for (int u = 0; u < c.parameters.landscapeUnitCount; ++u) {
      SCOPED_TRACE("reach " + id + " unit " + std::to_string(u));
      const auto& totals = set->landTotals.values[static_cast<std::size_t>(u)];
      const auto& fluxes = set->landDailyFluxes[static_cast<std::size_t>(u)].values;
      const auto& states = set->landStateDaily[static_cast<std::size_t>(u)].values;
      for (int j = 0; j < 3; ++j) EXPECT_EQ(totals[j], states[land::DirectRunoffVolume + j][days - 1]);
      for (int j = 3; j <= 23; ++j) {
        double sum = 0.0, scale = 0.0;
        for (int d = 0; d < days; ++d) {
          sum += fluxes[static_cast<std::size_t>(j - 3)][d];
          scale += std::fabs(fluxes[static_cast<std::size_t>(j - 3)][d]);
        }
        EXPECT_NEAR(totals[j], sum, 1e-9 * scale) << "entry " << j;
      }
    }
  }
  const auto unitTotal = [&](const char* id, int u) { return c.Set(id).landTotals.values[u][4]; };
  EXPECT_GT(unitTotal("103", 2), 0.0);
  EXPECT_GT(unitTotal("102", 0), 0.0);
  EXPECT_EQ(unitTotal("101", 2), 0.0);
}

// Carbon continuity, read from the results alone: each reach's in-stream
// DOC and DIC inputs are its land loads plus the outputs of the reaches that
// flow into it (and at 103 the effluent's DOC, flow x concentration x 86.4).
// The in-stream PDC input is the reach's own litter fall, "area" x "litter
// fall rate" x 100; the upstream PDC outputs are not an in-stream input.
TEST(ModelRun, CarbonInputsAreTheLandLoadsPlusTheUpstreamOutputs) {
  Catchment c;
  ASSERT_TRUE(c.Run());
  const int days = c.parameters.timeSteps;
  for (const auto& [id, set] : c.results->sets) {
    const CReach reach = *c.network->ReachById(id);
    const CParContainer& block = c.parameters.reachPars.at(id).parameters;
    const double effluentDoc =
        c.parameters.reachPars.at(id).effluentSwitch
            ? block.GetValue(CReachPar::Param::EffluentFlow) * block.GetValue(CReachPar::Param::EffluentDOC) * 86.4
            : 0.0;
    const double litter = block.GetValue(CReachPar::Param::Area) * block.GetValue(CReachPar::Param::LitterFallRate) * 100.0;
    const auto& daily = set->reachDaily[0].values;
    const auto& balance = set->reachBalanceDaily[0].values;
    for (int d = 0; d < days; ++d) {
      double doc = daily[kReachDiffuseDOC][d] + effluentDoc, dic = daily[kReachDiffuseDIC][d];
      double docScale = std::fabs(doc), dicScale = std::fabs(dic);
      for (const std::string& up : reach.inputs) {
        const auto& upstream = c.Set(up).reachBalanceDaily[0].values;
        doc += upstream[kBalanceDOCOutput][d];
        dic += upstream[kBalanceDICOutput][d];
        docScale += std::fabs(upstream[kBalanceDOCOutput][d]);
        dicScale += std::fabs(upstream[kBalanceDICOutput][d]);
      }
      // The sums are held in single precision between the phases.
      ASSERT_NEAR(balance[kBalanceDOCInput][d], doc, 1e-6 * docScale) << id << " day " << d;
      ASSERT_NEAR(balance[kBalanceDICInput][d], dic, 1e-6 * dicScale) << id << " day " << d;
      ASSERT_DOUBLE_EQ(balance[kBalancePDCInput][d], litter) << id << " day " << d;
    }
    EXPECT_GT(litter, 0.0) << id;
  }
  // The junction: 102 takes in the tributary's carbon as well as its own.
  EXPECT_EQ(c.network->ReachById("102")->inputs, (std::vector<std::string>{"101", "202"}));
}

TEST(ModelRun, RunSwitchesDatesToDayMonthYear) {
  // Like the file writers, a run leaves the program printing dates day first.
  dateCl::Date::SetPrintFormat(dateCl::kFormatMonthDayYear);
  Catchment c;
  ASSERT_TRUE(c.Run());
  EXPECT_EQ(dateCl::Date::PrintFormat(), dateCl::kFormatDayMonthYear);
  EXPECT_EQ(dateCl::Date(3, 7, 2001).Format(), "7/3/2001");
}

TEST(ModelRun, StopDuringALandPhaseSkipsThatReachsInstreamPhase) {
  Catchment c;
  const int days = c.parameters.timeSteps;
  // The walk runs the tributary (201, 202) first; stop in the land phase of
  // the second reach.
  c.onLandStep = [&c, days] {
    if (c.landSteps == days + 10) c.stop = true;
  };
  EXPECT_FALSE(c.Run());
  EXPECT_FALSE(c.results->resultsAvailable);
  EXPECT_EQ(c.hydroSteps, days);  // only the first reach's in-stream phase ran
  EXPECT_EQ(c.landSteps, 2 * days);
  for (int d = 0; d < days; ++d) EXPECT_EQ(c.Set("202").reachDaily[0].values[kReachVolume][d], 0.0);
  EXPECT_NE(c.Set("201").reachDaily[0].values[kReachVolume][0], 0.0);
  EXPECT_EQ(c.Set("201").statMean[0][0], 0.0);  // no statistics
}

TEST(ModelRun, StoppedRunOverEarlierResultsLeavesThemUnavailable) {
  Catchment c;
  ASSERT_TRUE(c.Run());
  ASSERT_TRUE(c.results->resultsAvailable);
  // Run again into the same group and stop after the first land phase:
  // the sets now mix two runs.
  const int days = c.parameters.timeSteps;
  c.landSteps = 0;
  c.onLandStep = [&c, days] {
    if (c.landSteps == days) c.stop = true;
  };
  EXPECT_FALSE(c.Run());
  EXPECT_FALSE(c.results->resultsAvailable);
}

TEST(ModelRun, StopSetBeforeTheRunComputesNothing) {
  Catchment c;
  c.stop = true;
  EXPECT_FALSE(c.Run());
  EXPECT_EQ(c.resets, 0);
  EXPECT_TRUE(AllZero(*c.results));
}

TEST(ModelRun, RefusedRunNamesWhatIsMissingAndChangesNoResults) {
  struct Case {
    const char* what;
    void (*breakIt)(Catchment&);
    const char* message;
  };
  const Case cases[] = {
      {"no days", [](Catchment& c) { c.parameters.timeSteps = 0; },
       "The run needs at least 1 time step; the parameter set has 0."},
      {"reach block", [](Catchment& c) { c.parameters.reachPars.erase("102"); },
       "Reach 102 has no reach parameters in the parameter set."},
      {"sub-catchment block", [](Catchment& c) { c.parameters.subPars.erase("201"); },
       "Reach 201 has no complete sub-catchment parameters in the parameter set."},
      {"driving data", [](Catchment& c) { c.driving.series.erase("202"); }, "Reach 202 has no driving data."},
      {"short driving data",
       [](Catchment& c) {
         c.parameters.timeSteps += 1;
         c.NewResults();
       },
       "Reach 201 has driving data of 730 days; the run needs 731 days."},
      {"upstream id", [](Catchment& c) { c.network->GetStream("1").reaches[2].AddInput("999"); },
       "Reach 103 lists the input 999, which is not a reach of the network."},
      // The network: water lost, counted twice or read before it is computed.
      {"reach id twice", [](Catchment& c) { c.network->GetStream("2").reaches.push_back(CReach("101", "Copy")); },
       "Reach 101 appears twice in the network."},
      {"own input", [](Catchment& c) { c.network->GetStream("1").reaches[1].AddInput("102"); },
       "Reach 102 lists itself as its input."},
      {"cycle", [](Catchment& c) { c.network->GetStream("2").reaches[0].AddInput("103"); },
       "The reaches 102 -> 103 -> 201 -> 202 -> 102 flow into one another in a cycle."},
      {"input of two reaches", [](Catchment& c) { c.network->GetStream("1").reaches[0].AddInput("201"); },
       "Reach 201 is the input of both reach 101 and reach 202: its water would be counted twice."},
      {"input listed twice", [](Catchment& c) { c.network->GetStream("1").reaches[2].AddInput("102"); },
       "Reach 103 lists the input 102 twice: its water would be counted twice."},
      {"tributary of higher order", [](Catchment& c) { ReorderStream(*c.network, "2", 3); },
       "Reach 102 takes its input from reach 202, which would run after it: the order of stream 1 (2) must be "
       "above the order of stream 2 (3)."},
      {"input later in its stream",
       [](Catchment& c) {
         auto& reaches = c.network->GetStream("2").reaches;
         std::swap(reaches[0], reaches[1]);
       },
       "Reach 202 takes its input from reach 201, which would run after it: it comes later in stream 2."},
      // Values with which the equations lose the reach's water or divide by zero.
      {"zero length", [](Catchment& c) { c.parameters.reachPars["101"].parameters.Value(RP::Length) = 0.0; },
       "Reach 101: the length must be above 0; it is 0."},
      {"undefined length", [](Catchment& c) { c.parameters.reachPars["101"].parameters.Value(RP::Length) = NAN; },
       "Reach 101: the length must be above 0; it is nan."},
      {"negative slope", [](Catchment& c) { c.parameters.reachPars["202"].parameters.Value(RP::Slope) = -0.01; },
       "Reach 202: the slope must be above 0; it is -0.01."},
      {"zero Manning's n", [](Catchment& c) { c.parameters.reachPars["103"].parameters.Value(RP::ManningN) = 0.0; },
       "Reach 103: Manning's n must be above 0; it is 0."},
      {"negative bed width", [](Catchment& c) { c.parameters.reachPars["102"].parameters.Value(RP::Width) = -2.0; },
       "Reach 102: the bed width must not be negative; it is -2."},
      {"negative area", [](Catchment& c) { c.parameters.subPars["201"].parameters.Value(SP::Area) = -5.0; },
       "Reach 201: the sub-catchment area must not be negative; it is -5."},
      {"negative share", [](Catchment& c) { c.parameters.subPars["202"].landscapePercent.Value(1) = -10.0; },
       "Reach 202: the share of landscape unit 2 must not be negative; it is -10."},
      {"short effluent table",
       [](Catchment& c) {
         c.effluents.fileName = "works.ets";
         c.effluents.series["103"] = CBaseSeries(4, 100, "");
       },
       "Reach 103 has a table in works.ets that does not cover the run."},
      {"results of another run",
       [](Catchment& c) {
         c.results = std::make_unique<CResultsGroup>(c.parameters.timeSteps, c.parameters.reachCount, c.parameters,
                                                     c.network, 1);
       },
       "Reach 201 has no results set of this run's size in the results group."},
      {"initial flow", [](Catchment& c) { c.network->GetStream("2").riverPar.initialValues.Value(0) = 0.0; },
       "Stream 2: the initial in-stream flow must be above 0."},
  };
  for (const Case& c : cases) {
    Catchment catchment;
    catchment.NewResults();
    c.breakIt(catchment);
    try {
      catchment.Run();
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const RunRefused& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
    EXPECT_FALSE(catchment.results->resultsAvailable) << c.what;
    EXPECT_TRUE(AllZero(*catchment.results)) << c.what;
    EXPECT_EQ(catchment.resets + catchment.landSteps, 0) << c.what;
  }
}

TEST(ModelRun, EachStreamUsesItsOwnInstreamValues) {
  // The parameter set's own stream block would fail the run (a lag factor
  // of 0 divides by zero); the streams' blocks are the ones used.
  Catchment c;
  c.parameters.riverPar.parameters.Value(CRiverPar::Param::WaterTemperatureLag) = 0.0;
  ASSERT_TRUE(c.Run());
  const double baseline = c.Set("201").initialReachMasses[kInitialDOC];

  Catchment doubled;
  CRiverPar& tributary = doubled.network->GetStream("2").riverPar;
  tributary.initialValues.Value(CRiverPar::Initial::DOC) *= 2.0;
  ASSERT_TRUE(doubled.Run());
  EXPECT_DOUBLE_EQ(doubled.Set("201").initialReachMasses[kInitialDOC], 2.0 * baseline);
  EXPECT_EQ(doubled.Set("101").initialReachMasses[kInitialDOC], c.Set("101").initialReachMasses[kInitialDOC]);
}

// The example's first block of weather without its radiation column (four
// values a day), once under each name given.
std::string FourColumnWeather(const std::vector<std::string>& names) {
  const std::vector<std::string> lines = textio::ReadLines(kExample + ".dat");
  const int days = std::stoi(lines.at(0));
  std::string text = lines[0] + "\n" + std::to_string(names.size()) + "\n";
  for (const std::string& name : names) {
    text += name + "\n";
    for (int d = 0; d < days; ++d) {
      const std::vector<std::string_view> values = textio::Words(lines.at(3 + d));
      for (int k = 0; k < 4; ++k) text += std::string(values.at(k)) + " ";
      text += "\n";
    }
  }
  return text;
}

// A station block without radiation used to be refused at load, which made
// two- and four-column station files unusable.
TEST(ModelRun, StationWithoutRadiationGivesEachReachItsOwnEstimate) {
  test::TempDir dir;
  const std::vector<std::string> reaches = {"101", "102", "103", "201", "202"};
  auto placed = [](Catchment& c) {
    // The tributary lies far to the north and east of the main river.
    c.parameters.reachPars.at("201").parameters.Value(RP::Latitude) = 68.0;
    c.parameters.reachPars.at("201").parameters.Value(RP::Longitude) = 20.0;
    c.parameters.reachPars.at("101").parameters.Value(RP::Latitude) = 45.0;
  };
  // One block per reach, named by it: the loader estimates each at its reach.
  Catchment named;
  placed(named);
  named.driving = CInputSeriesContainer();
  std::string error;
  ASSERT_TRUE(named.driving.Load(dir.Write("named.dat", FourColumnWeather(reaches)), named.parameters, &error))
      << error;
  ASSERT_NE(named.driving.Get("201")->Value(kSolarRadiation, 0), named.driving.Get("101")->Value(kSolarRadiation, 0));
  ASSERT_TRUE(named.Run());

  // The same weather from one station; the run estimates it for each reach.
  Catchment station;
  placed(station);
  station.driving = CInputSeriesContainer();
  ASSERT_TRUE(station.driving.Load(dir.Write("station.dat", FourColumnWeather({"Station"})), station.parameters,
                                   &error))
      << error;
  const CInputSeries& loaded = *station.driving.Get("Station");
  EXPECT_TRUE(loaded.radiationByReach);
  ASSERT_TRUE(station.Run());
  EXPECT_EQ(loaded.Value(kSolarRadiation, 0), 0.0f);  // the loaded series is not changed by the run
  EXPECT_EQ(AllReachValues(*station.results), AllReachValues(*named.results));

  // With every reach given the main river's estimate instead, the tributary's
  // results differ: its own radiation was used above.
  Catchment shared;
  placed(shared);
  shared.driving = named.driving;
  for (auto& [name, series] : shared.driving.series)
    std::copy_n(named.driving.Get("101")->Column(kSolarRadiation), series.days, series.Column(kSolarRadiation));
  ASSERT_TRUE(shared.Run());
  EXPECT_NE(shared.Set("201").reachDaily[kWrittenBlock].values, station.Set("201").reachDaily[kWrittenBlock].values);
  EXPECT_EQ(shared.Set("101").reachDaily[kWrittenBlock].values, station.Set("101").reachDaily[kWrittenBlock].values);
}

// The land phases in flight grow with the threads: a run given more than
// memory holds is refused before anything is computed.
TEST(ModelRun, RunWhoseWorkingArraysCannotFitIsRefusedAndChangesNoResults) {
  Catchment c;
  ASSERT_TRUE(c.Run());
  const std::vector<double> before = AllReachValues(*c.results);
  c.threads = 100'000'000;
  try {
    c.Run();
    FAIL() << "run on " << c.threads << " threads";
  } catch (const RunRefused& e) {
    EXPECT_NE(std::string(e.what()).find("Not enough memory for the run's working arrays over 730 days on 100000000 "
                                         "threads ("),
              std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(c.results->resultsAvailable);
  EXPECT_EQ(AllReachValues(*c.results), before);
}

// The land phases in flight and the statistics' copies grow with the
// threads, which may be set after the model is built: memory that holds a
// run's working arrays on one thread but not on two lets the run on one go
// and refuses the run on two, or on the hardware's threads, naming them.
TEST(ModelRun, MemoryCheckCountsTheArraysOfTheThreadsTheRunUses) {
  Catchment c;
  c.NewResults();  // under the system's memory
  const int days = c.parameters.timeSteps;
  test::TempDir dir;
  c.memory =
      test::MemoryAvailable(dir, (memorybudget::RunWorkingBytes(days, 1) + memorybudget::RunWorkingBytes(days, 2)) /
                                     2.0 / (1.0 - memorybudget::kMarginShare));
  const int hardware = CModel::HardwareThreads();
  for (const int threads : {1, 2, 0}) {
    const int used = threads > 0 ? threads : hardware;
    SCOPED_TRACE(testing::Message() << used << " threads");
    c.threads = threads;
    if (used == 1) {
      EXPECT_TRUE(c.Run());
      continue;
    }
    try {
      c.Run();
      ADD_FAILURE() << "ran";
    } catch (const RunRefused& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.find("Not enough memory for the run's working arrays over " + std::to_string(days) +
                          " days on " + std::to_string(used) + " threads ("),
                0u)
          << text;
      EXPECT_NE(text.find(" MB available, of which 10 % is kept free)."), std::string::npos) << text;
    }
  }
}

TEST(ModelRun, SharesNotTotallingAHundredRunAsGivenWithOneMessage) {
  Catchment c, exact;
  CParContainer& shares = c.parameters.subPars["201"].landscapePercent;
  shares.Value(0) -= 3.0;
  CParContainer& nearly = c.parameters.subPars["102"].landscapePercent;
  nearly.Value(0) -= 0.5;  // within the tolerance
  ASSERT_TRUE(c.Run());
  ASSERT_TRUE(exact.Run());
  EXPECT_EQ(c.messages, std::vector<std::string>{
                            "Reach 201: the landscape-unit shares of the sub-catchment total 97 %, not 100 %; the "
                            "run uses them as given."});
  EXPECT_LT(c.Set("201").reachDaily[0].values[kReachOutflow].back(),
            exact.Set("201").reachDaily[0].values[kReachOutflow].back());
}

TEST(ModelRun, FailedEquationNamesTheReachAndTheDay) {
  // A lag factor of 0 in the tributary's in-stream values divides by zero on
  // its first reach's first day.
  Catchment c;
  c.network->GetStream("2").riverPar.parameters.Value(CRiverPar::Param::WaterTemperatureLag) = 0.0;
  try {
    c.Run();
    ADD_FAILURE() << "the run did not fail";
  } catch (const EqnException& e) {
    EXPECT_EQ(e.reach, "201");
    EXPECT_EQ(e.timestep, 1);
    EXPECT_NE(e.Text().find("in reach 201 on day 1"), std::string::npos) << e.Text();
  } catch (const FloatingPointError& e) {
    EXPECT_EQ(e.reach, "201");
    EXPECT_EQ(e.day, 1);
    EXPECT_NE(std::string(e.what()).find(" of reach 201 on day 1"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(c.results->resultsAvailable);
}

TEST(ModelRun, TwoRunsAtOnceInOneProcessGiveTheSameBits) {
  // Nothing process-wide is written unsafely: run under ThreadSanitizer, this
  // shows any race; in any build, the results must match a lone run's.
  Catchment alone, first, second;
  ASSERT_TRUE(alone.Run());
  bool ok1 = false, ok2 = false;
  std::thread a([&] { ok1 = first.Run(); });
  std::thread b([&] { ok2 = second.Run(); });
  a.join();
  b.join();
  ASSERT_TRUE(ok1 && ok2);
  const std::vector<double> expected = AllReachValues(*alone.results);
  for (const Catchment* c : {&first, &second}) {
    const std::vector<double> got = AllReachValues(*c->results);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(double)), 0);
  }
}

TEST(ModelRun, LaterReachesStartFromTheirPredecessorsFirstDay) {
  Catchment c;
  ASSERT_TRUE(c.Run());
  // 202 follows 201 in its stream; its day-0 start concentration is 201's
  // end-of-day-0 concentration (held in single precision in between).
  const auto& upper = c.Set("201").reachDaily[0].values;
  const double startVolume = c.Set("202").initialReachMasses[kInitialDOC] /
                             (double(static_cast<float>(upper[kReachDOC][0])) * 0.001);
  EXPECT_GT(startVolume, 0.0);
  EXPECT_NEAR(c.Set("202").initialReachMasses[kInitialDIC] / startVolume / 0.001,
              double(static_cast<float>(upper[kReachDIC][0])), 1e-9);
}

}  // namespace
