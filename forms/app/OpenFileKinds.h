// The kinds of file "Open..." knows: the dialog's filters and the dispatch of
// a chosen file to its loader by the file's upper-cased extension.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace openfile {

// The loaders, one per kind the open command dispatches to.
enum class Loader {
  None,
  Parameters,
  XmlParameters,
  TimeSeries,
  Observed,
  ScenarioData,
  Results,
  Effluent,
  Abstraction,
  SpatialTimeSeries,
  Deposition,
  OrganicFertiliser,
  TerrestrialPDC,
  AquaticPDC,
  LandUsePeriods,
  SystemStructure,
  Project,
};

struct Dispatch {
  const char* extension;  // upper case, with the dot
  Loader loader;
};

// Compared in this order; the first match runs.
inline constexpr std::array<Dispatch, 16> kDispatch{{
    {".PAR", Loader::Parameters},
    {".XML", Loader::XmlParameters},
    {".DAT", Loader::TimeSeries},
    {".OBS", Loader::Observed},
    {".DR1", Loader::ScenarioData},
    {".DSD", Loader::Results},
    {".ETS", Loader::Effluent},
    {".ABS", Loader::Abstraction},
    {".STS", Loader::SpatialTimeSeries},
    {".DTS", Loader::Deposition},
    {".OFD", Loader::OrganicFertiliser},
    {".TPI", Loader::TerrestrialPDC},
    {".API", Loader::AquaticPDC},
    {".LUP", Loader::LandUsePeriods},
    {".SSF", Loader::SystemStructure},
    {".PRJ", Loader::Project},
}};

// The open dialog's filters, by 1-based filter index.
inline constexpr std::array<const char*, 16> kOpenFilters{{
    "Project Files (*.prj)",
    "Parameter Files (*.par)",
    "Time Series Data (*.dat)",
    "Observed Data (*.obs)",
    "Scenario Data (*.dr1)",
    "Results (*.dsd)",
    "Effluent Time Series (*.ets)",
    "Abstraction Time Series (*.abs)",
    "Spatial Time Series (*.sts)",
    "Land Use Periods (*.lup)",
    "Deposition Time Series (*.dts)",
    "Organic Fertiliser (*.ofd)",
    "Terrestrial PDC input (*.tpi)",
    "Aquatic PDC input (*.api)",
    "System structure file (*.ssf)",
    "XML parameter file (*.xml)",
}};

// Filter indexes the read steps move the dialog on to, so that the next
// "Open..." offers the next kind to load.
inline constexpr int kFilterProject = 1;
inline constexpr int kFilterTimeSeries = 3;
inline constexpr int kFilterObserved = 4;
inline constexpr int kFilterAfterObserved = 5;

inline constexpr const char* kImportFilter = "OSKO-C v1.0 parameter file (*.par)";

QStringList OpenFilters();

// The file name's extension from its last "." on, upper-cased; empty when
// the file name (the last path component) has no ".".
QString UpperExtension(const QString& path);

// The loader of the file, Loader::None for an extension outside the table.
Loader LoaderFor(const QString& path);

// The last path component.
QString FileNamePart(const QString& path);

// The name without its extension: from the last "." of the last path
// component on; a dot in a folder name never counts.
QString StripExtension(const QString& path);

}  // namespace openfile
