// The result files of a run: the writer of the whole file family and the
// reader that loads a saved family back into a freshly built group.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CStructure.h"
#include "DATECL.h"
#include "ResultFileFormat.h"
#include "TextFile.h"

namespace rf = resultfile;

// ---------------------------------------------------------------------------
// Names and switches

namespace resultfile {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool Needed(Switch needs, const SaveOptions& o) {
  switch (needs) {
    case Switch::kNone:
      return true;
    case Switch::kDailyLoads:
      return o.dailyLoads;
    case Switch::kRiverBalance:
      return o.riverBalance;
    case Switch::kLandBalance:
      return o.landBalance;
  }
  return false;
}

}  // namespace

std::vector<Kind> KindsWritten(const SaveOptions& options) {
  std::vector<Kind> kinds;
  for (const KindInfo& info : kKinds) {
    // Level 0 and below still write the two kinds that need no level.
    if ((info.minLevel == 0 || options.level >= info.minLevel) && Needed(info.needs, options)) {
      kinds.push_back(info.kind);
    }
  }
  return kinds;
}

std::string BaseName(const std::string& fileName) {
  std::size_t componentStart = 0;
  for (std::size_t i = fileName.size(); i > 0; --i) {
    if (IsSeparator(fileName[i - 1])) {
      componentStart = i;
      break;
    }
  }
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot < componentStart) return fileName;
  return fileName.substr(0, dot);
}

std::string AquaticFileFor(const std::string& typed) {
  const std::string base = BaseName(typed);
  std::string extension = typed.substr(base.size());
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The land-phase balance files' "cb" has no dot: no base name ends before it.
  const auto ofTheFamily = [&extension](const KindInfo& info) {
    const std::string_view own = info.extension;
    if (!own.starts_with('.') || !extension.starts_with(own)) return false;
    const std::string_view unit = std::string_view(extension).substr(own.size());
    if (!info.perUnit) return unit.empty();
    return !unit.empty() && unit.front() != '0' &&
           std::all_of(unit.begin(), unit.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const bool family = std::any_of(kKinds.begin(), kKinds.end(), ofTheFamily);
  return (family ? base : typed) + Info(Kind::kAquatic).extension;
}

std::string SafeNamePart(std::string_view id) {
  std::string safe(id);
  for (char& c : safe) {
    const auto u = static_cast<unsigned char>(c);
    if (IsSeparator(c) || u < 0x20 || u == 0x7F) c = '_';
  }
  return safe;
}

std::string FileName(const std::string& fileName, std::string_view extension, std::string_view streamId,
                     std::string_view reachId, int unitNumber) {
  std::string name = BaseName(fileName);
  if (!streamId.empty()) name += kStreamNamePart + SafeNamePart(streamId) + kNamePartEnd;
  if (!reachId.empty()) name += kReachNamePart + SafeNamePart(reachId) + kNamePartEnd;
  name += extension;
  if (unitNumber >= 0) name += std::to_string(unitNumber + 1);
  return name;
}

}  // namespace resultfile

// ---------------------------------------------------------------------------
// Writing

namespace {

const std::string kNoText;

// Entry i of a name list, or an empty text past its end.
const std::string& NameAt(const std::vector<std::string>& names, int i) {
  return (i >= 0 && static_cast<std::size_t>(i) < names.size()) ? names[static_cast<std::size_t>(i)] : kNoText;
}

std::string ReachName(const CParSet& parameters, const std::string& reachId) {
  const auto it = parameters.reachPars.find(reachId);
  return it == parameters.reachPars.end() ? std::string() : it->second.name;
}

// Rows and columns a table really has, so that no loop reads past its end.
int RowsOf(const CBaseSeries& table) { return static_cast<int>(table.values.size()); }
int ColumnsOf(const CBaseSeries& table, int row) {
  return row < RowsOf(table) ? static_cast<int>(table.values[static_cast<std::size_t>(row)].size()) : 0;
}

// One output line built cell by cell and written with CR LF.
class LineWriter {
 public:
  LineWriter(std::ostream& out, int width, int digits) : out_(out), width_(width), digits_(digits) {
    line_.reserve(1024);
  }

  LineWriter& Cell(std::string_view text) {
    if (static_cast<int>(text.size()) < width_) line_.append(static_cast<std::size_t>(width_) - text.size(), ' ');
    line_.append(text);
    return *this;
  }
  LineWriter& Cells(std::string_view text, int count) {
    for (int i = 0; i < count; ++i) Cell(text);
    return *this;
  }
  // %g with the writer's significant digits, in the C locale whatever the process locale.
  LineWriter& Number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits_);
    return Cell(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
  }
  LineWriter& Raw(std::string_view text) {
    line_.append(text);
    return *this;
  }
  void End() {
    textio::PutLine(out_, line_);
    line_.clear();
  }
  void Empty() { End(); }

 private:
  std::ostream& out_;
  std::string line_;
  int width_;
  int digits_;
};

// The date column: its cells exist only while the group writes one.
class DateColumn {
 public:
  DateColumn(bool on, const dateCl::Date& startDate)
      : on_(on), firstDay_(static_cast<long>(std::floor(startDate.julianDay))) {}

  void Cell(LineWriter& w, std::string_view text) const {
    if (on_) w.Cell(text);
  }
  void Day(LineWriter& w, int d) const {
    if (on_) w.Cell(dateCl::Date(firstDay_ + d).Format(dateCl::kFormatDayMonthYear));
  }

 private:
  bool on_;
  long firstDay_;
};

// What every block writer needs to hand.
struct BlockContext {
  const CResultsGroup& group;
  const CParSet& parameters;
  const rf::SaveOptions& options;
  const std::vector<std::string>& periodLabels;
};

void LabelLine(LineWriter& w, std::string_view labelPiece, bool padded, const std::string& reachId,
               const CParSet& parameters) {
  if (padded) {
    w.Cell(labelPiece);
  } else {
    w.Raw(labelPiece);
  }
  w.Raw(reachId).Raw(" (").Raw(ReachName(parameters, reachId)).Raw(")").End();
}

// Days a block writes: the group's days, never past the columns of any listed row.
int DaysOfRows(const CResultsGroup& group, const CBaseSeries& table, int rows) {
  int days = group.days;
  for (int r = 0; r < rows; ++r) days = std::min(days, ColumnsOf(table, r));
  return std::max(0, days);
}

// One data line per day: the date cell, then rows 0 to rows - 1 at that day.
void WriteRowsByDay(LineWriter& w, const DateColumn& date, const CResultsGroup& group, const CBaseSeries& table,
                    int rows) {
  const int days = DaysOfRows(group, table, rows);
  for (int d = 0; d < days; ++d) {
    date.Day(w, d);
    for (int r = 0; r < rows; ++r) w.Number(table.values[r][d]);
    w.End();
  }
}

void WriteAquaticBlock(std::ostream& out, const BlockContext& c, const std::string& reachId, const CResultsSet& set) {
  const rf::KindInfo& info = rf::Info(rf::Kind::kAquatic);
  const bool headers = c.group.writeHeaders != 0;
  const DateColumn date(c.group.dateColumn, set.startDate);
  LineWriter w(out, rf::kCellWidth, rf::kDigits);
  if (headers) {
    LabelLine(w, rf::kReachLabel, false, reachId, c.parameters);
    date.Cell(w, rf::kDateHeading);
    for (const rf::Column& col : rf::kAquatic) w.Cell(col.heading);
    w.End();
    date.Cell(w, rf::kDateUnit);
    for (const rf::Column& col : rf::kAquatic) w.Cell(col.unit);
    w.End();
    date.Cell(w, info.separator);
    w.Cells(info.separator, rf::kAquaticColumns).End();
  }
  if (!set.reachDaily.empty()) {
    const CBaseSeries& table = set.reachDaily.front();
    const int rows = std::min(rf::kAquaticColumns, RowsOf(table));
    WriteRowsByDay(w, date, c.group, table, rows);
  }
  w.Empty();
}

void WriteStatsRows(LineWriter& w, const CResultsSet::StatTable& table, const std::vector<std::string>& labels,
                    std::size_t values) {
  const std::size_t rows = std::min(labels.size(), table.size());
  for (std::size_t p = 0; p < rows; ++p) {
    w.Cell(labels[p]);
    const std::size_t n = std::min(values, table[p].size());
    for (std::size_t v = 0; v < n; ++v) w.Number(table[p][v]);
    w.End();
  }
}

void WriteStatisticsBlock(std::ostream& out, const BlockContext& c, const std::string& reachId,
                          const CResultsSet& set) {
  LineWriter w(out, rf::kStatsCellWidth, rf::kStatsDigits);
  const std::string stars(reachId.size() + rf::kStatsBoxExtra, rf::kStatsBoxChar);
  w.Raw(stars).End();
  w.Raw(rf::kStatsBoxStart).Raw(reachId).Raw(rf::kStatsBoxEnd).End();
  w.Raw(stars).End();

  const std::size_t values = set.statMean.empty() ? 0 : set.statMean.front().size();
  const CResultsSet::StatTable* periodTables[] = {&set.statMean,   &set.statMinimum, &set.statMaximum,
                                                  &set.statMedian, &set.statRange,   &set.statVariance,
                                                  &set.statStdDev, &set.statStdError};
  static_assert(std::size(periodTables) + 1 == rf::kStatsSections);
  for (int s = 0; s < rf::kStatsSections; ++s) {
    w.Empty();
    w.Raw(rf::kStatsSectionTitles[s]).End();
    CResultsGroup::WriteStatsHeads(out, rf::kStatsCellWidth);
    if (s < rf::kStatsSections - 1) {
      WriteStatsRows(w, *periodTables[s], c.periodLabels, values);
    } else {
      const std::size_t rows = std::min(set.percentileLevels.size(), set.statPercentile.size());
      for (std::size_t r = 0; r < rows; ++r) {
        w.Number(set.percentileLevels[r] * 0.01);
        const std::size_t n = std::min(values, set.statPercentile[r].size());
        for (std::size_t v = 0; v < n; ++v) w.Number(set.statPercentile[r][v]);
        w.End();
      }
    }
    w.Empty();
  }
  for (int i = 0; i < rf::kStatsTrailingEmptyLines; ++i) w.Empty();
}

void WriteAnnualLoadsBlock(std::ostream& out, const BlockContext& c, const std::string& reachId,
                           const CResultsSet& set) {
  const rf::KindInfo& info = rf::Info(rf::Kind::kAnnualLoads);
  LineWriter w(out, rf::kCellWidth, rf::kDigits);
  if (c.group.writeHeaders != 0) {
    LabelLine(w, rf::kSubCatchmentLabel, true, reachId, c.parameters);
    w.Cell(rf::kAnnualFirstHeadings[0]);
    for (int j = 0; j < rf::kLoadColumns; ++j) {
      w.Cell(j == rf::kAnnualVariantColumn ? rf::kAnnualVariantHeading.line1 : rf::kDailyLoadHeadings[j].line1);
    }
    w.End();
    w.Cell(rf::kAnnualFirstHeadings[1]);
    for (int j = 0; j < rf::kLoadColumns; ++j) {
      w.Cell(j == rf::kAnnualVariantColumn ? rf::kAnnualVariantHeading.line2 : rf::kDailyLoadHeadings[j].line2);
    }
    w.End();
    w.Cell(rf::kAnnualFirstHeadings[2]).Cells(rf::kUnitAnnualLoad, rf::kLoadColumns).End();
    w.Cells(info.separator, rf::kLoadColumns + 1).End();
  }
  const int units = std::min(c.group.landscapeUnitCount, RowsOf(set.landTotals));
  for (int u = 0; u < units; ++u) {
    w.Cell(NameAt(c.parameters.landscapeShortNames, u));
    const int last = std::min(rf::kFirstLoadTotal + rf::kLoadColumns, ColumnsOf(set.landTotals, u));
    for (int j = rf::kFirstLoadTotal; j < last; ++j) w.Number(set.landTotals.values[u][j]);
    w.End();
  }
  w.Empty();
}

// Columns of one landscape unit's daily block: a heading pair and a unit per
// column, values from a table of rows by days.
template <class Heading, class Unit, class Value>
void WriteUnitDailyBlock(std::ostream& out, const BlockContext& c, const rf::KindInfo& info,
                         const std::string& reachId, const dateCl::Date& startDate, int columns, int days,
                         bool twoHeadingLines, Heading heading, Unit unit, Value value) {
  const DateColumn date(c.group.dateColumn, startDate);
  LineWriter w(out, rf::kCellWidth, rf::kDigits);
  if (c.group.writeHeaders != 0) {
    LabelLine(w, rf::kSubCatchmentLabel, true, reachId, c.parameters);
    date.Cell(w, rf::kDateHeading);
    for (int j = 0; j < columns; ++j) w.Cell(heading(j).line1);
    w.End();
    if (twoHeadingLines) {
      date.Cell(w, rf::kBlankHeading);
      for (int j = 0; j < columns; ++j) w.Cell(heading(j).line2);
      w.End();
    }
    date.Cell(w, rf::kDateUnit);
    for (int j = 0; j < columns; ++j) w.Cell(unit(j));
    w.End();
    date.Cell(w, info.separator);
    w.Cells(info.separator, columns).End();
  }
  for (int d = 0; d < days; ++d) {
    date.Day(w, d);
    for (int j = 0; j < columns; ++j) w.Number(value(j, d));
    w.End();
  }
  w.Empty();
}

const rf::LoadHeading& DailyLoadHeading(int j) { return rf::kDailyLoadHeadings[static_cast<std::size_t>(j)]; }

const rf::LoadHeading& LandStateHeading(int s) {
  if (s >= rf::kFirstLoadState && s < rf::kFirstLoadState + rf::kLoadColumns) {
    return DailyLoadHeading(s - rf::kFirstLoadState);
  }
  const int index = s < rf::kFirstLoadState ? s : s - rf::kLoadColumns;
  return rf::kLandStateHeadings[static_cast<std::size_t>(index)];
}

const char* LandStateUnit(int s) {
  if (s < rf::kFirstVolumeState) return rf::kUnitFlow;
  if (s < rf::kFirstAreaMassState) return rf::kUnitVolume;
  return rf::kUnitAreaMass;
}

void WriteDailyLoadsBlock(std::ostream& out, const BlockContext& c, const std::string& reachId,
                          const CResultsSet& set, int unit) {
  const rf::KindInfo& info = rf::Info(rf::Kind::kDailyLoads);
  static const CBaseSeries kNoTable;
  const CBaseSeries& table =
      static_cast<std::size_t>(unit) < set.landDailyFluxes.size() ? set.landDailyFluxes[unit] : kNoTable;
  const int columns = std::min(rf::kLoadColumns, RowsOf(table));
  WriteUnitDailyBlock(
      out, c, info, reachId, set.startDate, columns, DaysOfRows(c.group, table, columns), true, DailyLoadHeading,
      [](int) { return rf::kUnitDailyLoad; }, [&](int j, int d) { return table.values[j][d]; });
}

void WriteLandBalanceBlock(std::ostream& out, const BlockContext& c, const std::string& reachId,
                           const CResultsSet& set, int unit) {
  const rf::KindInfo& info = rf::Info(rf::Kind::kLandBalance);
  static const CBaseSeries kNoTable;
  const CBaseSeries& table =
      static_cast<std::size_t>(unit) < set.landStateDaily.size() ? set.landStateDaily[unit] : kNoTable;
  const int columns = std::min(rf::kLandStates, RowsOf(table));
  WriteUnitDailyBlock(out, c, info, reachId, set.startDate, columns, DaysOfRows(c.group, table, columns), true,
                      LandStateHeading, LandStateUnit, [&](int s, int d) { return table.values[s][d]; });
}

// Direct runoff, organic and mineral layer: table j of the list, row = unit.
template <std::size_t N>
void WriteLayerBlock(std::ostream& out, const BlockContext& c, rf::Kind kind, const std::string& reachId,
                     const CResultsSet& set, const std::vector<CBaseSeries>& tables,
                     const std::array<rf::Column, N>& layout, int unit) {
  const int columns = static_cast<int>(std::min(N, tables.size()));
  int days = c.group.days;
  for (int j = 0; j < columns; ++j) days = std::min(days, ColumnsOf(tables[j], unit));
  days = std::max(0, days);
  WriteUnitDailyBlock(
      out, c, rf::Info(kind), reachId, set.startDate, columns, days, false,
      [&](int j) {
        return rf::LoadHeading{layout[j].heading, ""};
      },
      [&](int j) { return layout[j].unit; }, [&](int j, int d) { return tables[j].values[unit][d]; });
}

void WriteRiverBalanceBlock(std::ostream& out, const BlockContext& c, const std::string& reachId,
                            const CResultsSet& set) {
  const rf::KindInfo& info = rf::Info(rf::Kind::kRiverBalance);
  static const CBaseSeries kNoTable;
  const CBaseSeries& table = set.reachBalanceDaily.empty() ? kNoTable : set.reachBalanceDaily.front();
  const int rows = RowsOf(table);
  const DateColumn date(c.group.dateColumn, set.startDate);
  LineWriter w(out, rf::kCellWidth, rf::kDigits);
  if (c.group.writeHeaders != 0) {
    LabelLine(w, rf::kReachLabel, true, reachId, c.parameters);
    if (c.options.initialValues) {
      auto lead = [&] {
        date.Cell(w, kNoText);
        w.Cells(kNoText, rf::kInitialMassColumn);
      };
      lead();
      for (const char* heading : rf::kInitialHeadings) w.Cell(heading);
      w.End();
      lead();
      w.Cells(rf::kUnitMass, rf::kInitialMasses).End();
      lead();
      w.Cells(info.separator, rf::kInitialMasses).End();
      lead();
      const std::size_t masses = std::min<std::size_t>(rf::kInitialMasses, set.initialReachMasses.size());
      for (std::size_t i = 0; i < masses; ++i) w.Number(set.initialReachMasses[i]);
      w.End();
      w.Empty();
    }
    date.Cell(w, rf::kDateHeading);
    for (const rf::Column& col : rf::kRiverBalance) w.Cell(col.heading);
    w.End();
    date.Cell(w, rf::kDateUnit);
    for (const rf::Column& col : rf::kRiverBalance) w.Cell(col.unit);
    w.End();
    date.Cell(w, info.separator);
    w.Cells(info.separator, rows).End();
  }
  WriteRowsByDay(w, date, c.group, table, rows);
  w.Empty();
}

void WriteBlock(std::ostream& out, const BlockContext& c, rf::Kind kind, const std::string& reachId,
                const CResultsSet& set, int unit) {
  switch (kind) {
    case rf::Kind::kAquatic:
      return WriteAquaticBlock(out, c, reachId, set);
    case rf::Kind::kStatistics:
      return WriteStatisticsBlock(out, c, reachId, set);
    case rf::Kind::kAnnualLoads:
      return WriteAnnualLoadsBlock(out, c, reachId, set);
    case rf::Kind::kDailyLoads:
      return WriteDailyLoadsBlock(out, c, reachId, set, unit);
    case rf::Kind::kDirectRunoff:
      return WriteLayerBlock(out, c, kind, reachId, set, set.directRunoffDaily, rf::kDirectRunoff, unit);
    case rf::Kind::kOrganicLayer:
      return WriteLayerBlock(out, c, kind, reachId, set, set.organicLayerDaily, rf::kLayer, unit);
    case rf::Kind::kMineralLayer:
      return WriteLayerBlock(out, c, kind, reachId, set, set.mineralLayerDaily, rf::kLayer, unit);
    case rf::Kind::kRiverBalance:
      return WriteRiverBalanceBlock(out, c, reachId, set);
    case rf::Kind::kLandBalance:
      return WriteLandBalanceBlock(out, c, reachId, set, unit);
  }
}

// One stream of the walk: its id and its reach ids in stored order.
struct WalkStream {
  std::string id;
  std::vector<std::string> reachIds;
};

// The network in the writer's order: descending stream order, reaches upstream first.
std::vector<WalkStream> WalkOrder(const CStructure& network) {
  std::vector<WalkStream> walk;
  for (const CStream& stream : network.OrderedStreams(CStructure::kDescending)) {
    WalkStream entry{stream.id, {}};
    for (const CReach& reach : stream.reaches) entry.reachIds.push_back(reach.id);
    walk.push_back(std::move(entry));
  }
  return walk;
}

// The texts the family holds, each checked as a load would read it back:
// the header's description and unit names, the reach ids and names of the
// blocks and the short names of the annual loads.
textio::TextsToWrite TextsOf(const CResultsGroup& group, const CParSet& parameters, const rf::SaveOptions& options,
                             const std::vector<WalkStream>& walk) {
  textio::TextsToWrite texts;
  const bool headers = options.writeHeaders != 0;
  if (headers) texts.Add(parameters.description, "the description");
  for (int u = 0; u < group.landscapeUnitCount; ++u) {
    const std::string unit = " of landscape unit " + std::to_string(u + 1);
    if (headers) texts.Add(NameAt(parameters.landscapeLongNames, u), "the long name" + unit);
    texts.Add(NameAt(parameters.landscapeShortNames, u), "the short name" + unit);
  }
  for (const WalkStream& stream : walk)
    for (const std::string& id : stream.reachIds) {
      if (group.sets.count(id) == 0) continue;  // no block
      texts.Add(id, "the reach id");
      if (headers) texts.Add(ReachName(parameters, id), "the name of reach " + id);
    }
  return texts;
}

// Period labels of the statistics file: fixed labels, then the years of the
// first reach of the walk.
std::vector<std::string> PeriodLabels(const CResultsGroup& group, const std::vector<WalkStream>& walk) {
  std::vector<std::string> labels(rf::kPeriodLabels.begin(), rf::kPeriodLabels.end());
  if (walk.empty() || walk.front().reachIds.empty()) return labels;
  const auto it = group.sets.find(walk.front().reachIds.front());
  if (it == group.sets.end() || !it->second) return labels;
  for (int year : it->second->simulatedYears) labels.push_back(std::to_string(year));
  return labels;
}

// Whether the file at `path` is a result file of the kind, as its first
// header line says: a file of that name but of another making is no
// member of any family and is left alone.
bool IsResultFileOf(const std::string& path, const rf::KindInfo& info) {
  std::error_code ignored;
  if (std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::regular) return false;
  try {
    textio::TextInput in = textio::OpenRead(path);
    std::string line;
    if (!in.is_open() || !in.refusal().empty() || !textio::GetLine(in, line)) return false;
    if (!line.starts_with(rf::kProgramPrefix)) return false;
    const std::size_t at = line.find(rf::kTitleSeparator);
    if (at == std::string::npos) return false;
    const std::string_view title = std::string_view(line).substr(at + std::strlen(rf::kTitleSeparator));
    return title == info.title || title.starts_with(std::string(info.title) + " (");
  } catch (const std::exception&) {
    return false;
  }
}

// Why a save may not or cannot remove or replace (`done`) what is at
// `path`, which a load would take for the kind's file of the new family;
// empty when it is a result file of the kind that the save can remove or
// replace. Judged before anything is written: a link is the user's own, and
// so is a file of another making.
std::string WhyNotTaken(const std::string& path, const rf::KindInfo& info, const std::string& done) {
  const auto failed = [](const std::string& what) { return what + " (" + std::strerror(errno) + ")"; };
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return failed("it cannot be looked at");
  if (S_ISLNK(st.st_mode)) return "it is a link";
  if (S_ISDIR(st.st_mode)) return "it is a folder";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0) return failed("the file cannot be read");
  if (!IsResultFileOf(path, info)) return std::string("it is no ") + info.name + " file of an earlier save";
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return errno == EACCES ? std::string("the file is read-only") : failed("the file cannot be " + done);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return failed("the file cannot be " + done);
  return std::string();
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

// The families a save writes, by the stream and reach ids of their names:
// one under the name itself, or one per stream or reach.
std::vector<std::pair<std::string, std::string>> FamilyIds(int grouping, const std::vector<WalkStream>& walk) {
  std::vector<std::pair<std::string, std::string>> ids;
  if (grouping == rf::kSingleFile) ids.emplace_back();
  for (const WalkStream& stream : walk) {
    if (grouping == rf::kByStream) ids.emplace_back(stream.id, "");
    if (grouping != rf::kByReach) continue;
    for (const std::string& reachId : stream.reachIds) ids.emplace_back("", reachId);
  }
  return ids;
}

}  // namespace

std::vector<CResultsGroup::EarlierFile> CResultsGroup::EarlierFiles(const std::string& fileName,
                                                                     const rf::SaveOptions& options) const {
  std::vector<EarlierFile> found;
  const std::vector<rf::Kind> kinds = KindsSaved(options);
  const auto families = FamilyIds(options.grouping, structure ? WalkOrder(*structure) : std::vector<WalkStream>());
  for (rf::Kind kind : rf::kKindsALoadReads) {
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
    const rf::KindInfo& info = rf::Info(kind);
    for (const auto& [streamId, reachId] : families) {
      const std::string family = rf::FileName(fileName, rf::Info(rf::Kind::kAquatic).extension, streamId, reachId, -1);
      for (int k = 0; k < (info.perUnit ? landscapeUnitCount : 1); ++k) {
        const int unit = info.perUnit ? k : -1;
        const std::string path = rf::FileName(fileName, info.extension, streamId, reachId, unit);
        if (!Exists(path)) continue;
        const std::string why = WhyNotTaken(path, info, "removed");
        std::string refusal;
        if (!why.empty())
          refusal = textio::FileError(path, 0,
                                      std::string("a load would take it for the ") + info.name +
                                          " of the new results, and the save does not remove it: " + why)
                        .what();
        found.push_back({kind, unit, path, refusal, family});
      }
    }
  }
  return found;
}

CResultsGroup::SavePlan CResultsGroup::PlanSave(const std::string& fileName, const CParSet& parameters,
                                                const rf::SaveOptions& options) const {
  SavePlan plan;
  const std::vector<WalkStream> walk = structure ? WalkOrder(*structure) : std::vector<WalkStream>();
  const std::vector<rf::Kind> kinds = KindsSaved(options);
  const std::string aquatic = rf::Info(rf::Kind::kAquatic).extension;
  TextsOf(*this, parameters, options, walk).Writable(fileName, &plan.refusal);
  for (const auto& [streamId, reachId] : FamilyIds(options.grouping, walk)) {
    const std::string family = rf::FileName(fileName, aquatic, streamId, reachId, -1);
    plan.families.push_back(family);
    if (plan.refusal.empty()) plan.refusal = textio::FolderRefusal(family);
    for (const rf::KindInfo& info : rf::kKinds) {
      const bool written = std::find(kinds.begin(), kinds.end(), info.kind) != kinds.end();
      for (int k = 0; k < (info.perUnit ? landscapeUnitCount : 1); ++k) {
        const int unit = info.perUnit ? k : -1;
        const std::string path = rf::FileName(fileName, info.extension, streamId, reachId, unit);
        if (!written) {
          // The kinds no load reads are left as they are; those it reads are EarlierFiles.
          const bool read = std::find(std::begin(rf::kKindsALoadReads), std::end(rf::kKindsALoadReads), info.kind) !=
                            std::end(rf::kKindsALoadReads);
          if (!read && IsResultFileOf(path, info)) plan.leftAlone.push_back({info.kind, unit, path, "", family});
          continue;
        }
        // A link is judged as itself, never by the file it points to.
        std::error_code ignored;
        const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, ignored));
        std::string error;
        if ((link || textio::FileReplacement::Check(path, &error)) && Exists(path)) {
          const std::string why = WhyNotTaken(path, info, "replaced");
          if (why.empty())
            plan.replaced.push_back({info.kind, unit, path, "", family});
          else
            error = textio::FileError(path, 0,
                                      std::string("the save writes the ") + info.name +
                                          " there and does not replace it: " + why)
                        .what();
        }
        if (plan.refusal.empty()) plan.refusal = error;
      }
    }
  }
  plan.removed = EarlierFiles(fileName, options);
  for (const EarlierFile& e : plan.removed)
    if (plan.refusal.empty()) plan.refusal = e.refusal;
  return plan;
}

bool CResultsGroup::OpenResultFile(const std::string& fileName, const std::string& title,
                                   const std::string& extension, const std::string& titleDetail,
                                   const std::string& streamId, const std::string& reachId, int unitNumber,
                                   std::string* error) {
  const std::string path = rf::FileName(fileName, extension, streamId, reachId, unitNumber);
  return OpenResultPath(path, path, title, titleDetail, error);
}

bool CResultsGroup::OpenResultPath(const std::string& path, const std::string& named, const std::string& title,
                                   const std::string& titleDetail, std::string* error) {
  if (out.is_open()) out.close();
  out = textio::OpenWrite(path);
  if (!out.is_open()) {
    if (error) *error = textio::FileError(named, 0, "the result file cannot be created").what();
    return false;
  }
  if (writeHeaders != 0) {
    std::string first = std::string(rf::kProgramPrefix) + versionString + rf::kTitleSeparator + title;
    if (!titleDetail.empty()) first += " (" + titleDetail + ")";
    textio::PutLine(out, first);
    textio::PutLine(out, createdLine);
    textio::PutLine(out, parameterFileLine);
    textio::PutLine(out, "");
  }
  return true;
}

std::ostream& CResultsGroup::WriteStatsHeads(std::ostream& stream, int width) {
  std::string line;
  for (const char* heading : rf::kStatsHeadings) {
    const std::string_view text(heading);
    if (static_cast<int>(text.size()) < width) line.append(static_cast<std::size_t>(width) - text.size(), ' ');
    line.append(text);
  }
  textio::PutLine(stream, line);
  return stream;
}

bool CResultsGroup::SaveResults(const std::string& fileName, const CParSet* parameters, int level, int writeHeaders,
                                int grouping, bool dailyLoads, bool riverBalance, bool landBalance,
                                bool soilTemperature, bool snowDepth, bool snowWater, bool initialValues,
                                std::string* error) {
  if (parameters == nullptr) {
    if (error) *error = "No parameter set to save the results with.";
    return false;
  }
  rf::SaveOptions options;
  options.level = level;
  options.writeHeaders = writeHeaders;
  options.grouping = grouping;
  options.dailyLoads = dailyLoads;
  options.riverBalance = riverBalance;
  options.landBalance = landBalance;
  options.soilTemperature = soilTemperature;
  options.snowDepth = snowDepth;
  options.snowWater = snowWater;
  options.initialValues = initialValues;
  return SaveResults(fileName, *parameters, options, error);
}

std::vector<rf::Kind> CResultsGroup::KindsSaved(const rf::SaveOptions& options) const {
  std::vector<rf::Kind> kinds = rf::KindsWritten(options);
  std::erase_if(kinds, [this](rf::Kind kind) { return !Holds(kind); });
  return kinds;
}

bool CResultsGroup::SaveResults(const std::string& fileName, const CParSet& parameters,
                                const resultfile::SaveOptions& options, std::string* error) {
  staleFilesRemoved.clear();
  if (options.grouping != rf::kSingleFile && options.grouping != rf::kByStream && options.grouping != rf::kByReach) {
    if (error) *error = "Unknown grouping of the result files: " + std::to_string(options.grouping);
    return false;
  }
  if (!structure) {
    if (error) *error = "The results have no river network.";
    return false;
  }

  writeHeaders = options.writeHeaders;
  dateCl::Date now;
  now.SetToNow();
  // One stamp for the whole family (the date in the print format in force
  // before this save, then the time), so that a load can tell a family
  // that no single save wrote.
  const std::string clock = now.Format(dateCl::kFormatPaddedTime);
  createdLine = rf::kCreatedPrefix + now.Format() + clock.substr(clock.rfind(' '));
  parameterFileLine = rf::kParameterFilePrefix + parameters.description;
  dateCl::Date::SetPrintFormat(dateCl::kFormatDayMonthYear);

  const std::vector<WalkStream> walk = WalkOrder(*structure);
  const std::vector<std::string> labels = PeriodLabels(*this, walk);
  const BlockContext context{*this, parameters, options, labels};

  // Every member's name is checked before anything is written. The whole
  // family then goes into temporaries, renamed over the files only once
  // every one is written, the aquatic files (which a load opens) last: a
  // failed save leaves the previous family whole.
  const std::vector<rf::Kind> kinds = KindsSaved(options);
  const SavePlan plan = PlanSave(fileName, parameters, options);
  if (!plan.refusal.empty()) {
    if (error) *error = plan.refusal;
    return false;
  }
  const std::vector<EarlierFile>& earlier = plan.removed;
  textio::FileReplacement family;
  std::string path;
  auto open = [&](const rf::KindInfo& info, const std::string& detail, const std::string& streamId,
                  const std::string& reachId, int unit) {
    path = rf::FileName(fileName, info.extension, streamId, reachId, unit);
    const std::string temporary = family.Add(path, error, info.kind == rf::Kind::kAquatic);
    errno = 0;  // so that a failed write leaves the system's reason
    return !temporary.empty() && OpenResultPath(temporary, path, info.title, detail, error);
  };
  auto close = [&] {
    out.close();
    if (out.fail()) {
      const int code = errno;
      std::string why = "the result file could not be written";
      if (code != 0) why += std::string(" (") + std::strerror(code) + ")";
      if (error) *error = textio::FileError(path, 0, why).what();
      out.clear();
      return false;
    }
    return true;
  };
  // A failure leaves no open temporary behind.
  auto fail = [&] {
    if (out.is_open()) out.close();
    out.clear();
    return false;
  };

  for (rf::Kind kind : kinds) {
    const rf::KindInfo& info = rf::Info(kind);
    const int unitFiles = info.perUnit ? landscapeUnitCount : 1;
    for (int k = 0; k < unitFiles; ++k) {
      const int unit = info.perUnit ? k : -1;
      const std::string detail = info.perUnit ? NameAt(parameters.landscapeLongNames, k) : std::string();
      if (options.grouping == rf::kSingleFile && !open(info, detail, "", "", unit)) return fail();
      for (const WalkStream& stream : walk) {
        if (options.grouping == rf::kByStream && !open(info, detail, stream.id, "", unit)) return fail();
        for (const std::string& reachId : stream.reachIds) {
          if (options.grouping == rf::kByReach && !open(info, detail, "", reachId, unit)) return fail();
          const auto it = sets.find(reachId);
          if (it != sets.end() && it->second) WriteBlock(out, context, kind, reachId, *it->second, k);
          if (options.grouping == rf::kByReach && !close()) return fail();
        }
        if (options.grouping == rf::kByStream && !close()) return fail();
      }
      if (options.grouping == rf::kSingleFile && !close()) return fail();
    }
  }
  if (!family.Commit(error)) return false;
  // The family a load reads under this name is now this save's: what an
  // earlier save left of the kinds not written would be read with it (or
  // refused as another save's). Removed only once the new family is in
  // place, so that a failed save keeps the previous family whole; and only
  // while it is still such a file.
  for (const EarlierFile& e : earlier) {
    std::error_code failed;
    if (IsResultFileOf(e.path, rf::Info(e.kind)) && std::filesystem::remove(e.path, failed))
      staleFilesRemoved.push_back(e.path);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// Words are separated by blanks, tabs and line ends.
std::vector<std::string_view> Words(std::string_view line) { return textio::Words(line, " \t\r\n"); }

// The tables the reader fills for one reach, copied from its set so that the
// group changes only when every file has been read.
struct StagedSet {
  CResultsSet* target = nullptr;
  CBaseSeries reachDaily;
  CBaseSeries landTotals;
  std::vector<CBaseSeries> landDailyFluxes;
  std::vector<CBaseSeries> directRunoffDaily;
  std::vector<CBaseSeries> organicLayerDaily;
  std::vector<CBaseSeries> mineralLayerDaily;
};

// One result file read whole; failures name the file and the line.
class ResultFileText {
 public:
  explicit ResultFileText(std::string path) : path_(std::move(path)) {}

  // False when there is no such file; a folder, pipe or device under its
  // name is refused, never opened.
  bool Read() {
    const std::string notAFile = textio::NotARegularFile(path_);
    if (!notAFile.empty() && std::filesystem::symlink_status(path_).type() != std::filesystem::file_type::not_found)
      throw textio::FileError(path_, 0, notAFile);
    textio::TextInput in = textio::OpenRead(path_);
    if (!in.is_open()) return false;
    if (!in.refusal().empty()) throw textio::FileError(path_, 0, in.refusal());
    std::string line;
    while (textio::GetLine(in, line)) lines_.push_back(line);
    return true;
  }
  bool Empty() const { return lines_.empty(); }

  // Line p (0-based); a line past the end means the file was cut short.
  const std::string& Line(std::size_t p, const char* what) const {
    if (p >= lines_.size()) Fail(p, std::string("unexpected end of file (expected ") + what + ")");
    return lines_[p];
  }
  [[noreturn]] void Fail(std::size_t p, const std::string& reason) const {
    throw textio::FileError(path_, static_cast<int>(p) + 1, reason);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> lines_;
};

// The "File created" stamps of the files a load reads: every file must come
// from the save that wrote the first one. Stamps with a time may differ by a
// few seconds; stamps of older saves hold the date alone and must match it.
class FamilyStamp {
 public:
  static constexpr int kToleranceSeconds = 5;

  void Check(const ResultFileText& file) {
    const std::string& line = file.Line(1, "the file-created line");
    if (line.compare(0, std::strlen(rf::kCreatedPrefix), rf::kCreatedPrefix) != 0) return;  // no header
    const std::vector<std::string_view> words =
        textio::Words(std::string_view(line).substr(std::strlen(rf::kCreatedPrefix)));
    Stamp stamp;
    if (!words.empty()) stamp.date = std::string(words[0]);
    int h = 0, m = 0, sec = 0;
    char end = 0;
    if (words.size() > 1 && textio::Scan(std::string(words[1]).c_str(), "%d:%d:%d%c", &h, &m, &sec, &end) == 3)
      stamp.seconds = (h * 60 + m) * 60 + sec;
    if (first_.empty()) {
      first_ = file.path();
      stamp_ = stamp;
      return;
    }
    const bool timed = stamp.seconds >= 0 && stamp_.seconds >= 0;
    const bool same = stamp.date == stamp_.date && (stamp.seconds < 0) == (stamp_.seconds < 0) &&
                      (!timed || std::abs(stamp.seconds - stamp_.seconds) <= kToleranceSeconds);
    if (!same)
      file.Fail(1, "the file was not written by the same save as " + first_ + " (" + textio::Quote(line) + ")");
  }

 private:
  struct Stamp {
    std::string date;
    int seconds = -1;  // of the day; -1 when the stamp holds no time
  };
  std::string first_;
  Stamp stamp_;
};

// Checks that the label line of a block names the expected reach, so that a
// file written without headers or grouped by stream or reach is refused
// rather than read out of step.
void ExpectLabel(const ResultFileText& file, std::size_t p, const std::string& expectedStart,
                 const std::string& reachId) {
  const std::string& label = file.Line(p, "a block label");
  if (label.compare(0, expectedStart.size(), expectedStart) != 0) {
    file.Fail(p, "expected the block of reach " + reachId);
  }
}

std::string PaddedLabel(const char* piece, const std::string& reachId) {
  std::string label(piece);
  label.insert(0, static_cast<std::size_t>(std::max(0, rf::kCellWidth - static_cast<int>(label.size()))), ' ');
  return label + reachId + " (";
}

// Parses `count` numbers from words[first...] into out[0..count-1].
void ParseValues(const ResultFileText& file, std::size_t p, const std::vector<std::string_view>& words,
                 std::size_t first, std::size_t count, double* out) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!textio::ParseDouble(words[first + i], out[i])) {
      file.Fail(p, "unreadable number " + textio::Quote(words[first + i]));
    }
  }
}

// A daily file: per reach a block of one line per day with `valueCount`
// values, optionally after a date. Whether the dates are there is decided on
// the file's first data line.
template <class Store>
void ReadDailyFile(const ResultFileText& file, std::vector<StagedSet*>& walk, const std::vector<std::string>& ids,
                   int skip, const char* labelPiece, bool paddedLabel, std::size_t valueCount, int days,
                   Store store) {
  std::size_t p = rf::kHeaderLines - 1;
  bool dateFlag = false;
  bool decided = false;
  std::vector<double> values(valueCount);
  for (std::size_t i = 0; i < walk.size(); ++i) {
    if (!walk[i]) continue;  // the writer wrote no block for it
    p += static_cast<std::size_t>(skip);
    const std::size_t labelLine = p - static_cast<std::size_t>(skip) + 1;
    ExpectLabel(file, labelLine,
                paddedLabel ? PaddedLabel(labelPiece, ids[i]) : std::string(labelPiece) + ids[i] + " (", ids[i]);
    for (int d = 0; d < days; ++d, ++p) {
      const auto words = Words(file.Line(p, "a data line"));
      if (!decided) {
        dateFlag = words.size() == valueCount + 1;
        decided = true;
      }
      const std::size_t first = dateFlag ? 1 : 0;
      if (words.size() != valueCount + first) {
        file.Fail(
            p, "expected " + std::to_string(valueCount + first) + " fields, found " + std::to_string(words.size()));
      }
      ParseValues(file, p, words, first, valueCount, values.data());
      for (std::size_t j = 0; j < valueCount; ++j) store(*walk[i], j, d, values[j]);
    }
  }
}

}  // namespace

int CResultsGroup::CountWords(const std::string& line) { return static_cast<int>(Words(line).size()); }

bool CResultsGroup::Load(const std::string& fileName, std::string* error) {
  try {
    if (!structure) throw textio::FileError(fileName, 0, "the results have no river network");
    const std::string base = rf::BaseName(fileName);

    // The blocks in the writer's order; a reach without a set has no block.
    std::vector<std::string> ids;
    for (const WalkStream& stream : WalkOrder(*structure)) {
      ids.insert(ids.end(), stream.reachIds.begin(), stream.reachIds.end());
    }
    std::map<std::string, StagedSet> staged;
    std::vector<StagedSet*> walk;
    for (const std::string& id : ids) {
      const auto it = sets.find(id);
      if (it == sets.end() || !it->second) {
        walk.push_back(nullptr);
        continue;
      }
      auto [entry, inserted] = staged.try_emplace(id);
      StagedSet& s = entry->second;
      if (inserted) {
        CResultsSet& set = *it->second;
        s.target = &set;
        if (!set.reachDaily.empty()) s.reachDaily = set.reachDaily.front();
        s.landTotals = set.landTotals;
        s.landDailyFluxes = set.landDailyFluxes;
        s.directRunoffDaily = set.directRunoffDaily;
        s.organicLayerDaily = set.organicLayerDaily;
        s.mineralLayerDaily = set.mineralLayerDaily;
      }
      walk.push_back(&s);
    }

    // Stores that never write past a table's end: the group's days and units
    // bound the loops, the tables bound the stores.
    auto put = [](CBaseSeries& table, std::size_t row, int column, double value) {
      if (row < table.values.size() && static_cast<std::size_t>(column) < table.values[row].size()) {
        table.values[row][static_cast<std::size_t>(column)] = value;
      }
    };
    auto putIn = [&](std::vector<CBaseSeries>& tables, std::size_t t, std::size_t row, int column, double value) {
      if (t < tables.size()) put(tables[t], row, column, value);
    };

    FamilyStamp stamps;
    std::vector<MissingFile> missing;
    // Aquatic results: required.
    {
      ResultFileText file(base + rf::Info(rf::Kind::kAquatic).extension);
      if (!file.Read()) throw textio::FileError(file.path(), 0, "the aquatic results file cannot be opened");
      if (file.Empty()) throw textio::FileError(file.path(), 0, "the aquatic results file is empty");
      stamps.Check(file);
      ReadDailyFile(file, walk, ids, rf::kSkipThreeHeadingLines, rf::kReachLabel, false, rf::kAquaticColumns, days,
                    [&](StagedSet& s, std::size_t j, int d, double v) { put(s.reachDaily, j, d, v); });
    }

    // Annual loads: one row per landscape unit; the values are the last
    // fields of a row, the short name cell (which may hold blanks) the rest.
    {
      ResultFileText file(base + rf::Info(rf::Kind::kAnnualLoads).extension);
      if (!file.Read()) {
        missing.push_back({rf::Kind::kAnnualLoads, file.path()});
      } else {
        stamps.Check(file);
        std::size_t p = rf::kHeaderLines - 1;
        double values[rf::kLoadColumns];
        for (std::size_t i = 0; i < walk.size(); ++i) {
          if (!walk[i]) continue;
          p += rf::kSkipFourHeadingLines;
          ExpectLabel(file, p - rf::kSkipFourHeadingLines + 1, PaddedLabel(rf::kSubCatchmentLabel, ids[i]), ids[i]);
          const int units = std::min(landscapeUnitCount, static_cast<int>(walk[i]->landTotals.values.size()));
          for (int u = 0; u < units; ++u, ++p) {
            const auto words = Words(file.Line(p, "a landscape-unit row"));
            if (words.size() < static_cast<std::size_t>(rf::kLoadColumns)) {
              file.Fail(p, "expected " + std::to_string(rf::kLoadColumns) + " values");
            }
            ParseValues(file, p, words, words.size() - rf::kLoadColumns, rf::kLoadColumns, values);
            for (int j = 0; j < rf::kLoadColumns; ++j) {
              put(walk[i]->landTotals, static_cast<std::size_t>(u), rf::kFirstLoadTotal + j, values[j]);
            }
          }
        }
      }
    }

    // Per-unit daily files, every unit of one kind before the next kind.
    for (int k = 0; k < landscapeUnitCount; ++k) {
      ResultFileText file(rf::FileName(fileName, rf::Info(rf::Kind::kDailyLoads).extension, "", "", k));
      if (!file.Read()) {
        missing.push_back({rf::Kind::kDailyLoads, file.path()});
        continue;
      }
      stamps.Check(file);
      ReadDailyFile(file, walk, ids, rf::kSkipFourHeadingLines, rf::kSubCatchmentLabel, true, rf::kLoadColumns, days,
                    [&](StagedSet& s, std::size_t j, int d, double v) {
                      putIn(s.landDailyFluxes, static_cast<std::size_t>(k), j, d, v);
                    });
    }
    struct LayerFile {
      rf::Kind kind;
      std::size_t columns;
      std::vector<CBaseSeries> StagedSet::*tables;
    };
    const LayerFile layerFiles[] = {
        {rf::Kind::kDirectRunoff, rf::kDirectRunoffColumns, &StagedSet::directRunoffDaily},
        {rf::Kind::kOrganicLayer, rf::kLayerColumns, &StagedSet::organicLayerDaily},
        {rf::Kind::kMineralLayer, rf::kLayerColumns, &StagedSet::mineralLayerDaily},
    };
    for (const LayerFile& layer : layerFiles) {
      for (int k = 0; k < landscapeUnitCount; ++k) {
        ResultFileText file(rf::FileName(fileName, rf::Info(layer.kind).extension, "", "", k));
        if (!file.Read()) {
          missing.push_back({layer.kind, file.path()});
          continue;
        }
        stamps.Check(file);
        ReadDailyFile(file, walk, ids, rf::kSkipThreeHeadingLines, rf::kSubCatchmentLabel, true, layer.columns, days,
                      [&](StagedSet& s, std::size_t j, int d, double v) {
                        putIn(s.*layer.tables, j, static_cast<std::size_t>(k), d, v);
                      });
      }
    }

    // Every file read: the group takes the values.
    for (auto& [id, s] : staged) {
      CResultsSet& set = *s.target;
      if (!set.reachDaily.empty()) set.reachDaily.front() = std::move(s.reachDaily);
      set.landTotals = std::move(s.landTotals);
      set.landDailyFluxes = std::move(s.landDailyFluxes);
      set.directRunoffDaily = std::move(s.directRunoffDaily);
      set.organicLayerDaily = std::move(s.organicLayerDaily);
      set.mineralLayerDaily = std::move(s.mineralLayerDaily);
    }
    // The kinds read, each with every one of its files; the statistics and
    // the balances are never read back.
    held_.reset();
    for (rf::Kind kind : rf::kKindsALoadReads) {
      held_.set(static_cast<std::size_t>(kind),
                std::none_of(missing.begin(), missing.end(), [&](const MissingFile& m) { return m.kind == kind; }));
    }
    missingFiles = std::move(missing);
    // Read back whole, the group holds results as a finished run's does.
    resultsAvailable = true;
    saved = true;
    return true;
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(fileName);
    return false;
  }
}
