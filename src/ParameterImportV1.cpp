// Import of the parameter files of version 1.0 of the program: the head of
// the current text format with six landscape units and untrimmed text
// lines, then one line per reach and one line per sub-catchment. The reach
// values that the Manning's hydraulics of the current in-stream equations
// need are not in the file and get fixed values.
//
// Read as strictly as the current text format: a missing line, a value that
// is not a number, a line with fewer values than expected or a reach name
// used twice fails the import and changes nothing.
#include <cstddef>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CParSet.h"
#include "CStructure.h"
#include "ParameterTextReader.h"
#include "TextFile.h"

namespace {

constexpr int kV1LandscapeUnits = 6;
constexpr std::size_t kV1ReachValues = 19;  // reach parameters 0 to 18

// Reach values of the current in-stream equations, set after the reach line
// is read; 4 and 5 replace the old velocity and flow relationship.
struct FixedReachValue {
  unsigned index;
  double value;
};
constexpr FixedReachValue kFixedReachValues[] = {
    {CReachPar::Param::FlowA, 2.71},  {CReachPar::Param::FlowB, 0.557},  {CReachPar::Param::Slope, 0.001},
    {CReachPar::Param::FlowC, 0.349}, {CReachPar::Param::FlowF, 0.371}, {CReachPar::Param::ManningN, 0.01},
};

// Sub-catchment line: area, the six percentages, the other seven parameters
// (partext::kSubLineParams), dry and wet deposition.
constexpr std::size_t kV1SubValues = 16;

// Units without a name in the file get one, so that every unit is listed
// and a set saved as a text file reads back with all six units.
void NameEveryUnit(std::vector<std::string>& names, const char* prefix) {
  names.resize(kV1LandscapeUnits);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].empty()) names[i] = prefix + std::to_string(i + 1);
}

}  // namespace

void CReachPar::ReadV1(std::istream& in) {
  std::string line;
  if (!textio::GetLine(in, line)) throw std::invalid_argument("reach line: unexpected end of file");
  std::vector<std::string_view> tokens = partext::Tokens(line);
  if (tokens.empty()) throw std::invalid_argument("reach line: no reach name");
  std::string readName(tokens[0]);
  std::vector<double> values;
  std::string why;
  std::string_view rest(line);
  rest.remove_prefix(static_cast<std::size_t>(tokens[0].data() + tokens[0].size() - line.data()));
  if (!partext::ParseValues(rest, kV1ReachValues, values, why)) throw std::invalid_argument("reach line: " + why);
  // The switch is 1 or 0; a line without one leaves the switch off.
  bool readSwitch = false;
  if (tokens.size() > kV1ReachValues + 1) {
    int sw = 0;
    if (!textio::ParseInt(tokens[kV1ReachValues + 1], sw) || (sw != 0 && sw != 1))
      throw std::invalid_argument("reach line: the effluent switch is not 1 or 0");
    readSwitch = sw == 1;
  }
  name = readName;
  for (std::size_t k = 0; k < kV1ReachValues; ++k) parameters.Value(k) = values[k];
  effluentSwitch = readSwitch;
  for (const FixedReachValue& fixed : kFixedReachValues) parameters.Value(fixed.index) = fixed.value;
}

bool CParSet::ImportV1(const std::string& path, std::shared_ptr<CStructure>& network, std::string* error) {
  try {
    partext::ParReader reader(path);
    CParSet set;  // taken over only when the whole file has been read
    set.fileName = path;
    set.description = reader.Raw("description");
    SplitNameList(set.landscapeShortNames, reader.Raw("landscape-unit short names"));
    SplitNameList(set.landscapeLongNames, reader.Raw("landscape-unit long names"));
    NameEveryUnit(set.landscapeShortNames, "LU");
    NameEveryUnit(set.landscapeLongNames, "Landscape unit ");
    set.landscapeUnitCount = kV1LandscapeUnits;
    partext::ReadCellAndRiverValues(reader, set);
    set.reachCount = reader.Count("reach count");

    // Grows line by line, never sized from the count.
    std::vector<std::string> names;
    for (int r = 0; r < set.reachCount; ++r) {
      CReachPar reach;
      reader.Line("reach line", [&](std::istream& in) { reach.ReadV1(in); });
      // A repeated name would drop a block and chain the built network's
      // reach into itself, so the set could not be saved and read again.
      if (!set.reachPars.emplace(reach.name, reach).second)
        reader.Fail("reach name " + textio::Quote(reach.name) + " appears twice");
      names.push_back(reach.name);
    }

    set.subPars.clear();
    for (const std::string& name : names) {
      std::vector<double> v = reader.Values(kV1SubValues, "sub-catchment line");
      CSubPar sub(kV1LandscapeUnits);
      std::size_t k = 0;
      sub.parameters.Value(CSubPar::Param::Area) = v[k++];
      for (int u = 0; u < kV1LandscapeUnits; ++u) sub.landscapePercent.Value(static_cast<std::size_t>(u)) = v[k++];
      for (unsigned index : partext::kSubLineParams) sub.parameters.Value(index) = v[k++];
      for (std::size_t d = 0; d < CSubPar::Dep::Count; ++d) sub.deposition.Value(d) = v[k++];
      set.subPars.emplace(name, sub);
    }

    std::shared_ptr<CStructure> built;
    if (!network) {
      // One stream, reaches in file order, each flowing into the next; the
      // file has no coordinates.
      CStream stream;
      for (const std::string& name : names) stream.AppendChainedReach(name, name, 0.0f, 0.0f);
      stream.name = set.description;
      stream.SetRiverPar(set.riverPar);
      built = std::make_shared<CStructure>();
      built->systemName = set.description;
      built->AddStream(stream);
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
