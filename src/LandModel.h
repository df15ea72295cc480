#pragma once

// The land phase of one sub-catchment over every day of a run: for each day
// the share of each landscape unit, the day's drivers, and one integration of
// the 39 land-phase equations per active unit. Fills the reach's results set
// and the day's flow, DOC load and DIC load from the land to the reach.

#include <array>
#include <functional>
#include <type_traits>
#include <vector>

#include "CBaseSeries.h"
#include "CCellPar.h"
#include "CLandItem.h"
#include "CParSet.h"
#include "CReachPar.h"
#include "CSubPar.h"
#include "DATECL.h"
#include "LandPhaseDerivatives.h"

class CInputSeries;
class CResultsSet;

class LandModel {
 public:
  // Working copy of one unit's parameters as plain arrays, indexed like the
  // containers of CCellPar; the equations read these, never the containers.
  struct UnitParameters {
    std::array<double, CCellPar::Initial::Count> initialValues{};
    std::array<double, CCellPar::Param::Count> parameters{};
    std::array<double, CCellPar::Hydro::Count> hydrology{};
  };

  // The land-phase options of a run.
  struct Options {
    bool usePrecipitation = false;  // infiltration from actual precipitation, not HER
    bool useSnow = false;
    bool useCoup = false;
    bool useOrganicFertiliser = false;
    bool useTerrestrialPDC = false;
  };

  // Everything Run reads besides the parameters.
  struct Inputs {
    const CInputSeries* drivingData = nullptr;
    const CBaseSeries* fertiliser = nullptr;      // may be absent
    const CBaseSeries* terrestrialPDC = nullptr;  // may be absent
    const std::vector<CLandItem>* landUsePeriods = nullptr;
    const std::vector<std::vector<float>>* depositionDaily = nullptr;
    bool depositionLoaded = false;
  };

  // Where Run adds the units' outflows, one value per day.
  struct Outflows {
    std::vector<float>* flow = nullptr;     // m3/s
    std::vector<float>* docLoad = nullptr;  // kg/day
    std::vector<float>* dicLoad = nullptr;  // kg/day
  };

  static constexpr int kWorkSize = 1000;
  static constexpr double kInitialStep = 0.1;

  LandModel(const CParSet& parameters, const CSubPar& subPar, const CReachPar& reachPar, CResultsSet* results);

  // Runs every day; returns true. A failing equation throws EqnException with
  // its 1-based day, another floating-point fault a FloatingPointError, and
  // inputs too short for the run std::invalid_argument (before any day).
  bool Run(const CInputSeries& drivingData, CBaseSeries* fertiliser, CBaseSeries* terrestrialPDC,
           bool usePrecipitation, std::vector<float>& landFlow, std::vector<float>& landDocLoad,
           std::vector<float>& landDicLoad, const std::vector<CLandItem>& landUsePeriods,
           const std::vector<std::vector<float>>& depositionDaily, bool depositionLoaded, bool useSnow, bool useCoup,
           bool useOrganicFertiliser, bool useTerrestrialPDC, const std::function<void()>& stepLandProgress);
  bool Run(const Inputs& inputs, const Options& options, const Outflows& outflows,
           const std::function<void()>& stepLandProgress);

  // Rows 0..23 of the unit's daily fluxes for day d: the change of states
  // 15..38 since the unit's previous active day, in kg per ha.
  void DailyFluxes(int unit, int day);

  // The last day on which the unit's land phase ran in the last Run; -1
  // when it never ran.
  int LastActiveDay(int unit) const;
  // Days of the date's calendar year (365 or 366).
  static double DaysInYear(const dateCl::Date& date);
  // True on 1 January: the day before lies in another year.
  static bool IsNewYear(const dateCl::Date& date);
  // One day of the snow pack (water equivalent, mm).
  static void SnowPack(double& pack, double airTemperature, double precipitation, double degreeDayFactor);
  // Soil-moisture response: the maximum SMD fraction at smd 0, rising to 1 at
  // the max rate depth, falling to 0 at the zero rate depth.
  static double SmdResponse(double smd, double zeroRateDepth, double maxRateDepth, double maxSmdFraction);

  // The run's own blocks, read in place: they must outlive the model.
  const CParSet& parameters;
  const CSubPar& subPar;
  const CReachPar& reachPar;  // the land phase reads nothing from it
  CResultsSet* results = nullptr;
  int landscapeUnitCount = 0;
  std::vector<std::vector<double>> state;  // per unit, the 39 states at its last active day
  std::vector<double> snowPack;            // per unit
  UnitParameters cellPar;                  // the current unit's working copy
  std::vector<double> y;                   // land::StateCount
  std::vector<double> work;                // kWorkSize
  std::vector<double> inputs;              // land::InputCount
  std::vector<double> derived;             // land::DerivedCount
  // Evaluations of the equations by the last Run, for the benchmark.
  long long rhsEvaluations = 0;

 private:
  // The deposition year: set up at the start and on every 1 January.
  struct DepositionYear {
    double yearDays = 365.0;
    double coveredDays = 0.0;
    double yearPrecipitation = 0.0;
    double dryStore = 0.0;
  };

  // What the start of a day hands to each unit's drivers.
  struct DayStart {
    double washed = 0.0;  // dry deposition washed in by the day's rain
    double wet = 0.0;     // the day's wet deposition
    int dayOfYear = 1;    // 1 for 1 January
  };

  // A unit's values carried between its active days.
  struct UnitCarry {
    int lastActiveDay = -1;  // -1: not yet active
    double organicLatch = 0.0;
    double mineralLatch = 0.0;
  };

  void CheckSizes(const Inputs& in, const Options& options, const Outflows& out) const;
  void PrepareParameters();
  void SetStartState(int unit);
  void SetUpDepositionYear(int day, const dateCl::Date& date, const float* precipitation);
  // The start of a day: a new deposition year on 1 January, the day's
  // outflows set to 0, its deposition and water input.
  DayStart StartDay(int day, const dateCl::Date& date, const float* precipitation, const float* her,
                    const Outflows& out);
  // One active unit's day: drivers, integration, results and outflows,
  // leaving the new state in y. Tested: the fault flags are tested after
  // each part and a fault throws, naming the part; untested, they are left
  // for the caller.
  template <bool Tested>
  void UnitDay(std::bool_constant<Tested>, int unit, int day, const Inputs& in, const Options& options,
               const DayStart& start, const Outflows& out);
  // The unit's cells of day d back to 0, as a run starts them, so that a
  // unit's day run again after a fault stores only what it reaches.
  void ClearUnitDay(int unit, int day);
  void UnitDrivers(int unit, int day, const Inputs& in, const Options& options, const DayStart& start);
  // Integrates y over day d with the fast equations, leaving the fault
  // flags as they are.
  void Integrate(int day);
  // The same, then on a floating-point fault again from the unit's state
  // with the checked equations, which throw.
  void IntegrateTested(int unit, int day);
  void StoreDay(int unit, int day);
  void AddOutflows(int unit, int day, double share, const Outflows& out);

  std::vector<UnitParameters> unitParameters_;  // unscaled, per unit
  std::array<double, CSubPar::Param::Count> sub_{};
  std::array<double, CSubPar::Dep::Count> deposition_{};
  std::vector<double> percent_;     // the sub-catchment's own shares
  std::vector<double> dayPercent_;  // the day's shares
  std::vector<UnitCarry> carry_;
  DepositionYear year_;
  land::DayFactors dayFactors_;  // the current unit and day's
  land::RhsContext context_;
};
