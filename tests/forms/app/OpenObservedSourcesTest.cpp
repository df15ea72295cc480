// The "SOURCE:" splitter of observed-data files and the read of a file into
// the observed data.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "CObsContainer.h"
#include "CStructure.h"
#include "app/ObservedSources.h"

namespace {

struct NameCase {
  const char* line;
  const char* name;
};

TEST(ObservedSourcesTest, SourceNameOfHeaderLines) {
  const NameCase cases[] = {
      {"SOURCE: Lab A", "LAB A"},
      {"source: lab a   ", "LAB A"},
      {"SoUrCe: Lab A\t", "LAB A\t"},  // only blanks are trimmed
      {"\"SOURCE: River board\"", "RIVER BOARD"},
      {"[SOURCE: Survey]", "SURVEY"},
      // The character mirrored from the keyword's position cuts the name.
      {"## SOURCE: RIVER BOARD", "RIVER BO"},
      // A keyword at the very end leaves no name, nothing read past the line.
      {"SOURCE:", ""},
      {"SOURCE:X", ""},
      {"xSOURCE:", ""},
      {"xSOURCE: ", ""},
  };
  for (const NameCase& c : cases) {
    EXPECT_TRUE(obssource::IsHeader(c.line)) << c.line;
    EXPECT_EQ(obssource::SourceName(c.line), c.name) << c.line;
  }
  EXPECT_FALSE(obssource::IsHeader("REACH 103"));
  EXPECT_FALSE(obssource::IsHeader("SOURCE 103"));
}

TEST(ObservedSourcesTest, SplitGathersSectionsByUpperCaseName) {
  const std::vector<std::string> lines{
      "dropped before any header",
      "Source: Lab",
      "a1",
      "SOURCE: Board",
      "SOURCE: Lab",  // the line after a header is data, even a header
      "b1",
      "source: lab",
      "a2",
      "SOURCE: Last",
  };
  const auto sections = obssource::Split(lines);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections.at("LAB"), (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(sections.at("BOARD"), (std::vector<std::string>{"SOURCE: Lab", "b1"}));
  EXPECT_TRUE(sections.at("LAST").empty());  // header on the last line
  EXPECT_TRUE(obssource::Split({"REACH 1", "Aquatic flow", "1/1/2000 3"}).empty());
  EXPECT_TRUE(obssource::Split({}).empty());
}

class ObservedFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  QTemporaryDir dir;
  CObsContainer observed;
};

const char* const kFlowBlock =
    "REACH 101\r\n"
    "Aquatic flow (m3/s)\r\n"
    "1/10/2003 0.5\r\n"
    "8/10/2003 0.7\r\n";

TEST_F(ObservedFileTest, FileWithoutSectionsIsOneSetWithItsReachNames) {
  const std::string path = Write("plain.obs", kFlowBlock);
  std::string error;
  ASSERT_TRUE(obssource::ParseObservedFile(path, observed, nullptr, &error)) << error;
  ASSERT_TRUE(obssource::ParseObservedFile(path, observed, nullptr, &error)) << error;
  ASSERT_EQ(observed.GetNames(), (std::vector<std::string>{"Observed 1", "Observed 2"}));
  const CObsSet& set = observed.sets.at("Observed 1");
  ASSERT_EQ(set.items.size(), 1u);
  EXPECT_EQ(set.items[0]->GetCount(), 2);
  EXPECT_EQ(set.GetColourString(), "$020000ff");  // keeps its red
  EXPECT_TRUE(observed.HasReach("101"));
}

TEST_F(ObservedFileTest, SectionsBecomeSetsNamedBySourceAndReplaceSetsOfThatName) {
  const std::string first = Write("first.obs",
                                  std::string("SOURCE: Lab\r\n") + kFlowBlock + "SOURCE: Board\r\n" +
                                      "REACH 102\r\nAquatic DOC (mg/l)\r\n1/10/2003 4\r\n");
  const std::string second = Write("second.obs", std::string("SOURCE: LAB\r\n") + "REACH 103\r\n" +
                                                     "Aquatic flow\r\n2/10/2003 1\r\n");
  CStructure network;
  std::string error;
  ASSERT_TRUE(obssource::ParseObservedFile(first, observed, &network, &error)) << error;
  ASSERT_TRUE(obssource::ParseObservedFile(second, observed, &network, &error)) << error;
  ASSERT_EQ(observed.GetNames(), (std::vector<std::string>{"BOARD", "LAB"}));
  EXPECT_EQ(observed.sets.at("LAB").items[0]->GetName(), "103");
  EXPECT_EQ(observed.structure, &network);
  for (const char* reach : {"101", "102", "103"}) EXPECT_TRUE(observed.HasReach(reach)) << reach;
}

TEST_F(ObservedFileTest, BadFileKeepsTheLoadedSetsAndNamesTheFile) {
  const std::string good = Write("good.obs", kFlowBlock);
  std::string error;
  ASSERT_TRUE(obssource::ParseObservedFile(good, observed, nullptr, &error));

  // The second section holds a date that is no calendar date.
  const std::string bad = Write("bad.obs", std::string("SOURCE: A\r\n") + kFlowBlock + "SOURCE: B\r\n" +
                                               "REACH 102\r\nAquatic flow\r\n40/13/2003 4\r\n");
  EXPECT_FALSE(obssource::ParseObservedFile(bad, observed, nullptr, &error));
  EXPECT_NE(error.find("bad.obs"), std::string::npos) << error;
  EXPECT_NE(error.find("102"), std::string::npos) << error;

  EXPECT_FALSE(obssource::ParseObservedFile(Write("gone.obs", "") + ".missing", observed, nullptr, &error));
  EXPECT_NE(error.find("gone.obs.missing"), std::string::npos) << error;

  EXPECT_EQ(observed.GetNames(), (std::vector<std::string>{"Observed 1"}));
  EXPECT_FALSE(observed.HasReach("102"));
}

// The error named the observation by its place in its block, and a file of
// no observations loaded as an empty set.
TEST_F(ObservedFileTest, RefusalNamesTheLineOfTheFileAndCountsCoverEverySection) {
  std::string error;
  // Line 14 of the file, the second data line of section A's second block.
  const std::string bad = Write("late.obs", std::string("SOURCE: A\r\n") + kFlowBlock + "SOURCE: B\r\n" +
                                                "REACH 102\r\nAquatic flow\r\n2/10/2003 4\r\nSOURCE: A\r\n" +
                                                "REACH 103\r\nAquatic flow\r\n3/10/2003 1\r\n3/10/2003 inf\r\n");
  EXPECT_FALSE(obssource::ParseObservedFile(bad, observed, nullptr, &error));
  EXPECT_NE(error.find("late.obs, line 14: the value is not a finite number"), std::string::npos) << error;

  for (const char* text : {"", "SOURCE: A\r\nREACH 1\r\nAquatic flow\r\n", "REACH 1\r\nAquatic flow\r\nx\r\n"}) {
    EXPECT_FALSE(obssource::ParseObservedFile(Write("none.obs", text), observed, nullptr, &error)) << text;
    EXPECT_NE(error.find("no observation can be read"), std::string::npos) << error;
  }
  EXPECT_TRUE(observed.sets.empty());

  int unmatched = -1;
  const std::string mixed = Write("mixed.obs", std::string("SOURCE: A\r\n") + kFlowBlock + "no value\r\n\r\n" +
                                                   "SOURCE: B\r\nREACH 102\r\nAquatic flow\r\n2/10/2003\r\n" +
                                                   "2/10/2003 4\r\n");
  ASSERT_TRUE(obssource::ParseObservedFile(mixed, observed, nullptr, &error, &unmatched)) << error;
  EXPECT_EQ(unmatched, 2);
}

// The first data line that gave no observation is named by its line in the
// file, whichever section holds it: section A is read before section B,
// which comes first in the file, and B's block skips two lines. A control
// character is refused at its line, and the sets loaded before stay.
TEST_F(ObservedFileTest, TheFirstLineThatGaveNoObservationIsNamed) {
  const auto text = [](const std::string& skipped) {
    return std::string("SOURCE: B\r\n") + kFlowBlock + skipped + "\r\nno date\r\nSOURCE: A\r\nREACH 102\r\n" +
           "Aquatic flow\r\nno value\r\n2/10/2003 4\r\n";
  };
  int unmatched = 0;
  std::string first, error;
  ASSERT_TRUE(obssource::ParseObservedFile(Write("sections.obs", text("9/10/2003 n/a")), observed, nullptr, &error,
                                           &unmatched, &first))
      << error;
  EXPECT_EQ(unmatched, 3);
  EXPECT_EQ(first, "line 6: \"9/10/2003 n/a\"");

  const CObsContainer before = observed;
  const std::string z = "\x1A";
  const std::string path = Write("ctrlz.obs", text("9/10/2003 " + z + "0.9"));
  EXPECT_FALSE(obssource::ParseObservedFile(path, observed, nullptr, &error));
  EXPECT_EQ(error, path +
                       ", line 6: the line holds the control character \\x1A (in \"\\x1A0.9\"), which the program "
                       "cannot read");
  EXPECT_EQ(observed.GetNames(), before.GetNames());
}

}  // namespace
