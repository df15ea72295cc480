// One model run over the whole river network: for each reach, from the
// headwater streams down, the land phase of its sub-catchment, the assembly
// of its inputs, then its in-stream phase. Everything computed goes into the
// reach's results set; CModel keeps only the per-day working series that
// carry a reach from one phase to the next.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CLandItem.h"
#include "CParSet.h"
#include "CStructure.h"
#include "MemoryBudget.h"

class CAbsSeries;
class CBaseSeries;
class CDepSeries;
class CEffSeries;
class CFertSeries;
class CInputSeries;
class CInputSeriesContainer;
class CLandSeries;
class CResultsGroup;
class CResultsSet;

// A run refused before anything was computed: the text names what is
// missing. The results group is untouched.
class RunRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The ten model switches of the options window.
struct ModelSwitches {
  bool usePrecipitation = false;
  bool useSnow = false;
  bool useCoup = false;
  bool useOrganicFertiliser = false;
  bool useTerrestrialPDC = false;
  bool useLandUse = false;
  bool useDeposition = false;
  bool useEffluents = false;
  bool useAbstractions = false;
  bool useAquaticPDC = false;
};

// The optional input files of a run, as the workspace holds them.
struct RunInputs {
  CFertSeries* fertiliserSeries = nullptr;
  CFertSeries* terrestrialPDCSeries = nullptr;
  CDepSeries* depositionSeries = nullptr;
  std::vector<CEffSeries*> effluentSeries;
  std::vector<CAbsSeries*> abstractionSeries;
  std::vector<CAbsSeries*> aquaticPDCSeries;
  CInputSeriesContainer* inputSeries = nullptr;
  CLandSeries* landUseSeries = nullptr;
};

// Progress callbacks and the stop flag; the callbacks may set the flag.
struct RunProgress {
  bool* stopRun = nullptr;
  std::function<void()> resetProgress;
  std::function<void()> stepLandProgress;
  std::function<void()> stepHydroProgress;

  bool Stopped() const { return stopRun && *stopRun; }
};

class CModel {
 public:
  static constexpr int kReachInputCount = 6;
  // Threads a run uses unless told otherwise: one per hardware thread.
  static int HardwareThreads();
  enum ReachInput : int { kInputFlow = 0, kInputPdc = 2, kInputDoc = 3, kInputDic = 4 };

  // Throws RunRefused, with the sizes, when the working arrays of a run on
  // one thread would not fit in the memory `memory` tells of; Run checks
  // again with the threads it uses.
  explicit CModel(const CParSet& parameters, const memorybudget::Sources& memory = memorybudget::Sources());

  // The run over the whole network. True after a complete run, false when
  // the stop flag ended it. Throws RunRefused when an input is missing, the
  // network would lose, count twice or misorder a reach's water, a value
  // would lose it or divide by zero, or the working arrays of the run on
  // threadCount threads would not fit in memory (nothing is computed then);
  // EqnException or FloatingPointError, naming the reach and the day, when an
  // equation fails.
  bool Run(CResultsGroup* results, CFertSeries* fertiliserSeries, CFertSeries* terrestrialPDCSeries,
           CDepSeries* depositionSeries, const std::vector<CEffSeries*>& effluentSeries,
           const std::vector<CAbsSeries*>& abstractionSeries, const std::vector<CAbsSeries*>& aquaticPDCSeries,
           bool* stopRun, CInputSeriesContainer* inputSeries, CLandSeries* landUseSeries, CStructure* structure,
           std::function<void()> resetProgress, std::function<void()> stepLandProgress,
           std::function<void()> stepHydroProgress, bool usePrecipitation, bool useSnow, bool useCoup,
           bool useOrganicFertiliser, bool useTerrestrialPDC, bool useLandUse, bool useDeposition,
           bool useEffluents, bool useAbstractions, bool useAquaticPDC, std::vector<std::string>* messages);

  // The same run with its arguments bundled.
  bool Run(CResultsGroup* results, const RunInputs& inputs, CStructure* structure, const RunProgress& progress,
           const ModelSwitches& switches, std::vector<std::string>* messages);

  // Run totals of every landscape unit: the water volumes of the last day,
  // the fluxes' running totals of the unit's last active day.
  void StoreLandTotals(CResultsSet* results, const std::vector<int>& lastActiveDay);
  void ApplyPointInputs(const std::vector<CEffSeries*>& effluentSeries, bool useEffluents,
                        const std::vector<CAbsSeries*>& aquaticPDCSeries, bool useAquaticPDC);
  void CopyLandInputs();
  void AddUpstreamInputs(CResultsGroup* results);

  void SetLandUsePeriods(CLandSeries* landUseSeries, bool useLandUse);
  void ApplyDeposition(CDepSeries* depositionSeries, bool useDeposition);
  void ApplyEffluents(const std::vector<CEffSeries*>& effluentSeries, bool useEffluents);
  void ApplyAquaticPdc(const std::vector<CAbsSeries*>& aquaticPDCSeries, bool useAquaticPDC);
  void ApplyAbstractions(const std::vector<CAbsSeries*>& abstractionSeries, bool useAbstractions);

  // The driving data of a reach: the first series (in name order) whose
  // assigned reaches hold the id, else the series named by the reach id,
  // else the only one loaded.
  static const CInputSeries* DrivingDataOf(const CInputSeriesContainer& inputSeries, const std::string& reachId);

  std::vector<float> landDocLoad;
  std::vector<float> landDicLoad;
  std::vector<float> landFlow;
  std::vector<float> nextInitialValues;
  std::vector<float> abstractionDaily;
  std::vector<std::vector<float>> reachInputs;
  std::vector<std::vector<float>> depositionDaily;
  std::vector<CLandItem> landUsePeriods;
  int landscapeUnitCount = 0;
  std::string currentReach;
  bool depositionLoaded = false;
  CParSet parameters;
  CStream stream;
  // The land phases of the reaches run on this many threads at once, while
  // the calling thread runs the in-stream phases in order and makes every
  // progress call; 1 runs everything on the calling thread. The results are
  // the same bits either way.
  int threadCount = HardwareThreads();
  // Where the memory checks read the limits; tests point it at a tree of
  // their own.
  memorybudget::Sources memory;
  // Evaluations of the land-phase equations by the last run, for the benchmarks.
  long long landRhsEvaluations = 0;

 private:
  // The streams in run order, copied at the start so that code reached
  // through the callbacks may walk the network meanwhile.
  std::vector<CStream> SnapshotStreams(CStructure& structure) const;
  // Throws RunRefused naming the first input the run cannot do without.
  void CheckInputs(CResultsGroup* results, const RunInputs& inputs, const std::vector<CStream>& streams,
                   const ModelSwitches& switches) const;
  // One line in the messages for each sub-catchment whose landscape-unit
  // shares do not total 100 %.
  void NoteShares(const std::vector<CStream>& streams, std::vector<std::string>* messages) const;
  int Days() const { return parameters.timeSteps; }
  // The run's days, once its working arrays on `threads` threads are known to
  // fit in the memory `sources` tell of; throws RunRefused, with the sizes,
  // when they do not.
  static std::size_t CheckedDays(const CParSet& parameters, int threads, const memorybudget::Sources& sources);

  struct LandPhase;
  // The assembly of the current reach's inputs from its finished land phase,
  // and its in-stream phase.
  void RunInstreamPhase(LandPhase& land, const RunInputs& inputs, const RunProgress& progress,
                        const ModelSwitches& switches, std::vector<std::string>* messages, CResultsGroup* results,
                        bool firstReachOfStream);
  // Sets up the land phase of reach `reach` in `phase`, ready to run on any thread.
  void PrepareLandPhase(LandPhase& phase, const CReach& reach, CResultsGroup* results, const RunInputs& inputs,
                        const ModelSwitches& switches) const;
  // A station's driving data without radiation get the clear-sky estimate at
  // the latitude and longitude of the phase's reach (in the phase's own copy).
  void EstimateStationRadiation(LandPhase& phase) const;
  // Runs it; `stepDay` is called after each day.
  void RunLandPhase(LandPhase& phase, const ModelSwitches& switches, const std::function<void()>& stepDay) const;
};
