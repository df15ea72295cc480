/*
 * Tests CObsContainer, a name-keyed collection of observation sets whose index order is the sorted
 * name order, together with a record of reach names from added sets and a colouring step.
 * AssignColours gives the sets colours in index order, unaffected by an earlier draw from
 * ProgramRandom, and when a stream network is attached it turns red the set holding an organic DOC
 * observation at the first reach the walk meets.
 */
#include "CObsContainer.h"

#include <gtest/gtest.h>

#include "CStructure.h"
#include "ObsVariables.h"
#include "RandomGenerator.h"

TEST(CObsContainerTest, IndexFollowsNameOrder) {
  CObsContainer data;
  data["B"].fileName = "b.obs";
  data["A"].fileName = "a.obs";
  // Names sort, so A takes index 0 though it was inserted second; indices below 0 or at or past
  // the size give null.
  ASSERT_NE(data.GetByIndex(1), nullptr);
  EXPECT_EQ(data.GetByIndex(1)->fileName, "b.obs");
  EXPECT_EQ(data.GetByIndex(0)->fileName, "a.obs");
  EXPECT_EQ(data.GetByIndex(2), nullptr);
  EXPECT_EQ(data.GetByIndex(-1), nullptr);
  EXPECT_EQ(data.GetNames(), (std::vector<std::string>{"A", "B"}));
  const CObsContainer& view = data;
  EXPECT_EQ(view.GetByIndex(1), data.GetByIndex(1));
}

TEST(CObsContainerTest, NewNameInsertsADefaultSet) {
  CObsContainer data;
  CObsSet& set = data["Lab"];
  // A new key gets a default set whose own name is Observed, not the key; assigning a read set
  // afterwards replaces it in place, keeping one entry.
  EXPECT_EQ(set.name, "Observed");
  EXPECT_EQ(set.red, 255);
  EXPECT_EQ(set.green, 0);
  EXPECT_EQ(set.blue, 0);
  EXPECT_EQ(data.sets.size(), 1u);
  CObsSet read("Lab");
  read.fileName = "lab.obs";
  data["Lab"] = read;
  EXPECT_EQ(data.sets.size(), 1u);
  EXPECT_EQ(data["Lab"].fileName, "lab.obs");
}

TEST(CObsContainerTest, ReachNamesCollectEveryAddedSet) {
  CObsContainer data;
  CObsSet a, b;
  a.reachNames = {"R1", "R2"};
  b.reachNames = {"R2", "r3"};
  data.AddReachNames(a);
  data.AddReachNames(b);
  EXPECT_TRUE(data.HasReach("R1"));
  EXPECT_TRUE(data.HasReach("r3"));
  // Reach names match case-sensitively, so r3 does not stand for R3.
  EXPECT_FALSE(data.HasReach("R3"));
}

TEST(CObsContainerTest, ColoursWithoutANetworkComeFromSeed255) {
  CObsContainer data;
  data["Second"];
  data["First"];
  ProgramRandom().Draw();  // whatever was drawn before does not matter
  // With no structure attached, First, at index 0, takes the first colour triple and Second the
  // next.
  data.AssignColours();
  const CObsSet& first = *data.GetByIndex(0);
  const CObsSet& second = *data.GetByIndex(1);
  EXPECT_EQ(std::vector<int>({first.red, first.green, first.blue}), std::vector<int>({178, 56, 245}));
  EXPECT_EQ(std::vector<int>({second.red, second.green, second.blue}), std::vector<int>({235, 59, 48}));
}

namespace {

CStream StreamOf(const std::string& id, std::uint16_t order, const std::vector<std::string>& reachIds) {
  CStream stream;
  stream.Set(id, order, id);
  for (const std::string& reach : reachIds) stream.reaches.push_back(CReach(reach, reach));
  return stream;
}

void AddItem(CObsSet& set, int type, const std::string& reach) {
  set.items.push_back(std::make_unique<CObsItem>(0, reach, type));
}

std::vector<int> Colour(const CObsSet& set) { return {set.red, set.green, set.blue}; }

}  // namespace

TEST(CObsContainerTest, FirstWalkedReachWithOrganicDocTurnsItsSetRed) {
  CStructure network;
  network.AddStream(StreamOf("B", 1, {"R3"}));
  network.AddStream(StreamOf("A", 2, {"R1", "R2"}));  // highest order: walked first

  CObsContainer data;
  data.structure = &network;
  // R1 is the first reach walked and Second has organic DOC there, so Second turns red; First's
  // only R1 item is aquatic DOC, so it keeps its drawn colour despite organic DOC at R2 and R3.
  AddItem(data["First"], obs::kOrganicDoc, "R2");
  AddItem(data["First"], obs::kOrganicDoc, "R3");
  AddItem(data["First"], obs::kAquaticDoc, "R1");
  AddItem(data["Second"], obs::kOrganicDoc, "R1");
  data.AssignColours();
  EXPECT_EQ(Colour(data["First"]), std::vector<int>({178, 56, 245}));
  EXPECT_EQ(Colour(data["Second"]), std::vector<int>({255, 0, 0}));
}

TEST(CObsContainerTest, NoOrganicDocAtAnyNetworkReachKeepsTheDrawnColours) {
  CStructure empty;
  CStructure network;
  network.AddStream(StreamOf("A", 0, {"R1"}));
  network.AddStream(StreamOf("B", 0, {}));
  // Neither an empty network nor one without organic DOC at a matching reach changes the drawn
  // colours; mineral DOC at R1 does not count.
  for (CStructure* structure : {&empty, &network}) {
    CObsContainer data;
    data.structure = structure;
    AddItem(data["First"], obs::kOrganicDoc, "r1");  // names are case-sensitive
    AddItem(data["Second"], obs::kMineralDoc, "R1");
    data.AssignColours();
    EXPECT_EQ(Colour(data["First"]), std::vector<int>({178, 56, 245}));
    EXPECT_EQ(Colour(data["Second"]), std::vector<int>({235, 59, 48}));
  }
}
