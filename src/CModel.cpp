/*
 * Runs the catchment model one reach at a time, in the order of the network's streams. Before
 * anything is written, the run checks the network, the parameter set, the results sets and every
 * table it will read, and stops at the first problem by throwing RunRefused. Each reach then runs
 * in two steps. First a land phase turns driving data into daily flow and DOC and DIC loads; with
 * more than one thread these run ahead on a worker pool in a ring of slots. Then an in-stream
 * phase adds effluents, aquatic PDC, the outflows of upstream reaches and abstractions, and runs
 * the reach model. Between reaches, the model's own members carry state: the day arrays, `stream`,
 * `currentReach` and `nextInitialValues`.
 */
#include "CModel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <latch>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "CAbsSeries.h"
#include "CBaseSeries.h"
#include "CDepSeries.h"
#include "CEffSeries.h"
#include "CFertSeries.h"
#include "CInputSeries.h"
#include "CInputSeriesContainer.h"
#include "CLandSeries.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "DATECL.h"
#include "EqnException.h"
#include "FloatingPointError.h"
#include "LandModel.h"
#include "MemoryBudget.h"
#include "ReachModel.h"
#include "TextFile.h"
#include "WorkerPool.h"

namespace {

using ReachIdx = CReachPar::Param;
using RiverInit = CRiverPar::Initial;

using namespace results;

// Rows of the tables read here.
enum EffluentRow : unsigned { kEffluentFlow = 0, kEffluentDoc = 1 };
// DepositionOf adds these two rows day by day into one series, so CheckInputs asks a deposition
// table for kDepositionSecond + 1 rows.
enum DepositionRow : unsigned { kDepositionFirst = 0, kDepositionSecond = 1 };
// Entries of nextInitialValues: the day-0 concentrations of the previous reach.
enum NextInitial : int { kNextPdc = 2, kNextDoc = 3, kNextDic = 4 };
// Land states copied into the run totals: the three water volumes, then the
// running totals.
enum LandTotalsLayout : int { kLandVolumeState = 3, kLandVolumeCount = 3, kLandRunningTotalState = 15,
                              // In StoreLandTotals, totals 0 to 2 take states 3 to 5 of the last
                              // day, and totals 3 to 23 take states 15 to 35 of the last active
                              // day, so the first 3 + 21 = 24 totals are cleared first.
                              kLandRunningTotalCount = 21, kLandTotalsCleared = 24 };
// One km² is 100 ha, so kg/km² times 0.01 gives kg/ha; for example, 250 kg/km² is 2.5 kg/ha.
constexpr double kKgPerKm2ToKgPerHa = 0.01;
// 1 m3/s at 1 mg/l is 1 g/s, which is 86 400 g, or 86.4 kg, per day.
constexpr double kEffluentLoadFactor = 86.4;  // m3/s x mg/l to kg/day
// Of these six entries, Run writes only entries 2 to 4, after each reach, from that reach's day-0
// results.
constexpr int kNextInitialCount = 6;
// The two deposition rows are kept as one summed series, so only index 0 of depositionDaily and
// LandPhase::deposition is used.
constexpr int kDepositionSeriesCount = 1;

// Texts of the refusals.
namespace refusal {
constexpr const char* kNoDays = "The run needs at least 1 time step; the parameter set has ";
constexpr const char* kNoNetwork = "The run needs a river network.";
constexpr const char* kNoResults = "The run needs a results group.";
constexpr const char* kNoDrivingData = "The run needs driving data.";
constexpr const char* kNoReaches = "The river network has no reaches.";
constexpr const char* kReach = "Reach ";
constexpr const char* kNoReachBlock = " has no reach parameters in the parameter set.";
constexpr const char* kNoSubBlock = " has no complete sub-catchment parameters in the parameter set.";
constexpr const char* kNoResultsSet = " has no results set of this run's size in the results group.";
constexpr const char* kNoDriving = " has no driving data.";
// The texts are joined in CheckInputs, for example "Reach R1 has driving data of 300 days; the run
// needs 365 days."
constexpr const char* kShortDriving = " has driving data of ";
constexpr const char* kDaysNeeded = " days; the run needs ";
constexpr const char* kDays = " days.";
constexpr const char* kBadInput = " lists the input ";
constexpr const char* kNotAReach = ", which is not a reach of the network.";
constexpr const char* kStream = "Stream ";
constexpr const char* kBadInitialFlow = ": the initial in-stream flow must be above 0.";
constexpr const char* kLandUnits = "The parameter set has fewer landscape-unit blocks than landscape units.";
constexpr const char* kShortTable = " has a table in ";
constexpr const char* kTooSmall = " that does not cover the run.";
constexpr const char* kShortPeriod = " has a land-use period without a value for every landscape unit.";
constexpr const char* kNegativePeriod = " has a land-use period with a negative landscape-unit share.";
// The network: every reach's water must reach its outlet exactly once.
constexpr const char* kTwice = " appears twice in the network.";
constexpr const char* kOwnInput = " lists itself as its input.";
constexpr const char* kCycle = "The reaches ";
constexpr const char* kCycleEnd = " flow into one another in a cycle.";
constexpr const char* kInputTwice = " twice: its water would be counted twice.";
// Joined as, for example, "Reach B is the input of both reach C and reach D: its water would be
// counted twice."
constexpr const char* kTwoOutlets = " is the input of both reach ";
constexpr const char* kTwoOutletsEnd = ": its water would be counted twice.";
constexpr const char* kTakesInput = " takes its input from reach ";
// Joined as, for example, "Reach C takes its input from reach D, which would run after it: it
// comes later in stream S1."
constexpr const char* kRunsAfter = ", which would run after it: ";
constexpr const char* kSameStream = "it comes later in stream ";
constexpr const char* kLowerOrder = "the order of stream ";
constexpr const char* kMustExceed = " must be above the order of stream ";
// Values with which the equations lose the reach's water or divide by zero.
constexpr const char* kMustBeAbove0 = " must be above 0; it is ";
constexpr const char* kMustNotBeNegative = " must not be negative; it is ";
constexpr const char* kShareOfUnit = "the share of landscape unit ";
constexpr const char* kShares = ": the landscape-unit shares of the sub-catchment total ";
// Unlike the texts above, this one is only a message added by NoteShares: the run goes on.
constexpr const char* kSharesEnd = " %, not 100 %; the run uses them as given.";
}  // namespace refusal

// Shares of a sub-catchment this far from 100 % are worth a word.
constexpr double kShareTolerance = 0.5;
constexpr double kFullShare = 100.0;

// A reach's table in a series file: null when the file holds none for it.
const CBaseSeries* TableOf(const CSeriesFile* file, const std::string& reachId) {
  // A null file gives null as well, so callers can pass a series that was never loaded.
  return file ? file->Find(reachId) : nullptr;
}

// A table covers the run when both its stored rows and its rowCount reach `rows`, and each of the
// first `rows` rows holds at least `days` values. For example, a deposition table with two rows of
// 365 values covers a 365-day run.
bool Covers(const CBaseSeries* table, unsigned rows, int days) {
  return table->values.size() >= rows && table->rowCount >= rows &&
         std::all_of(table->values.begin(), table->values.begin() + rows,
                     [days](const CBaseSeries::Row& row) { return row.size() >= static_cast<size_t>(days); });
}

// Every check uses this, so a run is refused at the first problem found, and nothing has been
// written by then.
[[noreturn]] void Refuse(const std::string& text) { throw RunRefused(text); }

// The land-use periods of a reach, or null when there are none to use.
const std::vector<CLandItem>* LandUsePeriodsOf(const CLandSeries* landUseSeries, const std::string& reachId,
                                               bool useLandUse) {
  // Null when there is no series, land use is switched off, or the series holds no record under
  // this id; a record with zero periods gives a pointer to an empty list.
  if (!landUseSeries || !useLandUse || !landUseSeries->Has(reachId)) return nullptr;
  return &landUseSeries->Get(reachId);
}

// Fills the first `days` values of `daily` with the reach's daily deposition
// when its table is there and used; false, with `daily` untouched, otherwise.
bool DepositionOf(const CDepSeries* depositionSeries, const std::string& reachId, bool useDeposition, int days,
                  std::vector<float>& daily) {
  // `daily` must already hold at least `days` entries, because they are written by index.
  const CBaseSeries* table = TableOf(depositionSeries, reachId);
  if (!table || !useDeposition) return false;
  for (int d = 0; d < days; ++d)
    daily[d] = static_cast<float>(table->values[kDepositionFirst][d] + table->values[kDepositionSecond][d]);
  return true;
}

std::string Number(double value) { return textio::Format("%g", value); }

// The reach ids of the cycle that the inputs of `id` lead back to, or none.
// Depth first over the inputs; `state` is 1 on the current path, 2 when done.
bool FindCycle(const std::string& id, const std::map<std::string, const CReach*>& reaches,
               std::map<std::string, int>& state, std::vector<std::string>& path) {
  // The reach is marked as on the current path before its inputs are visited, so meeting it again
  // further up means a cycle.
  state[id] = 1;
  path.push_back(id);
  for (const std::string& input : reaches.at(id)->inputs) {
    // Inputs that are not reaches are skipped here; CheckInputs refuses them separately.
    if (!reaches.count(input)) continue;
    const int seen = state[input];
    if (seen == 1) {
      // Keeps the path only from the repeated reach on, then appends it again to close the loop.
      // For example, with path A, B, C and C listing B as its input, the path becomes B, C, B.
      path.erase(path.begin(), std::find(path.begin(), path.end(), input));
      path.push_back(input);
      return true;
    }
    if (seen == 0 && FindCycle(input, reaches, state, path)) return true;
  }
  // Finished reaches are marked 2, so later walks from other reaches skip them and each reach is
  // expanded at most once.
  path.pop_back();
  state[id] = 2;
  return false;
}

// Refuses a network in which some reach's water would be lost, counted twice
// or read before it is computed. The walk runs `streams` in order, the
// reaches of each in stored order.
void CheckNetwork(const std::vector<CStream>& streams) {
  using namespace refusal;
  // Where a reach runs: its place in the whole walk, counted across streams, and its stream.
  struct Place {
    std::size_t position;
    const CStream* stream;
  };
  std::map<std::string, const CReach*> reaches;
  std::map<std::string, Place> places;
  std::size_t position = 0;
  for (const CStream& s : streams)
    for (const CReach& r : s.reaches) {
      // An id is refused when it comes twice anywhere in the network, even in two different
      // streams.
      if (!reaches.emplace(r.id, &r).second) Refuse(kReach + r.id + kTwice);
      places.emplace(r.id, Place{position++, &s});
    }
  for (const auto& [id, reach] : reaches)
    if (std::find(reach->inputs.begin(), reach->inputs.end(), id) != reach->inputs.end())
      Refuse(kReach + id + kOwnInput);

  // One state map serves every starting reach, so a part already walked from one start is not
  // walked again from the next.
  std::map<std::string, int> state;
  for (const auto& [id, reach] : reaches) {
    std::vector<std::string> path;
    if (state[id] == 0 && FindCycle(id, reaches, state, path)) {
      // The path runs downstream to upstream; name it in the direction of flow.
      std::string text;
      // With the path B, C, B, this prints "B -> C -> B".
      for (auto it = path.rbegin(); it != path.rend(); ++it) text += (text.empty() ? "" : " -> ") + *it;
      Refuse(kCycle + text + kCycleEnd);
    }
  }

  // Maps each input to the first reach found listing it; a second listing is either the same reach
  // listing it twice or a second outlet.
  std::map<std::string, std::string> outletOf;
  for (const auto& [id, reach] : reaches)
    for (const std::string& input : reach->inputs) {
      if (!reaches.count(input)) continue;
      auto [it, added] = outletOf.emplace(input, id);
      if (added) continue;
      if (it->second == id) Refuse(kReach + id + kBadInput + input + kInputTwice);
      Refuse(kReach + input + kTwoOutlets + it->second + " and reach " + id + kTwoOutletsEnd);
    }

  // AddUpstreamInputs reads an input's written results, so each input must come strictly earlier
  // in the walk than the reach that reads it.
  for (const auto& [id, reach] : reaches)
    for (const std::string& input : reach->inputs) {
      auto from = places.find(input);
      if (from == places.end()) continue;
      const Place& to = places.at(id);
      // Equal places cannot occur here, because reaches that list themselves were refused above.
      if (from->second.position < to.position) continue;
      std::string why;
      // Within one stream the cause is the stored order; across streams, the order values of the
      // two streams are named.
      if (from->second.stream == to.stream)
        why = kSameStream + to.stream->id + ".";
      else
        why = kLowerOrder + to.stream->id + " (" + std::to_string(to.stream->order) + ")" + kMustExceed +
              from->second.stream->id + " (" + std::to_string(from->second.stream->order) + ").";
      Refuse(kReach + id + kTakesInput + input + kRunsAfter + why);
    }
}

// Refuses values of a reach with which its water is lost or divided by zero.
void CheckValues(const std::string& id, const CReachPar& reach, const CSubPar& sub, unsigned units) {
  using namespace refusal;
  using RP = CReachPar::Param;
  // Length, slope and Manning's n must be strictly positive.
  struct Positive {
    RP::Index index;
    const char* name;
  };
  static constexpr Positive kPositive[] = {
      {RP::Length, "the length"}, {RP::Slope, "the slope"}, {RP::ManningN, "Manning's n"}};
  const std::string prefix = kReach + id + ": ";
  for (const Positive& p : kPositive) {
    const double v = reach.parameters.GetValue(p.index);
    // Written as !(v > 0) so that a NaN value is refused as well.
    if (!(v > 0.0)) Refuse(prefix + p.name + kMustBeAbove0 + Number(v) + ".");
  }
  const double width = reach.parameters.GetValue(RP::Width);
  // A bed width of exactly 0 is allowed; only negative values and NaN are refused.
  if (!(width >= 0.0)) Refuse(prefix + "the bed width" + kMustNotBeNegative + Number(width) + ".");
  const double area = sub.parameters.GetValue(CSubPar::Param::Area);
  if (!(area >= 0.0)) Refuse(prefix + "the sub-catchment area" + kMustNotBeNegative + Number(area) + ".");
  // Callers have made sure that landscapePercent holds at least `units` values.
  for (unsigned u = 0; u < units; ++u) {
    const double share = sub.landscapePercent.GetValue(u);
    if (!(share >= 0.0))
      Refuse(prefix + kShareOfUnit + std::to_string(u + 1) + kMustNotBeNegative + Number(share) + ".");
  }
}

}  // namespace

// Returns the step count, with a negative one taken as 0, after refusing a run whose working
// arrays would not fit in the memory reported by `sources`. The message names at least one thread.
std::size_t CModel::CheckedDays(const CParSet& parameters, int threads, const memorybudget::Sources& sources) {
  // A negative step count gives zero-length day arrays; a run is refused later because it needs at
  // least one step.
  const std::size_t days = parameters.timeSteps > 0 ? static_cast<std::size_t>(parameters.timeSteps) : 0;
  const double bytes = memorybudget::RunWorkingBytes(static_cast<double>(days), threads);
  const double available = memorybudget::AvailableBytes(sources);
  if (!memorybudget::Fits(bytes, available))
    Refuse(memorybudget::Shortfall("Not enough memory for the run's working arrays over " + std::to_string(days) +
                                       " days on " + std::to_string(std::max(1, threads)) +
                                       (threads > 1 ? " threads" : " thread"),
                                   bytes, available));
  return days;
}

// The threads may still be set before the run, which checks again with
// them: here only what a run on one thread takes is counted.
CModel::CModel(const CParSet& parameters_, const memorybudget::Sources& memory_)
    : landDocLoad(CheckedDays(parameters_, 1, memory_), 0.0f),
      landDicLoad(landDocLoad.size(), 0.0f),
      landFlow(landDocLoad.size(), 0.0f),
      nextInitialValues(kNextInitialCount, 0.0f),
      abstractionDaily(landDocLoad.size(), 0.0f),
      reachInputs(kReachInputCount, std::vector<float>(landDocLoad.size(), 0.0f)),
      depositionDaily(kDepositionSeriesCount, std::vector<float>(landDocLoad.size(), 0.0f)),
      landscapeUnitCount(parameters_.landscapeUnitCount),
      parameters(parameters_),
      memory(memory_) {}

bool CModel::Run(CResultsGroup* results, CFertSeries* fertiliserSeries, CFertSeries* terrestrialPDCSeries,
                 CDepSeries* depositionSeries, const std::vector<CEffSeries*>& effluentSeries,
                 const std::vector<CAbsSeries*>& abstractionSeries, const std::vector<CAbsSeries*>& aquaticPDCSeries,
                 bool* stopRun, CInputSeriesContainer* inputSeries, CLandSeries* landUseSeries,
                 CStructure* structure, std::function<void()> resetProgress,
                 std::function<void()> stepLandProgress, std::function<void()> stepHydroProgress,
                 bool usePrecipitation, bool useSnow, bool useCoup, bool useOrganicFertiliser,
                 bool useTerrestrialPDC, bool useLandUse, bool useDeposition, bool useEffluents,
                 bool useAbstractions, bool useAquaticPDC, std::vector<std::string>* messages) {
  // Packs the separate arguments into the three structures and forwards them unchanged to the main
  // Run.
  RunInputs inputs;
  inputs.fertiliserSeries = fertiliserSeries;
  inputs.terrestrialPDCSeries = terrestrialPDCSeries;
  inputs.depositionSeries = depositionSeries;
  inputs.effluentSeries = effluentSeries;
  inputs.abstractionSeries = abstractionSeries;
  inputs.aquaticPDCSeries = aquaticPDCSeries;
  inputs.inputSeries = inputSeries;
  inputs.landUseSeries = landUseSeries;
  RunProgress progress;
  progress.stopRun = stopRun;
  progress.resetProgress = std::move(resetProgress);
  progress.stepLandProgress = std::move(stepLandProgress);
  progress.stepHydroProgress = std::move(stepHydroProgress);
  ModelSwitches switches;
  switches.usePrecipitation = usePrecipitation;
  switches.useSnow = useSnow;
  switches.useCoup = useCoup;
  switches.useOrganicFertiliser = useOrganicFertiliser;
  switches.useTerrestrialPDC = useTerrestrialPDC;
  switches.useLandUse = useLandUse;
  switches.useDeposition = useDeposition;
  switches.useEffluents = useEffluents;
  switches.useAbstractions = useAbstractions;
  switches.useAquaticPDC = useAquaticPDC;
  return Run(results, inputs, structure, progress, switches, messages);
}

std::vector<CStream> CModel::SnapshotStreams(CStructure& structure) const {
  // Sets the walk to ascending order and moves to the first stream before the copy, so the run
  // gets the streams in a fixed order. Later changes to the structure do not touch the run's own
  // vector.
  structure.walkDirection = CStructure::kAscending;
  structure.FirstStream();
  return structure.OrderedStreams(CStructure::kAscending);
}

// Picks a reach's driving data. The first series that lists the reach among its column names wins;
// next comes the series named after the reach; if the container holds only one series, that one
// drives every reach; otherwise null.
const CInputSeries* CModel::DrivingDataOf(const CInputSeriesContainer& inputSeries, const std::string& reachId) {
  // An assignment made in the spatial time-series dialog wins over the
  // series that bears the reach's id.
  for (const auto& [name, series] : inputSeries.series)
    for (const std::string& assigned : series.columnNames)
      if (assigned == reachId) return &series;
  if (const CInputSeries* named = inputSeries.Get(reachId)) return named;
  // With one series in the container, any reach that has nothing of its own uses it.
  if (inputSeries.series.size() == 1) return &inputSeries.series.begin()->second;
  return nullptr;
}

// The checks run in a fixed order: run-wide needs first, then the shape of the network, then each
// reach's parameters, results set, driving data, values and tables. Later steps can therefore use
// finds without checking what they return.
void CModel::CheckInputs(CResultsGroup* results, const RunInputs& inputs, const std::vector<CStream>& streams,
                         const ModelSwitches& switches) const {
  using namespace refusal;
  const int days = Days();
  if (days < 1) Refuse(kNoDays + std::to_string(days) + ".");
  if (!results) Refuse(kNoResults);
  if (!inputs.inputSeries) Refuse(kNoDrivingData);
  // Each landscape unit needs its own block in cellPars, so there must be at least
  // landscapeUnitCount blocks.
  if (landscapeUnitCount < 0 || parameters.cellPars.size() < static_cast<size_t>(landscapeUnitCount))
    Refuse(kLandUnits);
  const unsigned units = static_cast<unsigned>(landscapeUnitCount);

  std::set<std::string> reachIds;
  for (const CStream& s : streams)
    for (const CReach& r : s.reaches) reachIds.insert(r.id);
  if (reachIds.empty()) Refuse(kNoReaches);
  // Inputs are checked against every reach of the network, not only those of the same stream.
  for (const CStream& s : streams)
    for (const CReach& r : s.reaches)
      for (const std::string& input : r.inputs)
        if (!reachIds.count(input)) Refuse(kReach + r.id + kBadInput + input + kNotAReach);
  CheckNetwork(streams);

  for (const CStream& s : streams) {
    // A stream without reaches is skipped, its initial flow included.
    if (s.reaches.empty()) continue;
    // The !(x > 0) form also refuses a NaN flow.
    if (!(s.riverPar.initialValues.GetValue(RiverInit::Flow) > 0.0)) Refuse(kStream + s.id + kBadInitialFlow);
    for (const CReach& r : s.reaches) {
      const std::string reach = kReach + r.id;
      if (!parameters.reachPars.count(r.id)) Refuse(reach + kNoReachBlock);
      auto sub = parameters.subPars.find(r.id);
      if (sub == parameters.subPars.end() || sub->second.parameters.Size() < CSubPar::Param::Count ||
          sub->second.deposition.Size() < CSubPar::Dep::Count || sub->second.landscapePercent.Size() < units)
        Refuse(reach + kNoSubBlock);
      auto set = results->sets.find(r.id);
      // The set must exist, be non-null, and be at least as long and as wide as the run.
      if (set == results->sets.end() || !set->second || set->second->days < days ||
          set->second->landscapeUnitCount < landscapeUnitCount)
        Refuse(reach + kNoResultsSet);

      const CInputSeries* driving = DrivingDataOf(*inputs.inputSeries, r.id);
      if (!driving) Refuse(reach + kNoDriving);
      // Driving data counts only when it has every input column and its values fill columns ×
      // days. For example, 5 columns × 365 days needs 1825 values; with 1800 it counts as 0 days,
      // and the run is refused.
      const bool complete = driving->columns >= kInputColumnCount &&
                            driving->values.size() >= static_cast<size_t>(driving->columns) * driving->days;
      const int drivingDays = complete ? driving->days : 0;
      if (drivingDays < days)
        Refuse(reach + kShortDriving + std::to_string(drivingDays) + kDaysNeeded + std::to_string(days) + kDays);

      // The find cannot fail here, because a missing reach block was refused above.
      CheckValues(r.id, parameters.reachPars.find(r.id)->second, sub->second, units);

      // The tables this reach will read must cover the run.
      auto check = [&](const CBaseSeries* table, unsigned rows, const std::string& file) {
        if (table && !Covers(table, rows, days)) Refuse(reach + kShortTable + file + kTooSmall);
      };
      if (switches.useOrganicFertiliser) {
        const CBaseSeries* t = TableOf(inputs.fertiliserSeries, r.id);
        // Fertiliser and terrestrial PDC tables are checked only when their loaded flag is set;
        // the tables below are checked whenever they are found.
        if (t && t->loaded) check(t, units, inputs.fertiliserSeries->fileName);
      }
      if (switches.useTerrestrialPDC) {
        const CBaseSeries* t = TableOf(inputs.terrestrialPDCSeries, r.id);
        if (t && t->loaded) check(t, units, inputs.terrestrialPDCSeries->fileName);
      }
      if (switches.useDeposition)
        check(TableOf(inputs.depositionSeries, r.id), kDepositionSecond + 1,
              inputs.depositionSeries ? inputs.depositionSeries->fileName : std::string());
      if (switches.useEffluents)
        for (const CEffSeries* f : inputs.effluentSeries) check(TableOf(f, r.id), kEffluentDoc + 1, f->fileName);
      if (switches.useAbstractions)
        for (const CAbsSeries* f : inputs.abstractionSeries) check(TableOf(f, r.id), 1, f->fileName);
      if (switches.useAquaticPDC)
        for (const CAbsSeries* f : inputs.aquaticPDCSeries) check(TableOf(f, r.id), 1, f->fileName);
      // Each period must give a share for every landscape unit, and the first `units` shares must
      // not be negative or NaN.
      if (switches.useLandUse && inputs.landUseSeries && inputs.landUseSeries->Has(r.id))
        for (const CLandItem& period : inputs.landUseSeries->Get(r.id)) {
          if (period.values.size() < units) Refuse(reach + kShortPeriod);
          if (std::any_of(period.values.begin(), period.values.begin() + units, [](double v) { return !(v >= 0.0); }))
            Refuse(reach + kNegativePeriod);
        }
    }
  }
}

// Only adds messages when a list is given; the run goes on. It relies on CheckInputs having found
// a sub-catchment block for every reach.
void CModel::NoteShares(const std::vector<CStream>& streams, std::vector<std::string>* messages) const {
  if (!messages) return;
  for (const CStream& s : streams)
    for (const CReach& r : s.reaches) {
      const CParContainer& shares = parameters.subPars.find(r.id)->second.landscapePercent;
      double total = 0.0;
      for (int u = 0; u < landscapeUnitCount; ++u) total += shares.GetValue(u);
      // For example, shares of 60 and 39 total 99, which is more than 0.5 from 100, so a message
      // is added.
      if (std::fabs(total - kFullShare) > kShareTolerance)
        messages->push_back(refusal::kReach + r.id + refusal::kShares + Number(total) + refusal::kSharesEnd);
    }
}

// A land phase and what it hands to the in-stream phase of its reach. The
// calling thread fills it and reads it once `progress` says it has ended;
// in between, only the thread that runs it touches it.
struct CModel::LandPhase {
  // Points either into the container's series or to stationDriving below.
  const CInputSeries* driving = nullptr;
  // A station's series with the radiation estimated for this reach.
  CInputSeries stationDriving;
  CResultsSet* set = nullptr;
  const CSubPar* subPar = nullptr;
  const CReachPar* reachPar = nullptr;
  const CBaseSeries* fertiliser = nullptr;
  const CBaseSeries* terrestrialPDC = nullptr;
  const std::vector<CLandItem>* periods = nullptr;
  std::vector<std::vector<float>> deposition = std::vector<std::vector<float>>(kDepositionSeriesCount);
  // Tells the land model whether deposition[0] holds this reach's series.
  bool depositionLoaded = false;
  std::vector<float> flow;
  std::vector<float> docLoad;
  std::vector<float> dicLoad;
  // Per landscape unit, the last day its land phase ran (-1: never).
  std::vector<int> lastActiveDay;
  // Twice the days done, plus 1 once the phase has ended, done or failed.
  std::atomic<int> progress{0};
  // Set by the worker before the final release add, so the waiting thread sees it once it reads an
  // odd progress value.
  std::exception_ptr failure;
  long long rhsEvaluations = 0;
};

// hardware_concurrency may report 0 when the count is unknown; that is taken as one thread.
int CModel::HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

// Fills a slot for one reach on the calling thread. The finds rely on CheckInputs. Progress and
// failure are reset so that a slot used for an earlier reach can be used again.
void CModel::PrepareLandPhase(LandPhase& phase, const CReach& reach, CResultsGroup* results, const RunInputs& inputs,
                              const ModelSwitches& switches) const {
  const std::string& id = reach.id;
  phase.driving = DrivingDataOf(*inputs.inputSeries, id);
  phase.set = results->sets.find(id)->second.get();
  phase.subPar = &parameters.subPars.find(id)->second;
  phase.reachPar = &parameters.reachPars.find(id)->second;
  phase.fertiliser = TableOf(inputs.fertiliserSeries, id);
  phase.terrestrialPDC = TableOf(inputs.terrestrialPDCSeries, id);
  phase.periods = LandUsePeriodsOf(inputs.landUseSeries, id, switches.useLandUse);
  const size_t days = static_cast<size_t>(Days());
  // Sized before DepositionOf, which writes the first days entries by index.
  phase.deposition[0].resize(days);
  phase.depositionLoaded =
      DepositionOf(inputs.depositionSeries, id, switches.useDeposition, Days(), phase.deposition[0]);
  phase.flow.resize(days);
  phase.docLoad.resize(days);
  phase.dicLoad.resize(days);
  phase.progress.store(0, std::memory_order_relaxed);
  phase.failure = nullptr;
}

void CModel::EstimateStationRadiation(LandPhase& phase) const {
  // Only series marked for radiation by reach are copied; the others are used as they are.
  if (!phase.driving->radiationByReach) return;
  phase.stationDriving = *phase.driving;
  const CParContainer& p = phase.reachPar->parameters;
  phase.stationDriving.EstimateSolarRadiation(p.GetValue(ReachIdx::Latitude), p.GetValue(ReachIdx::Longitude),
                                              parameters.startDate);
  // The land phase reads the copy, so the shared series keeps its own radiation for other reaches.
  phase.driving = &phase.stationDriving;
}

// Builds the reach's land model from the prepared slot and runs it, passing stepDay on. Then it
// keeps the solver's evaluation count and each unit's last active day.
void CModel::RunLandPhase(LandPhase& phase, const ModelSwitches& switches,
                          const std::function<void()>& stepDay) const {
  EstimateStationRadiation(phase);
  LandModel land(parameters, *phase.subPar, *phase.reachPar, phase.set);
  LandModel::Inputs landInputs;
  landInputs.drivingData = phase.driving;
  landInputs.fertiliser = phase.fertiliser;
  landInputs.terrestrialPDC = phase.terrestrialPDC;
  landInputs.landUsePeriods = phase.periods;
  landInputs.depositionDaily = &phase.deposition;
  landInputs.depositionLoaded = phase.depositionLoaded;
  LandModel::Options options;
  options.usePrecipitation = switches.usePrecipitation;
  options.useSnow = switches.useSnow;
  options.useCoup = switches.useCoup;
  options.useOrganicFertiliser = switches.useOrganicFertiliser;
  options.useTerrestrialPDC = switches.useTerrestrialPDC;
  LandModel::Outflows outflows;
  outflows.flow = &phase.flow;
  outflows.docLoad = &phase.docLoad;
  outflows.dicLoad = &phase.dicLoad;
  // Zeroed first, so a land run that throws leaves a count of 0.
  phase.rhsEvaluations = 0;
  land.Run(landInputs, options, outflows, stepDay);
  phase.rhsEvaluations = land.rhsEvaluations;
  phase.lastActiveDay.resize(static_cast<size_t>(landscapeUnitCount));
  for (int u = 0; u < landscapeUnitCount; ++u) phase.lastActiveDay[static_cast<size_t>(u)] = land.LastActiveDay(u);
}

namespace {

// Thrown out of a land phase on another thread when the run has ended early.
struct LandPhaseCancelled {};

// Waits for a land phase run on another thread, making the day progress calls
// that it would have made here as its days complete; rethrows its failure.
template <class Phase>
void AwaitLandPhase(Phase& phase, const std::function<void()>& stepDay) {
  // `shown` counts the day steps already replayed. seen / 2 is the number of days done, so with
  // seen = 7 three steps are made in all and the loop ends.
  int shown = 0;
  for (;;) {
    const int seen = phase.progress.load(std::memory_order_acquire);
    for (; shown < seen / 2; ++shown)
      if (stepDay) stepDay();
    if (seen & 1) break;
    // Blocks until progress moves away from `seen`. Steps missed while blocked are caught up on
    // the next pass.
    phase.progress.wait(seen, std::memory_order_acquire);
  }
  // Rethrown on the calling thread, so Run's handlers can add the reach id.
  if (phase.failure) std::rethrow_exception(phase.failure);
}

// Statistics of every set, the sets shared out over the pool; a failure is
// reported as the one of the first set in id order that failed.
void CalcStatisticsOn(WorkerPool& pool, CResultsGroup& results) {
  // Each task writes only its own entry of failures, so no lock is needed. The latch counts down
  // after a failure too, so the wait always ends.
  std::vector<CResultsSet*> sets;
  for (auto& [id, set] : results.sets) sets.push_back(set.get());
  std::vector<std::exception_ptr> failures(sets.size());
  std::latch done(static_cast<std::ptrdiff_t>(sets.size()));
  for (size_t i = 0; i < sets.size(); ++i) {
    // The lambda captures locals by reference; this is sound because done.wait() returns only
    // after every task has counted down.
    pool.Submit([&sets, &failures, &done, i](std::stop_token) {
      try {
        sets[i]->CalcStatistics();
      } catch (...) {
        failures[i] = std::current_exception();
      }
      done.count_down();
    });
  }
  done.wait();
  // Rethrows the first failure in the order the sets were collected.
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

// Refuses bad input before writing anything, then runs each reach's land phase and in-stream phase
// in walk order. It ends with the statistics of every set. False when stopped.
bool CModel::Run(CResultsGroup* results, const RunInputs& inputs, CStructure* structure,
                 const RunProgress& progress, const ModelSwitches& switches, std::vector<std::string>* messages) {
  if (!structure) Refuse(refusal::kNoNetwork);
  const std::vector<CStream> streams = SnapshotStreams(*structure);
  CheckInputs(results, inputs, streams, switches);
  // The land phases in flight and the statistics' copies grow with the
  // threads the run uses.
  CheckedDays(parameters, threadCount, memory);
  NoteShares(streams, messages);
  // Dates the run writes, and every date shown after it, read day/month/year.
  dateCl::Date::SetPrintFormat(dateCl::kFormatDayMonthYear);
  // The sets are about to be overwritten: until the run completes, what they
  // hold is no run's results.
  results->resultsAvailable = false;
  landRhsEvaluations = 0;

  // The reaches in run order; the checks have made sure that none appears
  // twice, so no two phases write one set.
  std::vector<const CReach*> order;
  // The walk order; the reach at index k uses the slot k % window.
  for (const CStream& s : streams)
    for (const CReach& r : s.reaches) order.push_back(&r);
  const int threads = std::max(1, threadCount);
  // Land phases run at most this far ahead of the in-stream phases: each
  // holds its reach's outflows until they are used.
  const size_t window = threads > 1 ? 2 * static_cast<size_t>(threads) : 1;
  std::vector<std::unique_ptr<LandPhase>> phases(window);
  // Kept behind pointers so that each slot, with its atomic counter, stays at one address while a
  // worker works on it.
  for (auto& phase : phases) phase = std::make_unique<LandPhase>();
  // Declared after the phases: on any way out, it stops and joins its
  // threads before the phases they work on are freed.
  std::optional<WorkerPool> pool;
  if (threads > 1) pool.emplace(threads);

  // Prepares slot k % window for reach k on this thread, then hands the land phase to the pool.
  // The worker reports each day by adding 2, and the end by adding 1. The end is reported on every
  // exit: done, failed or cancelled.
  auto startLandPhase = [&](size_t k) {
    LandPhase& phase = *phases[k % window];
    PrepareLandPhase(phase, *order[k], results, inputs, switches);
    pool->Submit([this, &phase, &switches](std::stop_token stop) {
      const std::function<void()> stepDay = [&phase, &stop] {
        phase.progress.fetch_add(2, std::memory_order_release);
        phase.progress.notify_one();
        // Checked after the day is counted, so a stop request ends the phase at the next day.
        if (stop.stop_requested()) throw LandPhaseCancelled{};
      };
      try {
        RunLandPhase(phase, switches, stepDay);
      } catch (const LandPhaseCancelled&) {
      } catch (...) {
        phase.failure = std::current_exception();
      }
      phase.progress.fetch_add(1, std::memory_order_release);
      phase.progress.notify_one();
    });
  };
  // Stopped already: nothing may be computed.
  if (progress.Stopped()) return false;
  // Fills every slot up front, or fewer when there are fewer reaches than slots.
  if (pool)
    for (size_t k = 0; k < std::min(window, order.size()); ++k) startLandPhase(k);

  size_t k = 0;
  for (const CStream& walked : streams) {
    // Copied into the member: AddUpstreamInputs reads the current reach's inputs through
    // reachCursor, and the in-stream phase takes this stream's river parameters.
    stream = walked;
    bool firstReachOfStream = true;
    for (size_t i = 0; i < stream.reaches.size(); ++i, ++k) {
      stream.reachCursor = static_cast<int>(i);
      if (progress.Stopped()) return false;
      if (progress.resetProgress) progress.resetProgress();

      currentReach = stream.reaches[i].id;
      // The same slot that startLandPhase filled for reach k.
      LandPhase& land = *phases[k % window];
      try {
        if (pool) {
          AwaitLandPhase(land, progress.stepLandProgress);
        } else {
          PrepareLandPhase(land, stream.reaches[i], results, inputs, switches);
          RunLandPhase(land, switches, progress.stepLandProgress);
        }
        landRhsEvaluations += land.rhsEvaluations;
        if (progress.Stopped()) return false;
        RunInstreamPhase(land, inputs, progress, switches, messages, results, firstReachOfStream);
      } catch (EqnException& e) {
        e.reach = currentReach;
        throw;
      } catch (FloatingPointError& e) {
        e.SetReach(currentReach);
        throw;
      }
      // Saved before the slot is given to another reach.
      CResultsSet* set = land.set;
      // Its slot is free again.
      if (pool && k + window < order.size()) startLandPhase(k + window);

      const auto& daily = set->reachDaily[kWrittenBlock].values;
      // Day 0 of this reach's written results becomes the starting values of the next reach in the
      // same stream.
      nextInitialValues[kNextPdc] = static_cast<float>(daily[kReachPDC][0]);
      nextInitialValues[kNextDoc] = static_cast<float>(daily[kReachDOC][0]);
      nextInitialValues[kNextDic] = static_cast<float>(daily[kReachDIC][0]);
      firstReachOfStream = false;
      if (progress.Stopped()) return false;
    }
  }
  results->resultsAvailable = true;
  if (pool)
    CalcStatisticsOn(*pool, *results);
  else
    results->CalcStatistics();
  return true;
}

// Swaps the land outflows into the model's arrays without copying. The slot gets the old arrays,
// which PrepareLandPhase resizes the next time the slot is used. Then it builds the reach's inputs
// in order: land totals, land and point inputs, upstream outflows, abstractions. Finally it runs
// the reach model.
void CModel::RunInstreamPhase(LandPhase& land, const RunInputs& inputs, const RunProgress& progress,
                              const ModelSwitches& switches, std::vector<std::string>* messages,
                              CResultsGroup* results, bool firstReachOfStream) {
  landFlow.swap(land.flow);
  landDocLoad.swap(land.docLoad);
  landDicLoad.swap(land.dicLoad);
  StoreLandTotals(land.set, land.lastActiveDay);
  ApplyPointInputs(inputs.effluentSeries, switches.useEffluents, inputs.aquaticPDCSeries,
                   switches.useAquaticPDC);
  AddUpstreamInputs(results);
  ApplyAbstractions(inputs.abstractionSeries, switches.useAbstractions);
  // Each stream runs with its own in-stream values.
  ReachModel reach(parameters, *land.subPar, *land.reachPar, stream.riverPar, land.set);
  reach.Run(*land.driving, abstractionDaily, reachInputs, nextInitialValues, progress.stepHydroProgress, messages,
            firstReachOfStream, landFlow, landDocLoad, landDicLoad);
}

// For each unit, the volume totals come from the last day. The running totals come from the unit's
// last active day and are converted to kg/ha. For example, a unit active up to day 200 of 365
// takes its volumes from day 364 and its running totals from day 200.
void CModel::StoreLandTotals(CResultsSet* results, const std::vector<int>& lastActiveDay) {
  const int last = Days() - 1;
  for (int u = 0; u < landscapeUnitCount; ++u) {
    CBaseSeries::Row& totals = results->landTotals.values[u];
    const auto& states = results->landStateDaily[u].values;
    for (int j = 0; j < kLandTotalsCleared; ++j) totals[j] = 0.0;
    for (int j = 0; j < kLandVolumeCount; ++j) totals[j] = states[kLandVolumeState + j][last];
    // A unit switched off before the end keeps the totals of its last active
    // day: its running totals stopped there, and nothing is stored after it.
    const int active = lastActiveDay[static_cast<size_t>(u)];
    // A unit that never ran keeps zeros for its running totals.
    if (active < 0) continue;
    for (int j = 0; j < kLandRunningTotalCount; ++j)
      totals[kLandVolumeCount + j] = states[kLandRunningTotalState + j][active] * kKgPerKm2ToKgPerHa;
  }
}

void CModel::ApplyPointInputs(const std::vector<CEffSeries*>& effluentSeries, bool useEffluents,
                              const std::vector<CAbsSeries*>& aquaticPDCSeries, bool useAquaticPDC) {
  // Must come first: CopyLandInputs overwrites the flow, DOC and DIC rows, and the effluents and
  // PDC are added on top.
  CopyLandInputs();
  ApplyEffluents(effluentSeries, useEffluents);
  ApplyAquaticPdc(aquaticPDCSeries, useAquaticPDC);
}

void CModel::CopyLandInputs() {
  for (int d = 0; d < Days(); ++d) {
    reachInputs[kInputFlow][d] = landFlow[d];
    reachInputs[kInputDoc][d] = landDocLoad[d];
    reachInputs[kInputDic][d] = landDicLoad[d];
  }
}

void CModel::AddUpstreamInputs(CResultsGroup* results) {
  // The inputs' sets already hold this run's results, because CheckNetwork makes every input run
  // earlier in the walk.
  for (const std::string& id : stream.reaches[stream.reachCursor].inputs) {
    const auto& balance = results->sets.find(id)->second->reachBalanceDaily[kWrittenBlock].values;
    for (int d = 0; d < Days(); ++d) {
      reachInputs[kInputFlow][d] += balance[kBalanceOutflow][d];
      reachInputs[kInputPdc][d] += balance[kBalancePDCOutput][d];
      reachInputs[kInputDoc][d] += balance[kBalanceDOCOutput][d];
      reachInputs[kInputDic][d] += balance[kBalanceDICOutput][d];
    }
  }
}

void CModel::SetLandUsePeriods(CLandSeries* landUseSeries, bool useLandUse) {
  // Keeps a copy of the current reach's periods, or an empty list when there are none to use.
  const std::vector<CLandItem>* periods = LandUsePeriodsOf(landUseSeries, currentReach, useLandUse);
  if (periods)
    landUsePeriods = *periods;
  else
    landUsePeriods.clear();
}

void CModel::ApplyDeposition(CDepSeries* depositionSeries, bool useDeposition) {
  // Only sets the flag; when no table is used, the flag keeps its value.
  if (DepositionOf(depositionSeries, currentReach, useDeposition, Days(), depositionDaily[0])) depositionLoaded = true;
}

// Adds the flow and DOC load of every effluent table found for the current reach. When none is
// found, including when effluents are switched off, it adds the reach's own effluent parameters if
// its effluent switch is on.
void CModel::ApplyEffluents(const std::vector<CEffSeries*>& effluentSeries, bool useEffluents) {
  bool found = false;
  if (!effluentSeries.empty() && useEffluents) {
    for (const CEffSeries* file : effluentSeries) {
      const CBaseSeries* table = TableOf(file, currentReach);
      if (!table) continue;
      found = true;
      for (int d = 0; d < Days(); ++d) {
        const double flow = table->values[kEffluentFlow][d];
        const double concentration = table->values[kEffluentDoc][d];
        reachInputs[kInputFlow][d] += flow;
        // For example, 0.5 m3/s at 10 mg/l adds 0.5 × 10 × 86.4 = 432 kg of DOC per day.
        reachInputs[kInputDoc][d] += flow * concentration * kEffluentLoadFactor;
      }
    }
  }
  const CReachPar& reachPar = parameters.reachPars.find(currentReach)->second;
  if (!found && reachPar.effluentSwitch) {
    const double flow = reachPar.parameters.GetValue(ReachIdx::EffluentFlow);
    const double concentration = reachPar.parameters.GetValue(ReachIdx::EffluentDOC);
    for (int d = 0; d < Days(); ++d) {
      reachInputs[kInputFlow][d] += flow;
      reachInputs[kInputDoc][d] += flow * concentration * kEffluentLoadFactor;
    }
  }
}

// Adds every aquatic PDC table found for the current reach. When none is found, the reach's
// litter-fall rate is added on every day instead.
void CModel::ApplyAquaticPdc(const std::vector<CAbsSeries*>& aquaticPDCSeries, bool useAquaticPDC) {
  bool found = false;
  if (!aquaticPDCSeries.empty() && useAquaticPDC) {
    for (const CAbsSeries* file : aquaticPDCSeries) {
      const CBaseSeries* table = TableOf(file, currentReach);
      if (!table) continue;
      found = true;
      for (int d = 0; d < Days(); ++d) reachInputs[kInputPdc][d] += table->values[0][d];
    }
  }
  if (!found) {
    const double litterFall =
        parameters.reachPars.find(currentReach)->second.parameters.GetValue(ReachIdx::LitterFallRate);
    for (int d = 0; d < Days(); ++d) reachInputs[kInputPdc][d] += litterFall;
  }
}

// Cleared first, so abstractions never carry over from the previous reach. The tables found are
// summed. Without any, a positive rate from the reach parameters is used on every day; otherwise
// the abstraction stays zero.
void CModel::ApplyAbstractions(const std::vector<CAbsSeries*>& abstractionSeries, bool useAbstractions) {
  bool found = false;
  std::fill(abstractionDaily.begin(), abstractionDaily.end(), 0.0f);
  if (!abstractionSeries.empty() && useAbstractions) {
    for (const CAbsSeries* file : abstractionSeries) {
      const CBaseSeries* table = TableOf(file, currentReach);
      if (!table) continue;
      found = true;
      for (int d = 0; d < Days(); ++d) abstractionDaily[d] += table->values[0][d];
    }
  }
  const double rate =
      parameters.reachPars.find(currentReach)->second.parameters.GetValue(ReachIdx::AbstractionFlow);
  if (!found && rate > 0.0) std::fill(abstractionDaily.begin(), abstractionDaily.end(), static_cast<float>(rate));
}
