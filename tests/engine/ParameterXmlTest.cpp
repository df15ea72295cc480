// XML records of the parameter blocks, element by element.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "CCellPar.h"
#include "CPar.h"
#include "CReachPar.h"
#include "CRiverPar.h"
#include "CSubPar.h"
#include "ParXml.h"
#include "support/CommaLocale.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLPrinter;

namespace {

// A document with one root element to write into.
struct Doc {
  // Entities are processed and whitespace is kept, and RecordIsWrittenWithSeventeenDigits compares
  // the printed text character for character, so changing these settings can change that expected
  // string.
  XMLDocument doc{true, tinyxml2::PRESERVE_WHITESPACE};
  XMLElement* root = nullptr;
  Doc() {
    root = doc.NewElement("root");
    doc.InsertFirstChild(root);
  }
  std::string Print() const {
    XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
  }
};

// Compares the stored bytes rather than using ==, so -0.0 and 0.0 count as different (only the
// sign bit differs), and a value that lost its last bit in a text round trip is caught.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameParameters(const CParContainer& a, const CParContainer& b) {
  // A failed size check returns only from this helper, not from the calling test; it also keeps
  // GetPar(i) on the second container within range. Only the four values are compared, each
  // labelled with the parameter's name.
  ASSERT_EQ(a.Size(), b.Size());
  for (std::size_t i = 0; i < a.Size(); ++i) {
    const CPar& x = a.GetPar(i);
    const CPar& y = b.GetPar(i);
    EXPECT_TRUE(SameBits(x.currentValue, y.currentValue)) << x.name;
    EXPECT_TRUE(SameBits(x.defaultValue, y.defaultValue)) << x.name;
    EXPECT_TRUE(SameBits(x.minimumValue, y.minimumValue)) << x.name;
    EXPECT_TRUE(SameBits(x.maximumValue, y.maximumValue)) << x.name;
  }
}

// Distinct awkward values, so a record read from the wrong place shows.
void Fill(CParContainer& c, double seed) {
  // Each value depends on the seed and the index, so a record read from another container or
  // position gives different numbers. For seed 2 and index 1 the default is -2/3 - 1 and the
  // maximum is 1e300 / 4 = 2.5e299; at i = 0 the minimum is the negative subnormal of smallest
  // magnitude.
  for (std::size_t i = 0; i < c.Size(); ++i) {
    CPar& p = c.GetPar(i);
    p.currentValue = seed + 0.1 * static_cast<double>(i) + 1e-17;
    p.defaultValue = -seed / 3.0 - static_cast<double>(i);
    p.minimumValue = std::nextafter(static_cast<double>(i), -1.0);
    p.maximumValue = 1e300 / (seed + 1.0 + static_cast<double>(i));
  }
}

}  // namespace

TEST(ParameterXmlTest, RecordKeepsEveryBitOfItsFourValues) {
  const double values[] = {0.1, DBL_MIN, DBL_MAX, -0.0, 4.9406564584124654e-324, 1.0 / 3.0, -123456.789e-200};
  // Once in the C locale, once in one with a decimal comma.
  for (bool comma : {false, true}) {
    // The locale object exists only in the comma pass. If the platform has no such locale, the
    // test is skipped at this point, after the C-locale pass has already run its checks.
    std::optional<test::CommaLocale> locale;
    if (comma) {
      locale.emplace();
      if (!locale->active()) GTEST_SKIP() << test::CommaLocale::kMissing;
    }
    for (double v : values) {
      Doc d;
      // The constructor takes the default, minimum and maximum, and the current value starts at
      // the default. Here -0.0 gives a minimum of +0.0 and 4.94e-324 halves to a maximum of 0.
      CPar written("x", v, -v, v * 0.5);
      // The current value is moved away from the default, so reading one element's text into the
      // other field is detected.
      written.currentValue = v / 7.0;
      written.WriteXml(*d.root);
      // Starts from unrelated values and another name: the read must replace all four values and
      // leave the name unchanged.
      CPar read("kept", 1, 2, 3);
      read.ReadXml(*d.root->FirstChildElement("Parameter"));
      EXPECT_EQ(read.name, "kept");
      EXPECT_TRUE(SameBits(read.defaultValue, written.defaultValue)) << v;
      EXPECT_TRUE(SameBits(read.currentValue, written.currentValue)) << v;
      EXPECT_TRUE(SameBits(read.minimumValue, written.minimumValue)) << v;
      EXPECT_TRUE(SameBits(read.maximumValue, written.maximumValue)) << v;
    }
  }
}

TEST(ParameterXmlTest, RecordIsWrittenWithSeventeenDigits) {
  Doc d;
  // Seventeen significant digits bring any double back unchanged, which is why 0.1 is written as
  // 0.10000000000000001. The units attribute is written even when it is empty.
  CPar("flow a", 0.1, DBL_MIN, DBL_MAX).WriteXml(*d.root);
  EXPECT_EQ(d.Print(),
            "<root>\n"
            "    <Parameter name=\"flow a\" units=\"\">\n"
            "        <defaultValue>0.10000000000000001</defaultValue>\n"
            "        <currentValue>0.10000000000000001</currentValue>\n"
            "        <minimumValue>2.2250738585072014e-308</minimumValue>\n"
            "        <maximumValue>1.7976931348623157e+308</maximumValue>\n"
            "    </Parameter>\n"
            "</root>\n");
}

TEST(ParameterXmlTest, BlocksReadBackFromTheirOwnRecords) {
  Doc d;
  CCellPar cell;
  Fill(cell.initialValues, 1);
  Fill(cell.parameters, 2);
  Fill(cell.hydrology, 3);
  cell.WriteXml(parxml::AppendElement(*d.root, "ParameterContainer"));
  CRiverPar river;
  Fill(river.initialValues, 4);
  Fill(river.parameters, 5);
  river.WriteXml(parxml::AppendElement(*d.root, "ParameterContainer"));

  const XMLElement* cellContainer = d.root->FirstChildElement();
  // The cell block's three containers write their records straight into this element as 66 sibling
  // Parameter elements, with no grouping element between them.
  EXPECT_EQ(parxml::CountChildren(*cellContainer, "Parameter"), 66);
  CCellPar cellRead;
  // ReadXml returns the element after the last record it consumed. Here nullptr means the records
  // filled the container exactly, even though the river container follows as its sibling.
  EXPECT_EQ(cellRead.ReadXml(*cellContainer), nullptr);
  ExpectSameParameters(cellRead.initialValues, cell.initialValues);
  ExpectSameParameters(cellRead.parameters, cell.parameters);
  ExpectSameParameters(cellRead.hydrology, cell.hydrology);
  // Names stay those of the block, not the file's.
  EXPECT_EQ(cellRead.parameters.GetName(0), cell.parameters.GetName(0));

  CRiverPar riverRead;
  riverRead.ReadXml(*cellContainer->NextSiblingElement());
  ExpectSameParameters(riverRead.initialValues, river.initialValues);
  ExpectSameParameters(riverRead.parameters, river.parameters);
}

TEST(ParameterXmlTest, ReachContainerCarriesTheSwitchAsParameter23) {
  for (bool on : {false, true}) {
    Doc d;
    CReachPar reach;
    Fill(reach.parameters, 7);
    // The record for this entry is written from the effluentSwitch flag, so it reads back as 1.0
    // or 0.0 and this 5.0 never appears.
    reach.parameters.Value(CReachPar::Param::EffluentSwitch) = 5.0;  // not what is written
    reach.effluentSwitch = on;
    CSubPar sub(3);
    Fill(sub.parameters, 8);
    Fill(sub.deposition, 9);
    Fill(sub.landscapePercent, 10);
    XMLElement& container = parxml::AppendElement(*d.root, "ParameterContainer");
    reach.WriteXml(container);
    // With two names for three units, the third percentage record gets an empty name. The group's
    // count follows the unit count, not the number of names.
    sub.WriteXml(container, {"Forest", "Moor"});  // one name short

    // The percentages sit inside the ParameterGroup, so only the reach's records and the sub
    // block's parameter and deposition records make up these 34.
    EXPECT_EQ(parxml::CountChildren(container, "Parameter"), 34);
    const XMLElement& group = parxml::Child(container, "ParameterGroup");
    EXPECT_STREQ(group.Attribute("name"), "Landscape percentages");
    EXPECT_STREQ(group.Attribute("count"), "3");
    EXPECT_STREQ(group.FirstChildElement()->Attribute("name"), "Forest");
    EXPECT_STREQ(group.LastChildElement()->Attribute("name"), "");

    CReachPar reachRead;
    // The returned pointer is where the sub block's records begin, and the sub block is read from
    // it.
    const XMLElement* next = reachRead.ReadXml(container);
    EXPECT_EQ(reachRead.effluentSwitch, on);
    EXPECT_EQ(reachRead.parameters.GetValue(CReachPar::Param::EffluentSwitch), on ? 1.0 : 0.0);
    EXPECT_EQ(reachRead.parameters.GetValue(CReachPar::Param::Length), reach.parameters.GetValue(0));
    CSubPar subRead(3);
    subRead.ReadXml(next);
    ExpectSameParameters(subRead.parameters, sub.parameters);
    ExpectSameParameters(subRead.deposition, sub.deposition);
    ExpectSameParameters(subRead.landscapePercent, sub.landscapePercent);
  }
}

// Each case breaks one record in one way: a missing maximumValue, an empty currentValue, a decimal
// comma read in the C locale, 1e999, which overflows a double, and a misspelled element name.
TEST(ParameterXmlTest, BrokenRecordsThrowAndLeaveTheParameter) {
  struct Case {
    const char* what;
    const char* xml;
  };
  const Case cases[] = {
      {"missing value", "<Parameter><defaultValue>1</defaultValue><currentValue>2</currentValue>"
                        "<minimumValue>3</minimumValue></Parameter>"},
      {"empty value", "<Parameter><defaultValue>1</defaultValue><currentValue/>"
                      "<minimumValue>3</minimumValue><maximumValue>4</maximumValue></Parameter>"},
      {"not a number", "<Parameter><defaultValue>1</defaultValue><currentValue>2,5</currentValue>"
                       "<minimumValue>3</minimumValue><maximumValue>4</maximumValue></Parameter>"},
      {"out of range", "<Parameter><defaultValue>1e999</defaultValue><currentValue>2</currentValue>"
                       "<minimumValue>3</minimumValue><maximumValue>4</maximumValue></Parameter>"},
      {"wrong element", "<Parametre><defaultValue>1</defaultValue><currentValue>2</currentValue>"
                        "<minimumValue>3</minimumValue><maximumValue>4</maximumValue></Parametre>"},
  };
  for (const Case& c : cases) {
    XMLDocument doc;
    // A case that is not well-formed XML ends the whole test here, so each broken record must
    // still parse and fail only in ReadXml.
    ASSERT_EQ(doc.Parse(c.xml), tinyxml2::XML_SUCCESS) << c.what;
    CPar par("p", 9, 8, 10);
    EXPECT_THROW(par.ReadXml(*doc.RootElement()), parxml::XmlError) << c.what;
    // The default and current values may parse before the fault is found, yet they must stay at 9,
    // so values may be stored only once all four have parsed.
    EXPECT_EQ(par.currentValue, 9) << c.what;
    EXPECT_EQ(par.defaultValue, 9) << c.what;
  }
}

TEST(ParameterXmlTest, ShortContainersThrow) {
  Doc d;
  XMLElement& container = parxml::AppendElement(*d.root, "ParameterContainer");
  CRiverPar river;
  river.initialValues.WriteXml(container);  // the two parameters are missing
  CRiverPar read;
  EXPECT_THROW(read.ReadXml(container), parxml::XmlError);

  CSubPar sub(2);
  XMLElement& reach = parxml::AppendElement(*d.root, "ParameterContainer");
  sub.parameters.WriteXml(reach);
  sub.deposition.WriteXml(reach);  // no percentages group
  CSubPar subRead(2);
  EXPECT_THROW(subRead.ReadXml(reach.FirstChildElement()), parxml::XmlError);

  sub.WriteXml(*d.root, {"a", "b"});
  CSubPar wider(3);  // three units but two percentage containers
  // The last ParameterContainer under the root is the second one appended above, so its next
  // sibling is the first record that sub.WriteXml put straight into the root.
  const XMLElement* first = d.root->LastChildElement("ParameterContainer")->NextSiblingElement();
  EXPECT_THROW(wider.ReadXml(first), parxml::XmlError);
}
