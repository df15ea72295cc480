// The in-stream phase of one reach over every day of a run: a well-mixed
// store of water whose volume, outflow, depth and velocity follow from the
// day's inflow, whose temperature lags the air's, and whose PDC, DOC and DIC
// masses are integrated day by day.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CParSet.h"

class CInputSeries;
class CResultsSet;

// Working values of the day, the layout of ReachModel::vars.
enum ReachVar : int {
  kVarFlowIn = 0,          // m3/s
  kVarRelativeRadiation,   // radiation of the day over the run's maximum
  kVarDocInput,            // kg/day
  kVarDicInput,            // kg/day
  kVarPdcInput,            // kg/day
  kVarTemperatureFactor,   // 1.047^(T - 20)
  kVarOutflow,             // m3/s
  kVarVolume,              // m3
  kVarVelocity,            // m/s
  kVarDepth,               // m
  kVarResidenceTime,       // days
  kReachVarCount
};

// The in-stream balance terms (kg per day), the layout of ReachModel::fluxes
// and of rows 6 to 18 of the reach's balance table.
enum ReachFlux : int {
  kFluxPdcOutput = 0,
  kFluxDocOutput,
  kFluxDicOutput,
  kFluxPdcInput,
  kFluxDocInput,
  kFluxDicInput,
  kFluxPdcSettling,
  kFluxPdcToDoc,
  kFluxDocToPdc,
  kFluxDicToPdc,
  kFluxDicMassTransfer,
  kFluxMicrobialDocToDic,
  kFluxPhotolyticDocToDic,
  kReachFluxCount
};

// The state: carbon masses of the reach in kg.
enum ReachState : int { kStatePdc = 0, kStateDoc, kStateDic, kReachStateCount };

// Layout of ReachModel::concentrations (mg/l).
enum ReachConcentration : int { kConcDoc = 0, kConcDic, kConcPdc };

// The parameters the right-hand side reads, taken from the reach and
// sub-catchment blocks once per reach so that no evaluation looks anything up.
struct InstreamRates {
  double area = 0.0;              // reach 6
  double settlingVelocity = 0.0;  // reach 7
  double selfShading = 0.0;       // reach 8
  double radiationMultiplier = 0.0;  // reach 9
  double microbialDocToDic = 0.0;    // reach 10
  double pdcToDoc = 0.0;             // reach 11
  double docToPdc = 0.0;             // reach 12
  double dicMassTransfer = 0.0;      // reach 13
  double photosynthesis = 0.0;       // reach 14
  double co2Saturation = 0.0;        // sub-catchment 2
};

// Right-hand side of the three in-stream equations: reads the masses from y,
// writes their derivatives to dydt, the 13 terms to fluxes and the three
// concentrations to concentrations. Throws EqnException (code 212, "instream")
// when a derivative cannot be formed. Allocates nothing.
void ReachDerivatives(const double* y, double* dydt, const double* vars, double* fluxes, const InstreamRates& rates,
                      double* concentrations);

class ReachModel {
 public:
  ReachModel(const CParSet& parameters, const CSubPar& subPar, const CReachPar& reachPar, const CRiverPar& riverPar,
             CResultsSet* results);

  // Runs every day of the run and stores each day's values in the results
  // set. The per-day series hold at least timeSteps values; reachInputs
  // entries 0 (flow in), 3 (DOC load) and 4 (DIC load) are read, and
  // nextInitialValues entries 2 to 4 start a reach that is not the first of
  // its stream. Returns true; failures are exceptions.
  bool Run(const CInputSeries& drivingData, const std::vector<float>& abstractionDaily,
           const std::vector<std::vector<float>>& reachInputs, const std::vector<float>& nextInitialValues,
           const std::function<void()>& stepHydroProgress, std::vector<std::string>* messages,
           bool firstReachOfStream, const std::vector<float>& landFlow, const std::vector<float>& landDocLoad,
           const std::vector<float>& landDicLoad);

  // The day's water temperature from the air temperature and the previous
  // water temperature.
  double WaterTemperature(double airTemperature, double previousTemperature) const;
  // Volume, outflow, depth, velocity and residence time of the day, from the
  // day's inflow and the previous day's volume and velocity.
  void Hydraulics();
  // The day's concentrations from the masses, when the reach holds water.
  void Concentrations();

  // The run's own blocks, read in place: they must outlive the model.
  const CParSet& parameters;
  const CReachPar& reachPar;
  const CSubPar& subPar;
  const CRiverPar& riverPar;
  std::vector<double> vars;
  std::vector<double> fluxes;
  std::vector<double> concentrations;
  std::vector<double> y;
  std::vector<double> work;
  int day = 0;
  CResultsSet* results = nullptr;

 private:
  // Depth, velocity and their geometry for a flow, by the hydraulic
  // geometry and Manning relations.
  struct Geometry {
    double width;
    double depth;
    double area;
    double velocity;
  };
  Geometry GeometryOfFlow(double flow) const;
  void StartingState(bool firstReachOfStream, const std::vector<float>& nextInitialValues);
  // Day d's cells of the reach's tables back to 0, as a run starts them, so
  // that a day run again after a fault stores only what it reaches.
  void ClearDay(int d);

  InstreamRates rates_;
};
