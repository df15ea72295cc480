// The XML parameter file of a whole set: writer, reader and round trips.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CParSet.h"
#include "CStructure.h"
#include "ParXml.h"
#include "support/TempDir.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

// Compares the object bytes rather than using ==, so a NaN matches a NaN with the same bits and
// 0.0 differs from -0.0; a round trip only passes this if the printed text parses back to exactly
// the same double.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Records are paired by position, so a reader that shifts records by one fails here even if every
// value exists somewhere; the ASSERT on size returns from this helper only, and the test goes on
// with the next container.
void ExpectSameContainer(const CParContainer& a, const CParContainer& b, const std::string& where) {
  // `where` names the container kind and the loop index names the record, so a failure message
  // points at one value.
  ASSERT_EQ(a.Size(), b.Size()) << where;
  for (std::size_t i = 0; i < a.Size(); ++i) {
    const CPar& x = a.GetPar(i);
    const CPar& y = b.GetPar(i);
    EXPECT_TRUE(SameBits(x.currentValue, y.currentValue)) << where << " " << i;
    EXPECT_TRUE(SameBits(x.defaultValue, y.defaultValue)) << where << " " << i;
    EXPECT_TRUE(SameBits(x.minimumValue, y.minimumValue)) << where << " " << i;
    EXPECT_TRUE(SameBits(x.maximumValue, y.maximumValue)) << where << " " << i;
  }
}

// Every value of the set, bit for bit.
void ExpectSameSet(const CParSet& a, const CParSet& b) {
  // Scalar fields use ==; the start date is compared through its julian day only, so two dates
  // that resolve to the same day count as equal.
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.timeSteps, b.timeSteps);
  EXPECT_EQ(a.reachCount, b.reachCount);
  EXPECT_EQ(a.startDate.julianDay, b.startDate.julianDay);
  EXPECT_EQ(a.landscapeUnitCount, b.landscapeUnitCount);
  EXPECT_EQ(a.landscapeLongNames, b.landscapeLongNames);
  EXPECT_EQ(a.landscapeShortNames, b.landscapeShortNames);
  // Cells are matched by position, one per landscape unit, each with three containers.
  ASSERT_EQ(a.cellPars.size(), b.cellPars.size());
  for (std::size_t i = 0; i < a.cellPars.size(); ++i) {
    ExpectSameContainer(a.cellPars[i].initialValues, b.cellPars[i].initialValues, "initial values");
    ExpectSameContainer(a.cellPars[i].parameters, b.cellPars[i].parameters, "unit parameters");
    ExpectSameContainer(a.cellPars[i].hydrology, b.cellPars[i].hydrology, "hydrology");
  }
  ExpectSameContainer(a.riverPar.initialValues, b.riverPar.initialValues, "river initial values");
  ExpectSameContainer(a.riverPar.parameters, b.riverPar.parameters, "river parameters");
  ASSERT_EQ(a.reachPars.size(), b.reachPars.size());
  // Reaches are looked up by id in the other set rather than walked in parallel, so only the keys
  // and contents must agree, not the order of insertion.
  for (const auto& [id, reach] : a.reachPars) {
    // A missing id stops this helper (ASSERT returns from it), so the remaining reaches and every
    // sub-catchment are left unchecked for that call.
    ASSERT_TRUE(b.reachPars.count(id)) << id;
    const CReachPar& other = b.reachPars.at(id);
    EXPECT_EQ(reach.name, other.name);
    EXPECT_EQ(reach.effluentSwitch, other.effluentSwitch) << id;
    ExpectSameContainer(reach.parameters, other.parameters, "reach " + id);
  }
  ASSERT_EQ(a.subPars.size(), b.subPars.size());
  // Sub-catchment blocks are keyed like reaches; each holds parameters, per-unit landscape
  // percentages and deposition.
  for (const auto& [id, sub] : a.subPars) {
    ASSERT_TRUE(b.subPars.count(id)) << id;
    const CSubPar& other = b.subPars.at(id);
    ExpectSameContainer(sub.parameters, other.parameters, "sub " + id);
    ExpectSameContainer(sub.landscapePercent, other.landscapePercent, "percent " + id);
    ExpectSameContainer(sub.deposition, other.deposition, "deposition " + id);
  }
}

// Distinct awkward values, so that a record read from the wrong place shows.
void Fill(CParContainer& c, double seed) {
  // Each record gets four different values from its index and the seed. For seed 1, index 0 the
  // current value is 1 + 0 + 1/3, printed as 1.3333333333333333, the text
  // BrokenDocumentsFailAndChangeNothing edits.
  for (std::size_t i = 0; i < c.Size(); ++i) {
    CPar& p = c.GetPar(i);
    p.currentValue = seed + 0.1 * static_cast<double>(i) + 1.0 / 3.0;
    p.defaultValue = -seed / 7.0 - static_cast<double>(i);
    // Index 0 gives 0, index 1 gives DBL_MIN, the smallest normal double, and later indexes give
    // its multiples, which tests how very small values are printed.
    p.minimumValue = DBL_MIN * static_cast<double>(i);
    // The divisor is at least seed + 1, so with seed 1 and index 0 the maximum is DBL_MAX / 2; it
    // never reaches infinity for the seeds used here.
    p.maximumValue = DBL_MAX / (seed + 1.0 + static_cast<double>(i));
  }
}

// A set whose reach ids equal its reach names and whose short names equal
// its long names: what a read gives back.
CParSet MakeSet(const std::vector<std::string>& units, const std::vector<std::string>& reaches) {
  CParSet set;
  // The trailing space is part of the value, and the tests expect it back, so the writer and
  // reader must keep attribute whitespace.
  set.description = "Moor House ";
  set.timeSteps = 365;
  // Read back from the file this is day 7, month 3, written as 7/3/2001; several tests search for
  // that exact text.
  set.startDate = dateCl::Date(3, 7, 2001);
  set.landscapeUnitCount = static_cast<int>(units.size());
  // Called after the count is set; the loop below fills whatever cells this leaves in cellPars.
  set.ResetLandscapeUnits();
  set.landscapeLongNames = set.landscapeShortNames = units;
  // The seed goes up once per container, so no two containers hold the same values: three per
  // cell, then two for the river, then four per reach.
  double seed = 1;
  for (CCellPar& cell : set.cellPars) {
    Fill(cell.initialValues, seed++);
    Fill(cell.parameters, seed++);
    Fill(cell.hydrology, seed++);
  }
  Fill(set.riverPar.initialValues, seed++);
  Fill(set.riverPar.parameters, seed++);
  set.reachCount = static_cast<int>(reaches.size());
  for (std::size_t r = 0; r < reaches.size(); ++r) {
    CReachPar reach;
    reach.name = reaches[r];
    Fill(reach.parameters, seed++);
    // Odd positions are switched on, so with reaches R1, R2, R3 only R2 has the switch, which the
    // first test checks.
    reach.effluentSwitch = r % 2 == 1;
    // The flag is mirrored into the EffluentSwitch record so that the record and the flag agree; a
    // read gives both back from the one record.
    reach.parameters.Value(CReachPar::Param::EffluentSwitch) = reach.effluentSwitch ? 1.0 : 0.0;
    // Sized by the unit count, so the percentage container has one entry per landscape unit.
    CSubPar sub(set.landscapeUnitCount);
    Fill(sub.parameters, seed++);
    Fill(sub.landscapePercent, seed++);
    Fill(sub.deposition, seed++);
    // Both maps are keyed by the reach name, which makes id and name equal, as a read produces.
    set.reachPars.emplace(reaches[r], reach);
    set.subPars.emplace(reaches[r], sub);
  }
  return set;
}

// The one-stream network a read builds for the set.
CStructure ChainOf(const CParSet& set, const std::vector<std::string>& reaches) {
  CStream stream;
  // Id and name both take the description, as the reader's one stream does.
  stream.id = stream.name = set.description;
  // Reaches are chained in list order, each with its own latitude and longitude narrowed to float,
  // so the built stream can be compared reach by reach with this one.
  for (const std::string& id : reaches) {
    const CParContainer& p = set.reachPars.at(id).parameters;
    stream.AppendChainedReach(id, id, static_cast<float>(p.GetValue(CReachPar::Param::Latitude)),
                              static_cast<float>(p.GetValue(CReachPar::Param::Longitude)));
  }
  stream.SetRiverPar(set.riverPar);
  CStructure network;
  network.systemName = set.description;
  network.AddStream(stream);
  return network;
}

// Walks the element children of the top container by position: 0 is System, 1 Landscape units, 2
// Reaches, 3 Stream in the written layout.
const XMLElement& Group(const XMLDocument& doc, int index) {
  const XMLElement* group = doc.RootElement()->FirstChildElement("ParameterContainer")->FirstChildElement();
  for (int i = 0; i < index; ++i) group = group->NextSiblingElement();
  return *group;
}

// Indexer 0 lists the units, 1 the streams and 2 the reaches; an index element with no text gives
// an empty string.
std::vector<std::string> IndexTexts(const XMLDocument& doc, int indexer) {
  const XMLElement* e = doc.RootElement()->FirstChildElement("Indexers")->FirstChildElement();
  for (int i = 0; i < indexer; ++i) e = e->NextSiblingElement();
  std::vector<std::string> texts;
  for (const XMLElement* index = e->FirstChildElement(); index; index = index->NextSiblingElement())
    texts.push_back(index->GetText() ? index->GetText() : "");
  return texts;
}

// Starts at the first ParameterContainer child and then takes the name of every following sibling
// element, whatever its tag.
std::vector<std::string> ContainerNames(const XMLElement& group) {
  std::vector<std::string> names;
  for (const XMLElement* c = group.FirstChildElement("ParameterContainer"); c; c = c->NextSiblingElement())
    names.push_back(c->Attribute("name"));
  return names;
}

// The document with one change made to its tree.
template <class Change>
std::string Mutated(const std::string& text, Change change) {
  // Entities are processed and whitespace is kept, so the reprinted text differs from the input
  // only where `change` edited the tree.
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  // EXPECT rather than ASSERT because the function returns a string; a parse failure is reported
  // and the case still runs.
  EXPECT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
  change(doc);
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  return printer.CStr();
}

// Group only reads, but the document here is mutable, so the element it returns can be edited
// through this reference.
XMLElement& MutableGroup(XMLDocument& doc, int index) { return const_cast<XMLElement&>(Group(doc, index)); }

// The parent deletes the element and frees it together with its subtree.
void Delete(XMLElement& e) { e.Parent()->DeleteChild(&e); }

// Only the first occurrence is replaced; if the pattern is absent the failure is reported and the
// text comes back unchanged, so a case whose pattern no longer matches is flagged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The file's layout as the format's tables give it: the root and its
// index section, then the four groups with their containers and record
// counts, every record with its four values in order, and each reach's
// nested landscape percentages.
void ExpectFormatLayout(const XMLDocument& doc, const std::vector<std::string>& units,
                        const std::vector<std::string>& reaches, const std::vector<std::string>& streams) {
  const XMLElement* root = doc.RootElement();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Name(), "ParameterSet");
  EXPECT_STREQ(root->Attribute("model"), "OSKO-C");
  EXPECT_STREQ(root->Attribute("version"), "2.0.0 BETA 14");
  EXPECT_STREQ(root->FirstChildElement()->Name(), "Indexers");
  // Three indexers: units, streams and reaches, in that order.
  EXPECT_STREQ(root->FirstChildElement("Indexers")->Attribute("count"), "3");
  EXPECT_EQ(IndexTexts(doc, 0), units);
  EXPECT_EQ(IndexTexts(doc, 1), streams);
  EXPECT_EQ(IndexTexts(doc, 2), reaches);
  const XMLElement* top = root->FirstChildElement("ParameterContainer");
  ASSERT_NE(top, nullptr);
  // The top container carries the model's name and counts the four groups checked below.
  EXPECT_STREQ(top->Attribute("name"), "OSKO-C");
  EXPECT_STREQ(top->Attribute("count"), "4");

  struct Expected {
    const char* name;
    std::vector<std::string> containers;
    long recordsEach;  // 12 + 49 + 5 per unit; 24 + 8 + 2 per reach; 5 + 2 per stream
  };
  const Expected groups[] = {
      {"System", {"System"}, 2}, {"Landscape units", units, 66}, {"Reaches", reaches, 34}, {"Stream", streams, 7}};
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(groups[g].name);
    const XMLElement& group = Group(doc, g);
    EXPECT_STREQ(group.Name(), "ParameterGroup");
    EXPECT_STREQ(group.Attribute("name"), groups[g].name);
    EXPECT_EQ(group.IntAttribute("count"), g == 0 ? 1 : static_cast<int>(groups[g].containers.size()));
    EXPECT_EQ(ContainerNames(group), groups[g].containers);
    for (const XMLElement* c = group.FirstChildElement(); c; c = c->NextSiblingElement()) {
      // Both the real number of Parameter children and the count attribute must equal the expected
      // figure, so a stale count attribute shows as well as a missing record.
      EXPECT_EQ(parxml::CountChildren(*c, "Parameter"), groups[g].recordsEach);
      EXPECT_EQ(c->IntAttribute("count"), groups[g].recordsEach);
      for (const XMLElement* p = c->FirstChildElement("Parameter"); p; p = p->NextSiblingElement("Parameter")) {
        // The StartDate record is exempt from the four-value check.
        if (p->Attribute("name", "StartDate")) continue;
        std::vector<std::string> values;
        for (const XMLElement* v = p->FirstChildElement(); v; v = v->NextSiblingElement()) values.push_back(v->Name());
        EXPECT_EQ(values, (std::vector<std::string>{"defaultValue", "currentValue", "minimumValue", "maximumValue"}))
            << p->Attribute("name");
      }
      // Only the Reaches group nests a percentage group in each of its containers.
      if (g != 2) continue;
      // The percentages must be the last child element of each reach container.
      const XMLElement* percentages = c->LastChildElement();
      ASSERT_NE(percentages, nullptr);
      EXPECT_STREQ(percentages->Attribute("name"), "Landscape percentages");
      EXPECT_EQ(ContainerNames(*percentages), units);
      for (const XMLElement* u = percentages->FirstChildElement(); u; u = u->NextSiblingElement())
        EXPECT_EQ(parxml::CountChildren(*u, "Parameter"), 1);
    }
  }
}

// The reach list is chained with zero coordinates, and the river containers get their own seeds,
// so a test can tell which stream's river values a read kept.
CStream StreamOf(const std::string& id, std::uint16_t order, const std::vector<std::string>& reaches,
                 double riverSeed) {
  CStream stream;
  // The stream's name is "stream " plus its id, the text the stream indexer shows.
  stream.Set(id, order, "stream " + id);
  for (const std::string& r : reaches) stream.AppendChainedReach(r, r, 0.0f, 0.0f);
  Fill(stream.riverPar.initialValues, riverSeed);
  Fill(stream.riverPar.parameters, riverSeed + 1);
  return stream;
}

}  // namespace

TEST(ParameterXmlFileTest, WrittenSetReadsBackBitForBit) {
  // A name the writer escapes comes back as it was: the reader decodes
  // the references itself.
  const std::vector<std::string> units = {"Forest", "Moor", "Arable land", "Peat", "Grass", "Urban",
                                          "Sand & <\"grit\"> it's"};
  const std::vector<std::string> reaches = {"R1", "R2", "R3"};
  CParSet written = MakeSet(units, reaches);
  CStructure network = ChainOf(written, reaches);
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(written.WriteXml(dir.Path("set.xml"), network, &error)) << error;

  CParSet read;
  std::shared_ptr<CStructure> built;
  // The reader fills `built` with a new network rebuilt from the file.
  ASSERT_TRUE(read.ReadXml(dir.Path("set.xml"), built, &error)) << error;
  ExpectSameSet(read, written);
  // R2 is the only odd position in MakeSet's list, so it alone has the switch.
  for (const auto& [id, reach] : read.reachPars) EXPECT_EQ(reach.effluentSwitch, id == "R2");

  ASSERT_TRUE(built);
  // A rebuilt network is marked both generated and changed.
  EXPECT_TRUE(built->generated);
  EXPECT_TRUE(built->changed);
  EXPECT_EQ(built->systemName, "Moor House ");
  ASSERT_EQ(built->streams.size(), 1u);
  const CStream& stream = built->streams.begin()->second;
  EXPECT_EQ(stream.id, "Moor House ");
  ASSERT_EQ(stream.reaches.size(), 3u);
  const CStream& expected = network.streams.begin()->second;
  // The read network's reaches must equal those ChainOf built, including coordinates and links.
  for (std::size_t r = 0; r < 3; ++r) EXPECT_TRUE(stream.reaches[r] == expected.reaches[r]) << r;
  EXPECT_TRUE(stream.reaches[1].HasInput("R1"));
  // The first reach has no upstream neighbour, so its upstream latitude stays 0; each later reach
  // starts where the one before ends.
  EXPECT_EQ(stream.reaches[0].upstreamLatitude, 0.0f);
  EXPECT_EQ(stream.reaches[1].upstreamLatitude, stream.reaches[0].downstreamLatitude);

  // Writing what was read gives the same bytes.
  ASSERT_TRUE(read.WriteXml(dir.Path("again.xml"), *built));
  // Byte equality means reading loses nothing the writer prints, down to indentation and number
  // text.
  EXPECT_EQ(test::ReadBytes(dir.Path("again.xml")), test::ReadBytes(dir.Path("set.xml")));
}

// The fixture was written once by the writer. It is trusted as a snapshot
// because everything in it is checked against sources other than the
// writer: its values are MakeSet's, and its layout is the format's tables
// (ExpectFormatLayout). What the byte comparison adds is the indentation
// and the text of the numbers, which tinyxml2 prints.
TEST(ParameterXmlFileTest, FixtureReadsAndWritesBackIdentically) {
  XMLDocument fixture;
  // Loaded on its own first so that the layout is judged by ExpectFormatLayout, not by the reader.
  ASSERT_EQ(fixture.LoadFile(test::DataPath("xml/two-reaches.xml").c_str()), tinyxml2::XML_SUCCESS);
  ExpectFormatLayout(fixture, {"Forest", "Moor"}, {"upper", "lower"}, {"Moor House "});

  CParSet read;
  std::shared_ptr<CStructure> built;
  std::string error;
  ASSERT_TRUE(read.ReadXml(test::DataPath("xml/two-reaches.xml"), built, &error)) << error;
  // The same arguments that produced the fixture, so its values must match MakeSet's.
  CParSet expected = MakeSet({"Forest", "Moor"}, {"upper", "lower"});
  ExpectSameSet(read, expected);
  test::TempDir dir;
  ASSERT_TRUE(read.WriteXml(dir.Path("out.xml"), *built));
  EXPECT_EQ(test::ReadBytes(dir.Path("out.xml")), test::ReadBytes(test::DataPath("xml/two-reaches.xml")));
}

TEST(ParameterXmlFileTest, DocumentHasTheLayoutOfTheFormat) {
  const std::vector<std::string> units = {"u0", "u1", "u2", "u3", "u4", "u5"};
  CParSet set = MakeSet(units, {"R1", "R2", "R3"});
  // Renaming R1 while keeping its key shows which of the two the writer prints.
  set.reachPars.at("R1").name = "upper";  // the id R1 itself is not written
  CStructure network = ChainOf(set, {"R1", "R2", "R3"});
  test::TempDir dir;
  // The writer has to ignore this month-first setting; the check below shows the print format is
  // day-month-year after the write.
  dateCl::Date::SetPrintFormat(dateCl::kFormatMonthDayYear);
  ASSERT_TRUE(set.WriteXml(dir.Path("set.xml"), network));
  EXPECT_EQ(dateCl::Date::PrintFormat(), dateCl::kFormatDayMonthYear);

  std::string text = test::ReadBytes(dir.Path("set.xml"));
  // No occurrence of R1 anywhere in the file, so the map key is never written, only the name.
  EXPECT_EQ(text.find("R1"), std::string::npos);
  // rfind at position 0 is a starts-with test: the file opens with the root element, with no
  // declaration before it.
  EXPECT_EQ(text.rfind("<ParameterSet model=\"OSKO-C\" version=\"2.0.0 BETA 14\" description=\"Moor House \">", 0), 0u);
  EXPECT_NE(text.find("<Parameter name=\"StartDate\" type=\"date\">"), std::string::npos);
  // Day 7, month 3 printed day first, despite the month-first format set above.
  EXPECT_NE(text.find("<currentValue>7/3/2001</currentValue>"), std::string::npos);

  XMLDocument doc;
  ASSERT_EQ(doc.LoadFile(dir.Path("set.xml").c_str()), tinyxml2::XML_SUCCESS);
  ExpectFormatLayout(doc, units, {"upper", "R2", "R3"}, {"Moor House "});
  const XMLElement* stream = Group(doc, 3).FirstChildElement();
  // ChainOf's stream keeps the default order, written as 0, with its three reaches counted.
  EXPECT_STREQ(stream->Attribute("order"), "0");
  EXPECT_STREQ(stream->Attribute("reaches"), "3");
  const XMLElement* timeSteps = Group(doc, 0).FirstChildElement()->FirstChildElement();
  EXPECT_STREQ(timeSteps->Attribute("name"), "TimeSteps");
  // DBL_MIN and DBL_MAX are printed with 17 significant digits, enough for each to read back as
  // the same double.
  EXPECT_STREQ(timeSteps->FirstChildElement("minimumValue")->GetText(), "2.2250738585072014e-308");
  EXPECT_STREQ(timeSteps->FirstChildElement("maximumValue")->GetText(), "1.7976931348623157e+308");
}

TEST(ParameterXmlFileTest, SeveralStreamsAreWrittenAndReadAsOne) {
  // Ids sort against the stream orders: S2 (order 1) walks first, S1 (order 2)
  // comes first in id order.
  CParSet set = MakeSet({"Forest"}, {"a1", "a2", "b1"});
  CStructure network;
  // S2 has the lower order but the higher id, so walk order and id order disagree.
  network.AddStream(StreamOf("S2", 1, {"a1", "a2"}, 100));
  network.AddStream(StreamOf("S1", 2, {"b1"}, 200));
  test::TempDir dir;
  ASSERT_TRUE(set.WriteXml(dir.Path("set.xml"), network));

  XMLDocument doc;
  ASSERT_EQ(doc.LoadFile(dir.Path("set.xml").c_str()), tinyxml2::XML_SUCCESS);
  // The stream and reach indexers follow walk order: S2's reaches, then S1's.
  EXPECT_EQ(IndexTexts(doc, 1), (std::vector<std::string>{"stream S2", "stream S1"}));
  EXPECT_EQ(IndexTexts(doc, 2), (std::vector<std::string>{"a1", "a2", "b1"}));
  // The stream group's containers follow id order instead.
  EXPECT_EQ(ContainerNames(Group(doc, 3)), (std::vector<std::string>{"stream S1", "stream S2"}));

  CParSet read;
  std::shared_ptr<CStructure> built;
  // Whatever streams were written, the read builds a single stream that chains all three reaches.
  ASSERT_TRUE(read.ReadXml(dir.Path("set.xml"), built));
  ASSERT_EQ(built->streams.size(), 1u);
  const CStream& stream = built->streams.begin()->second;
  ASSERT_EQ(stream.reaches.size(), 3u);
  EXPECT_EQ(stream.reaches[2].id, "b1");
  // b1, first of S1, is linked below a2, last of S2, so the chain crosses the stream boundary.
  EXPECT_TRUE(stream.reaches[2].HasInput("a2"));
  // The one stream takes the first container in id order: S1's.
  const CStream& s1 = network.streams.at("S1");
  EXPECT_EQ(stream.name, "stream S1");
  // Name and order come from S1, the first stream container.
  EXPECT_EQ(stream.order, 2);
  ExpectSameContainer(stream.riverPar.initialValues, s1.riverPar.initialValues, "stream values");
  ExpectSameContainer(read.riverPar.initialValues, s1.riverPar.initialValues, "set's stream values");
  ExpectSameContainer(read.riverPar.parameters, s1.riverPar.parameters, "set's stream parameters");
}

TEST(ParameterXmlFileTest, ReachesWithoutBlocksAreLeftOutAndCountsFollow) {
  CParSet set = MakeSet({"Forest", "Moor"}, {"R1", "R2"});
  // The writer counts the reaches it actually writes, not this field.
  set.reachCount = 7;  // the set's own count is not what the file needs
  // "orphan" has no reach block and R2 has no sub-catchment block, so R1 alone is complete.
  CStream stream = StreamOf("1", 0, {"R1", "orphan", "R2"}, 5);
  set.subPars.erase("R2");  // a reach block without its sub-catchment block
  CStructure network;
  network.AddStream(stream);
  test::TempDir dir;
  ASSERT_TRUE(set.WriteXml(dir.Path("set.xml"), network));
  CParSet read;
  std::shared_ptr<CStructure> built;
  std::string error;
  ASSERT_TRUE(read.ReadXml(dir.Path("set.xml"), built, &error)) << error;
  // Only R1 is written, and the counts in the file follow: one reach in the set and one in the
  // stream.
  EXPECT_EQ(read.reachCount, 1);
  EXPECT_EQ(read.reachPars.size(), 1u);
  EXPECT_EQ(built->streams.begin()->second.reaches.size(), 1u);
}

TEST(ParameterXmlFileTest, UnitsWithoutNamesGetEmptyNames) {
  CParSet set = MakeSet({"Forest", "Moor", "x"}, {"R1"});
  // Three units but one long name; the units after it have none.
  set.landscapeLongNames = {"Forest"};
  test::TempDir dir;
  ASSERT_TRUE(set.WriteXml(dir.Path("set.xml"), ChainOf(set, {"R1"})));
  CParSet read;
  std::shared_ptr<CStructure> built;
  ASSERT_TRUE(read.ReadXml(dir.Path("set.xml"), built));
  EXPECT_EQ(read.landscapeUnitCount, 3);
  // Missing names read back empty, and short names are copied from long names.
  EXPECT_EQ(read.landscapeLongNames, (std::vector<std::string>{"Forest", "", ""}));
  EXPECT_EQ(read.landscapeShortNames, read.landscapeLongNames);
}

TEST(ParameterXmlFileTest, LenientWhereTheFormatAllows) {
  // The second emplace with key R1 is ignored, so the set holds one block while the stream lists
  // R1 twice.
  CParSet set = MakeSet({"Forest"}, {"R1", "R1"});  // one block, two reaches of that id
  CStream stream = StreamOf("1", 0, {"R1", "R1"}, 5);
  CStructure network;
  network.AddStream(stream);
  test::TempDir dir;
  ASSERT_TRUE(set.WriteXml(dir.Path("set.xml"), network));
  std::string text = test::ReadBytes(dir.Path("set.xml"));

  struct Case {
    const char* what;
    std::string from, to;
    int timeSteps;
    int day, month;
  };
  const Case cases[] = {
      {"as written", "", "", 365, 7, 3},
      {"fractional time steps", "<currentValue>365</currentValue>", "<currentValue>365.9</currentValue>", 365, 7, 3},
      {"other date separators", "<currentValue>7/3/2001</currentValue>", "<currentValue>7-3-2001</currentValue>",
       365, 7, 3},
      {"declaration and comments", "<ParameterSet", "<?xml version=\"1.0\"?>\n<!-- exported -->\n<ParameterSet",
       365, 7, 3},
      {"comment between groups", "<ParameterGroup name=\"Reaches\"", "<!-- x --><ParameterGroup name=\"Reaches\"",
       365, 7, 3},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same file; Write returns its path.
    std::string file = dir.Write("case.xml", c.from.empty() ? text : Replace(text, c.from, c.to));
    CParSet read;
    std::shared_ptr<CStructure> built;
    std::string error;
    ASSERT_TRUE(read.ReadXml(file, built, &error)) << c.what << ": " << error;
    EXPECT_EQ(read.timeSteps, c.timeSteps) << c.what;
    EXPECT_EQ(read.startDate.day, c.day) << c.what;
    EXPECT_EQ(read.startDate.month, c.month) << c.what;
    // Two containers named R1: the first one's blocks, two reaches in the stream.
    EXPECT_EQ(read.reachPars.size(), 1u);
    // Both R1 positions stay in the stream even though only one block is read.
    EXPECT_EQ(built->streams.begin()->second.reaches.size(), 2u);
  }
}

TEST(ParameterXmlFileTest, BrokenDocumentsFailAndChangeNothing) {
  CParSet set = MakeSet({"Forest", "Moor"}, {"upper", "lower"});
  test::TempDir dir;
  ASSERT_TRUE(set.WriteXml(dir.Path("good.xml"), ChainOf(set, {"upper", "lower"})));
  const std::string good = test::ReadBytes(dir.Path("good.xml"));
  // The current value of the first record Fill writes (seed 1, index 0); it occurs once, so
  // Replace hits that record.
  const std::string firstValue = "<currentValue>1.3333333333333333</currentValue>";

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"not XML", "Project version: 1.0.0\r\n"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"another root element", Mutated(good, [](XMLDocument& d) { d.RootElement()->SetName("ParameterList"); })},
      {"no description", Replace(good, " description=\"Moor House \"", "")},
      {"no top container", "<ParameterSet description=\"x\"><Indexers count=\"3\"/></ParameterSet>"},
      {"no landscape units group", Mutated(good, [](XMLDocument& d) { Delete(MutableGroup(d, 1)); })},
      {"units group renamed", Replace(good, "<ParameterGroup name=\"Landscape units\"", "<ParameterGroup name=\"Units\"")},
      {"unit count above its containers",
       Replace(good, "name=\"Landscape units\" indexer=\"Landscape units\" count=\"2\"",
               "name=\"Landscape units\" indexer=\"Landscape units\" count=\"3\"")},
      {"negative unit count",
       Replace(good, "name=\"Landscape units\" indexer=\"Landscape units\" count=\"2\"",
               "name=\"Landscape units\" indexer=\"Landscape units\" count=\"-1\"")},
      {"reach count below its containers", Replace(good, "indexer=\"Reaches\" count=\"2\"", "indexer=\"Reaches\" count=\"1\"")},
      {"reach count above its containers", Replace(good, "indexer=\"Reaches\" count=\"2\"", "indexer=\"Reaches\" count=\"9\"")},
      {"reach count not a number", Replace(good, "indexer=\"Reaches\" count=\"2\"", "indexer=\"Reaches\" count=\"two\"")},
      {"unnamed reach container", Replace(good, "<ParameterContainer name=\"upper\" count=\"34\">", "<ParameterContainer>")},
      {"value not a number", Replace(good, firstValue, "<currentValue>abc</currentValue>")},
      {"decimal comma", Replace(good, firstValue, "<currentValue>1,5</currentValue>")},
      {"empty value", Replace(good, firstValue, "<currentValue></currentValue>")},
      {"value missing", Replace(good, firstValue, "")},
      {"no percentages", Mutated(good, [](XMLDocument& d) {
         // Removes the percentage group nested in the first reach container.
         Delete(*MutableGroup(d, 2).FirstChildElement()->FirstChildElement("ParameterGroup"));
       })},
      {"no stream group", Mutated(good, [](XMLDocument& d) { Delete(MutableGroup(d, 3)); })},
      {"stream without container", Mutated(good, [](XMLDocument& d) { MutableGroup(d, 3).DeleteChildren(); })},
      {"stream order not a number", Replace(good, "order=\"0\"", "order=\"first\"")},
      {"start date month 13", Replace(good, "<currentValue>7/3/2001</currentValue>", "<currentValue>31/13/2001</currentValue>")},
      {"start date not a date", Replace(good, "<currentValue>7/3/2001</currentValue>", "<currentValue>soon</currentValue>")},
      {"time steps out of range", Replace(good, "<currentValue>365</currentValue>", "<currentValue>1e300</currentValue>")},
      {"time steps not a number", Replace(good, "<currentValue>365</currentValue>", "<currentValue>nan</currentValue>")},
  };

  // The state a failed read must leave untouched, both the set and the network pointer.
  CParSet loaded = MakeSet({"Kept"}, {"kept"});
  auto network = std::make_shared<CStructure>(ChainOf(loaded, {"kept"}));
  const CStructure* before = network.get();
  for (const Case& c : cases) {
    // Each case reads into a fresh copy, so a partial write by one case cannot hide another's.
    CParSet target = loaded;
    std::shared_ptr<CStructure> held = network;
    std::string error;
    std::string file = dir.Write("bad.xml", c.bytes);
    EXPECT_FALSE(target.ReadXml(file, held, &error)) << c.what;
    // Every failure message names the file.
    EXPECT_NE(error.find("bad.xml"), std::string::npos) << c.what << ": " << error;
    // The held pointer must still point at the old network: the reader replaces it only on
    // success.
    EXPECT_EQ(held.get(), before) << c.what;
    ExpectSameSet(target, loaded);
  }
  std::string error;
  std::shared_ptr<CStructure> held = network;
  // A missing file also fails without touching the network pointer.
  EXPECT_FALSE(loaded.ReadXml(dir.Path("missing.xml"), held, &error));
  EXPECT_EQ(held.get(), before);
}

// Year 0 and years beyond what a date carries get one answer from the XML
// and the text reader: the XML reader used to take what the text reader refused.
TEST(ParameterXmlFileTest, StartYearsAreJudgedAsTheTextReaderJudgesThem) {
  CParSet set = MakeSet({"Forest", "Moor"}, {"upper", "lower"});
  test::TempDir dir;
  ASSERT_TRUE(set.WriteXml(dir.Path("good.xml"), ChainOf(set, {"upper", "lower"})));
  const std::string xml = test::ReadBytes(dir.Path("good.xml"));
  // The text fixture contains 7/3/2001, which each case replaces with its own date.
  std::string text = test::ReadBytes(test::DataPath("par/catchment.par"));
  struct Case {
    const char* date;
    bool read;
  } cases[] = {
      {"1/1/0", false},     {"31/12/0", false},     {"1/1/-1", true},       {"1/1/2001", true},
      {"1/1/32767", true},  {"1/1/32768", false},   {"1/1/-32768", true},   {"1/1/-32769", false},
      {"1/1/99999999999", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    CParSet fromXml;
    std::shared_ptr<CStructure> xmlNetwork;
    std::string error;
    const bool xmlRead = fromXml.ReadXml(
        dir.Write("year.xml", Replace(xml, "<currentValue>7/3/2001</currentValue>",
                                      std::string("<currentValue>") + c.date + "</currentValue>")),
        xmlNetwork, &error);
    EXPECT_EQ(xmlRead, c.read) << error;
    if (!xmlRead) {
      // A refused XML read reports a line in its message.
      EXPECT_NE(error.find("line "), std::string::npos) << error;
    }

    CParSet fromText;
    std::shared_ptr<CStructure> textNetwork;
    const bool textRead =
        fromText.ReadText(dir.Write("year.par", Replace(text, "7/3/2001", c.date)), textNetwork, &error);
    EXPECT_EQ(textRead, c.read) << error;
    if (xmlRead && textRead) {
      // When both readers accept a date they must agree on the day it names.
      EXPECT_EQ(fromXml.startDate.julianDay, fromText.startDate.julianDay);
    }
  }
}

TEST(ParameterXmlFileTest, WriterReportsWhatItCannotWrite) {
  CParSet set = MakeSet({"Forest"}, {"R1"});
  CStructure network = ChainOf(set, {"R1"});
  test::TempDir dir;
  std::string error;
  // A folder that does not exist makes the open fail, and the message names the file.
  EXPECT_FALSE(set.WriteXml(dir.Path("missing/folder/set.xml"), network, &error));
  EXPECT_NE(error.find("set.xml"), std::string::npos);
  // Writing to /dev/full fails for lack of space; checked only where that device opens.
  if (std::ifstream("/dev/full").good()) {
    EXPECT_FALSE(set.WriteXml("/dev/full", network));
  }
  // An empty network has no stream, so the writer refuses.
  EXPECT_FALSE(set.WriteXml(dir.Path("nostream.xml"), CStructure(), &error));  // nothing a reader could rebuild
  CParSet unbalanced = set;
  // The count says two units while the cells and names hold one, so the writer refuses.
  unbalanced.landscapeUnitCount = 2;
  EXPECT_FALSE(unbalanced.WriteXml(dir.Path("unbalanced.xml"), network, &error));
}

TEST(ParameterXmlFileTest, TextFileSetKeepsEveryValueThroughXml) {
  CParSet text;
  std::shared_ptr<CStructure> network;
  std::string error;
  // The text fixture's reach ids differ from its reach names, which shows the renaming below.
  ASSERT_TRUE(text.ReadText(test::DataPath("par/catchment.par"), network, &error)) << error;
  test::TempDir dir;
  ASSERT_TRUE(text.WriteXml(dir.Path("set.xml"), *network, &error)) << error;
  CParSet xml;
  std::shared_ptr<CStructure> built;
  ASSERT_TRUE(xml.ReadXml(dir.Path("set.xml"), built, &error)) << error;

  // Short names become the long ones and reach ids the reach names; every
  // value comes back, parameter 23 holding the switch.
  EXPECT_EQ(xml.landscapeShortNames, text.landscapeLongNames);
  // The expected set is the text set with short names replaced by long names and reaches rekeyed
  // by name.
  CParSet expected = text;
  expected.landscapeShortNames = text.landscapeLongNames;
  expected.reachPars.clear();
  expected.subPars.clear();
  std::vector<std::string> names;
  for (const auto& [id, reach] : text.reachPars) {
    CReachPar renamed = reach;
    // The text reader keeps the switch only as a flag; after the XML trip the record holds it as
    // well.
    renamed.parameters.Value(CReachPar::Param::EffluentSwitch) = reach.effluentSwitch ? 1.0 : 0.0;
    expected.reachPars.emplace(reach.name, renamed);
    expected.subPars.emplace(reach.name, text.subPars.at(id));
  }
  ExpectSameSet(xml, expected);
  const CStream& stream = built->streams.begin()->second;
  ASSERT_EQ(stream.reaches.size(), 3u);
  // The rebuilt stream's first reach id is the name of the text network's first reach.
  EXPECT_EQ(stream.reaches[0].id, text.reachPars.at(network->streams.begin()->second.reaches[0].id).name);
}
