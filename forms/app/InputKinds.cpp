/*
 * Holds the table of seven input kinds and the lookup by loader. Each read function builds a fresh
 * series sized from the parameter set and places it in the workspace only after a full read.
 * Single kinds go through SetSeries and list kinds through AddSeries; land use periods are read
 * inline. InputKindOf scans the table in order.
 */
#include "app/InputKinds.h"

#include <memory>

#include "CProject.h"
#include "app/Workspace.h"
#include "dialogs/Options.h"

namespace {

// Every read function dereferences parSet through these, so a parameter set must be loaded before
// any read.
int Days(const Workspace& ws) { return ws.parSet->timeSteps; }
int Units(const Workspace& ws) { return ws.parSet->landscapeUnitCount; }

// Reads one series file into a fresh series; null when it cannot be read.
template <class Series, class... Sizes>
std::unique_ptr<Series> ReadSeries(const std::string& path, std::string* error, Sizes... sizes) {
  // The sizes go straight to the series constructor; fertiliser, for example, gets days and
  // landscape units.
  auto series = std::make_unique<Series>(sizes...);
  // On a failed load the partly read series is discarded here, so the workspace keeps what it had.
  if (!series->Load(path, error)) return nullptr;
  return series;
}

// A list kind: the series joins the loaded ones, or replaces them all.
template <class Series>
bool AddSeries(std::vector<std::unique_ptr<Series>>& loaded, std::unique_ptr<Series> series, bool replace) {
  // A null series from a failed read leaves the loaded list unchanged.
  if (!series) return false;
  // The list is cleared only after the read succeeded, so a failed replace keeps the old files.
  if (replace) loaded.clear();
  loaded.push_back(std::move(series));
  return true;
}

// A single kind: the series takes the loaded one's place.
template <class Series>
bool SetSeries(std::unique_ptr<Series>& loaded, std::unique_ptr<Series> series) {
  // A failed read leaves the loaded series in place.
  if (!series) return false;
  loaded = std::move(series);
  return true;
}

}  // namespace

const std::array<InputKind, 7>& InputKinds() {
  using openfile::Loader;
  // Static, so the rows are built once and the pointers InputKindOf returns stay valid.
  static const std::array<InputKind, 7> kinds{{
      {Loader::OrganicFertiliser, ProjectFileKind::Fertiliser, false, "Load Organic Fertiliser Data", nullptr,
       "Organic Fertiliser data file '", &TOptionsForm::OFertCheck,
       [](const Workspace& ws) { return ws.fertiliserSeries != nullptr; },
       [](Workspace& ws, const std::string& path, bool, std::string* error) {
         return SetSeries(ws.fertiliserSeries, ReadSeries<CFertSeries>(path, error, Days(ws), Units(ws)));
       },
       nullptr},
      {Loader::TerrestrialPDC, ProjectFileKind::TerrestrialPDC, false, "Load terrestrial PDC Data", nullptr,
       "Organic PDC data file '", &TOptionsForm::PDCCheck,
       [](const Workspace& ws) { return ws.terrestrialPDCSeries != nullptr; },
       [](Workspace& ws, const std::string& path, bool, std::string* error) {
         return SetSeries(ws.terrestrialPDCSeries, ReadSeries<CFertSeries>(path, error, Days(ws), Units(ws)));
       },
       nullptr},
      // The project keeps one aquatic PDC file, so the workspace keeps one too.
      {Loader::AquaticPDC, ProjectFileKind::AquaticPDC, false, "Load AquaticPDC Data", nullptr,
       "Aquatic PDC data file '", &TOptionsForm::aquaticPDCCheck,
       [](const Workspace& ws) { return !ws.aquaticPDCSeries.empty(); },
       [](Workspace& ws, const std::string& path, bool, std::string* error) {
         // Passes true whatever the caller asks, so a second aquatic PDC file replaces the first
         // rather than joining it.
         return AddSeries(ws.aquaticPDCSeries, ReadSeries<CAbsSeries>(path, error, Days(ws)), true);
       },
       [](Workspace& ws) { ws.ClearAquaticPDCSeries(); }},
      {Loader::Deposition, ProjectFileKind::Deposition, false, "Load Deposition Data", nullptr,
       "Deposition data file '", &TOptionsForm::DepCheck,
       [](const Workspace& ws) { return ws.depositionSeries != nullptr; },
       [](Workspace& ws, const std::string& path, bool, std::string* error) {
         return SetSeries(ws.depositionSeries, ReadSeries<CDepSeries>(path, error, Days(ws), 4));
       },
       nullptr},
      {Loader::LandUsePeriods, ProjectFileKind::LandUse, false, "Load Land Use Period Data", nullptr,
       "Land use period data file '", &TOptionsForm::LandCheck,
       [](const Workspace& ws) { return ws.landUseSeries != nullptr; },
       [](Workspace& ws, const std::string& path, bool, std::string* error) {
         // The unit count goes to Load rather than to the constructor, so this kind skips
         // ReadSeries but keeps the same rule: the workspace changes only on success.
         auto periods = std::make_unique<CLandSeries>();
         if (!periods->Load(path, Units(ws), error)) return false;
         ws.landUseSeries = std::move(periods);
         return true;
       },
       nullptr},
      {Loader::Effluent, ProjectFileKind::Effluent, true, "Load Effluent Data",
       "You already have effluent data loaded. Add another set?", "Effluent data file '", &TOptionsForm::EffCheck,
       [](const Workspace& ws) { return !ws.effluentSeries.empty(); },
       [](Workspace& ws, const std::string& path, bool replace, std::string* error) {
         // The replace flag comes from the caller, so a list kind is emptied only when the caller
         // asks for a replace.
         return AddSeries(ws.effluentSeries, ReadSeries<CEffSeries>(path, error, Days(ws), 4), replace);
       },
       [](Workspace& ws) { ws.ClearEffluentSeries(); }},
      {Loader::Abstraction, ProjectFileKind::Abstraction, true, "Load Abstraction Data",
       "You already have abstraction data loaded. Add another set?", "Abstraction data file '",
       &TOptionsForm::AbsCheck, [](const Workspace& ws) { return !ws.abstractionSeries.empty(); },
       [](Workspace& ws, const std::string& path, bool replace, std::string* error) {
         return AddSeries(ws.abstractionSeries, ReadSeries<CAbsSeries>(path, error, Days(ws)), replace);
       },
       [](Workspace& ws) { ws.ClearAbstractionSeries(); }},
  }};
  return kinds;
}

// The first row with a matching loader wins; loaders outside the table give null.
const InputKind* InputKindOf(openfile::Loader loader) {
  for (const InputKind& kind : InputKinds())
    if (kind.loader == loader) return &kind;
  return nullptr;
}
