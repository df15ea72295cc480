/*
 * Tests CObsSet, a named, coloured set that owns its observation items through unique pointers.
 * The merge steps combine items with the same type and reach: MergeDuplicates keeps
 * first-appearance order, MergeByTypeAndName also sorts, and Normalise merges and then averages
 * values on the same date. Copy construction, assignment and AppendItems copy each item, so
 * changing a copy's item leaves the source unchanged.
 */
#include "CObsSet.h"

#include <gtest/gtest.h>

namespace {

// Gives consecutive May 2001 dates starting at firstDay, one per value, and sets the count by
// hand.
std::unique_ptr<CObsItem> Item(int type, const std::string& reach, std::vector<double> values, int firstDay = 1) {
  auto item = std::make_unique<CObsItem>(0, reach, type);
  for (std::size_t i = 0; i < values.size(); ++i) {
    item->dates.push_back(dateCl::Date(5, firstDay + static_cast<int>(i), 2001));
    item->values.push_back(values[i]);
  }
  item->count = static_cast<int>(values.size());
  return item;
}

struct Key {
  int type;
  std::string reach;
  std::vector<double> values;
};

void ExpectItems(const CObsSet& set, const std::vector<Key>& expected) {
  ASSERT_EQ(set.items.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(set.items[i]->GetType(), expected[i].type);
    EXPECT_EQ(set.items[i]->GetName(), expected[i].reach);
    EXPECT_EQ(set.items[i]->values, expected[i].values);
    EXPECT_EQ(set.items[i]->GetCount(), static_cast<int>(expected[i].values.size()));
  }
}

}  // namespace

TEST(CObsSetTest, DefaultsAreObservedInRed) {
  CObsSet set;
  EXPECT_EQ(set.name, "Observed");
  EXPECT_EQ(set.fileName, "");
  EXPECT_EQ(set.red, 255);
  EXPECT_EQ(set.green, 0);
  EXPECT_EQ(set.blue, 0);
  EXPECT_TRUE(set.items.empty());
  EXPECT_EQ(CObsSet("Lab").name, "Lab");
  // The default red of 255 shows as the last two digits, since the string writes blue, green and
  // red as two lowercase hex digits each after the $02 prefix.
  EXPECT_EQ(set.GetColourString(), "$020000ff");
}

TEST(CObsSetTest, ColourStringIsBlueGreenRedInLowerCaseHex) {
  CObsSet set;
  set.SetColour(16, 32, 255);
  // Red 16, green 32 and blue 255 become ff, 20 and 10 in that order.
  EXPECT_EQ(set.GetColourString(), "$02ff2010");
  set.SetColour(0, 171, 9);
  EXPECT_EQ(set.GetColourString(), "$0209ab00");
}

TEST(CObsSetTest, MergeDuplicatesKeepsFirstAppearanceOrder) {
  CObsSet set;
  set.items.push_back(Item(1, "1", {1.0, 2.0}));
  set.items.push_back(Item(2, "1", {3.0}));
  set.items.push_back(Item(1, "1", {4.0}));
  set.MergeDuplicates();
  // The third item matches the first on type and reach, so its 4.0 follows 1.0 and 2.0, and the
  // type-2 item stays second.
  ExpectItems(set, {{1, "1", {1.0, 2.0, 4.0}}, {2, "1", {3.0}}});
}

TEST(CObsSetTest, MergeByTypeAndNameOrdersByCodeThenByteWiseReach) {
  CObsSet set;
  set.items.push_back(Item(2, "b", {1.0}));
  set.items.push_back(Item(1, "z", {2.0}));
  set.items.push_back(Item(2, "R2", {3.0}));
  set.items.push_back(Item(2, "\xe9t\xe9", {4.0}));  // a byte above 127 sorts after ASCII
  set.items.push_back(Item(2, "R10", {5.0}));
  set.items.push_back(Item(1, "z", {6.0}));
  set.items.push_back(Item(2, "b", {7.0}));
  set.MergeByTypeAndName();
  // Codes come out in descending order, 2 before 1, and reaches in ascending byte order: R10
  // precedes R2 since 1 is below 2, capitals precede lower case, and byte 0xe9 follows them all;
  // merged values keep their input order.
  ExpectItems(set, {{2, "R10", {5.0}},
                    {2, "R2", {3.0}},
                    {2, "b", {1.0, 7.0}},
                    {2, "\xe9t\xe9", {4.0}},
                    {1, "z", {2.0, 6.0}}});
}

TEST(CObsSetTest, NormaliseMergesThenAveragesEachDate) {
  CObsSet set;
  set.items.push_back(Item(4, "R1", {2.0, 10.0}, 1));  // 1 and 2 May
  set.items.push_back(Item(4, "R1", {4.0}, 1));        // 1 May again
  set.Normalise();
  // Merging gives 1 May the values 2 and 4 plus 2 May's 10; averaging then makes 1 May 3.
  ExpectItems(set, {{4, "R1", {3.0, 10.0}}});
}

TEST(CObsSetTest, FindMatchesCodeAndExactReachName) {
  CObsSet set;
  set.items.push_back(Item(1, "Ab", {1.0}));
  set.items.push_back(Item(15, "Ab", {2.0}));
  set.items.push_back(Item(15, "Ab", {3.0}));
  ASSERT_NE(set.Find(15, "Ab"), nullptr);
  // Find returns the first match, and the reach is compared exactly, so case and a trailing space
  // matter; GetTypes lists each code once.
  EXPECT_EQ(set.Find(15, "Ab")->values[0], 2.0);
  EXPECT_EQ(set.Find(15, "AB"), nullptr);
  EXPECT_EQ(set.Find(15, "Ab "), nullptr);
  EXPECT_EQ(set.Find(2, "Ab"), nullptr);
  EXPECT_EQ(set.GetTypes(), (std::vector<int>{1, 15}));
}

TEST(CObsSetTest, CopiesOwnTheirOwnItems) {
  CObsSet set("Lab");
  set.fileName = "lab.obs";
  set.SetColour(1, 2, 3);
  set.reachNames = {"R1"};
  set.items.push_back(Item(1, "R1", {1.0}));

  CObsSet copy(set);
  copy.items[0]->values[0] = 9.0;
  EXPECT_EQ(set.items[0]->values[0], 1.0);
  EXPECT_EQ(copy.name, "Lab");
  EXPECT_EQ(copy.fileName, "lab.obs");
  EXPECT_EQ(copy.blue, 3);
  EXPECT_EQ(copy.GetReachNames(), std::vector<std::string>{"R1"});

  CObsSet assigned;
  assigned.items.push_back(Item(2, "X", {5.0}));
  // Assignment discards the target's old items before copying, and assigning a set to itself keeps
  // its items.
  assigned = set;
  ExpectItems(assigned, {{1, "R1", {1.0}}});

  CObsSet& self = assigned;
  assigned = self;
  ExpectItems(assigned, {{1, "R1", {1.0}}});
}

TEST(CObsSetTest, AppendItemsCopiesAndMayAppendASetToItself) {
  CObsSet a, b;
  a.items.push_back(Item(1, "R1", {1.0}));
  b.items.push_back(Item(2, "R2", {2.0}));
  a.AppendItems(b);
  a.items[1]->values[0] = 7.0;
  EXPECT_EQ(b.items[0]->values[0], 2.0);
  // Appending a set to itself copies the two items present before the call, so the set doubles to
  // four, including the 7.0 written earlier.
  a.AppendItems(a);
  ExpectItems(a, {{1, "R1", {1.0}}, {2, "R2", {7.0}}, {1, "R1", {1.0}}, {2, "R2", {7.0}}});
}
