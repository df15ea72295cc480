// Layouts of the result files of a run: titles, extensions, headings, units,
// separators and cell widths, in one place. The texts are Windows-1252 bytes
// (B2 superscript two, B3 superscript three, B0 degree sign).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace resultfile {

// Cells are right-aligned in fields of these widths; a longer text is written whole.
inline constexpr int kCellWidth = 26;
inline constexpr int kStatsCellWidth = 18;
// Significant digits of the numbers: %g with this precision.
inline constexpr int kDigits = 4;
inline constexpr int kStatsDigits = 6;

// First header line: program, version, " - ", title, optional " (detail)".
inline constexpr const char* kProgramPrefix = "Zudidered OSKO-C v";
inline constexpr const char* kTitleSeparator = " - ";
inline constexpr const char* kCreatedPrefix = "File created ";
inline constexpr const char* kParameterFilePrefix = "Using parameter file ";

// Pieces of a grouped file name: base, " (stream id)" or " (reach id)", extension, unit suffix.
inline constexpr const char* kStreamNamePart = " (stream ";
inline constexpr const char* kReachNamePart = " (reach ";
inline constexpr const char* kNamePartEnd = ")";

// Block labels.
inline constexpr const char* kReachLabel = "Reach ";
inline constexpr const char* kSubCatchmentLabel = "Sub-catchment ";

// Date column cells.
inline constexpr const char* kDateHeading = "Date";
inline constexpr const char* kDateUnit = "(dd/mm/yyyy)";
inline constexpr const char* kBlankHeading = " ";

// Unit texts.
inline constexpr const char* kUnitFlow = "(m\xB3/s)";
inline constexpr const char* kUnitVolume = "(m\xB3)";
inline constexpr const char* kUnitConcentration = "(mg/l)";
// clang-format off
inline constexpr const char* kUnitTemperature = "(\xB0" "C)";
// clang-format on
inline constexpr const char* kUnitVelocity = "(m/s)";
inline constexpr const char* kUnitDepth = "(m)";
inline constexpr const char* kUnitDays = "(days)";
inline constexpr const char* kUnitMass = "(kg)";
inline constexpr const char* kUnitAreaMass = "(kg/km\xB2)";
inline constexpr const char* kUnitAnnualLoad = "(kg/ha)";
inline constexpr const char* kUnitDailyLoad = "(kg/ha/day)";

// The file kinds, in the order a save writes them.
enum class Kind : int {
  kAquatic = 0,
  kStatistics,
  kAnnualLoads,
  kDailyLoads,
  kDirectRunoff,
  kOrganicLayer,
  kMineralLayer,
  kRiverBalance,
  kLandBalance,
};
inline constexpr int kKindCount = 9;

// Which switch of the save, besides the detail level, a kind needs.
enum class Switch : int { kNone, kDailyLoads, kRiverBalance, kLandBalance };

struct KindInfo {
  Kind kind;
  const char* title;
  const char* extension;  // the land-phase balance kind has no leading "."
  bool perUnit;           // one file per landscape unit, suffix unit + 1
  int minLevel;           // detail level from which the kind is written
  Switch needs;
  const char* separator;  // the kind's separator cell (also its date column's)
  const char* name;       // as the log lines name the kind
};

// clang-format off
inline constexpr std::array<KindInfo, kKindCount> kKinds{{
    {Kind::kAquatic, "AQUATIC COMPARTMENT RESULTS", ".dsd", false, 0, Switch::kNone, "====================", "aquatic results"},
    {Kind::kStatistics, "SIMPLE STATISTICS", ".stats", false, 0, Switch::kNone, "", "statistics"},
    {Kind::kAnnualLoads, "ANNUAL LOAD DATA", ".ald", false, 1, Switch::kNone, "===============", "annual loads"},
    {Kind::kDailyLoads, "DAILY LOAD DATA", ".dl", true, 1, Switch::kDailyLoads, "===============", "daily loads"},
    {Kind::kDirectRunoff, "DAILY DIRECT RUNOFF DATA", ".dr", true, 2, Switch::kNone, "=========================", "direct runoff"},
    {Kind::kOrganicLayer, "DAILY ORGANIC LAYER DATA", ".ol", true, 2, Switch::kNone, "=========================", "organic layer"},
    {Kind::kMineralLayer, "DAILY MINERAL LAYER DATA", ".ml", true, 2, Switch::kNone, "=========================", "mineral layer"},
    {Kind::kRiverBalance, "RIVER BALANCE", ".rb", false, 3, Switch::kRiverBalance, "=================", "river balance"},
    {Kind::kLandBalance, "LAND PHASE BALANCE", "cb", true, 3, Switch::kLandBalance, "===============", "land phase balance"},
}};
// clang-format on

inline constexpr const KindInfo& Info(Kind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// The kinds a load reads back, in the order it reads them; the aquatic
// results first, which a family cannot be without.
inline constexpr Kind kKindsALoadReads[] = {Kind::kAquatic,      Kind::kAnnualLoads,  Kind::kDailyLoads,
                                            Kind::kDirectRunoff, Kind::kOrganicLayer, Kind::kMineralLayer};

// How the files of one kind are split.
enum Grouping : int { kSingleFile = 0, kByStream = 1, kByReach = 2 };

struct Column {
  const char* heading;
  const char* unit;
};

// Aquatic results file: rows 0 to 11 of the reach's daily table.
inline constexpr int kAquaticColumns = 12;
inline constexpr std::array<Column, kAquaticColumns> kAquatic{{
    {"Flow", kUnitFlow},
    {"Volume", kUnitVolume},
    {"Open water PDC", kUnitConcentration},
    {"Open water DOC", kUnitConcentration},
    {"Open water DIC", kUnitConcentration},
    {"Water temperature", kUnitTemperature},
    {"Velocity", kUnitVelocity},
    {"Depth", kUnitDepth},
    {"Residence time", kUnitDays},
    {"Diffuse flow in", kUnitFlow},
    {"Diffuse DOC in", kUnitMass},
    {"Diffuse DIC in", kUnitMass},
}};

// Load columns: land state 15 + j. Column 5 differs between the two files.
inline constexpr int kLoadColumns = 21;
inline constexpr int kFirstLoadTotal = 3;  // landTotals entry of load column 0
struct LoadHeading {
  const char* line1;
  const char* line2;
};
inline constexpr std::array<LoadHeading, kLoadColumns> kDailyLoadHeadings{{
    {"Total PDC", "Input"},
    {"Total PDC", "Output"},
    {"Total Organic", "Carbon Input"},
    {"Total organic", "Carbon Output"},
    {"Total DIC", "Output"},
    {"PDC to DOC", "(organic layer)"},
    {"Organic carbon input", "to mineral layer"},
    {"Organic carbon output", "from mineral layer"},
    {"Organic carbon output", "from organic layer"},
    {"DIC input", "to mineral layer"},
    {"DIC output", "from mineral layer"},
    {"DOC to SOC", "(organic layer)"},
    {"SOC to DOC", "(organic layer)"},
    {"DOC to DIC", "(organic layer)"},
    {"SOC to DIC", "(organic layer)"},
    {"PDC to DIC", "(organic layer)"},
    {"DOC to SOC", "(mineral layer)"},
    {"SOC to DOC", "(mineral layer)"},
    {"DOC to DIC", "(mineral layer)"},
    {"SOC to DIC", "(mineral layer)"},
    {"PDC to SOC", "(organic layer)"},
}};
inline constexpr int kAnnualVariantColumn = 5;
inline constexpr LoadHeading kAnnualVariantHeading{"Organic carbon input", "to organic layer"};
inline constexpr const char* kAnnualFirstHeadings[] = {"Land", "Use", "Group"};

// Direct runoff file: table j of the direct-runoff series.
inline constexpr int kDirectRunoffColumns = 4;
inline constexpr std::array<Column, kDirectRunoffColumns> kDirectRunoff{{
    {"Flow", kUnitFlow},
    {"PDC", kUnitMass},
    {"DOC", kUnitConcentration},
    {"Volume", kUnitVolume},
}};

// Organic and mineral layer files: table j of the layer series.
inline constexpr int kLayerColumns = 6;
inline constexpr std::array<Column, kLayerColumns> kLayer{{
    {"Flow", kUnitFlow},
    {"Fast SOC", kUnitAreaMass},
    {"DOC", kUnitConcentration},
    {"DIC", kUnitConcentration},
    {"Volume", kUnitVolume},
    {"Slow SOC", kUnitAreaMass},
}};

// River balance file: rows of the reach's daily balance table.
inline constexpr int kRiverBalanceColumns = 19;
// clang-format off
inline constexpr std::array<Column, kRiverBalanceColumns> kRiverBalance{{
    {"Flow", kUnitFlow},
    {"Volume", kUnitVolume},
    {"Residence time", kUnitDays},
    {"PDC stored", kUnitMass},
    {"DOC stored", kUnitMass},
    {"DIC stored", kUnitMass},
    {"Output PDC", kUnitMass},
    {"Output DOC", kUnitMass},
    {"Output DIC", kUnitMass},
    {"Input PDC", kUnitMass},
    {"Input DOC", kUnitMass},
    {"Input DIC", kUnitMass},
    {"PDC settling", kUnitMass},
    {"PDC -> DOC", kUnitMass},
    {"DOC -> PDC", kUnitMass},
    {"DIC -> PDC", kUnitMass},
    {"DIC mass transfer", kUnitMass},
    {"Microbial DOC", kUnitMass},
    {"Photolytic DOC", kUnitMass},
}};
// clang-format on
// Initial-values lines stand under "PDC stored", "DOC stored", "DIC stored".
inline constexpr int kInitialMassColumn = 3;
inline constexpr int kInitialMasses = 3;
inline constexpr const char* kInitialHeadings[kInitialMasses] = {"Initial PDC", "Initial DOC", "Initial DIC"};

// Land-phase balance file: the 39 land states; 15 to 35 carry the daily load headings.
inline constexpr int kLandStates = 39;
inline constexpr int kFirstLoadState = 15;
inline constexpr int kFirstAreaMassState = 6;  // units: 0-2 flow, 3-5 volume, 6-38 kg/km2
inline constexpr int kFirstVolumeState = 3;
inline constexpr std::array<LoadHeading, kLandStates - kLoadColumns> kLandStateHeadings{{
    {"Direct", "Flow"},
    {"Organic Layer", "Flow"},
    {"Mineral Layer", "Flow"},
    {"Direct", "Volume"},
    {"Organic Layer", "Volume"},
    {"Mineral Layer", "Volume"},
    {"Direct", "PDC"},
    {"Organic Layer", "fast SOC"},
    {"Organic Layer", "DOC"},
    {"Organic Layer", "DIC"},
    {"Mineral Layer", "SOC"},
    {"Mineral Layer", "DOC"},
    {"Mineral Layer", "DIC"},
    {"Total Water", "Input"},
    {"Total Water", "Output"},
    // states 15 to 35: the daily load headings
    {"Direct", "DOC"},
    {"Organic Layer", "slow SOC"},
    {"Mineral Layer", "slow SOC"},
}};

// Statistics file.
inline constexpr const char* kStatsBoxStart = "* Reach ";
inline constexpr const char* kStatsBoxEnd = " *";
inline constexpr char kStatsBoxChar = '*';
inline constexpr int kStatsBoxExtra = 10;  // box width = id length + 10
inline constexpr std::array<const char*, 6> kStatsHeadings{{" ", "Discharge", "Volume", "PDC", "DOC", "DIC"}};
inline constexpr std::array<const char*, 13> kPeriodLabels{
    {"Whole Period", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}};
inline constexpr int kStatsSections = 9;  // eight period sections, then the percentiles
inline constexpr std::array<const char*, kStatsSections> kStatsSectionTitles{
    {"MEAN", "MINIMUM", "MAXIMUM", "MEDIAN", "RANGE", "VARIANCE", "STANDARD DEVIATION", "STANDARD ERROR",
     "PERCENTILE"}};
inline constexpr int kStatsTrailingEmptyLines = 2;

// The reader: lines from the end of one block (or the file header) to the first data line of the next.
inline constexpr int kHeaderLines = 4;
inline constexpr int kSkipThreeHeadingLines = 5;  // empty line, label, heading, unit, separator
inline constexpr int kSkipFourHeadingLines = 6;   // empty line, label, two headings, unit, separator

// The switches of one save, bundled (the entry point takes them one by one).
struct SaveOptions {
  int level = 0;         // 0 aquatic and statistics; 1 loads; 2 land-phase series; 3 balances
  int writeHeaders = 1;  // nonzero: file headers, block labels and heading lines
  int grouping = kSingleFile;
  bool dailyLoads = false;
  bool riverBalance = false;
  bool landBalance = false;
  bool initialValues = false;  // initial-values lines of the river balance file
  // Accepted and not used: no file is written for them.
  bool soilTemperature = false;
  bool snowDepth = false;
  bool snowWater = false;
};

// The kinds a save with these switches writes, in writing order.
std::vector<Kind> KindsWritten(const SaveOptions& options);

// The chosen name without its extension: everything from the last "." of
// the last path component is cut, so a dot in a folder name never counts.
std::string BaseName(const std::string& fileName);

// The aquatic results file (the ".dsd" a load opens) of the family a save
// under a name the user typed writes: the name whole with ".dsd" added,
// unless it already ends in the extension of one of the family's files, in
// any case, which the save replaces. "lauf2.neu" -> "lauf2.neu.dsd",
// "lauf.DR1" -> "lauf.dsd".
std::string AquaticFileFor(const std::string& typed);

// An id made safe as part of a file name: path separators and control
// characters become "_", so a file never lands outside the chosen folder.
std::string SafeNamePart(std::string_view id);

// Base, " (stream id)", " (reach id)", extension, then unit number + 1 when
// the unit number is not negative. Empty ids add nothing.
std::string FileName(const std::string& fileName, std::string_view extension, std::string_view streamId,
                     std::string_view reachId, int unitNumber);

}  // namespace resultfile
