#include "CObsContainer.h"

#include <gtest/gtest.h>

#include "RandomGenerator.h"

TEST(CObsContainerTest, IndexFollowsNameOrder) {
  CObsContainer data;
  data["B"].fileName = "b.obs";
  data["A"].fileName = "a.obs";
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
  EXPECT_FALSE(data.HasReach("R3"));
}

TEST(CObsContainerTest, ColoursWithoutANetworkComeFromSeed255) {
  CObsContainer data;
  data["Second"];
  data["First"];
  ProgramRandom().Draw();  // whatever was drawn before does not matter
  data.AssignColours();
  const CObsSet& first = *data.GetByIndex(0);
  const CObsSet& second = *data.GetByIndex(1);
  EXPECT_EQ(std::vector<int>({first.red, first.green, first.blue}), std::vector<int>({178, 56, 245}));
  EXPECT_EQ(std::vector<int>({second.red, second.green, second.blue}), std::vector<int>({235, 59, 48}));
}
