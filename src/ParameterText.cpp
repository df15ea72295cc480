// The text parameter file (.par): the whole parameter set as plain lines,
// CR LF line ends, numbers in "%g" (six significant digits) in the C locale.
//
// Layout: description; short names; long names; 12 initial-value lines; start
// date; time steps; 49 parameter lines; 5 hydrology lines (each of those one
// value per landscape unit, tab after each); 5 river initial values and 2
// river parameters, one per line; reach count; then per reach 7 lines: id,
// name, area, percentages, 7 sub-catchment values, 2 deposition values, and
// the reach line (23 values, tab after each, then the effluent switch).
//
// The reader is strict where a lenient read would run a model on values the
// file does not hold: a missing line, a value that is not a number, a line
// with fewer values than expected or a negative count fails the read. Text
// after the expected values is ignored (a file may carry more landscape-unit
// values than names).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <istream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CParSet.h"
#include "CStructure.h"
#include "ParameterTextReader.h"
#include "TextFile.h"

namespace {

using namespace partext;

constexpr std::size_t kReachLineValues = 23;  // parameter 23 travels as the switch
constexpr const char* kNameSeparator = ",";
constexpr char kValueSeparator = '\t';
constexpr const char* kQuote = "\"";

// A reach as the file gives it, for the network the reader may build.
struct ReachAsRead {
  std::string id;
  std::string rawName;  // the name line exactly as read
  float latitude;
  float longitude;
};

// A value the reader could not take back (infinite or not a number) is refused.
std::string Number(double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("a value is not a finite number");
  return textio::Format("%g", value);
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Why the line split cannot give the name back, or nothing: it drops every
// double quote, a line end would end the line, the reader refuses a line
// holding another control character, and the split cuts a long name.
std::string NameNotWritable(const std::string& name) {
  if (name.find('"') != std::string::npos) return "holds a double quote";
  if (name.find_first_of("\r\n") != std::string::npos) return "holds a line break";
  const auto control = std::find_if(name.begin(), name.end(),
                                    [](const char& c) { return textio::HoldsControlCharacter({&c, 1}); });
  if (control != name.end()) return "holds the control character " + textio::Visible({&*control, 1});
  if (name.size() > CParSet::kMaxNameLength)
    return "is longer than " + std::to_string(CParSet::kMaxNameLength) + " characters";
  return std::string();
}

// A name that the line split would change is quoted: one holding a comma, or
// beginning or ending with a blank or tab (the line is trimmed when read).
std::string NameForLine(const std::string& name) {
  bool quote = name.find(',') != std::string::npos ||
               (!name.empty() && (IsBlankOrTab(name.front()) || IsBlankOrTab(name.back())));
  return quote ? kQuote + name + kQuote : name;
}

// The name line; a name that would not read back is refused with its unit,
// since the unit would be lost or renamed without a word.
std::string Join(const std::vector<std::string>& names, const char* kind) {
  std::string line;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string why = NameNotWritable(names[i]);
    if (!why.empty())
      throw std::invalid_argument("the " + std::string(kind) + " of landscape unit " + std::to_string(i + 1) + ", " +
                                  textio::Quote(names[i]) + ", " + why + ", which a .par file cannot hold");
    if (i > 0) line += kNameSeparator;
    line += NameForLine(names[i]);
  }
  return line;
}

// A name line that leaves a quote open was not written by Join: its names
// and so the number of landscape units would be guessed.
std::string NameLine(ParReader& reader, const char* what) {
  std::string line = reader.Text(what);
  if (std::count(line.begin(), line.end(), '"') % 2 != 0)
    reader.Fail(std::string(what) + ": a double quote is left open");
  return line;
}

// Several values on a line, each followed by a tab.
class ValueLine {
 public:
  ValueLine& Add(double value) {
    text_ += Number(value);
    text_ += kValueSeparator;
    return *this;
  }
  ValueLine& AddAll(const CParContainer& container, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) Add(container.GetValue(k));
    return *this;
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

void PutUnitLines(std::ostream& out, const std::vector<CCellPar>& cells, std::size_t units, std::size_t lines,
                  const CParContainer CCellPar::*container) {
  for (std::size_t i = 0; i < lines; ++i) {
    ValueLine line;
    for (std::size_t u = 0; u < units; ++u) line.Add((cells.at(u).*container).GetValue(i));
    textio::PutLine(out, line.text());
  }
}

// The description and the texts of the reach blocks, each checked as the
// file would hold it; the names of the units are judged by Join.
textio::TextsToWrite TextsOf(const CParSet& set, const std::vector<std::string>& ids) {
  textio::TextsToWrite texts;
  texts.Add(set.description, "the description");
  for (const std::string& id : ids) {
    texts.Add(id, "the reach id");
    texts.Add(set.reachPars.at(id).name, "the name of reach " + id);
  }
  return texts;
}

void PutReachBlock(std::ostream& out, const std::string& id, const CReachPar& reach, const CSubPar& sub,
                   std::size_t units) {
  textio::PutLine(out, id);
  textio::PutLine(out, reach.name);
  textio::PutLine(out, Number(sub.parameters.GetValue(CSubPar::Param::Area)));
  textio::PutLine(out, ValueLine().AddAll(sub.landscapePercent, units).text());
  ValueLine subLine;
  for (unsigned index : kSubLineParams) subLine.Add(sub.parameters.GetValue(index));
  textio::PutLine(out, subLine.text());
  textio::PutLine(out, ValueLine().AddAll(sub.deposition, CSubPar::Dep::Count).text());
  ValueLine reachLine;
  reachLine.AddAll(reach.parameters, kReachLineValues);
  textio::PutLine(out, reachLine.text() + (reach.effluentSwitch ? "1" : "0"));
}

}  // namespace

void CRiverPar::Read(std::istream& in) {
  std::string line;
  std::vector<double> value;
  std::string why;
  auto readInto = [&](CParContainer& container, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      if (!textio::GetLine(in, line)) throw std::invalid_argument("river values: unexpected end of file");
      if (!ParseValues(line, 1, value, why)) throw std::invalid_argument("river values: " + why);
      container.Value(k) = value[0];
    }
  };
  readInto(initialValues, Initial::Count);
  readInto(parameters, Param::Count);
}

std::istream& operator>>(std::istream& in, CRiverPar& par) {
  par.Read(in);
  return in;
}

void CReachPar::Read(std::istream& in) {
  std::string line;
  if (!textio::GetLine(in, line)) throw std::invalid_argument("reach parameters: unexpected end of file");
  std::vector<double> values;
  std::string why;
  if (!ParseValues(line, kReachLineValues, values, why)) throw std::invalid_argument("reach parameters: " + why);
  std::vector<std::string_view> tokens = Tokens(line);
  int sw = 0;
  if (tokens.size() <= kReachLineValues || !textio::ParseInt(tokens[kReachLineValues], sw))
    throw std::invalid_argument("reach parameters: expected the effluent switch after 23 values");
  for (std::size_t k = 0; k < kReachLineValues; ++k) parameters.Value(k) = values[k];
  effluentSwitch = sw != 0;
}

std::istream& operator>>(std::istream& in, CReachPar& par) {
  par.Read(in);
  return in;
}

bool CParSet::ReadText(const std::string& path, std::shared_ptr<CStructure>& network, std::string* error) {
  try {
    ParReader reader(path);
    // A fresh set, taken over only when the whole file has been read: the
    // result never depends on what this set held before.
    CParSet set;
    set.fileName = path;
    set.description = reader.Text("description");
    SplitNameList(set.landscapeShortNames, NameLine(reader, "landscape-unit short names"));
    SplitNameList(set.landscapeLongNames, NameLine(reader, "landscape-unit long names"));
    set.landscapeUnitCount = static_cast<int>(set.landscapeShortNames.size());
    const std::size_t units = set.landscapeShortNames.size();

    ReadCellAndRiverValues(reader, set);
    set.reachCount = reader.Count("reach count");

    std::vector<ReachAsRead> reaches;  // grows block by block, never from the count
    for (int r = 0; r < set.reachCount; ++r) {
      ReachAsRead asRead;
      asRead.id = reader.Text("reach id");
      // A second block of the same id would be dropped, and its reach with it.
      if (set.reachPars.count(asRead.id) != 0) reader.Fail("reach id " + textio::Quote(asRead.id) + " appears twice");
      asRead.rawName = reader.Raw("reach name");
      CReachPar reach;
      reach.name = Trim(asRead.rawName);
      CSubPar sub(set.landscapeUnitCount);
      sub.parameters.Value(CSubPar::Param::Area) = reader.Value("sub-catchment area");
      std::vector<double> percent = reader.Values(units, "landscape-unit percentages");
      for (std::size_t u = 0; u < units; ++u) sub.landscapePercent.Value(u) = percent[u];
      std::vector<double> subValues = reader.Values(std::size(kSubLineParams), "sub-catchment parameters");
      for (std::size_t k = 0; k < subValues.size(); ++k) sub.parameters.Value(kSubLineParams[k]) = subValues[k];
      std::vector<double> deposition = reader.Values(CSubPar::Dep::Count, "deposition");
      for (std::size_t k = 0; k < deposition.size(); ++k) sub.deposition.Value(k) = deposition[k];
      reader.ReachLine(reach);

      asRead.latitude = static_cast<float>(reach.parameters.GetValue(CReachPar::Param::Latitude));
      asRead.longitude = static_cast<float>(reach.parameters.GetValue(CReachPar::Param::Longitude));
      set.reachPars.emplace(asRead.id, std::move(reach));
      set.subPars.emplace(asRead.id, std::move(sub));
      reaches.push_back(std::move(asRead));
    }

    std::shared_ptr<CStructure> built;
    // An empty network is no network loaded.
    if (!network || network->streams.empty()) {
      // One stream, reaches in file order, each flowing into the next.
      CStream stream;
      stream.name = set.description;
      for (const ReachAsRead& reach : reaches)
        stream.AppendChainedReach(reach.id, reach.rawName, reach.latitude, reach.longitude);
      stream.SetRiverPar(set.riverPar);
      built = std::make_shared<CStructure>();
      built->systemName = set.description;
      built->AddStream(stream);
      built->changed = true;
      built->generated = true;
    }

    *this = std::move(set);
    if (built) network = std::move(built);
    return true;
  } catch (const std::exception&) {
    if (error) *error = textio::DescribeReadFailure(path);
    return false;
  }
}

bool CParSet::WriteText(const std::string& path, const CStructure& network, std::string* error) const {
  // The whole file is formatted first, so a set that cannot be written (a
  // block missing values) leaves no half-written file behind.
  std::ostringstream text;
  textio::Classic(text);
  try {
    // The count line says how many blocks follow, so the file always reads
    // back aligned: a reach of the network without blocks in the set is
    // left out.
    std::vector<std::string> ids;
    for (const std::string& id : network.OrderedReachIds(CStructure::kDescending))
      if (reachPars.count(id) != 0 && subPars.count(id) != 0) ids.push_back(id);
    if (!TextsOf(*this, ids).Writable(path, error)) return false;

    const std::size_t units = landscapeUnitCount > 0 ? static_cast<std::size_t>(landscapeUnitCount) : 0;
    textio::PutLine(text, description);
    textio::PutLine(text, Join(landscapeShortNames, "short name"));
    textio::PutLine(text, Join(landscapeLongNames, "long name"));
    PutUnitLines(text, cellPars, units, kCellInitialLines, &CCellPar::initialValues);
    dateCl::Date::SetPrintFormat(dateCl::kFormatDayMonthYear);
    // A date without day, month or year would be written as text that no
    // reader takes back.
    if (startDate.day == 0 || startDate.month == 0 || startDate.year == 0)
      throw std::invalid_argument("the start date is not set");
    textio::PutLine(text, startDate.Format());
    textio::PutLine(text, std::to_string(timeSteps));
    PutUnitLines(text, cellPars, units, kCellParameterLines, &CCellPar::parameters);
    PutUnitLines(text, cellPars, units, kCellHydrologyLines, &CCellPar::hydrology);
    for (std::size_t i = 0; i < CRiverPar::Initial::Count; ++i)
      textio::PutLine(text, Number(riverPar.initialValues.GetValue(i)));
    for (std::size_t i = 0; i < CRiverPar::Param::Count; ++i)
      textio::PutLine(text, Number(riverPar.parameters.GetValue(i)));

    textio::PutLine(text, std::to_string(ids.size()));
    for (const std::string& id : ids) PutReachBlock(text, id, reachPars.at(id), subPars.at(id), units);
  } catch (const std::exception& e) {
    if (error) *error = textio::FileError(path, 0, std::string("cannot write the set: ") + e.what()).what();
    return false;
  }

  return textio::ReplaceFile(path, text.str(), error);
}
