#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CParSet.h"
#include "CStructure.h"
#include "support/TempDir.h"

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

// The fixture's lines, to build variants from.
std::vector<std::string> FixtureLines() {
  std::istringstream in(test::ReadBytes(test::DataPath("parv1/three-reaches.par")));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

constexpr std::size_t kReachCountLine = 78;  // 0-based index of line 79
constexpr std::size_t kFirstReachLine = 79;

}  // namespace

TEST(ParameterImportV1Test, ImportsTheFixtureWithItsFixedReachValues) {
  for (const char* name : {"parv1/three-reaches.par", "parv1/three-reaches-lf.par"}) {
    CParSet set;
    std::shared_ptr<CStructure> network;
    std::string error;
    ASSERT_TRUE(set.ImportV1(test::DataPath(name), network, &error)) << error;
    EXPECT_EQ(set.fileName, test::DataPath(name));
    EXPECT_EQ(set.description, "Old catchment ");
    EXPECT_EQ(set.landscapeUnitCount, 6);
    ASSERT_EQ(set.cellPars.size(), 6u);
    EXPECT_EQ(set.timeSteps, 365);
    EXPECT_EQ(set.startDate.day, 1);
    EXPECT_EQ(set.startDate.year, 1990);
    EXPECT_EQ(set.cellPars[0].initialValues.GetValue(0), 100);
    EXPECT_EQ(set.cellPars[5].initialValues.GetValue(11), 111.5);
    EXPECT_EQ(set.cellPars[2].parameters.GetValue(48), 248.2);
    EXPECT_EQ(set.cellPars[3].hydrology.GetValue(4), 304.3);
    EXPECT_EQ(set.riverPar.initialValues.GetValue(4), 404);
    EXPECT_EQ(set.riverPar.parameters.GetValue(1), 411);
    EXPECT_EQ(set.reachCount, 3);
    EXPECT_FALSE(set.changed);

    const CReachPar& r1 = set.reachPars.at("R1");
    EXPECT_EQ(r1.name, "R1");
    EXPECT_TRUE(r1.effluentSwitch);
    EXPECT_FALSE(set.reachPars.at("R2").effluentSwitch);
    EXPECT_EQ(r1.parameters.GetValue(0), 500);
    EXPECT_EQ(r1.parameters.GetValue(18), 518);
    const double fixed[][2] = {{4, 2.71}, {5, 0.557}, {19, 0.001}, {20, 0.349}, {21, 0.371}, {22, 0.01}, {23, 0}};
    for (const auto& [index, value] : fixed)
      EXPECT_EQ(r1.parameters.GetValue(static_cast<std::size_t>(index)), value) << index;

    // 16 values: area, six percentages, parameters 0-4, 6, 7, then deposition.
    const CSubPar& s1 = set.subPars.at("R1");
    EXPECT_EQ(s1.parameters.GetValue(CSubPar::Param::Area), 1);
    for (std::size_t u = 0; u < 6; ++u) EXPECT_EQ(s1.landscapePercent.GetValue(u), 2.0 + static_cast<double>(u));
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(s1.parameters.GetValue(k), 8.0 + static_cast<double>(k));
    EXPECT_EQ(s1.parameters.GetValue(CSubPar::Param::RainfallExcess), 13);
    EXPECT_EQ(s1.parameters.GetValue(CSubPar::Param::MaxInfiltration), 14);
    EXPECT_EQ(s1.deposition.GetValue(0), 15);
    EXPECT_EQ(s1.deposition.GetValue(1), 16);
    EXPECT_EQ(set.subPars.at("R2").parameters.GetValue(CSubPar::Param::Area), 17);
    EXPECT_EQ(set.subPars.at("R3").deposition.GetValue(1), 48);
  }
}

TEST(ParameterImportV1Test, BuildsAGeneratedOneStreamNetworkWhenNoneIsLoaded) {
  CParSet set;
  std::shared_ptr<CStructure> network;
  ASSERT_TRUE(set.ImportV1(test::DataPath("parv1/three-reaches.par"), network));
  ASSERT_TRUE(network);
  EXPECT_TRUE(network->generated);
  EXPECT_FALSE(network->changed);
  EXPECT_EQ(network->systemName, "Old catchment ");
  ASSERT_EQ(network->streams.size(), 1u);
  const CStream& stream = network->streams.begin()->second;
  EXPECT_EQ(stream.id, "1");
  EXPECT_EQ(stream.order, 0);
  EXPECT_EQ(stream.name, "Old catchment ");
  ASSERT_EQ(stream.reaches.size(), 3u);
  EXPECT_EQ(stream.reaches[0].id, "R1");
  EXPECT_TRUE(stream.reaches[0].inputs.empty());
  EXPECT_EQ(stream.reaches[1].inputs, std::vector<std::string>{"R1"});
  EXPECT_EQ(stream.reaches[2].inputs, std::vector<std::string>{"R2"});
  for (const CReach& reach : stream.reaches) {
    EXPECT_EQ(reach.name, reach.id);
    EXPECT_EQ(reach.upstreamLatitude, 0.0f);
    EXPECT_EQ(reach.downstreamLongitude, 0.0f);
  }
  EXPECT_EQ(stream.riverPar.initialValues.GetValue(0), 400);

  // A network already loaded is left as it was.
  auto loaded = std::make_shared<CStructure>();
  loaded->systemName = "loaded";
  std::shared_ptr<CStructure> held = loaded;
  CParSet again;
  ASSERT_TRUE(again.ImportV1(test::DataPath("parv1/three-reaches.par"), held));
  EXPECT_EQ(held, loaded);
  EXPECT_EQ(held->systemName, "loaded");
  EXPECT_TRUE(held->streams.empty());
}

TEST(ParameterImportV1Test, EveryUnitHasANameSoASavedSetReadsBack) {
  CParSet set;
  std::shared_ptr<CStructure> network;
  ASSERT_TRUE(set.ImportV1(test::DataPath("parv1/three-reaches.par"), network));
  EXPECT_EQ(set.landscapeShortNames, (std::vector<std::string>{"Fo", "Mo", "Ar", "Pe", "LU5", "LU6"}));
  EXPECT_EQ(set.landscapeLongNames, (std::vector<std::string>{"Forest", "Moorland", "Arable", "Peat",
                                                              "Landscape unit 5", "Landscape unit 6"}));
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(set.WriteText(dir.Path("saved.par"), *network, &error)) << error;
  CParSet read;
  std::shared_ptr<CStructure> none;
  ASSERT_TRUE(read.ReadText(dir.Path("saved.par"), none, &error)) << error;
  EXPECT_EQ(read.landscapeUnitCount, 6);
  EXPECT_EQ(read.cellPars[5].initialValues.GetValue(0), 100.5);
  EXPECT_EQ(read.subPars.at("R3").landscapePercent.GetValue(5), 39);
}

TEST(ParameterImportV1Test, LineVariants) {
  struct Case {
    const char* what;
    std::size_t line;
    std::string text;
    bool r1Switch;
  };
  const Case cases[] = {
      {"reach line without a switch", kFirstReachLine, "R1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19", false},
      {"extra names are kept to six", 1, "a,b,c,d,e,f,g", true},
      {"empty name line", 1, "", true},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    std::vector<std::string> lines = FixtureLines();
    lines[c.line] = c.text;
    CParSet set;
    std::shared_ptr<CStructure> network;
    std::string error;
    ASSERT_TRUE(set.ImportV1(dir.Write("v.par", Lines(lines)), network, &error)) << c.what << ": " << error;
    EXPECT_EQ(set.landscapeShortNames.size(), 6u) << c.what;
    EXPECT_EQ(set.reachPars.at("R1").effluentSwitch, c.r1Switch) << c.what;
  }
}

// A second reach of the same name would be chained to itself in the built
// network, and the saved set could not be read back: the import refuses it.
TEST(ParameterImportV1Test, RepeatedReachNameFailsAtItsLine) {
  std::vector<std::string> lines = FixtureLines();
  lines[kFirstReachLine + 1].replace(0, 2, "R1");  // R2 becomes a second R1
  test::TempDir dir;
  CParSet set;
  set.description = "kept";
  std::shared_ptr<CStructure> network;
  std::string error;
  EXPECT_FALSE(set.ImportV1(dir.Write("v.par", Lines(lines)), network, &error));
  EXPECT_NE(error.find("v.par"), std::string::npos) << error;
  EXPECT_NE(error.find("line 81"), std::string::npos) << error;
  EXPECT_NE(error.find("\"R1\" appears twice"), std::string::npos) << error;
  EXPECT_EQ(set.description, "kept");
  EXPECT_TRUE(set.reachPars.empty());
  EXPECT_FALSE(network);
}

TEST(ParameterImportV1Test, NoReaches) {
  std::vector<std::string> lines = FixtureLines();
  lines.resize(kReachCountLine + 1);
  lines[kReachCountLine] = "0";
  test::TempDir dir;
  CParSet set;
  std::shared_ptr<CStructure> network;
  ASSERT_TRUE(set.ImportV1(dir.Write("v.par", Lines(lines)), network));
  EXPECT_TRUE(set.reachPars.empty());
  EXPECT_TRUE(set.subPars.empty());
  ASSERT_EQ(network->streams.size(), 1u);
  EXPECT_TRUE(network->streams.begin()->second.reaches.empty());
}

TEST(ParameterImportV1Test, BrokenFilesFailAndChangeNothing) {
  const std::vector<std::string> good = FixtureLines();
  struct Case {
    const char* what;
    std::size_t line;  // replaced, or the file is cut here when `cut`
    std::string text;
    bool cut;
  };
  const Case cases[] = {
      {"start date month 13", 15, "31/13/1990", false},
      {"start date not a date", 15, "first of January", false},
      {"per-unit line short of six values", 3, "1 2 3 4 5", false},
      {"value not a number", 20, "1 2 x 4 5 6", false},
      {"time steps not a number", 16, "many", false},
      {"negative reach count", kReachCountLine, "-3", false},
      {"reach count beyond the file", kReachCountLine, "4000000", false},
      {"reach line short of values", kFirstReachLine, "R1 1 2 3", false},
      {"switch neither 1 nor 0", kFirstReachLine, "R1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 2", false},
      {"empty reach line", kFirstReachLine, "", false},
      {"sub-catchment line short", kFirstReachLine + 4, "1 2 3", false},
      {"cut in the head", 40, "", true},
      {"cut before the sub-catchment lines", kFirstReachLine + 3, "", true},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    std::vector<std::string> lines = good;
    if (c.cut) {
      lines.resize(c.line);
    } else {
      lines[c.line] = c.text;
    }
    CParSet set;
    set.description = "kept";
    set.fileName = "kept.par";
    std::shared_ptr<CStructure> network;
    std::string error;
    EXPECT_FALSE(set.ImportV1(dir.Write("bad.par", Lines(lines)), network, &error)) << c.what;
    EXPECT_NE(error.find("bad.par"), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(set.description, "kept") << c.what;
    EXPECT_EQ(set.fileName, "kept.par") << c.what;
    EXPECT_TRUE(set.reachPars.empty()) << c.what;
    EXPECT_FALSE(network) << c.what;
  }
  CParSet set;
  std::shared_ptr<CStructure> network;
  EXPECT_FALSE(set.ImportV1(dir.Path("missing.par"), network));
  EXPECT_FALSE(network);
}
