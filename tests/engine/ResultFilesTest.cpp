// The result files of a run: golden files built here from the layouts (not
// captured from the writer), which files a save writes and in which order it
// puts them in place, what it removes of an earlier family under its name,
// the reader's round trip, what a load holds and writes again, and the
// reader's refusals.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <regex>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CParSet.h"
#include "CResultsGroup.h"
#include "CStructure.h"
#include "DATECL.h"
#include "ResultFileFormat.h"
#include "support/CommaLocale.h"
#include "support/PermissionsHold.h"
#include "support/TempDir.h"
#include "support/Tolerance.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Expected bytes, written out from the layouts

constexpr int W = 26;
// Cell width of the statistics file's columns. Every other kind pads to W, and StatsBlock pads its
// labels and values to this narrower width.
constexpr int SW = 18;
// Every expected line ends in a carriage return and a line feed, so the goldens match byte for
// byte only files written with those endings.
const std::string CRLF = "\r\n";

// Right-aligns text in a cell by putting spaces on its left. Text as long as the cell or longer
// comes back unchanged, so a value that is too wide runs into the next cell rather than being cut.
// For example, Pad("0.5") is 23 spaces and then "0.5".
std::string Pad(const std::string& text, int width = W) {
  return text.size() >= static_cast<std::size_t>(width) ? text : std::string(width - text.size(), ' ') + text;
}
// Formats with printf's %g at digits significant digits, which is how the files print numbers. %g
// switches to exponent form when the exponent is below -4 or at least digits. With 4 digits,
// 12345.678 gives "1.235e+04" and 0.5 gives "0.5". With 6 digits, 1234567.8 gives "1.23457e+06"
// and 0.000123456 stays "0.000123456".
std::string Num(double v, int digits = 4) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
  return buffer;
}
// Repeats one right-aligned cell n times, since the unit and separator lines put the same text in
// every column.
std::string Repeat(const std::string& cell, int n, int width = W) {
  std::string s;
  for (int i = 0; i < n; ++i) s += Pad(cell, width);
  return s;
}

// Unit texts written as single bytes, not multi-byte sequences, so the goldens expect those exact
// bytes in the files.
const std::string M3S = "(m\xB3/s)";
const std::string M3 = "(m\xB3)";
const std::string KGKM2 = "(kg/km\xB2)";
// The literal is split in two because a hex escape takes every hex digit that follows it, and C is
// a hex digit. Written together, the C would become part of the escape.
const std::string DEGC = "(\xB0"
                         "C)";

// The twelve aquatic quantities in file column order. Column j of a data line is row j of a
// reach's first daily series.
const std::vector<std::string> kDsdHeadings = {"Flow",           "Volume",         "Open water PDC",
                                               "Open water DOC", "Open water DIC", "Water temperature",
                                               "Velocity",       "Depth",          "Residence time",
                                               "Diffuse flow in", "Diffuse DOC in", "Diffuse DIC in"};
// One unit for each heading of kDsdHeadings, in the same order.
const std::vector<std::string> kDsdUnits = {M3S,   M3,    "(mg/l)",   "(mg/l)", "(mg/l)", DEGC,
                                            "(m/s)", "(m)", "(days)", M3S,      "(kg)",   "(kg)"};
// First heading line of the daily load files, 21 columns. With kLoad2 as the second line, each
// pair of cells reads as one heading. AldBlock and CbLine reuse both lines.
const std::vector<std::string> kLoad1 = {
    "Total PDC",  "Total PDC",  "Total Organic", "Total organic", "Total DIC",  "PDC to DOC",
    "Organic carbon input", "Organic carbon output", "Organic carbon output", "DIC input", "DIC output",
    "DOC to SOC", "SOC to DOC", "DOC to DIC", "SOC to DIC", "PDC to DIC", "DOC to SOC", "SOC to DOC",
    "DOC to DIC", "SOC to DIC", "PDC to SOC"};
// Second heading line, cell for cell under kLoad1.
const std::vector<std::string> kLoad2 = {
    "Input", "Output", "Carbon Input", "Carbon Output", "Output", "(organic layer)", "to mineral layer",
    "from mineral layer", "from organic layer", "to mineral layer", "from mineral layer", "(organic layer)",
    "(organic layer)", "(organic layer)", "(organic layer)", "(organic layer)", "(mineral layer)",
    "(mineral layer)", "(mineral layer)", "(mineral layer)", "(organic layer)"};
// The four direct runoff quantities. The organic and mineral layer files use the six of
// kLayerHeadings instead.
const std::vector<std::string> kDrHeadings = {"Flow", "PDC", "DOC", "Volume"};
const std::vector<std::string> kDrUnits = {M3S, "(kg)", "(mg/l)", M3};
const std::vector<std::string> kLayerHeadings = {"Flow", "Fast SOC", "DOC", "DIC", "Volume", "Slow SOC"};
const std::vector<std::string> kLayerUnits = {M3S, KGKM2, "(mg/l)", "(mg/l)", M3, KGKM2};
const std::vector<std::string> kRbHeadings = {
    "Flow",       "Volume",     "Residence time", "PDC stored", "DOC stored",   "DIC stored",        "Output PDC",
    "Output DOC", "Output DIC", "Input PDC",      "Input DOC",  "Input DIC",    "PDC settling",      "PDC -> DOC",
    "DOC -> PDC", "DIC -> PDC", "DIC mass transfer", "Microbial DOC", "Photolytic DOC"};
// Units for flow, volume and residence time, then "(kg)" for the other 16 of the 19 river balance
// columns.
std::vector<std::string> RbUnits() {
  std::vector<std::string> u = {M3S, M3, "(days)"};
  while (u.size() < 19) u.push_back("(kg)");
  return u;
}
// Builds one of the two heading lines of the land phase balance file: which = 1 gives the first
// line, any other value the second. Each line has 15 water and storage cells, the 21 load cells
// and three closing cells, 39 in all, matching CbUnits.
std::vector<std::string> CbLine(int which) {
  const std::vector<std::pair<std::string, std::string>> first = {
      {"Direct", "Flow"},          {"Organic Layer", "Flow"},   {"Mineral Layer", "Flow"},
      {"Direct", "Volume"},        {"Organic Layer", "Volume"}, {"Mineral Layer", "Volume"},
      {"Direct", "PDC"},           {"Organic Layer", "fast SOC"}, {"Organic Layer", "DOC"},
      {"Organic Layer", "DIC"},    {"Mineral Layer", "SOC"},    {"Mineral Layer", "DOC"},
      {"Mineral Layer", "DIC"},    {"Total Water", "Input"},    {"Total Water", "Output"}};
  std::vector<std::string> line;
  for (const auto& h : first) line.push_back(which == 1 ? h.first : h.second);
  for (int j = 0; j < 21; ++j) line.push_back(which == 1 ? kLoad1[j] : kLoad2[j]);
  line.push_back(which == 1 ? "Direct" : "DOC");
  line.push_back(which == 1 ? "Organic Layer" : "slow SOC");
  line.push_back(which == 1 ? "Mineral Layer" : "slow SOC");
  return line;
}
// Units of the 39 land balance columns: three flows, then three volumes, then KGKM2 for the rest.
std::vector<std::string> CbUnits() {
  std::vector<std::string> u;
  for (int s = 0; s < 39; ++s) u.push_back(s < 3 ? M3S : s < 6 ? M3 : KGKM2);
  return u;
}
// Returns the text up to the first line end. With no line end, find gives npos and substr returns
// the whole text.
std::string FirstLine(const std::string& bytes) { return bytes.substr(0, bytes.find("\r\n")); }

// Right-aligns each text in a W-wide cell and joins the cells with nothing between them.
std::string Cells(const std::vector<std::string>& texts) {
  std::string s;
  for (const auto& t : texts) s += Pad(t);
  return s;
}

// ---------------------------------------------------------------------------
// The fixture: two streams, three reaches, two landscape units, three days
// that cross a year end (so the statistics have two year rows).

struct Fixture {
  // Walk order: stream S2 (order 2) with R10 then R2, then stream S1 (order 1) with R1.
  std::vector<std::string> walk = {"R10", "R2", "R1"};
  // Reach names by walk index. The constructor gives them to parameters.reachPars, and the
  // expected labels repeat them.
  std::vector<std::string> reachNames = {"Head water", "Middle", "Tributary"};
  CParSet parameters;
  // Shared by every group the fixture builds, so the groups made by FreshGroup see the same
  // streams and reaches.
  std::shared_ptr<CStructure> network = std::make_shared<CStructure>();
  // The group under test. Fill gives every table its values when the fixture is built.
  std::unique_ptr<CResultsGroup> group;
  // Number of days in the run; Date() holds one string for each day.
  static constexpr int kDays = 3;
  static constexpr int kUnits = 2;

  Fixture() {
    parameters.landscapeUnitCount = kUnits;
    parameters.landscapeShortNames = {"Forest", "Arable land"};
    parameters.landscapeLongNames = {"Upland forest", "Lowland arable"};
    // Starting on 30 December 1995 with three steps, the run ends on 1 January 1996. That gives
    // the statistics both a 1995 row and a 1996 row.
    parameters.startDate = dateCl::Date(12, 30, 1995);
    parameters.timeSteps = kDays;
    parameters.reachCount = 3;
    parameters.description = "Tiny catchment";
    // walk[i] gets reachNames[i], so R10 is "Head water", R2 "Middle" and R1 "Tributary".
    for (std::size_t i = 0; i < walk.size(); ++i) parameters.reachPars[walk[i]].name = reachNames[i];

    CStream upper;
    upper.Set("S2", 2, "Main");
    upper.reaches = {CReach("R10", "a"), CReach("R2", "b")};
    CStream lower;
    lower.Set("S1", 1, "Side");
    lower.reaches = {CReach("R1", "c")};
    // S1 is added first, yet the expected files list S2's reaches first, following walk. The
    // goldens therefore also check the order in which a save walks the network, not the order in
    // which streams were added.
    network->AddStream(lower);
    network->AddStream(upper);
    // Built with the fixture's day and unit counts. A later test checks that a save keeps to these
    // counts rather than to a changed parameter set.
    group = std::make_unique<CResultsGroup>(kDays, 3, parameters, network, kUnits);
    Fill(*group);
  }

  // A value per (table, reach, row, column): varied magnitudes and signs so
  // that fixed, exponent and rounded forms all appear.
  static double Value(int table, int reach, int row, int column) {
    // Six scales, from tiny to very large and one negative, so that Num produces fixed, exponent
    // and rounded forms.
    static const double kScale[] = {1.0, 12345.678, 0.000123456, -2.5, 987654321.0, 0.5};
    // The scale index cycles with the sum of the four keys, and the factor separates cells that
    // share an index. For example, Value(1, 0, 2, 0) has index 3, giving -2.5 * (1 + 0.01 + 0.002)
    // = -2.53.
    return kScale[(table + reach + row + column) % 6] * (1.0 + 0.01 * table + 0.001 * row + 0.1 * column + reach);
  }

  // Fills every table of each reach with Value, keyed by a table id unique to that table: 1
  // aquatic, 2 river balance, 3 land totals, 10+ daily loads, 20+ land balance, 30+ direct runoff,
  // 40+ organic layer, 50+ mineral layer, 4 initial masses and 60+ statistics. The block builders
  // below ask Value with the same ids, so a cell written under the wrong table shows up as a
  // mismatch.
  void Fill(CResultsGroup& g) const {
    for (std::size_t ri = 0; ri < walk.size(); ++ri) {
      // at() throws when the group has no set for a walk id, which ends the test instead of
      // silently filling nothing.
      CResultsSet& s = *g.sets.at(walk[ri]);
      const int r = static_cast<int>(ri);
      // Each cell gets Value(id, r, row, col). Series are stored as values[quantity][day], and the
      // file turns them into one line per day.
      auto fill = [&](CBaseSeries& t, int id) {
        for (std::size_t row = 0; row < t.values.size(); ++row)
          for (std::size_t col = 0; col < t.values[row].size(); ++col)
            t.values[row][col] = Value(id, r, static_cast<int>(row), static_cast<int>(col));
      };
      fill(s.reachDaily[0], 1);
      fill(s.reachBalanceDaily[0], 2);
      fill(s.landTotals, 3);
      for (int k = 0; k < kUnits; ++k) {
        fill(s.landDailyFluxes[k], 10 + k);
        fill(s.landStateDaily[k], 20 + k);
      }
      // One series per quantity, each with its own table id. Their rows are landscape units,
      // matching LayerBlock's call Value(table + quantity, r, unit, day).
      for (std::size_t t = 0; t < s.directRunoffDaily.size(); ++t) fill(s.directRunoffDaily[t], 30 + int(t));
      for (std::size_t t = 0; t < s.organicLayerDaily.size(); ++t) fill(s.organicLayerDaily[t], 40 + int(t));
      for (std::size_t t = 0; t < s.mineralLayerDaily.size(); ++t) fill(s.mineralLayerDaily[t], 50 + int(t));
      // The three initial reach masses that RbBlock prints above a river balance block.
      for (int i = 0; i < 3; ++i) s.initialReachMasses[i] = Value(4, r, i, 0);
      CResultsSet::StatTable* stats[] = {&s.statMean,   &s.statMinimum, &s.statMaximum,
                                         &s.statMedian, &s.statRange,   &s.statVariance,
                                         &s.statStdDev, &s.statStdError, &s.statPercentile};
      // The nine statistic tables. Rows are periods or percentile levels, and columns are the six
      // reported values.
      for (int t = 0; t < 9; ++t)
        for (std::size_t p = 0; p < stats[t]->size(); ++p)
          for (std::size_t v = 0; v < (*stats[t])[p].size(); ++v)
            (*stats[t])[p][v] = Value(60 + t, r, static_cast<int>(p), static_cast<int>(v));
    }
  }

  // Returns day 0 to 2 as the files print it: day/month/year without leading zeros. Any other
  // index reads past the array.
  std::string Date(int d) const {
    static const char* kDates[] = {"30/12/1995", "31/12/1995", "1/1/1996"};
    return kDates[d];
  }
};

// The save switches that change a file's bytes: header lines, the date column, and the initial
// values of the river balance file.
struct Layout {
  bool headers = true;
  bool date = false;
  bool initialValues = true;
};

// Builds the four header lines of a file, or nothing when headers are off. The first line is the
// title, followed by the unit's long name in parentheses when there is one. The stamp line is read
// from the group after the save, because it holds the time of saving. Then come the parameter
// description line and an empty line.
std::string Header(const CResultsGroup& g, const std::string& title, const std::string& detail, const Layout& l) {
  if (!l.headers) return "";
  std::string first = "Zudidered OSKO-C v2.0.0 BETA 14 - " + title;
  if (!detail.empty()) first += " (" + detail + ")";
  return first + CRLF + g.createdLine + CRLF + "Using parameter file Tiny catchment" + CRLF + CRLF;
}

// The right-aligned label line that opens each reach's block in the per-unit and annual load
// files.
std::string SubLabel(const Fixture& f, int r) {
  return Pad("Sub-catchment ") + f.walk[r] + " (" + f.reachNames[r] + ")" + CRLF;
}

// Heading, (second heading), unit and separator lines, then the data lines
// and the block's empty line, of a daily kind.
std::string DailyBlock(const Fixture& f, const Layout& l, const std::vector<std::string>& h1,
                       const std::vector<std::string>* h2, const std::vector<std::string>& units,
                       const std::string& sep, int columns, const std::function<double(int, int)>& value) {
  std::string s;
  // Adds a leading cell only when the layout has a date column, so the same code builds both
  // layouts.
  auto date = [&](const std::string& cell) { return l.date ? Pad(cell) : std::string(); };
  if (l.headers) {
    s += date("Date") + Cells(h1) + CRLF;
    if (h2) s += date(" ") + Cells(*h2) + CRLF;
    s += date("(dd/mm/yyyy)") + Cells(units) + CRLF;
    // The separator repeats sep once per column, plus once in the date cell when there is one.
    s += date(sep) + Repeat(sep, columns) + CRLF;
  }
  // One line per day. Cell j of day d is value(j, d), so the caller maps each file column to a row
  // of its table.
  for (int d = 0; d < Fixture::kDays; ++d) {
    s += date(f.Date(d));
    for (int j = 0; j < columns; ++j) s += Pad(Num(value(j, d)));
    s += CRLF;
  }
  // The empty line that ends every block, with or without headers.
  return s + CRLF;
}

std::string DsdBlock(const Fixture& f, int r, const Layout& l) {
  // The aquatic reach label is not padded, unlike SubLabel and the river balance label.
  std::string s = l.headers ? "Reach " + f.walk[r] + " (" + f.reachNames[r] + ")" + CRLF : "";
  return s + DailyBlock(f, l, kDsdHeadings, nullptr, kDsdUnits, std::string(20, '='), 12,
                        [&](int j, int d) { return Fixture::Value(1, r, j, d); });
}

// Builds the nine statistic sections of one reach under a box of asterisks sized to the id. "*
// Reach " and " *" add 10 characters to the id, so R10 gets 13 stars above and below "* Reach R10
// *". Layout plays no part here, so the block is the same with and without headers.
std::string StatsBlock(const Fixture& f, int r) {
  const std::string& id = f.walk[r];
  std::string s = std::string(id.size() + 10, '*') + CRLF + "* Reach " + id + " *" + CRLF +
                  std::string(id.size() + 10, '*') + CRLF;
  const char* titles[] = {"MEAN",     "MINIMUM",  "MAXIMUM",            "MEDIAN",         "RANGE",
                          "VARIANCE", "STANDARD DEVIATION", "STANDARD ERROR", "PERCENTILE"};
  const std::vector<std::string> labels = {"Whole Period", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                           "Aug", "Sep", "Oct", "Nov", "Dec", "1995", "1996"};
  // The levels of the 13 percentile rows, each printed as Num(level, 6) in the label cell.
  const double levels[] = {0.99, 0.95, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.05, 0.01};
  for (int t = 0; t < 9; ++t) {
    s += CRLF + titles[t] + CRLF;
    // The column titles of a section, after an empty label cell.
    s += Pad(" ", SW) + Pad("Discharge", SW) + Pad("Volume", SW) + Pad("PDC", SW) + Pad("DOC", SW) + Pad("DIC", SW) +
         CRLF;
    // The first eight sections have 15 rows: the whole period, twelve months and the fixture's two
    // years. The percentile section has one row per level.
    const int rows = t < 8 ? 15 : 13;
    for (int p = 0; p < rows; ++p) {
      s += t < 8 ? Pad(labels[p], SW) : Pad(Num(levels[p], 6), SW);
      for (int v = 0; v < 6; ++v) s += Pad(Num(Fixture::Value(60 + t, r, p, v), 6), SW);
      s += CRLF;
    }
    s += CRLF;
  }
  // Two more empty lines after the last section's own, ending the reach's block.
  return s + CRLF + CRLF;
}

// One line per landscape unit: its short name and 21 annual loads, with no date column whatever
// the layout says. The values are columns 3 to 23 of the land totals, so the reader leaves that
// table's other columns at zero.
std::string AldBlock(const Fixture& f, int r, const Layout& l) {
  std::string s;
  if (l.headers) {
    // The sixth heading of the annual file differs from the daily load files' in both lines.
    std::vector<std::string> h1 = kLoad1, h2 = kLoad2;
    h1[5] = "Organic carbon input";
    h2[5] = "to organic layer";
    s += SubLabel(f, r);
    s += Pad("Land") + Cells(h1) + CRLF;
    s += Pad("Use") + Cells(h2) + CRLF;
    // "Group" sits under the label column, followed by 21 unit cells. The separator line has 22
    // cells so that it also spans the label column.
    s += Pad("Group") + Repeat("(kg/ha)", 21) + CRLF;
    s += Repeat(std::string(15, '='), 22) + CRLF;
  }
  for (int u = 0; u < Fixture::kUnits; ++u) {
    s += Pad(u == 0 ? "Forest" : "Arable land");
    for (int j = 0; j < 21; ++j) s += Pad(Num(Fixture::Value(3, r, u, 3 + j)));
    s += CRLF;
  }
  return s + CRLF;
}

// Daily loads of unit k: both heading lines and 21 columns from table 10 + k.
std::string DlBlock(const Fixture& f, int r, int k, const Layout& l) {
  return (l.headers ? SubLabel(f, r) : "") +
         DailyBlock(f, l, kLoad1, &kLoad2, std::vector<std::string>(21, "(kg/ha/day)"), std::string(15, '='), 21,
                    [&](int j, int d) { return Fixture::Value(10 + k, r, j, d); });
}

// One unit k's daily block, either direct runoff (runoff, 4 columns) or a soil layer (6 columns).
// Column j comes from table firstTable + j at row k, because those series hold units in rows.
std::string LayerBlock(const Fixture& f, int r, int k, const Layout& l, int firstTable, bool runoff) {
  return (l.headers ? SubLabel(f, r) : "") +
         DailyBlock(f, l, runoff ? kDrHeadings : kLayerHeadings, nullptr, runoff ? kDrUnits : kLayerUnits,
                    std::string(25, '='), runoff ? 4 : 6,
                    [&](int j, int d) { return Fixture::Value(firstTable + j, r, k, d); });
}

// The river balance block starts with a padded reach label. With headers and initialValues, the
// three initial masses follow in cells indented by three empty cells, or four when a date column
// widens the line.
std::string RbBlock(const Fixture& f, int r, const Layout& l) {
  std::string s;
  if (l.headers) {
    s += Pad("Reach ") + f.walk[r] + " (" + f.reachNames[r] + ")" + CRLF;
    if (l.initialValues) {
      const std::string lead(l.date ? 4 * W : 3 * W, ' ');
      s += lead + Pad("Initial PDC") + Pad("Initial DOC") + Pad("Initial DIC") + CRLF;
      s += lead + Repeat("(kg)", 3) + CRLF;
      s += lead + Repeat(std::string(17, '='), 3) + CRLF;
      s += lead;
      for (int i = 0; i < 3; ++i) s += Pad(Num(Fixture::Value(4, r, i, 0)));
      s += CRLF + CRLF;
    }
  }
  // The 19 daily balance columns, from table 2.
  return s + DailyBlock(f, l, kRbHeadings, nullptr, RbUnits(), std::string(17, '='), 19,
                        [&](int j, int d) { return Fixture::Value(2, r, j, d); });
}

// Land phase balance of unit k: 39 columns from table 20 + k.
std::string CbBlock(const Fixture& f, int r, int k, const Layout& l) {
  const std::vector<std::string> h2 = CbLine(2);
  return (l.headers ? SubLabel(f, r) : "") +
         DailyBlock(f, l, CbLine(1), &h2, CbUnits(), std::string(15, '='), 39,
                    [&](int s, int d) { return Fixture::Value(20 + k, r, s, d); });
}

// A file kind as the goldens see it: its name ending, its header title and detail, and the builder
// of one reach's block.
struct KindCase {
  std::string extension;  // with unit suffix where per unit
  std::string title;
  std::string detail;
  std::function<std::string(const Fixture&, int, const Layout&)> block;
};

// Four single-file kinds, then five kinds per landscape unit, 14 in all. Tests rely on index 3
// being the river balance and the last entry being unit 2's land balance.
std::vector<KindCase> AllKinds() {
  std::vector<KindCase> kinds = {
      {".dsd", "AQUATIC COMPARTMENT RESULTS", "", DsdBlock},
      {".stats", "SIMPLE STATISTICS", "", [](const Fixture& f, int r, const Layout&) { return StatsBlock(f, r); }},
      {".ald", "ANNUAL LOAD DATA", "", AldBlock},
      {".rb", "RIVER BALANCE", "", RbBlock},
  };
  const char* detail[] = {"Upland forest", "Lowland arable"};
  for (int k = 0; k < Fixture::kUnits; ++k) {
    const std::string n = std::to_string(k + 1);
    kinds.push_back({".dl" + n, "DAILY LOAD DATA", detail[k],
                     [k](const Fixture& f, int r, const Layout& l) { return DlBlock(f, r, k, l); }});
    kinds.push_back({".dr" + n, "DAILY DIRECT RUNOFF DATA", detail[k],
                     [k](const Fixture& f, int r, const Layout& l) { return LayerBlock(f, r, k, l, 30, true); }});
    kinds.push_back({".ol" + n, "DAILY ORGANIC LAYER DATA", detail[k],
                     [k](const Fixture& f, int r, const Layout& l) { return LayerBlock(f, r, k, l, 40, false); }});
    kinds.push_back({".ml" + n, "DAILY MINERAL LAYER DATA", detail[k],
                     [k](const Fixture& f, int r, const Layout& l) { return LayerBlock(f, r, k, l, 50, false); }});
    // Land balance names have no dot, so unit 1's file is "runcb1".
    kinds.push_back({"cb" + n, "LAND PHASE BALANCE", detail[k],
                     [k](const Fixture& f, int r, const Layout& l) { return CbBlock(f, r, k, l); }});
  }
  return kinds;
}

// The whole expected file: the header, then the block of each listed reach in the order given. The
// list holds indices into the fixture's walk.
std::string ExpectedFile(const Fixture& f, const KindCase& kind, const Layout& l, const std::vector<int>& reaches) {
  std::string s = Header(*f.group, kind.title, kind.detail, l);
  // The statistics file keeps its boxes and sections without headers.
  for (int r : reaches) s += kind.block(f, r, l);
  return s;
}

// Saves at detail level 7 with daily loads, river balance and land balance on, so every kind is
// written. The date column is a field of the group, so it is set before the call.
bool SaveAll(Fixture& f, const std::string& name, const Layout& l, int grouping, std::string* error = nullptr) {
  f.group->dateColumn = l.date;
  return f.group->SaveResults(name, &f.parameters, 7, l.headers ? 1 : 0, grouping, true, true, true, false, false,
                              false, l.initialValues, error);
}

// A group of the run's sizes on the same network with no results, ready to load into.
std::unique_ptr<CResultsGroup> FreshGroup(const Fixture& f) {
  return std::make_unique<CResultsGroup>(Fixture::kDays, 3, f.parameters, f.network, Fixture::kUnits);
}

// ---------------------------------------------------------------------------

TEST(ResultFilesGolden, EveryKindByteForByteWithAndWithoutHeadersAndDates) {
  // Covers every combination of headers and date column. Each combination uses a new fixture and
  // folder and checks all 14 kinds for the three reaches.
  for (const bool headers : {true, false}) {
    for (const bool date : {true, false}) {
      SCOPED_TRACE(testing::Message() << "headers " << headers << " date " << date);
      Fixture f;
      test::TempDir dir;
      const Layout layout{headers, date, true};
      ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), layout, resultfile::kSingleFile));
      for (const KindCase& kind : AllKinds()) {
        SCOPED_TRACE(kind.extension);
        // The chosen name "run.dsd" lends its base to every kind, for example "run.ol2".
        EXPECT_EQ(test::ReadBytes(dir.Path("run" + kind.extension)), ExpectedFile(f, kind, layout, {0, 1, 2}));
      }
    }
  }
}

TEST(ResultFilesGolden, RiverBalanceWithoutInitialValues) {
  Fixture f;
  test::TempDir dir;
  // With dates and headers but no initial values, the block goes straight from the reach label to
  // the heading line.
  const Layout layout{true, true, false};
  // A name without an extension gets the same family names as one ending in ".dsd".
  ASSERT_TRUE(SaveAll(f, dir.Path("run"), layout, resultfile::kSingleFile));
  EXPECT_EQ(test::ReadBytes(dir.Path("run.rb")), ExpectedFile(f, AllKinds()[3], layout, {0, 1, 2}));
}

TEST(ResultFilesGolden, GroupedFilesEachCarryTheirHeaderAndOwnBlocks) {
  Fixture f;
  test::TempDir dir;
  const Layout layout{true, true, true};
  ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), layout, resultfile::kByStream));
  const KindCase dsd = AllKinds()[0];
  const KindCase cb2 = AllKinds().back();
  // Stream S2 holds walk indices 0 and 1 and S1 holds index 2, so the files split the blocks that
  // way, each with a full header.
  EXPECT_EQ(test::ReadBytes(dir.Path("run (stream S2).dsd")), ExpectedFile(f, dsd, layout, {0, 1}));
  EXPECT_EQ(test::ReadBytes(dir.Path("run (stream S1).dsd")), ExpectedFile(f, dsd, layout, {2}));
  EXPECT_EQ(test::ReadBytes(dir.Path("run (stream S2)cb2")), ExpectedFile(f, cb2, layout, {0, 1}));

  test::TempDir byReach;
  // Grouped by reach, there is one aquatic file per reach, named with its id.
  ASSERT_TRUE(SaveAll(f, byReach.Path("run.dsd"), layout, resultfile::kByReach));
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(test::ReadBytes(byReach.Path("run (reach " + f.walk[r] + ").dsd")), ExpectedFile(f, dsd, layout, {r}));
  }
}

TEST(ResultFilesGolden, HeaderLinesAndNumberForms) {
  Fixture f;
  test::TempDir dir;
  CResultsSet& head = *f.group->sets.at("R10");
  // Columns 0 and 1 of day 0 in R10's aquatic file, which the file prints as "1.235e+04" and
  // "0.5".
  head.reachDaily[0].values[0][0] = 12345.678;
  head.reachDaily[0].values[1][0] = 0.5;
  // The whole-period row of the mean, in the discharge, volume and PDC columns, printed with 6
  // significant digits.
  head.statMean[0][0] = 1234567.8;
  head.statMean[0][1] = 0.000123456;
  head.statMean[0][2] = 12345.678;
  // The first save after start-up writes its created date month/day/year,
  // then switches the program to day/month/year.
  dateCl::Date::SetPrintFormat(dateCl::kFormatMonthDayYear);
  dateCl::Date today;
  today.SetToNow();
  ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), Layout{}, resultfile::kSingleFile));
  // The date, then the time of the save.
  const std::regex time(R"( \d\d:\d\d:\d\d)");
  // Everything before the time must be "File created " followed by today's date in month/day/year
  // form. The regex is built from that text, and its slashes need no escaping.
  EXPECT_TRUE(std::regex_match(f.group->createdLine.substr(0, f.group->createdLine.size() - 9),
                               std::regex("File created " + today.Format(dateCl::kFormatMonthDayYear))))
      << f.group->createdLine;
  EXPECT_TRUE(std::regex_match(f.group->createdLine.substr(f.group->createdLine.size() - 9), time));
  // After the first save, the print format is day/month/year.
  EXPECT_EQ(dateCl::Date::PrintFormat(), dateCl::kFormatDayMonthYear);
  // A second save stamps its files with the new form.
  ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), Layout{}, resultfile::kSingleFile));
  EXPECT_EQ(f.group->createdLine.substr(0, f.group->createdLine.size() - 9),
            "File created " + today.Format(dateCl::kFormatDayMonthYear));
  EXPECT_TRUE(std::regex_match(f.group->createdLine.substr(f.group->createdLine.size() - 9), time));
  EXPECT_EQ(f.group->parameterFileLine, "Using parameter file Tiny catchment");

  const std::string dsd = test::ReadBytes(dir.Path("run.dsd"));
  EXPECT_EQ(FirstLine(dsd), "Zudidered OSKO-C v2.0.0 BETA 14 - AQUATIC COMPARTMENT RESULTS");
  // The leading "\r\n" anchors the cells at the start of a data line. Without a date column, the
  // first day's line starts with 12345.678, 0.5 and the unchanged third column.
  EXPECT_NE(dsd.find("\r\n" + Pad("1.235e+04") + Pad("0.5") + Pad(Num(Fixture::Value(1, 0, 2, 0)))),
            std::string::npos);
  const std::string stats = test::ReadBytes(dir.Path("run.stats"));
  EXPECT_NE(stats.find("\r\n" + Pad("Whole Period", SW) + Pad("1.23457e+06", SW) + Pad("0.000123456", SW) +
                       Pad("12345.7", SW)),
            std::string::npos);
  // Per-unit files carry the unit's long name in their header.
  EXPECT_EQ(FirstLine(test::ReadBytes(dir.Path("run.dl1"))),
            "Zudidered OSKO-C v2.0.0 BETA 14 - DAILY LOAD DATA (Upland forest)");
}

TEST(ResultFilesGolden, NumbersIgnoreTheProcessLocale) {
  Fixture f;
  test::TempDir dir;
  bool saved = false, read = false;
  auto loaded = FreshGroup(f);
  {
    // Both the save and the load run while the comma locale is active, and its scope ends before
    // the checks. When no such locale is installed, the test is skipped.
    test::CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << test::CommaLocale::kMissing;
    saved = SaveAll(f, dir.Path("run.dsd"), Layout{true, true, true}, resultfile::kSingleFile);
    read = loaded->Load(dir.Path("run.dsd"));
  }
  ASSERT_TRUE(saved);
  EXPECT_TRUE(read);
  // The bytes match the golden built in the default locale, so no decimal comma was written.
  EXPECT_EQ(test::ReadBytes(dir.Path("run.dsd")), ExpectedFile(f, AllKinds()[0], Layout{true, true, true}, {0, 1, 2}));
  // Checks that the reader parsed point-decimal numbers under the comma locale. R1 is walk index
  // 2; the cell is column 3 of day 1. The relative tolerance of 6e-4 matches the precision of 4
  // significant digits.
  EXPECT_NEAR_REL(loaded->sets.at("R1")->reachDaily[0].values[3][1], Fixture::Value(1, 2, 3, 1), 6e-4);
}

// ---------------------------------------------------------------------------
// Which files a save writes

TEST(ResultFilesTable, FilesForEachLevelSwitchAndGrouping) {
  Fixture f;
  // One row of the table that decides which kinds a save writes: the detail level it starts from
  // and the switch it needs.
  struct Row {
    std::string extension;
    int level;
    int needs;  // 0 none, 1 daily loads, 2 river balance, 3 land balance
    bool perUnit;
  };
  const Row table[] = {{".dsd", 0, 0, false}, {".stats", 0, 0, false}, {".ald", 1, 0, false},
                       {".dl", 1, 1, true},   {".dr", 2, 0, true},     {".ol", 2, 0, true},
                       {".ml", 2, 0, true},   {".rb", 3, 2, false},    {"cb", 3, 3, true}};
  // The name part for grouping index 0, 1 and 2: none, one per stream, or one per reach, each in
  // walk order.
  const std::vector<std::vector<std::string>> groupParts = {{""}, {" (stream S2)", " (stream S1)"},
                                                            {" (reach R10)", " (reach R2)", " (reach R1)"}};
  // Levels below, at and above each threshold, with all eight switch combinations and all three
  // groupings: 120 saves.
  for (int level : {0, 1, 2, 3, 7}) {
    for (int switches = 0; switches < 8; ++switches) {
      for (int grouping = 0; grouping < 3; ++grouping) {
        // Switch bits: 1 for daily loads, 2 for river balance, 4 for land balance.
        const bool daily = switches & 1, river = switches & 2, land = switches & 4;
        SCOPED_TRACE(testing::Message() << "level " << level << " switches " << switches << " grouping " << grouping);
        test::TempDir dir;
        // The soil temperature and snow switches never add a file.
        ASSERT_TRUE(f.group->SaveResults(dir.Path("run.x"), &f.parameters, level, 1, grouping, daily, river, land,
                                         true, true, true, true));
        std::set<std::string> expected;
        for (const Row& row : table) {
          // A row is written when its level is reached and its switch, if it has one, is on. For
          // example, level 2 with no switches writes .dsd, .stats and .ald plus .dr, .ol and .ml
          // for both units: 9 files per group part.
          const bool needs = row.needs == 0 || (row.needs == 1 && daily) || (row.needs == 2 && river) ||
                             (row.needs == 3 && land);
          if (level < row.level || !needs) continue;
          for (const std::string& part : groupParts[grouping]) {
            if (row.perUnit) {
              // Per-unit kinds end in the unit number counted from 1, so ".dl" gives ".dl1" and
              // ".dl2".
              for (int k = 1; k <= Fixture::kUnits; ++k) expected.insert("run" + part + row.extension + std::to_string(k));
            } else {
              expected.insert("run" + part + row.extension);
            }
          }
        }
        std::set<std::string> written;
        // Lists only the folder's top-level entries, so any stray file there also fails the
        // comparison.
        for (const auto& entry : fs::directory_iterator(dir.root())) written.insert(entry.path().filename().string());
        EXPECT_EQ(written, expected);
      }
    }
  }
}

TEST(ResultFilesTable, KindsInWritingOrder) {
  // Only the options are built here; no files are written.
  resultfile::SaveOptions o;
  o.level = 7;
  o.dailyLoads = o.riverBalance = o.landBalance = true;
  using K = resultfile::Kind;
  EXPECT_EQ(resultfile::KindsWritten(o),
            (std::vector<K>{K::kAquatic, K::kStatistics, K::kAnnualLoads, K::kDailyLoads, K::kDirectRunoff,
                            K::kOrganicLayer, K::kMineralLayer, K::kRiverBalance, K::kLandBalance}));
  o.level = 2;
  EXPECT_EQ(resultfile::KindsWritten(o), (std::vector<K>{K::kAquatic, K::kStatistics, K::kAnnualLoads,
                                                         K::kDailyLoads, K::kDirectRunoff, K::kOrganicLayer,
                                                         K::kMineralLayer}));
  // A level below zero still writes the aquatic and statistics kinds.
  o.level = -1;
  EXPECT_EQ(resultfile::KindsWritten(o), (std::vector<K>{K::kAquatic, K::kStatistics}));
}

// ---------------------------------------------------------------------------
// The order in which a save puts its files in place

// Told of each rename of this test program before it is made, while a test
// watches: the folder is then as a save ended at that moment (a crash, a
// power cut) would leave it.
std::function<void(const std::string& to)>* renameWatcher = nullptr;

}  // namespace

// Because this rename is defined with C linkage in the test program, calls to rename made in this
// process resolve here. dlsym with RTLD_NEXT finds the next definition in load order, the
// library's, and looks it up once on the first call. The watcher runs before the real rename, so
// it sees the folder as it was just before the file moved.
extern "C" int rename(const char* from, const char* to) noexcept {
  using Rename = int (*)(const char*, const char*);
  static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  if (renameWatcher) (*renameWatcher)(to);
  return real(from, to);
}

namespace {

// File, Open reads a family by its aquatic results file: a save ended part
// way must leave the old one there until every other member is new, so that
// it never opens a new head over part of an older family.
TEST(ResultFilesOrder, AquaticFilesArePutInPlaceAfterEveryOtherMember) {
  // Aquatic files are those ending in ".dsd", one per group part.
  const auto aquatic = [](const std::string& name) { return name.ends_with(".dsd"); };
  for (int grouping : {resultfile::kSingleFile, resultfile::kByStream, resultfile::kByReach}) {
    SCOPED_TRACE(testing::Message() << "grouping " << grouping);
    Fixture f;
    test::TempDir dir;
    const Layout layout{true, true, true};
    ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), layout, grouping));
    // The earlier family's names and bytes. The second save overwrites each of them.
    const std::map<std::string, std::string> old = test::Snapshot(dir.root());
    // Changing the description changes every member's header, so each file's bytes show whether it
    // has been replaced yet.
    f.parameters.description += " (changed)";  // in the header of every member

    std::vector<std::string> placed;
    std::function<void(const std::string&)> watch = [&](const std::string& to) {
      const std::string name = fs::path(to).filename().string();
      if (!old.contains(name)) return;  // a temporary or an old file's second name
      placed.push_back(name);
      // Runs at each rename into a member's name. When an aquatic file is about to be placed,
      // every other member must already be new; when any other member is placed, every aquatic
      // file must still be old.
      for (const auto& [member, bytes] : old) {
        const bool isOld = test::ReadBytes(dir.Path(member)) == bytes;
        if (aquatic(name) && !aquatic(member)) {
          EXPECT_FALSE(isOld) << member << " not yet new when " << name << " is put in place";
        }
        if (!aquatic(name) && aquatic(member)) {
          EXPECT_TRUE(isOld) << member << " already new when " << name << " is put in place";
        }
      }
    };
    // Set only for the second save and cleared right after it, so no later rename calls a lambda
    // whose captures are gone.
    renameWatcher = &watch;
    const bool saved = SaveAll(f, dir.Path("run.dsd"), layout, grouping);
    renameWatcher = nullptr;
    ASSERT_TRUE(saved);
    // Each member once, and the aquatic files at the end.
    EXPECT_EQ(std::set<std::string>(placed.begin(), placed.end()).size(), old.size());
    // Equal counts, together with the set's size, mean no member was renamed into place twice.
    EXPECT_EQ(placed.size(), old.size());
    // is_partitioned holds only when every non-aquatic name comes before every aquatic one.
    EXPECT_TRUE(std::is_partitioned(placed.begin(), placed.end(), [&](const std::string& n) { return !aquatic(n); }));
    ASSERT_FALSE(placed.empty());
    EXPECT_TRUE(aquatic(placed.back()));
  }
}

// FileName(chosen, extension, stream, reach, unit). The unit is zero-based but printed from 1, and
// -1 adds no number. A stream or reach id adds a part in parentheses.
TEST(ResultFileNames, ExtensionCutOnlyFromTheLastComponentAndIdsStayInTheFolder) {
  struct Case {
    std::string chosen, ext, stream, reach;
    int unit;
    std::string expected;
  };
  // For example, "a.b/run.x.y" loses only ".y" from its last component, while "a.b/run" keeps its
  // folder's dot. In ids, each separator or control character becomes an underscore, so
  // "../../etc/x" stays a plain name inside the folder.
  const Case cases[] = {
      {"run.dsd", ".dsd", "", "", -1, "run.dsd"},
      {"run", ".dsd", "", "", -1, "run.dsd"},
      {"a.b/run", ".dsd", "", "", -1, "a.b/run.dsd"},
      {"a.b/run.x.y", ".ald", "", "", -1, "a.b/run.x.ald"},
      {"dir/run.dsd", ".dl", "", "", 0, "dir/run.dl1"},
      {"dir/run.dsd", "cb", "", "", 5, "dir/runcb6"},
      {"run.dsd", ".dsd", "3", "", -1, "run (stream 3).dsd"},
      {"run.dsd", ".dl", "", "12", 0, "run (reach 12).dl1"},
      {"run.dsd", ".dsd", "", "../../etc/x", -1, "run (reach .._.._etc_x).dsd"},
      {"run.dsd", ".dsd", "a\\b\n\x01", "", -1, "run (stream a_b__).dsd"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resultfile::FileName(c.chosen, c.ext, c.stream, c.reach, c.unit), c.expected) << c.chosen;
  }
}

// The name typed kept whole: a dot in it was taken for an extension, so
// "lauf2.neu" wrote over the family "lauf2" and "Lauf 2024.06" over
// "Lauf 2024.05". Only an extension of the family's own files is replaced.
TEST(ResultFileNames, TypedNameKeepsEveryCharacterUnlessItEndsInAFamilyExtension) {
  // AquaticFileFor replaces a family extension, in any letter case, with ".dsd"; any other ending
  // is kept and ".dsd" is added. A per-unit extension counts only with a unit number from 1 and
  // nothing after it. Because "cb" files have no dot in the family, "lauf.cb1" is kept whole.
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {
      {"lauf", "lauf.dsd"},
      {"lauf2.neu", "lauf2.neu.dsd"},
      {"Lauf 2024.05", "Lauf 2024.05.dsd"},
      {"v1.2/lauf", "v1.2/lauf.dsd"},
      {"lauf.dsd", "lauf.dsd"},
      {"lauf.DSD", "lauf.dsd"},
      {"lauf.Stats", "lauf.dsd"},
      {"lauf.ald", "lauf.dsd"},
      {"lauf.rb", "lauf.dsd"},
      {"szen.dr1", "szen.dsd"},
      {"szen.DL12", "szen.dsd"},
      {"lauf.ml3", "lauf.dsd"},
      // No file of the family ends so.
      {"lauf.dl", "lauf.dl.dsd"},
      {"lauf.dl0", "lauf.dl0.dsd"},
      {"lauf.dr1x", "lauf.dr1x.dsd"},
      {"lauf.cb1", "lauf.cb1.dsd"},
      {"laufcb1", "laufcb1.dsd"},
      {"lauf.dsd.bak", "lauf.dsd.bak.dsd"},
  };
  for (const auto& c : cases) EXPECT_EQ(resultfile::AquaticFileFor(c.typed), c.written) << c.typed;
}

TEST(ResultFileNames, DottedFolderAndSlashedReachIdWriteInsideTheChosenFolder) {
  test::TempDir dir;
  // A folder with a dot in its name, to check that the dot is not taken for an extension.
  fs::create_directory(dir.root() / "v1.2");
  CParSet parameters;
  parameters.landscapeUnitCount = 1;
  auto network = std::make_shared<CStructure>();
  CStream stream;
  stream.Set("1", 0, "s");
  // A reach id that would climb out of the folder if used as it is.
  stream.reaches = {CReach("up/../../x", "r")};
  network->AddStream(stream);
  CResultsGroup group(2, 1, parameters, network, 1);
  // Saves at level 0 grouped by reach (index 2), which writes two files, each with the separators
  // in the reach id replaced.
  ASSERT_TRUE(group.SaveResults((dir.root() / "v1.2" / "run").string(), &parameters, 0, 1, 2, false, false, false,
                                false, false, false, false));
  std::set<std::string> written;
  // The listing is recursive, so every entry below the root appears, by its path relative to the
  // root.
  for (const auto& entry : fs::recursive_directory_iterator(dir.root()))
    written.insert(fs::relative(entry.path(), dir.root()).string());
  EXPECT_EQ(written, (std::set<std::string>{"v1.2", "v1.2/run (reach up_.._.._x).dsd",
                                            "v1.2/run (reach up_.._.._x).stats"}));
}

// ---------------------------------------------------------------------------
// Failures and the sizes of the run

TEST(ResultFilesFailure, UnwritableFolderIsReportedWithTheFileName) {
  Fixture f;
  test::TempDir dir;
  std::string error;
  // The folder does not exist, so the first file cannot be created.
  const std::string chosen = dir.Path("missing-folder/run.dsd");
  EXPECT_FALSE(f.group->SaveResults(chosen, &f.parameters, 7, 1, 0, true, true, true, false, false, false, true,
                                    &error));
  // The error text names the file the save failed on.
  EXPECT_NE(error.find("missing-folder/run.dsd"), std::string::npos) << error;

  // A plain file where the folder should be fails the same way, for grouped files too.
  dir.Write("plain", "x");
  error.clear();
  EXPECT_FALSE(f.group->SaveResults(dir.Path("plain/run.dsd"), &f.parameters, 0, 1, 2, false, false, false, false,
                                    false, false, false, &error));
  EXPECT_NE(error.find("plain/run (reach R10).dsd"), std::string::npos) << error;

  // A save without a parameter set must fail.
  EXPECT_FALSE(f.group->SaveResults(dir.Path("run"), nullptr, 0, 1, 0, false, false, false, false, false, false,
                                    false, &error));
  // Grouping 3 lies beyond the three groupings, and that save must fail too.
  EXPECT_FALSE(f.group->SaveResults(dir.Path("run"), &f.parameters, 0, 1, 3, false, false, false, false, false,
                                    false, false, &error));
}

TEST(ResultFilesFailure, SizesComeFromTheRunNotFromAChangedParameterSet) {
  Fixture f;
  // The current set has changed since the run: more units, more days, fewer names, a reach dropped.
  CParSet changed = f.parameters;
  // The group was built for two units and three days, and the save must keep to those.
  changed.landscapeUnitCount = 6;
  changed.timeSteps = 400;
  changed.landscapeShortNames = {"Only"};
  changed.landscapeLongNames = {};
  changed.reachPars.erase("R2");
  test::TempDir dir;
  f.group->dateColumn = false;
  ASSERT_TRUE(f.group->SaveResults(dir.Path("run"), &changed, 7, 1, 0, true, false, false, false, false, false,
                                   false));
  // No file for a third unit, even though the set names six units.
  EXPECT_FALSE(fs::exists(dir.Path("run.dl3")));
  const std::string dl2 = test::ReadBytes(dir.Path("run.dl2"));
  // The set has no long names, so the title has no detail in parentheses.
  EXPECT_EQ(FirstLine(dl2), "Zudidered OSKO-C v2.0.0 BETA 14 - DAILY LOAD DATA");
  // R2 has no parameters any more, so its name prints empty.
  EXPECT_NE(dl2.find(Pad("Sub-catchment ") + "R2 ()\r\n"), std::string::npos);
  const std::string ald = test::ReadBytes(dir.Path("run.ald"));
  // The first unit takes the only short name; the second unit's label cell is empty.
  EXPECT_NE(ald.find("\r\n" + Pad("Only") + Pad(Num(Fixture::Value(3, 0, 0, 3)))), std::string::npos);
  EXPECT_NE(ald.find("\r\n" + Pad("") + Pad(Num(Fixture::Value(3, 0, 1, 3)))), std::string::npos);
  // Three data lines per block, whatever the set's time steps.
  const std::string dsd = test::ReadBytes(dir.Path("run.dsd"));
  std::size_t lines = 0;
  for (std::size_t p = dsd.find("\r\n"); p != std::string::npos; p = dsd.find("\r\n", p + 2)) ++lines;
  // Lines are counted by their CRLF ends. There are 4 header lines, then 8 per reach: its label,
  // heading, units and separator lines, 3 day lines and the empty line. That makes 4 + 3 × 8 = 28.
  EXPECT_EQ(lines, 4u + 3u * (1 + 3 + 3 + 1));
}

// ---------------------------------------------------------------------------
// Reading back

void ExpectTablesRead(const CResultsGroup& loaded, const Fixture& f) {
  const double rel = 6e-4;  // 4 significant digits
  for (std::size_t ri = 0; ri < f.walk.size(); ++ri) {
    SCOPED_TRACE(f.walk[ri]);
    const CResultsSet& s = *loaded.sets.at(f.walk[ri]);
    const int r = static_cast<int>(ri);
    for (int row = 0; row < 12; ++row)
      for (int d = 0; d < Fixture::kDays; ++d) EXPECT_NEAR_REL(s.reachDaily[0].values[row][d], Fixture::Value(1, r, row, d), rel);
    for (int u = 0; u < Fixture::kUnits; ++u) {
      for (int j = 0; j < 39; ++j) {
        // Land totals columns outside 3 to 23 were filled in the fixture but appear in no file, so
        // a load leaves them at zero.
        const double expected = (j >= 3 && j < 24) ? Fixture::Value(3, r, u, j) : 0.0;
        EXPECT_NEAR_REL(s.landTotals.values[u][j], expected, rel) << "unit " << u << " entry " << j;
      }
      for (int row = 0; row < 39; ++row)
        for (int d = 0; d < Fixture::kDays; ++d) {
          // Daily loads fill 21 of the 39 rows; the rest stay zero.
          const double expected = row < 21 ? Fixture::Value(10 + u, r, row, d) : 0.0;
          EXPECT_NEAR_REL(s.landDailyFluxes[u].values[row][d], expected, rel);
        }
      for (int d = 0; d < Fixture::kDays; ++d) {
        // Direct runoff has 4 quantity tables and each layer has 6, all with units in rows.
        for (int t = 0; t < 4; ++t) EXPECT_NEAR_REL(s.directRunoffDaily[t].values[u][d], Fixture::Value(30 + t, r, u, d), rel);
        for (int t = 0; t < 6; ++t) {
          EXPECT_NEAR_REL(s.organicLayerDaily[t].values[u][d], Fixture::Value(40 + t, r, u, d), rel);
          EXPECT_NEAR_REL(s.mineralLayerDaily[t].values[u][d], Fixture::Value(50 + t, r, u, d), rel);
        }
      }
    }
    // Not read: the balances and the statistics stay as built.
    EXPECT_EQ(s.reachBalanceDaily[0].values[0][0], 0.0);
    EXPECT_EQ(s.statMean[0][0], 0.0);
  }
}

// Runs the load once with a date column and once without.
TEST(ResultFilesRoundTrip, ReaderRestoresEveryTableWithAndWithoutDates) {
  for (const bool date : {true, false}) {
    SCOPED_TRACE(date ? "date column" : "no date column");
    Fixture f;
    test::TempDir dir;
    ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), Layout{true, date, true}, resultfile::kSingleFile));
    auto loaded = FreshGroup(f);
    std::string error;
    // Loading from a member other than the aquatic file still finds the whole family through its
    // base name.
    ASSERT_TRUE(loaded->Load(dir.Path("run.dr1"), &error)) << error;
    EXPECT_TRUE(loaded->saved);
    // The windows that need a finished run's results show a group read back whole.
    EXPECT_TRUE(loaded->resultsAvailable);
    // The loaded group's date column stays off, whatever the files contained.
    EXPECT_FALSE(loaded->dateColumn);
    ExpectTablesRead(*loaded, f);
  }
}

// The files of the family at the path's base, each with line 2 (the
// "File created" stamp) set by `stamp` from the file's extension.
void Restamp(const test::TempDir& dir, const std::function<std::string(const std::string&)>& stamp) {
  // Rewrites every file in the folder, so the folder should hold only one family.
  for (const auto& entry : fs::directory_iterator(dir.root())) {
    std::string bytes = test::ReadBytes(entry.path().string());
    const std::size_t begin = bytes.find("\r\n") + 2;
    bytes.replace(begin, bytes.find("\r\n", begin) - begin, stamp(entry.path().extension().string()));
    dir.Write(entry.path().filename().string(), bytes);
  }
}

TEST(ResultFilesRoundTrip, DateColumnIsDecidedPerFile) {
  Fixture f;
  // Two saves of the same results, one with dates and one without.
  test::TempDir withDates, withoutDates;
  ASSERT_TRUE(SaveAll(f, withDates.Path("run"), Layout{true, true, true}, resultfile::kSingleFile));
  ASSERT_TRUE(SaveAll(f, withoutDates.Path("run"), Layout{true, false, true}, resultfile::kSingleFile));
  // Puts date and dateless members side by side in each folder.
  for (const char* name : {"run.dl1", "run.ol2", "run.ald"}) {
    fs::copy_file(withoutDates.Path(name), withDates.Path(name), fs::copy_options::overwrite_existing);
  }
  fs::copy_file(withDates.Path("run.dr1"), withoutDates.Path("run.dr1"), fs::copy_options::overwrite_existing);
  for (const test::TempDir* dir : {&withDates, &withoutDates}) {
    // As if one save had written each mixed family.
    Restamp(*dir, [](const std::string&) { return "File created 3/7/2001 14:05:09"; });
    // Both mixed families load with every table correct, so the date column is decided for each
    // file.
    auto loaded = FreshGroup(f);
    std::string error;
    ASSERT_TRUE(loaded->Load(dir->Path("run.dsd"), &error)) << error;
    ExpectTablesRead(*loaded, f);
  }
}

TEST(ResultFilesRoundTrip, OnlyTheAquaticFileFillsTheReachSeries) {
  Fixture f;
  test::TempDir dir;
  // Level 0 writes only the aquatic and statistics files.
  ASSERT_TRUE(f.group->SaveResults(dir.Path("run.dsd"), &f.parameters, 0, 1, 0, false, false, false, false, false,
                                   false, false));
  auto loaded = FreshGroup(f);
  ASSERT_TRUE(loaded->Load(dir.Path("run.dsd")));
  const CResultsSet& s = *loaded->sets.at("R2");
  // R2 is walk index 1; the cell is column 4 of day 2.
  EXPECT_NEAR_REL(s.reachDaily[0].values[4][2], Fixture::Value(1, 1, 4, 2), 6e-4);
  // Without their files, the land and layer tables stay at zero.
  EXPECT_EQ(s.landTotals.values[0][3], 0.0);
  EXPECT_EQ(s.organicLayerDaily[0].values[1][1], 0.0);
}

// What a load holds is what the save wrote: the kinds of each detail level
// and switch, and no kind of which a landscape unit's file is gone (that
// unit would read as zeros). A run holds every kind.
TEST(ResultFilesRoundTrip, KindsHeldAreTheKindsTheSaveLeftWhole) {
  using K = resultfile::Kind;
  // The kinds that a level or a switch may leave out.
  const K optional[] = {K::kAnnualLoads, K::kDailyLoads, K::kDirectRunoff, K::kOrganicLayer, K::kMineralLayer};
  const struct {
    const char* what;
    int level;
    bool dailyLoads;
    std::vector<std::string> removed;  // after the save
    std::set<K> held;                  // of the optional kinds
  } cases[] = {
      {"level 0", 0, true, {}, {}},
      {"level 1", 1, false, {}, {K::kAnnualLoads}},
      {"level 1, daily loads", 1, true, {}, {K::kAnnualLoads, K::kDailyLoads}},
      {"as the program saves, by default", 7, false, {},
       {K::kAnnualLoads, K::kDirectRunoff, K::kOrganicLayer, K::kMineralLayer}},
      {"as the program saves, daily loads", 7, true, {},
       {K::kAnnualLoads, K::kDailyLoads, K::kDirectRunoff, K::kOrganicLayer, K::kMineralLayer}},
      {"a second unit's daily loads gone", 7, true, {"run.dl2"},
       {K::kAnnualLoads, K::kDirectRunoff, K::kOrganicLayer, K::kMineralLayer}},
      {"the annual loads and a first unit's organic layer gone", 7, true, {"run.ald", "run.ol1"},
       {K::kDailyLoads, K::kDirectRunoff, K::kMineralLayer}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    // A run's group holds every kind before it is saved.
    for (K kind : optional) EXPECT_TRUE(f.group->Holds(kind));
    test::TempDir dir;
    // River and land balance are on in every case; daily loads depend on the case.
    ASSERT_TRUE(f.group->SaveResults(dir.Path("run.dsd"), &f.parameters, c.level, 1, 0, c.dailyLoads, true, true,
                                     false, false, false, false));
    // Files are removed after the save, leaving an incomplete family.
    for (const std::string& name : c.removed) ASSERT_TRUE(fs::remove(dir.Path(name)));
    auto loaded = FreshGroup(f);
    std::string error;
    ASSERT_TRUE(loaded->Load(dir.Path("run.dsd"), &error)) << error;
    EXPECT_TRUE(loaded->Holds(K::kAquatic));
    // For each optional kind, Holds must match the case's list exactly.
    for (K kind : optional) EXPECT_EQ(loaded->Holds(kind), c.held.count(kind) == 1) << resultfile::Info(kind).title;
    // Never read back, so never held by a load.
    for (K kind : {K::kStatistics, K::kRiverBalance, K::kLandBalance}) EXPECT_FALSE(loaded->Holds(kind));
    // Each file looked for and not found, with its kind.
    std::set<std::string> missing;
    // Every missing file belongs to a kind the group does not hold.
    for (const CResultsGroup::MissingFile& m : loaded->missingFiles) {
      missing.insert(fs::path(m.path).filename().string());
      EXPECT_FALSE(loaded->Holds(m.kind)) << m.path;
    }
    std::set<std::string> expected;
    // The expected missing names are every file of the optional kinds not on disk, whether it was
    // never written or was removed.
    for (K kind : optional) {
      const resultfile::KindInfo& info = resultfile::Info(kind);
      for (int k = 0; k < (info.perUnit ? Fixture::kUnits : 1); ++k) {
        // Here the unit k is zero-based, and -1 stands for a kind without units.
        const std::string name = resultfile::FileName("run", info.extension, "", "", info.perUnit ? k : -1);
        if (!fs::exists(dir.Path(name))) expected.insert(name);
      }
    }
    EXPECT_EQ(missing, expected);
  }
}

// The names of the files in a folder.
std::set<std::string> FilesIn(const test::TempDir& dir) {
  // Top-level names only.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.root())) names.insert(entry.path().filename().string());
  return names;
}

// A result file's bytes without its second line, the "File created" stamp.
std::string Unstamped(const std::string& bytes) {
  // begin is just after the first CRLF, and the erase runs through the second line's own CRLF. For
  // example, "A\r\nB\r\nC" becomes "A\r\nC".
  const std::size_t begin = bytes.find("\r\n") + 2;
  std::string rest = bytes;
  return rest.erase(begin, bytes.find("\r\n", begin) + 2 - begin);
}

// Results read back from files and saved again: every kind the group holds
// goes out as it was read (but for its stamp), the statistics once they are
// computed from the values read, and no kind the group does not hold,
// whatever the options ask: it would go out as the zeros of a fresh group,
// which the next load counts as results. Read back again, the group holds
// what the first load held.
TEST(ResultFilesRoundTrip, LoadedGroupSavesOnlyTheKindsItHolds) {
  using K = resultfile::Kind;
  // Expected names under "again": each single kind as given, and each per-unit kind once per unit
  // from 1.
  const auto family = [](const std::vector<std::string>& single, const std::vector<std::string>& perUnit) {
    std::set<std::string> names;
    for (const std::string& e : single) names.insert("again" + e);
    for (const std::string& e : perUnit)
      for (int k = 1; k <= Fixture::kUnits; ++k) names.insert("again" + e + std::to_string(k));
    return names;
  };
  const struct {
    const char* what;
    bool dailyLoads;                   // of the first save
    std::vector<std::string> removed;  // after it
    bool statistics;                   // computed after the load
    std::set<std::string> written;     // by the second save, with every switch on
  } cases[] = {
      {"saved as the program saves by default", false, {}, true,
       family({".dsd", ".stats", ".ald"}, {".dr", ".ol", ".ml"})},
      {"a second unit's direct runoff gone", true, {"run.dr2"}, true,
       family({".dsd", ".stats", ".ald"}, {".dl", ".ol", ".ml"})},
      {"statistics not computed", true, {}, false, family({".dsd", ".ald"}, {".dl", ".dr", ".ol", ".ml"})},
      {"the aquatic file alone", false, {"run.ald", "run.dr1", "run.ol1", "run.ml2"}, true,
       family({".dsd", ".stats"}, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    test::TempDir first, second;
    // The first save uses level 7 with river and land balance on; daily loads depend on the case.
    ASSERT_TRUE(f.group->SaveResults(first.Path("run.dsd"), &f.parameters, 7, 1, 0, c.dailyLoads, true, true, false,
                                     false, false, true));
    for (const std::string& name : c.removed) ASSERT_TRUE(fs::remove(first.Path(name)));
    auto loaded = FreshGroup(f);
    std::string error;
    ASSERT_TRUE(loaded->Load(first.Path("run.dsd"), &error)) << error;
    // Statistics are computed only when the case asks, and only then does the second save write
    // them.
    if (c.statistics) loaded->CalcStatistics();

    // Every switch is on, so only what the group holds limits the files written.
    ASSERT_TRUE(loaded->SaveResults(second.Path("again.dsd"), &f.parameters, 7, 1, 0, true, true, true, false, false,
                                    false, true, &error))
        << error;
    EXPECT_EQ(FilesIn(second), c.written);
    for (const std::string& name : c.written) {
      if (name == "again.stats") continue;  // computed from the rounded values read
      EXPECT_EQ(Unstamped(test::ReadBytes(second.Path(name))),
                Unstamped(test::ReadBytes(first.Path("run" + name.substr(5)))))
          << name;
    }
    auto again = FreshGroup(f);
    ASSERT_TRUE(again->Load(second.Path("again.dsd"), &error)) << error;
    // A group that reads the second family holds the same optional kinds as the group that wrote
    // it.
    for (K kind : {K::kAnnualLoads, K::kDailyLoads, K::kDirectRunoff, K::kOrganicLayer, K::kMineralLayer})
      EXPECT_EQ(again->Holds(kind), loaded->Holds(kind)) << resultfile::Info(kind).title;
  }
}

// What is under the root, link and pipe included: the bytes of each file,
// the target of each link, or what else is there. Nothing is followed or
// opened but the files.
std::map<std::string, std::string> Entries(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // A link is described by its stored target text, so a changed target shows up as a change in
    // the comparison.
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status))
      entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
    else if (fs::is_directory(status))
      entries[name] = "<folder>";
    else if (fs::is_regular_file(status))
      entries[name] = test::ReadBytes(entry.path().string());
    else
      entries[name] = "<not a file>";
  }
  return entries;
}

// Sets or clears a file's immutable flag; false where the tests may not.
bool SetImmutable(const std::string& path, bool on) {
  // O_NOFOLLOW makes open fail on a link, so the flag is never set on a link's target.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  int flags = 0;
  // The current flags are read first so that only the immutable bit changes.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

// A save under the name of an earlier family removes, once its own family
// is in place, the files that family had of the kinds a load reads and this
// save did not write: read with the new family they would pass for its own
// (an earlier save a few seconds before passes the stamp check) or have it
// refused. It says which before anything is written (EarlierFiles), so that
// the windows can ask. What it may not or cannot remove refuses the save
// before anything is written, naming it: else it stayed without a word and
// the next load refused the family. The kinds no load reads stay; a save
// grouped by stream, which leaves the family under the name alone, and a
// save that fails remove nothing.
TEST(ResultFilesReplaced, EarlierSavesFilesOfKindsNotWrittenAreRemovedOrRefuseTheSave) {
  using K = resultfile::Kind;
  // The middle part of each refusal. The text before it names the file and kind; the text after it
  // gives the cause.
  const std::string kept = " of the new results, and the save does not remove it: ";
  const struct {
    const char* what;
    bool run;  // the run's group, else one read back without daily loads or direct runoff
    bool dailyLoads;
    int grouping;
    std::function<bool(test::TempDir&)> before;  // false: the system does not make this state here
    std::set<std::string> removed;
    std::string refusal;  // of the save, after the folder; empty when it saves
  } cases[] = {
      {"results read back without daily loads or direct runoff", false, true, resultfile::kSingleFile, nullptr,
       {"run.dl1", "run.dl2", "run.dr1", "run.dr2"}, ""},
      {"a run saved without daily loads", true, false, resultfile::kSingleFile, nullptr, {"run.dl1", "run.dl2"}, ""},
      {"grouped by stream", false, true, resultfile::kByStream, nullptr, {}, ""},
      {"a daily loads file of another making", false, true, resultfile::kSingleFile,
       [](test::TempDir& dir) { return !dir.Write("run.dl1", "Notes on the daily loads\r\n").empty(); }, {},
       "run.dl1: a load would take it for the daily loads" + kept + "it is no daily loads file of an earlier save"},
      {"a link named like a member of an earlier save", false, true, resultfile::kSingleFile,
       [](test::TempDir& dir) {
         fs::create_directory(dir.Path("kept"));
         fs::rename(dir.Path("run.dl1"), dir.Path("kept/run.dl1"));
         fs::create_symlink("kept/run.dl1", dir.Path("run.dl1"));
         return true;
       },
       {}, "run.dl1: a load would take it for the daily loads" + kept + "it is a link"},
      {"a read-only file of the earlier save", false, true, resultfile::kSingleFile,
       [](test::TempDir& dir) {
         fs::permissions(dir.Path("run.dl2"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return true;
       },
       {}, "run.dl2: a load would take it for the daily loads" + kept + "the file is read-only"},
      {"an immutable file of the earlier save", false, true, resultfile::kSingleFile,
       [](test::TempDir& dir) { return SetImmutable(dir.Path("run.dl1"), true); }, {},
       "run.dl1: a load would take it for the daily loads" + kept +
           "the file cannot be removed (Operation not permitted)"},
      {"a folder at a member's name", false, true, resultfile::kSingleFile,
       [](test::TempDir& dir) { return fs::remove(dir.Path("run.dr1")) && fs::create_directory(dir.Path("run.dr1")); },
       {}, "run.dr1: a load would take it for the direct runoff" + kept + "it is a folder"},
      {"a pipe at a member's name", false, true, resultfile::kSingleFile,
       [](test::TempDir& dir) { return fs::remove(dir.Path("run.dr2")) && ::mkfifo(dir.Path("run.dr2").c_str(), 0644) == 0; },
       {}, "run.dr2: a load would take it for the direct runoff" + kept + "it is not a regular file"},
      {"a save that fails", false, true, resultfile::kSingleFile,
       [](test::TempDir& dir) { return fs::remove(dir.Path("run.stats")) && fs::create_directory(dir.Path("run.stats")); },
       {}, "run.stats: a folder of that name is in the way"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    test::TempDir source, dir;
    // The source family is saved at level 7 with no switches. Its unit 1 direct runoff file is
    // then removed, so the group read back holds neither daily loads nor direct runoff.
    ASSERT_TRUE(f.group->SaveResults(source.Path("run.dsd"), &f.parameters, 7, 1, 0, false, false, false, false,
                                     false, false, false));
    ASSERT_TRUE(fs::remove(source.Path("run.dr1")));
    auto loaded = FreshGroup(f);
    ASSERT_TRUE(loaded->Load(source.Path("run.dsd")));
    // Statistics are computed on the read-back group so that a save from it writes them.
    loaded->CalcStatistics();
    // Either the run's full group or the partial read-back group saves over the earlier family,
    // depending on the case.
    CResultsGroup& group = c.run ? *f.group : *loaded;

    // The earlier family under the name, of every kind.
    ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), Layout{true, false, true}, resultfile::kSingleFile));
    // A state the system will not create, such as the immutable flag without the needed privilege,
    // skips only that case. It prints a skip line and continues, since GTEST_SKIP would end all
    // the remaining cases.
    if (c.before && !c.before(dir)) {
      std::cout << "[ SKIPPED  ] " << c.what << ": the system does not let the tests make it\n";
      continue;
    }
    // Else the folder could not be removed after the test.
    const std::unique_ptr<const test::TempDir, void (*)(const test::TempDir*)> mutableAgain(
        &dir, [](const test::TempDir* d) { SetImmutable(d->Path("run.dl1"), false); });
    // The folder's whole state before the save, for comparison when the save is refused.
    const std::map<std::string, std::string> earlier = Entries(dir.root());
    resultfile::SaveOptions options;
    options.level = 7;
    options.grouping = c.grouping;
    options.dailyLoads = c.dailyLoads;
    options.riverBalance = options.landBalance = options.initialValues = true;
    std::set<std::string> found;
    std::string error;
    bool saved = false;
    {
      test::PermissionsHold hold;
      // EarlierFiles lists both the files the save would remove (empty refusal) and those it
      // refuses over. Only the first are collected, and they are checked against what the save
      // actually removed.
      for (const CResultsGroup::EarlierFile& e : group.EarlierFiles(dir.Path("run.dsd"), options))
        if (e.refusal.empty()) found.insert(fs::path(e.path).filename().string());
      // This overload takes the parameter set by reference and the options as a single struct.
      saved = group.SaveResults(dir.Path("run.dsd"), f.parameters, options, &error);
    }
    // A save must succeed exactly in the cases without refusal text.
    EXPECT_EQ(saved, c.refusal.empty()) << error;

    std::set<std::string> removed;
    // The paths the save removed, reduced to file names.
    for (const std::string& path : group.staleFilesRemoved) removed.insert(fs::path(path).filename().string());
    EXPECT_EQ(removed, c.removed);
    if (!saved) {
      // On refusal, the whole error is the folder path joined with the case's text.
      EXPECT_EQ(error, dir.Path(c.refusal));
      // Nothing in the folder changed, links and folders included.
      EXPECT_EQ(Entries(dir.root()), earlier);
      continue;
    }
    // Said before the save, as it then removed them.
    EXPECT_EQ(found, c.removed);
    const std::set<std::string> now = FilesIn(dir);
    for (const auto& [name, bytes] : earlier) {
      // Each earlier name remains unless it was removed; the new family overwrote the rest.
      EXPECT_EQ(now.contains(name), !c.removed.contains(name)) << name;
      // The balances, which the group read back does not hold and no load reads, keep their bytes.
      if (!c.run && (name == "run.rb" || name.starts_with("runcb"))) {
        EXPECT_EQ(test::ReadBytes(dir.Path(name)), bytes) << name;
      }
    }
    // Only a single-file save puts a family under run.dsd that a load can read back.
    if (c.grouping != resultfile::kSingleFile) continue;
    // The family under the name loads as this save left it.
    auto again = FreshGroup(f);
    EXPECT_TRUE(again->Load(dir.Path("run.dsd"), &error)) << error;
    // Daily loads are held only when the group held them and the save's switch wrote them.
    for (K kind : {K::kAnnualLoads, K::kDailyLoads, K::kDirectRunoff, K::kOrganicLayer, K::kMineralLayer})
      EXPECT_EQ(again->Holds(kind), group.Holds(kind) && (kind != K::kDailyLoads || c.dailyLoads))
          << resultfile::Info(kind).title;
  }
}

TEST(ResultFilesReader, RefusesAndLeavesTheGroupUnchanged) {
  Fixture f;
  test::TempDir dir;
  // The family is kept as bytes, and each case restores run.dsd and run.ol2 before damaging them.
  ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), Layout{true, true, true}, resultfile::kSingleFile));
  const std::string dsd = test::ReadBytes(dir.Path("run.dsd"));
  const std::string ol2 = test::ReadBytes(dir.Path("run.ol2"));

  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string messagePart;
  };
  const Case cases[] = {
      {"missing aquatic file", [&] { fs::remove(dir.Path("run.dsd")); }, "run.dsd: "},
      {"empty aquatic file", [&] { dir.Write("run.dsd", ""); }, "run.dsd: "},
      {"truncated daily file", [&] { dir.Write("run.ol2", ol2.substr(0, ol2.size() - 200)); }, "run.ol2, line "},
      {"unreadable number",
       [&] {
         std::string bad = ol2;
         // Replaces the last exponent's "e" with a letter, leaving a cell that is not a number.
         bad.replace(bad.rfind("e+"), 2, "x+");
         dir.Write("run.ol2", bad);
       },
       "run.ol2, line "},
      {"written without headers",
       [&] {
         // A headerless level 0 aquatic file from another fixture replaces the one with headers.
         Fixture other;
         other.group->SaveResults(dir.Path("run.dsd"), &other.parameters, 0, 0, 0, false, false, false, false, false,
                                  false, false);
       },
       "run.dsd, line "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("run.dsd", dsd);
    dir.Write("run.ol2", ol2);
    c.damage();
    auto loaded = FreshGroup(f);
    std::string error;
    // Each kind of damage must make the load fail, name the file (and the line, where one was
    // read) and leave the fresh group as it was built.
    EXPECT_FALSE(loaded->Load(dir.Path("run.dsd"), &error));
    EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    EXPECT_FALSE(loaded->saved);
    EXPECT_FALSE(loaded->resultsAvailable);
    for (const auto& [id, set] : loaded->sets) {
      EXPECT_EQ(set->reachDaily[0].values[0][0], 0.0) << id;
      // Sample cells of two tables stay at zero, so nothing read before the fault was kept.
      EXPECT_EQ(set->landTotals.values[1][3], 0.0) << id;
    }
  }
}

// Each file's stamp against the first file's: a time within the tolerance of
// five seconds either way, whatever minute or hour it falls in, is the same
// save; a second more, or minutes or hours to the second, is another.
TEST(ResultFilesReader, FamilyMixedFromTwoSavesIsRefusedNamingTheOddFile) {
  Fixture f;
  test::TempDir dir;
  ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), Layout{true, true, true}, resultfile::kSingleFile));
  struct Case {
    const char* what;
    const char* family;  // every file's stamp but the .ol2's
    const char* odd;     // the .ol2's
    bool accepted;
  };
  // The tolerance is five seconds either way. For example, 14:05:09 against 14:05:14 is 5 seconds
  // apart and accepted, while 14:05:15 is 6 seconds apart and refused. Across a minute, 14:05:58
  // and 14:06:02 are 4 seconds apart. A stamp with only a date matches only another stamp with
  // only a date.
  const Case cases[] = {
      {"one save", "3/7/2001 14:05:09", "3/7/2001 14:05:09", true},
      {"an older save a second apart", "3/7/2001 14:05:09", "3/7/2001 14:05:10", true},
      {"an older save with dates only", "3/7/2001", "3/7/2001", true},
      {"across a minute", "3/7/2001 14:05:58", "3/7/2001 14:06:02", true},
      {"across an hour", "3/7/2001 14:59:59", "3/7/2001 15:00:03", true},
      {"the tolerance later", "3/7/2001 14:05:09", "3/7/2001 14:05:14", true},
      {"the tolerance earlier", "3/7/2001 14:05:09", "3/7/2001 14:05:04", true},
      {"a second beyond the tolerance later", "3/7/2001 14:05:09", "3/7/2001 14:05:15", false},
      {"a second beyond the tolerance earlier", "3/7/2001 14:05:09", "3/7/2001 14:05:03", false},
      {"renames failed part way", "3/7/2001 14:05:09", "3/7/2001 13:58:40", false},
      {"minutes apart to the second", "3/7/2001 14:05:09", "3/7/2001 14:07:09", false},
      {"an hour apart to the second", "3/7/2001 14:05:09", "3/7/2001 15:05:09", false},
      {"a day apart", "3/7/2001 14:05:09", "2/7/2001 14:05:09", false},
      {"date only beside a timed stamp", "3/7/2001 14:05:09", "3/7/2001", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every file gets the family's stamp except the .ol2, which gets the odd one.
    Restamp(dir, [&c](const std::string& ext) {
      return std::string("File created ") + (ext == ".ol2" ? c.odd : c.family);
    });
    auto loaded = FreshGroup(f);
    std::string error;
    EXPECT_EQ(loaded->Load(dir.Path("run.dsd"), &error), c.accepted) << error;
    if (!c.accepted) {
      EXPECT_NE(error.find("run.ol2, line 2: the file was not written by the same save as"), std::string::npos)
          << error;
      // A refused load leaves the first set's aquatic cell at zero.
      EXPECT_EQ(loaded->sets.begin()->second->reachDaily[0].values[0][0], 0.0);
    }
  }
}

TEST(ResultFilesReader, CountWords) {
  // Words are runs of characters separated by spaces, tabs or line ends; an empty or blank line
  // has none.
  const std::pair<std::string, int> cases[] = {
      {"", 0}, {"   \t ", 0}, {"a", 1}, {"  1/3/1995      0.5   1.235e+04  ", 3}, {"a\tb\r\n", 2}, {"x  y z", 3}};
  for (const auto& [line, words] : cases) EXPECT_EQ(CResultsGroup::CountWords(line), words) << "'" << line << "'";
}

}  // namespace

namespace {

TEST(ResultFilesReader, LinesAfterTheLastBlockAreIgnored) {
  Fixture f;
  test::TempDir dir;
  ASSERT_TRUE(SaveAll(f, dir.Path("run.dsd"), Layout{true, false, true}, resultfile::kSingleFile));
  // Appends a text line and a line of numbers after the last block.
  dir.Write("run.dsd", test::ReadBytes(dir.Path("run.dsd")) + "trailing notes\r\n1 2 3\r\n");
  auto loaded = FreshGroup(f);
  std::string error;
  ASSERT_TRUE(loaded->Load(dir.Path("run.dsd"), &error)) << error;
  // The tables read the same as without the extra lines.
  ExpectTablesRead(*loaded, f);
}

TEST(ResultFilesGolden, RunOfNoDaysWritesHeadingsAndThirteenPeriodRows) {
  Fixture f;
  // A group of zero days on the fixture's network.
  CResultsGroup empty(0, 3, f.parameters, f.network, Fixture::kUnits);
  test::TempDir dir;
  empty.dateColumn = true;
  ASSERT_TRUE(empty.SaveResults(dir.Path("run.dsd"), &f.parameters, 7, 1, 0, true, true, true, false, false, false,
                                true));
  const std::string dsd = test::ReadBytes(dir.Path("run.dsd"));
  // With no days, there are no data lines: the heading lines end in the 13-cell separator (the
  // date cell plus 12 columns), followed directly by the block's empty line.
  const std::string separators = "\r\n" + Repeat(std::string(20, '='), 13) + "\r\n\r\n";
  EXPECT_NE(dsd.find("Reach R10 (Head water)\r\n"), std::string::npos);
  EXPECT_NE(dsd.find(separators), std::string::npos);
  const std::string stats = test::ReadBytes(dir.Path("run.stats"));
  // The month rows are still written without any days, but no 1996 year row appears.
  EXPECT_NE(stats.find(Pad("Dec", SW)), std::string::npos);
  EXPECT_EQ(stats.find(Pad("1996", SW)), std::string::npos);
  // The percentile rows still appear, with zero values.
  EXPECT_NE(stats.find("\r\n" + Pad("0.01", SW) + Pad("0", SW)), std::string::npos);
  auto loaded = std::make_unique<CResultsGroup>(0, 3, f.parameters, f.network, Fixture::kUnits);
  // A family of no days still loads.
  EXPECT_TRUE(loaded->Load(dir.Path("run.dsd")));
}

}  // namespace
