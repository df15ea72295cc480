/*
 * Tests CStructure, the stream network. AddStream stores streams by id and records them in
 * streamOrder by stream order. A cursor walk with FirstStream and NextStream over streams, and
 * FirstReach and NextReach within a stream, visits them ascending or descending according to
 * walkDirection. FindReach moves reach cursors as it searches, while ReachById, StreamHolding and
 * the Ordered snapshots leave cursors untouched. Unknown ids throw out_of_range or return empty
 * results instead of falling back to the first entry. CStream and CReach tests cover defaults,
 * reach chaining and exact input matching.
 */
#include "CStructure.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Each appended reach is chained to the one before it, using coordinates 1.0 and 2.0, and is named
// "reach " plus its id.
CStream MakeStream(const std::string& id, std::uint16_t order, const std::vector<std::string>& reachIds) {
  CStream stream;
  stream.Set(id, order, "stream " + id);
  for (const std::string& reachId : reachIds) stream.AppendChainedReach(reachId, "reach " + reachId, 1.0f, 2.0f);
  return stream;
}

// Streams and reaches as the cursor walk visits them.
struct Visit {
  std::vector<std::string> streams;
  std::vector<std::string> reaches;
};

// Records every stream visited, including streams with no reaches; an empty network gives an empty
// Visit.
Visit Walk(CStructure& network, int direction) {
  Visit visit;
  network.walkDirection = direction;
  if (!network.FirstStream()) return visit;
  do {
    CStream& stream = network.CurrentStream();
    visit.streams.push_back(stream.id);
    // Inside a do-while, continue jumps to the NextStream condition, so a stream without reaches
    // still advances the walk.
    if (!stream.HasCurrentReach()) continue;
    do {
      visit.reaches.push_back(stream.CurrentReachId());
    } while (stream.NextReach());
  } while (network.NextStream());
  return visit;
}

// Orders 2, 1, 2 added as A, B, C; ids chosen so that id order differs from both walks.
CStructure ThreeStreams() {
  // Ascending order gives B (order 1), then A and C (order 2) in the order they were added;
  // descending is the exact reverse.
  CStructure network;
  network.AddStream(MakeStream("A", 2, {"a1", "a2"}));
  network.AddStream(MakeStream("B", 1, {"b1"}));
  network.AddStream(MakeStream("C", 2, {"c1"}));
  return network;
}

TEST(CStructureTest, WalksInStreamOrderBothWays) {
  CStructure network = ThreeStreams();
  struct Case {
    int direction;
    std::vector<std::string> streams;
    std::vector<std::string> reaches;
  };
  const Case cases[] = {
      {CStructure::kAscending, {"B", "A", "C"}, {"b1", "a1", "a2", "c1"}},
      {CStructure::kDescending, {"C", "A", "B"}, {"c1", "a1", "a2", "b1"}},
      {7, {"C", "A", "B"}, {"c1", "a1", "a2", "b1"}},  // any value but 1 walks descending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    Visit visit = Walk(network, c.direction);
    EXPECT_EQ(visit.streams, c.streams);
    EXPECT_EQ(visit.reaches, c.reaches);
    // The snapshot agrees with the cursor walk and leaves the walk alone.
    EXPECT_EQ(network.OrderedStreamIds(c.direction), c.streams);
    EXPECT_EQ(network.OrderedReachIds(c.direction), c.reaches);
    std::vector<CStream> streams = network.OrderedStreams(c.direction);
    ASSERT_EQ(streams.size(), c.streams.size());
    EXPECT_EQ(streams.front().id, c.streams.front());
  }
}

TEST(CStructureTest, SnapshotDoesNotMoveCursors) {
  CStructure network = ThreeStreams();
  network.walkDirection = CStructure::kAscending;
  ASSERT_TRUE(network.FirstStream());
  // B's only reach is current, so NextReach fails and leaves B's cursor at 1, past the end.
  ASSERT_TRUE(network.CurrentStream().NextReach() == false);  // B has one reach
  network.OrderedStreams(CStructure::kDescending);
  network.ReachById("c1");
  network.StreamHolding("c1");
  EXPECT_EQ(network.CurrentStream().id, "B");
  // A is never walked, so its cursor stays at 0 despite the lookups above.
  EXPECT_EQ(network.GetStream("A").reachCursor, 0);
  EXPECT_EQ(network.GetStream("B").reachCursor, 1);
}

TEST(CStructureTest, SecondWalkRepeatsAfterFindReach) {
  CStructure network = ThreeStreams();
  Visit first = Walk(network, CStructure::kAscending);
  // FindReach moves cursors; a new walk must reset every one of them.
  network.FindReach("c1");
  Visit second = Walk(network, CStructure::kAscending);
  EXPECT_EQ(first.reaches, second.reaches);
  EXPECT_EQ(first.streams, second.streams);
}

TEST(CStructureTest, FindReachSearchesStreamsInIdOrderAndMovesCursors) {
  CStructure network = ThreeStreams();
  // Id order A, B, C: "b1" lies in the second stream.
  CReach& reach = network.FindReach("b1");
  EXPECT_EQ(reach.name, "reach b1");
  // FindReach stepped through all of A while searching and left A's cursor at 2, past its two
  // reaches.
  EXPECT_EQ(network.GetStream("A").reachCursor, 2);  // past its last reach
  EXPECT_EQ(network.GetStream("B").reachCursor, 0);  // on the found reach
  EXPECT_EQ(network.StreamOfReach("a2").id, "A");
  // StreamOfReach also moves cursors: A's cursor now rests on a2.
  EXPECT_EQ(network.GetStream("A").CurrentReachId(), "a2");
  // A reference into the network: changes stick.
  network.FindReach("c1").name = "renamed";
  EXPECT_EQ(network.GetStream("C").reaches[0].name, "renamed");
}

TEST(CStructureTest, UnknownIdsAreReportedNotMistakenForTheFirst) {
  CStructure network = ThreeStreams();
  EXPECT_THROW(network.FindReach("zz"), std::out_of_range);
  EXPECT_THROW(network.StreamOfReach("zz"), std::out_of_range);
  EXPECT_THROW(network.GetStream("zz"), std::out_of_range);
  EXPECT_FALSE(network.HasReach("zz"));
  EXPECT_FALSE(network.ReachById("zz").has_value());
  EXPECT_EQ(network.StreamHolding("zz"), nullptr);
  // The result points at the stored stream itself, not at a copy.
  EXPECT_EQ(network.StreamHolding("b1"), &network.GetStream("B"));
  EXPECT_TRUE(network.HasReach("a2"));
  EXPECT_FALSE(network.HasStream("zz"));

  const CStream& a = network.GetStream("A");
  EXPECT_EQ(FindReachIndex(a, "a1"), 0);
  EXPECT_EQ(FindReachIndex(a, "a2"), 1);
  EXPECT_EQ(FindReachIndex(a, "zz"), CStream::kNoReach);
  // kNoReach can never be mistaken for index 0.
  EXPECT_NE(FindReachIndex(a, "zz"), FindReachIndex(a, "a1"));
  // A has two reaches, so index 2 is already out of range.
  EXPECT_THROW(a.Reach(2), std::out_of_range);
  EXPECT_THROW(a.ReachId(5), std::out_of_range);
}

TEST(CStructureTest, EmptyNetworkAndEmptyStreamWalkSafely) {
  CStructure empty;
  for (int direction : {CStructure::kAscending, CStructure::kDescending}) {
    empty.walkDirection = direction;
    EXPECT_FALSE(empty.FirstStream());
    EXPECT_FALSE(empty.HasCurrentStream());
    EXPECT_THROW(empty.CurrentStream(), std::out_of_range);
    EXPECT_FALSE(empty.NextStream());
    EXPECT_THROW(empty.CurrentStream(), std::out_of_range);
  }
  EXPECT_THROW(empty.FindReach("1"), std::out_of_range);

  CStructure network;
  // E has no reaches, so the walk must visit it without reading a reach.
  network.AddStream(MakeStream("E", 0, {}));
  network.AddStream(MakeStream("F", 1, {"f1"}));
  for (int direction : {CStructure::kAscending, CStructure::kDescending}) {
    Visit visit = Walk(network, direction);
    EXPECT_EQ(visit.streams.size(), 2u);
    EXPECT_EQ(visit.reaches, std::vector<std::string>{"f1"});
  }
  CStream& e = network.GetStream("E");
  EXPECT_FALSE(e.FirstReach());
  EXPECT_THROW(e.CurrentReach(), std::out_of_range);
  EXPECT_THROW(e.CurrentReachId(), std::out_of_range);
  EXPECT_FALSE(e.NextReach());
  EXPECT_FALSE(e.NextReach());
  // Stepping an empty stream never moves its cursor off 0.
  EXPECT_EQ(e.reachCursor, 0);
}

TEST(CStructureTest, NextReachStopsAtTheEnd) {
  CStream stream = MakeStream("S", 0, {"r1", "r2", "r3"});
  ASSERT_TRUE(stream.FirstReach());
  EXPECT_TRUE(stream.NextReach());
  EXPECT_TRUE(stream.NextReach());
  EXPECT_FALSE(stream.NextReach());
  EXPECT_FALSE(stream.NextReach());
  // The cursor stops at the reach count, 3, and repeated NextReach calls keep it there.
  EXPECT_EQ(stream.reachCursor, 3);
}

TEST(CStructureTest, DescendingWalkStaysOnFirstEntryAtTheEnd) {
  CStructure network = ThreeStreams();
  network.walkDirection = CStructure::kDescending;
  network.FirstStream();
  while (network.NextStream()) {
  }
  // A descending walk ends on streamOrder entry 0, stream B, and does not wrap around or go past
  // it.
  EXPECT_EQ(network.walkPosition, 0u);
  EXPECT_EQ(network.CurrentStream().id, "B");
}

TEST(CStructureTest, DuplicateStreamIdIsRefused) {
  CStructure network = ThreeStreams();
  CStream again = MakeStream("B", 5, {"x"});
  // A refused stream is added to neither streams nor streamOrder, and the existing B keeps its
  // reaches.
  EXPECT_FALSE(network.AddStream(again));
  EXPECT_EQ(network.streams.size(), 3u);
  EXPECT_EQ(network.streamOrder.size(), 3u);
  EXPECT_EQ(network.GetStream("B").reaches[0].id, "b1");
  Visit visit = Walk(network, CStructure::kAscending);
  EXPECT_EQ(visit.streams, (std::vector<std::string>{"B", "A", "C"}));
}

TEST(CStructureTest, CopyIsIndependentAndKeepsTheWalk) {
  CStructure network = ThreeStreams();
  network.walkDirection = CStructure::kAscending;
  network.FirstStream();
  network.NextStream();  // on A
  // The copy is taken mid-walk, so it must carry the walk position and its own copies of the
  // streams and reaches.
  CStructure copy = network;
  network.GetStream("A").reaches[0].name = "changed";
  network.NextStream();
  EXPECT_EQ(copy.CurrentStream().id, "A");
  EXPECT_EQ(copy.GetStream("A").reaches[0].name, "reach a1");
  EXPECT_TRUE(copy.NextStream());
  EXPECT_EQ(copy.CurrentStream().id, "C");
  EXPECT_FALSE(copy.NextStream());
}

TEST(CStructureTest, DownstreamNeighbours) {
  CStructure network;
  CStream main = MakeStream("M", 2, {"m1", "m2"});
  // m1 lists t1 as an input, so t1's downstream reach is m1. Chaining makes m2 downstream of m1,
  // and m2 has nothing below it.
  main.reaches[0].AddInput("t1");
  network.AddStream(main);
  network.AddStream(MakeStream("T", 1, {"t1"}));

  EXPECT_TRUE(network.HasDownstreamReach("t1"));
  EXPECT_EQ(network.GetDownstreamReach("t1").id, "m1");
  EXPECT_EQ(network.GetDownstreamReach("m1").id, "m2");
  EXPECT_FALSE(network.HasDownstreamReach("m2"));
  CReach none = network.GetStream("M").GetDownstreamReach("m2");
  EXPECT_EQ(none.id, "1");
  EXPECT_EQ(none.name, "<none>");
}

TEST(CReachTest, HasInputComparesExactly) {
  CReach reach("x", "y");
  reach.AddInput("r1");
  // The trailing blank is kept, so "R1 " and "R1" are different inputs.
  reach.AddInput("R1 ");
  EXPECT_FALSE(reach.HasInput("R1"));
  EXPECT_TRUE(reach.HasInput("r1"));
  EXPECT_TRUE(reach.HasInput("R1 "));
}

TEST(CStreamTest, DefaultsAndChainedReaches) {
  CStream stream;
  EXPECT_EQ(stream.id, "1");
  EXPECT_EQ(stream.order, 0);
  EXPECT_EQ(stream.name, "<none>");
  EXPECT_TRUE(stream.reaches.empty());
  EXPECT_EQ(stream.lakeCount, 0);
  // A new stream's river parameters hold five initial values.
  EXPECT_EQ(stream.riverPar.initialValues.Size(), 5u);
  stream.lakeCount = 3;
  stream.Set("7", 4, "Seven");
  // Set resets lakeCount to 0 as well as setting id, order and name.
  EXPECT_EQ(stream.lakeCount, 0);

  stream.AppendChainedReach("r1", "One", 10.5f, 20.25f);
  stream.AppendChainedReach("r2", "Two", 11.0f, 21.0f);
  const CReach& r1 = stream.reaches[0];
  const CReach& r2 = stream.reaches[1];
  EXPECT_TRUE(r1.inputs.empty());
  // The first reach has no inputs and zero upstream coordinates. Each later reach takes the
  // previous reach as its input and that reach's downstream point as its own upstream point.
  EXPECT_EQ(r1.upstreamLatitude, 0.0f);
  EXPECT_EQ(r1.downstreamLongitude, 20.25f);
  EXPECT_EQ(r2.inputs, std::vector<std::string>{"r1"});
  EXPECT_EQ(r2.upstreamLatitude, 10.5f);
  EXPECT_EQ(r2.upstreamLongitude, 20.25f);
  EXPECT_EQ(r2.downstreamLatitude, 11.0f);
}

}  // namespace
