// Writes the example catchment: a main river of three reaches joined by a
// two-reach tributary, three landscape units, two years of daily weather from
// 1 October 2003 (over the leap day of 2004) and weekly observations of flow
// and DOC at the outlet, and a project naming the four files. The parameter,
// structure and project files come from the program's own writers; the
// observations are the model's own outlet series with a deterministic error,
// so a calibration has something to find.
//
//   make_catchment examples/catchment

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CInputSeries.h"
#include "CInputSeriesContainer.h"
#include "CModel.h"
#include "CParSet.h"
#include "CProject.h"
#include "CResultsGroup.h"
#include "CResultsSet.h"
#include "CStructure.h"
#include "SyntheticCatchment.h"
#include "TextFile.h"

namespace {

constexpr int kDays = 730;
constexpr int kUnits = 3;
const char* const kOutlet = "103";

struct ReachPlan {
  const char* id;
  const char* name;
  double length, bedWidth, slope, area;
  double percents[kUnits];
  double temperatureOffset, rainFactor;
  bool effluent;
  std::vector<std::string> inputs;
  float downLatitude, downLongitude;
};

struct StreamPlan {
  const char* id;
  const char* name;
  unsigned order;
  double initialFlow;
  std::vector<ReachPlan> reaches;
};

std::vector<StreamPlan> Plan() {
  return {
      {"1", "Allt Mor", 2, 0.8,
       {{"101", "Upper Allt Mor", 4000, 2.5, 0.012, 12.0, {30, 70, 0}, -1.5, 1.2, false, {}, 57.08f, -3.62f},
        {"102", "Middle Allt Mor", 5000, 3.5, 0.005, 8.0, {40, 40, 20}, -0.5, 1.05, false, {"101", "202"},
         57.06f, -3.57f},
        {"103", "Lower Allt Mor", 6000, 4.5, 0.002, 10.0, {30, 20, 50}, 0.0, 1.0, true, {"102"}, 57.04f,
         -3.51f}}},
      {"2", "Feith Burn", 1, 0.3,
       {{"201", "Upper Feith", 3000, 1.5, 0.015, 6.0, {20, 80, 0}, -1.8, 1.25, false, {}, 57.11f, -3.55f},
        {"202", "Lower Feith", 3500, 2.0, 0.008, 5.0, {50, 40, 10}, -0.8, 1.1, false, {"201"}, 57.07f,
         -3.56f}}},
  };
}

bool WriteDrivingData(const std::string& path, const CParSet& p, const std::vector<StreamPlan>& plan) {
  std::ofstream out = textio::OpenWrite(path);
  int blocks = 0;
  for (const StreamPlan& s : plan) blocks += static_cast<int>(s.reaches.size());
  textio::PutLine(out, std::to_string(kDays));
  textio::PutLine(out, std::to_string(blocks));
  std::uint32_t seed = 20031001u;
  for (const StreamPlan& s : plan) {
    for (const ReachPlan& r : s.reaches) {
      CInputSeries series(kDays, kInputColumnCount, 1, r.id);
      example::Weather(seed++).Fill(series, p.startDate, r.temperatureOffset, r.rainFactor);
      textio::PutLine(out, r.id);
      for (int d = 0; d < kDays; ++d)
        textio::PutLine(out, textio::Format("%.2f %.2f %.2f %.2f %.2f", series.Value(kSoilMoistureDeficit, d),
                                            series.Value(kHer, d), series.Value(kAirTemperature, d),
                                            series.Value(kPrecipitation, d), series.Value(kSolarRadiation, d)));
    }
  }
  out.close();
  return static_cast<bool>(out);
}

// Weekly samples of the outlet's flow and DOC concentration, each off the
// simulated value by a few per cent.
bool WriteObservations(const std::string& path, const CParSet& p, const CResultsSet& outlet) {
  std::ofstream out = textio::OpenWrite(path);
  example::Weather noise(7u);
  const struct {
    const char* keyword;
    int row;
  } variables[] = {{"Aquatic flow (m3/s)", 0}, {"Aquatic DOC (mg/l)", 3}};
  for (const auto& v : variables) {
    textio::PutLine(out, std::string("REACH ") + kOutlet);
    textio::PutLine(out, v.keyword);
    for (int d = 3; d < kDays; d += 7) {
      dateCl::Date date(static_cast<long>(p.startDate.julianDay) + d);
      const double value = outlet.reachDaily[0].values[v.row][d] * (1.0 + 0.16 * (noise.Uniform() - 0.5));
      textio::PutLine(out, textio::Format("%d/%d/%d %.4g", date.day, date.month, date.year, value));
    }
  }
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::string base = std::string(argv[1]) + "/catchment";
  const std::vector<StreamPlan> plan = Plan();

  CParSet p;
  p.description = "Allt Mor example catchment";
  p.landscapeUnitCount = kUnits;
  p.ResetLandscapeUnits();
  for (int u = 0; u < kUnits; ++u) {
    p.landscapeShortNames.push_back(example::ShortName(u));
    p.landscapeLongNames.push_back(example::LongName(u));
    example::SetUnit(p.cellPars[u], u);
    // Less of the PDC turns to DOC in the direct-runoff store than in the
    // benchmark's units: at the shared rate, the store's DOC leaves in the
    // last trickle of a drying store and puts the streams' DOC far above what
    // upland streams carry.
    p.cellPars[u].parameters.Value(CCellPar::Param::DirectRunoffPDCtoDOC) = 0.001;
  }
  p.startDate = dateCl::Date(10, 1, 2003);
  p.timeSteps = kDays;
  p.riverPar = example::River(plan[0].initialFlow);

  auto network = std::make_shared<CStructure>();
  network->systemName = p.description;
  for (const StreamPlan& s : plan) {
    CStream stream;
    stream.Set(s.id, static_cast<std::uint16_t>(s.order), s.name);
    stream.SetRiverPar(example::River(s.initialFlow));
    float upLatitude = s.reaches.front().downLatitude + 0.02f, upLongitude = s.reaches.front().downLongitude - 0.04f;
    for (const ReachPlan& r : s.reaches) {
      CReach reach(r.id, r.name);
      reach.SetBoundaries(upLatitude, upLongitude, r.downLatitude, r.downLongitude);
      for (const std::string& input : r.inputs) reach.AddInput(input);
      stream.reaches.push_back(reach);
      upLatitude = r.downLatitude;
      upLongitude = r.downLongitude;
      p.reachPars[r.id] = example::Reach(r.name, r.length, r.bedWidth, r.slope, r.downLatitude, r.downLongitude,
                                         r.effluent);
      p.subPars[r.id] = example::SubCatchment(kUnits, r.area, r.percents);
      ++p.reachCount;
    }
    network->AddStream(stream);
  }

  {
    std::ofstream out = textio::OpenWrite(base + ".ssf");
    out << *network;
    out.close();
    if (!out) {
      std::fprintf(stderr, "%s.ssf: cannot be written\n", base.c_str());
      return 1;
    }
  }
  std::string error;
  if (!p.WriteText(base + ".par", *network, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!WriteDrivingData(base + ".dat", p, plan)) {
    std::fprintf(stderr, "%s.dat: cannot be written\n", base.c_str());
    return 1;
  }

  // The observations come from a run on the files as written, so that they
  // match what a reader of the folder gets.
  CParSet read;
  CInputSeriesContainer driving;
  if (!read.ReadText(base + ".par", network, &error) || !driving.Load(base + ".dat", read, &error)) {
    std::fprintf(stderr, "cannot read the files back: %s\n", error.c_str());
    return 1;
  }
  CResultsGroup results(kDays, read.reachCount, read, network, kUnits);
  bool stop = false;
  std::vector<std::string> messages;
  CModel model(read);
  model.Run(&results, nullptr, nullptr, nullptr, {}, {}, {}, &stop, &driving, nullptr, network.get(), nullptr,
            nullptr, nullptr, false, true, false, false, false, false, false, true, false, false, &messages);
  if (!WriteObservations(base + ".obs", read, *results.sets.at(kOutlet))) {
    std::fprintf(stderr, "%s.obs: cannot be written\n", base.c_str());
    return 1;
  }
  // The project holds full paths, as the program's dialogs give them; its
  // writer names the files beside it relative to its folder, so that it
  // opens from any working directory.
  auto full = [&base](const char* extension) { return std::filesystem::absolute(base + extension).string(); };
  CProject project;
  project.parameterFile = full(".par");
  project.structureFile = full(".ssf");
  project.inputSeriesFiles = {full(".dat")};
  project.observedFiles = {full(".obs")};
  ProjectOptions options;
  options.snowModel = true;
  options.groupSingle = true;
  if (!project.SaveAs(base + ".prj", options, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("Wrote %s.par, .ssf, .dat, .obs and .prj\n", base.c_str());
  return 0;
}
