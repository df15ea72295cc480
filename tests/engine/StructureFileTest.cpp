/*
 * Tests of reading and writing stream-network text files through CStructure and CStream. Small
 * helpers build file text in memory: Crlf turns LF line ends into CR LF, and OneStream,
 * kPlainStream and Reach put together a head, one stream block and reach blocks at known line
 * numbers. The tests check several things: a byte-identical round trip, and that the cursor walk
 * (walkDirection, then FirstStream, NextStream and NextReach) visits the same order as
 * OrderedReachIds. They also check that values are taken by label length, that blanks around ids
 * are trimmed, and that errors carry the right line. Finally, a failed ReadFile must leave the
 * network loaded before it unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CStructure.h"
#include "TextFile.h"
#include "support/TempDir.h"

namespace {

// Puts a CR before every LF, so "a\nb\n" becomes "a\r\nb\r\n". The writer's expected output is
// built this way, and readers are tested on CR LF files with it.
std::string Crlf(const std::string& lf) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Reads through the stream Read, not ReadFile. A refused text therefore reaches the caller as a
// thrown textio::FileError, which the tests below catch for its line and reason.
CStructure ReadText(const std::string& text) {
  std::istringstream in(text);
  CStructure network;
  network.Read(in);
  return network;
}

// Head and one stream block whose reach lines the case fills in.
std::string OneStream(const std::string& streamLines, const std::string& reachBlocks) {
  return "System name: Net\nStream count: 1\n\n======================\nSTREAM ID: S1\n"
         "======================\n" +
         streamLines + "\n" + reachBlocks;
}

// Five initial values and two parameters, each list ending in a blank as the writer puts it, with
// one reach. Tests edit "Reach count: 1" by replace to ask for more reaches.
const std::string kPlainStream =
    "Name: Stream\nOrder: 0\nInitial values: 0 0 0 0 0 \nParameters: 0 0 \nReach count: 1\nLake count: 0\n";

std::string Reach(const std::string& id, const std::string& inputs) {
  return "Reach ID: " + id +
         "\n-------------------\nName: R\nUpstream boundary latitude: 1\nUpstream boundary longitude: 2\n"
         "Downstream boundary latitude: 3\nDownstream boundary longitude: 4\nInputs: " +
         inputs + "\n";
}

TEST(StructureFileTest, BranchedNetworkReadsWalksAndWritesBackIdentically) {
  // Each file, whatever its line ends, must write back exactly the bytes of branched.ssf.
  for (const char* name : {"structure/branched.ssf", "structure/branched_lf.ssf"}) {
    SCOPED_TRACE(name);
    CStructure network;
    std::string error;
    // ReadFile reports failure as false plus a message in error, not as an exception.
    ASSERT_TRUE(network.ReadFile(test::DataPath(name), &error)) << error;

    EXPECT_EQ(network.systemName, "Dee catchment");
    EXPECT_EQ(network.streamCountRead, 3u);
    EXPECT_FALSE(network.generated);
    EXPECT_EQ(network.OrderedStreamIds(CStructure::kAscending), (std::vector<std::string>{"trib2", "trib1", "main"}));
    // The direction reverses only the order of the streams. Within a stream the reaches keep their
    // file order, so M1 still comes before M2 in descending order.
    EXPECT_EQ(network.OrderedReachIds(CStructure::kDescending),
              (std::vector<std::string>{"M1", "M2", "T1a", "T2a", "T2b"}));
    // The cursor walk agrees: equal orders as read, reaches upstream first.
    for (int direction : {CStructure::kAscending, CStructure::kDescending}) {
      std::vector<std::string> walked;
      // The direction must be set before FirstStream starts the walk. The inner do-while reads
      // CurrentReachId before NextReach, so it relies on every stream here having at least one
      // reach.
      network.walkDirection = direction;
      ASSERT_TRUE(network.FirstStream());
      do {
        CStream& stream = network.CurrentStream();
        do walked.push_back(stream.CurrentReachId());
        while (stream.NextReach());
      } while (network.NextStream());
      EXPECT_EQ(walked, network.OrderedReachIds(direction));
    }
    EXPECT_EQ(network.OrderedReachIds(CStructure::kAscending),
              (std::vector<std::string>{"T2a", "T2b", "T1a", "M1", "M2"}));

    const CStream& main = network.GetStream("main");
    EXPECT_EQ(main.name, "Main stem");
    EXPECT_EQ(main.order, 2);
    EXPECT_EQ(main.reachCountRead, 2);
    EXPECT_EQ(main.reaches[0].inputs, (std::vector<std::string>{"T2b", "T1a"}));
    // Values compare exactly against the six significant digits the file holds, e.g. 1.23457e+06.
    EXPECT_EQ(main.riverPar.initialValues.GetValue(3), 1.23457e+06);
    EXPECT_EQ(main.reaches[1].downstreamLatitude, 56.8f);
    EXPECT_EQ(network.GetStream("trib1").lakeCount, 2);
    EXPECT_EQ(network.GetStream("trib2").riverPar.parameters.GetValue(0), 0.123457);
    // T1a drains to M1 because main's first reach lists T1a among its inputs.
    EXPECT_EQ(network.GetDownstreamReach("T1a").id, "M1");

    test::TempDir dir;
    ASSERT_TRUE(network.WriteFile(dir.Path("out.ssf"), &error)) << error;
    EXPECT_EQ(test::ReadBytes(dir.Path("out.ssf")), test::ReadBytes(test::DataPath("structure/branched.ssf")));
  }
}

TEST(StructureFileTest, WriterFormatsNumbersAndLeavesTheWalkAlone) {
  CStructure network;
  network.systemName = "Net";
  CStream stream;
  // S1 has order 2 and S2 has order 1, so the writer puts S2 first even though it was added
  // second.
  stream.Set("S1", 2, "First");
  stream.riverPar.initialValues.Value(0) = 0.123456789;
  stream.riverPar.initialValues.Value(1) = 0.0001;
  stream.riverPar.initialValues.Value(2) = 1234567;
  stream.riverPar.initialValues.Value(3) = 2.5;
  // Only the downstream coordinates are given; the expected text shows the upstream ones written
  // as 0.
  stream.AppendChainedReach("r1", "One", 57.25f, -3.125f);
  network.AddStream(stream);
  CStream low;
  low.Set("S2", 1, "Second");
  network.AddStream(low);
  network.walkDirection = CStructure::kAscending;
  // The walk is moved to position 1 before writing, so the check of walkPosition below shows that
  // writing does not reset it.
  network.FirstStream();
  network.NextStream();

  std::ostringstream out;
  out << network;
  // Numbers are printed with six significant digits: 0.123456789 becomes 0.123457 and 1234567
  // becomes 1.23457e+06, while 0.0001 and 2.5 stay as they are.
  const std::string expected = Crlf(
      "System name: Net\nStream count: 2\n\n"
      "======================\nSTREAM ID: S2\n======================\nName: Second\nOrder: 1\n"
      "Initial values: 0 0 0 0 0 \nParameters: 0 0 \nReach count: 0\nLake count: 0\n\n"
      "======================\nSTREAM ID: S1\n======================\nName: First\nOrder: 2\n"
      "Initial values: 0.123457 0.0001 1.23457e+06 2.5 0 \nParameters: 0 0 \nReach count: 1\nLake count: 0\n\n"
      "Reach ID: r1\n-------------------\nName: One\nUpstream boundary latitude: 0\n"
      "Upstream boundary longitude: 0\nDownstream boundary latitude: 57.25\n"
      "Downstream boundary longitude: -3.125\nInputs: \n\n");
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(network.walkPosition, 1u);

  // Read back: same walk, values to six digits.
  CStructure back = ReadText(out.str());
  EXPECT_EQ(back.OrderedStreamIds(CStructure::kAscending), (std::vector<std::string>{"S2", "S1"}));
  EXPECT_EQ(back.GetStream("S1").riverPar.initialValues.GetValue(0), 0.123457);
  // Whole-reach equality holds because 57.25 and -3.125 are exact in a float and survive six-digit
  // printing.
  EXPECT_EQ(back.GetStream("S1").reaches[0], network.GetStream("S1").reaches[0]);
}

TEST(StructureFileTest, ReaderTakesValuesByLabelLength) {
  struct Case {
    const char* what;
    std::string text;
    std::string streamId;
    std::vector<std::string> inputs;
  };
  const Case cases[] = {
      {"other label text of the same length",
       "xxxxxxxxxxxxxNet\nyyyyyyyyyyyyyy1\n\n#\nzzzzzzzzzzzS1\n#\n" + kPlainStream + "\n" + Reach("r", "a b"),
       "S1",
       {"a", "b"}},
      {"blank kept in a text value", OneStream(kPlainStream, Reach("r", "")), "S1", {}},
      {"two blanks after the colon",
       "System name: Net\nStream count: 1\n\n=\nSTREAM ID:  S1\n=\n" + kPlainStream + "\n" + Reach("r", "R1 R2 "),
       "S1",  // an id's blanks are no part of it
       {"R1", "R2"}},
      // The no-break space of a spreadsheet separates inputs, in Windows-1252
      // and in UTF-8; a UTF-8 letter ending in the same byte ("\xC3\xA0") does not.
      {"no-break spaces between the inputs",
       OneStream(kPlainStream, Reach("r", "\xA0R1\xA0R2\xC2\xA0R\xC3\xA0\xC2\xA0\tR3")),
       "S1",
       {"R1", "R2", "R\xC3\xA0", "R3"}},
  };
  // A bare \xA0 and the UTF-8 pair \xC2\xA0 both split inputs, but the \xA0 ending the two-byte
  // letter \xC3\xA0 stays part of "R\xC3\xA0".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStructure network = ReadText(c.text);
    EXPECT_EQ(network.systemName, "Net");
    ASSERT_EQ(network.streams.size(), 1u);
    const CStream& stream = network.streams.begin()->second;
    EXPECT_EQ(stream.id, c.streamId);
    ASSERT_EQ(stream.reaches.size(), 1u);
    EXPECT_EQ(stream.reaches[0].inputs, c.inputs);
    // The longitude is the block's next-to-last line, so reading it shows every case read its
    // reach to the end.
    EXPECT_EQ(stream.reaches[0].downstreamLongitude, 4.0f);
  }
}

// An id typed with a blank or tab after it kept them: reach "201 " was no
// input "201", and a run refused the network that had loaded.
TEST(StructureFileTest, BlanksAroundAnIdAreNoPartOfIt) {
  const struct {
    const char* what;
    std::string streamId;
    std::string reachId;
  } cases[] = {
      {"none", "S1", "201"},
      {"a blank after each", "S1 ", "201 "},
      {"a tab after each", "S1\t", "201\t"},
      {"blanks and tabs around each", " \tS1 \t", "\t 201\t "},
      {"a no-break space after each", "S1\xA0", "201\xA0"},
      {"no-break spaces in UTF-8 around each", "\xC2\xA0S1\xC2\xA0", " \xC2\xA0" "201\xC2\xA0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string stream = kPlainStream;
    // Replaces the 14 characters of "Reach count: 1", giving two reaches: the one under test, and
    // 202, whose input "201" must match the trimmed id.
    stream.replace(stream.find("Reach count: 1"), 14, "Reach count: 2");
    std::string text = Crlf("System name: Net\nStream count: 1\n\n=\nSTREAM ID: " + c.streamId + "\n=\n" + stream +
                            "\n" + Reach(c.reachId, "") + "\n" + Reach("202", "201"));
    // Names keep their blanks.
    text.replace(text.find("Name: R\r"), 7, "Name:  R \t");
    const CStructure network = ReadText(text);
    ASSERT_EQ(network.OrderedStreamIds(CStructure::kAscending), std::vector<std::string>{"S1"});
    EXPECT_EQ(network.OrderedReachIds(CStructure::kAscending), (std::vector<std::string>{"201", "202"}));
    EXPECT_EQ(network.GetStream("S1").reaches[0].name, " R \t");
  }
}

// A reach id holding a blank (a .par file's "Upper Dee", from which a network
// was built) went into the list of its outlet's inputs, which the reader
// splits at blanks: the file read back listed "Upper" and "Dee". The save
// now refuses such an input, naming it.
TEST(StructureFileTest, AnInputThatWouldBeReadAsOtherIdsIsRefused) {
  const struct {
    const char* what;
    std::string id;
    bool refused;
  } cases[] = {
      {"one word", "UpperDee", false},
      {"a blank", "Upper Dee", true},
      {"a tab", "Upper\tDee", true},
      {"a no-break space", "Upper\xA0" "Dee", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CStream stream;
    stream.id = "S1";
    // R2 is chained after the tested reach, so R2's inputs list exactly c.id. That list is what
    // the writer must check and what the read-back below compares.
    stream.AppendChainedReach(c.id, "Upper", 1, 2);
    stream.AppendChainedReach("R2", "Lower", 3, 4);
    CStructure network;
    network.AddStream(stream);
    test::TempDir dir;
    const std::string path = dir.Path("net.ssf");
    std::string error;
    if (c.refused) {
      EXPECT_FALSE(network.WriteFile(path, &error));
      EXPECT_EQ(error, path + ": the input " + textio::Quote(c.id) +
                           " of reach R2 would be read back as other ids: a list of inputs is split at blanks and tabs");
      // A refused save leaves no file at the target path.
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    ASSERT_TRUE(network.WriteFile(path, &error)) << error;
    CStructure back;
    ASSERT_TRUE(back.ReadFile(path, &error)) << error;
    EXPECT_EQ(back.GetStream("S1").reaches[1].inputs, std::vector<std::string>{c.id});
  }
}

TEST(StructureFileTest, ValueLinesFillWhatTheyHold) {
  auto streamWith = [](const std::string& initial, const std::string& order) {
    CStream stream;
    stream.riverPar.initialValues.Value(4) = 9.0;  // a value the line does not give keeps its value
    std::istringstream in("\n=\nSTREAM ID: S\n=\nName: N\nOrder: " + order + "\nInitial values: " + initial +
                          "\nParameters: 7 \nReach count: 0\nLake count: 0\n");
    in >> stream;
    return stream;
  };
  CStream a = streamWith("1 2 3", "4");
  // "1 2 3" fills values 0 to 2. Value 3 stays at its default 0 and value 4 keeps the 9 set above.
  EXPECT_EQ(a.riverPar.initialValues.GetValue(2), 3.0);
  EXPECT_EQ(a.riverPar.initialValues.GetValue(3), 0.0);
  EXPECT_EQ(a.riverPar.initialValues.GetValue(4), 9.0);
  EXPECT_EQ(a.riverPar.parameters.GetValue(0), 7.0);
  EXPECT_EQ(a.order, 4);
  // Reading stops at "x": value 0 becomes 1, and value 2 is left at 0 even though 3 follows.
  CStream b = streamWith("1 x 3", "4");
  EXPECT_EQ(b.riverPar.initialValues.GetValue(0), 1.0);
  EXPECT_EQ(b.riverPar.initialValues.GetValue(2), 0.0);
  // An order that is no number, or one outside the order's range, would
  // silently become another order.
  const struct {
    const char* order;
    const char* reason;
  } refused[] = {{"abc", "the order \"abc\" is not a number"},
                 {"", "the order \"\" is not a number"},
                 {"70000", "outside 0 to 65535"},
                 {"-1", "outside 0 to 65535"},
                 {"99999999999999999999", "outside 0 to 65535"}};
  for (const auto& c : refused) {
    try {
      streamWith("", c.order);
      ADD_FAILURE() << c.order << " accepted";
    } catch (const textio::FileError& e) {
      EXPECT_EQ(e.line(), 6) << c.order;
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(StructureFileTest, ReachIdTwiceOrItsOwnInputIsRefusedAtItsLine) {
  const std::string reach =
      "Reach ID: %s\n-\nName: n\nUpstream boundary latitude: 0\nUpstream boundary longitude: 0\n"
      "Downstream boundary latitude: 0\nDownstream boundary longitude: 0\nInputs: %s\n\n";
  auto reachText = [&](const std::string& id, const std::string& inputs) {
    std::string t = reach;
    t.replace(t.find("%s"), 2, id);
    t.replace(t.find("%s"), 2, inputs);
    return t;
  };
  auto stream = [](const std::string& id, int reaches) {
    return "=\nSTREAM ID: " + id +
           "\n=\nName: N\nOrder: 1\nInitial values: 1 1 1 1 1\nParameters: 0 3\n"
           "Reach count: " +
           std::to_string(reaches) + "\nLake count: 0\n\n";
  };
  const std::string head = "System name: S\nStream count: 2\n\n";
  struct Case {
    std::string text;
    int line;
    const char* reason;
  } cases[] = {
      // Across streams: the second stream's reach repeats the first one's id.
      {head + stream("A", 1) + reachText("R1", "") + stream("B", 1) + reachText("R1", ""), 33,
       "reach id \"R1\" appears twice (first on line 14)"},
      // Within one stream.
      {head + stream("A", 2) + reachText("R1", "") + reachText("R1", ""), 23,
       "reach id \"R1\" appears twice (first on line 14)"},
      {head + stream("A", 1) + reachText("R1", "R0 R1"), 21, "reach \"R1\" lists itself as its input"},
  };
  for (const Case& c : cases) {
    try {
      ReadText(c.text);
      ADD_FAILURE() << c.reason << ": accepted";
    } catch (const textio::FileError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_EQ(e.reason(), c.reason);
    }
  }
}

// A reach whose id is blanks alone loaded, and a run then refused another
// reach; it is refused at its line, naming the file, and the network loaded
// before stays.
TEST(StructureFileTest, BlankReachIdIsRefusedAtItsLine) {
  test::TempDir dir;
  for (const char* id : {"", "   ", "\t", "\xA0", " \xC2\xA0 "}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(id)));
    std::string stream = kPlainStream;
    stream.replace(stream.find("Reach count: 1"), 14, "Reach count: 2");
    const std::string path = dir.Write(
        "x.ssf", Crlf(OneStream(stream, Reach("201", "") + "\n" + Reach(id, "201"))));  // its id on line 23
    CStructure network;
    network.systemName = "before";
    std::string error;
    EXPECT_FALSE(network.ReadFile(path, &error));
    EXPECT_EQ(error, path + ", line 23: the reach id is blank");
    EXPECT_EQ(network.systemName, "before");
  }
}

TEST(StructureFileTest, ZeroStreamsGivesNamedEmptyNetwork) {
  // No blank line or stream block is needed after a count of 0.
  CStructure network = ReadText("System name: Alone\r\nStream count: 0\r\n");
  EXPECT_EQ(network.systemName, "Alone");
  EXPECT_TRUE(network.streams.empty());
  network.walkDirection = CStructure::kAscending;
  EXPECT_FALSE(network.FirstStream());
}

TEST(StructureFileTest, LastEmptyLineMayBeMissing) {
  std::string text = OneStream(kPlainStream, Reach("r", "q"));
  ASSERT_EQ(text.back(), '\n');
  // Dropping the final LF leaves the Inputs line unterminated, yet it is still read whole.
  text.pop_back();
  CStructure network = ReadText(text);
  EXPECT_EQ(network.GetStream("S1").reaches[0].inputs, std::vector<std::string>{"q"});
}

TEST(StructureFileTest, BrokenFilesFailAndLeaveTheLoadedNetwork) {
  std::string full = OneStream(kPlainStream, Reach("r", ""));
  std::string reachCountTwo = kPlainStream;
  reachCountTwo.replace(reachCountTwo.find("count: 1"), 8, "count: 2");
  std::string sixValues = kPlainStream;
  sixValues.replace(sixValues.find("0 0 0 0 0"), 9, "1 2 3 4 5 6");
  std::string twoStreams = full;
  twoStreams.replace(twoStreams.find("count: 1"), 8, "count: 2");
  twoStreams += "\n=\nSTREAM ID: S1\n=\n" + kPlainStream + "\n" + Reach("q", "");
  // A value that is NaN, infinite or beyond range used to end the line's
  // values silently, leaving the ones after it as they were.
  auto replaced = [](std::string text, const std::string& what, const std::string& by) {
    return text.replace(text.find(what), what.size(), by);
  };

  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"empty file", "", 1},
      {"ends after the lake count of a stream with one reach", OneStream(kPlainStream, ""), 14},
      {"a line shorter than its label", OneStream(kPlainStream, "Reach ID\n"), 14},
      {"more reaches counted than present", OneStream(reachCountTwo, Reach("r", "")), 22},
      {"stream count not a number", "System name: N\nStream count: many\n", 2},
      {"negative stream count", "System name: N\nStream count: -1\n", 2},
      {"huge stream count", "System name: N\nStream count: 4000000000\n\n", 4},
      {"negative reach count",
       OneStream(std::string(kPlainStream).replace(kPlainStream.find("count: 1"), 8, "count: -3"), ""), 11},
      {"a sixth initial value", OneStream(sixValues, Reach("r", "")), 9},
      {"a stream id given twice", twoStreams, 24},
      {"NaN among the initial values", OneStream(replaced(kPlainStream, "0 0 0 0 0", "0 nan 0 0 0"), Reach("r", "")),
       9},
      {"a value beyond range", OneStream(replaced(kPlainStream, "0 0 0 0 0", "1e999 0 0 0 0"), Reach("r", "")), 9},
      {"an infinite parameter",
       OneStream(replaced(kPlainStream, "Parameters: 0 0", "Parameters: 0 -inf"), Reach("r", "")), 10},
      {"a latitude beyond a float",
       OneStream(kPlainStream, replaced(Reach("r", ""), "latitude: 1", "latitude: 1e39")), 17},
      {"a NaN longitude", OneStream(kPlainStream, replaced(Reach("r", ""), "longitude: 4", "longitude: NaN")), 20},
  };
  test::TempDir dir;
  const std::string good = dir.Write("good.ssf", full);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CStructure network;
    // The good file is loaded again before each bad one, so every case checks independently that a
    // failed read leaves Net and S1 with its one reach in place.
    ASSERT_TRUE(network.ReadFile(good));
    // The bad text is written with CR LF line ends, so the line numbers are checked on CR LF
    // files.
    const std::string path = dir.Write("bad.ssf", Crlf(c.text));
    std::string error;
    EXPECT_FALSE(network.ReadFile(path, &error));
    EXPECT_NE(error.find(path + ", line " + std::to_string(c.line) + ": "), std::string::npos) << error;
    // What was loaded stays.
    EXPECT_EQ(network.systemName, "Net");
    ASSERT_TRUE(network.HasStream("S1"));
    EXPECT_EQ(network.GetStream("S1").reaches.size(), 1u);
  }
  CStructure network;
  std::string error;
  EXPECT_FALSE(network.ReadFile(dir.Path("missing.ssf"), &error));
  EXPECT_NE(error.find("missing.ssf"), std::string::npos);
  // Writing into a folder that does not exist fails with a message.
  EXPECT_FALSE(network.WriteFile(dir.Path("no/such/dir/out.ssf"), &error));
}

// The example with "Stream count: 1" used to load the tributary alone, and
// a run lost the main river and the outlet without a word.
TEST(StructureFileTest, TextBeyondTheStreamCountIsRefusedAtItsLine) {
  const std::string example =
      test::ReadBytes(std::string(OSKO_TEST_DATA) + "/../../examples/catchment/catchment.ssf");
  auto replaced = [](std::string text, const std::string& what, const std::string& by) {
    return text.replace(text.find(what), what.size(), by);
  };
  // With the count cut to 1, the stream after the first one is refused at its STREAM ID line
  // instead of being dropped.
  const std::string countOne = replaced(example, "Stream count: 2", "Stream count: 1");
  const std::string reachBlock = Crlf(Reach("999", "103"));
  const struct {
    const char* what;
    std::string text;
    int line;
    std::string reason;
  } cases[] = {
      {"a stream beyond the count", countOne, 33, "stream \"1\" is beyond the stream count (1)"},
      {"every stream beyond a count of 0", replaced(example, "Stream count: 2", "Stream count: 0"), 5,
       "stream \"2\" is beyond the stream count (0)"},
      {"a stream id line without its rule", example + "STREAM ID: 3\r\n", 69,
       "stream \"3\" is beyond the stream count (2)"},
      {"a rule alone", example + "\r\n======================\r\n", 70,
       "text after the last stream of the stream count (2)"},
      {"a reach beyond the last stream's reach count", example + reachBlock, 69,
       "text after the last stream of the stream count (2)"},
      {"a word after blank lines", example + " \r\n\t\r\nend\r\n", 71,
       "text after the last stream of the stream count (2)"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("net.ssf", c.text);
    CStructure network;
    std::string error;
    EXPECT_FALSE(network.ReadFile(path, &error));
    EXPECT_EQ(error, path + ", line " + std::to_string(c.line) + ": " + c.reason);
  }
  // Blank lines after the last stream, and none at all, still read.
  for (const std::string& text : {example + "\r\n \r\n\t\r\n", example.substr(0, example.size() - 2)}) {
    CStructure network;
    std::string error;
    EXPECT_TRUE(network.ReadFile(dir.Write("net.ssf", text), &error)) << error;
    EXPECT_EQ(network.OrderedReachIds(CStructure::kAscending).size(), 5u);
  }
}

TEST(StructureFileTest, ReadLabelledValueDropsLabelLength) {
  std::istringstream in("Project: abc\r\nshort\n");
  // The nine characters of "123456789" are the length of "Project: ", so "abc" remains, and the CR
  // is dropped as part of the line end.
  EXPECT_EQ(ReadLabelledValue(in, "123456789"), "abc");
  // "short" has 5 characters, fewer than the 12 of the label, so the call throws. The next call
  // reads past the end as an empty line, which is shorter than "x".
  EXPECT_THROW(ReadLabelledValue(in, "longer label"), std::out_of_range);
  EXPECT_THROW(ReadLabelledValue(in, "x"), std::out_of_range);  // end of input reads as an empty line
  std::istringstream end("");
  // An empty label on an empty input yields an empty value rather than a throw.
  EXPECT_EQ(ReadLabelledValue(end, ""), "");
}

}  // namespace
