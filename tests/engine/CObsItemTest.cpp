/*
 * Tests CObsItem, one reach's observations of one type held as parallel date and value vectors
 * with a separate count. SortByDate and AverageSameDate reorder and collapse those vectors and
 * Append extends them, each keeping the count in step with the values.
 */
#include "CObsItem.h"

#include <gtest/gtest.h>

namespace {

CObsItem MakeItem(const std::vector<std::pair<dateCl::Date, double>>& observations, int type = 1,
                  const std::string& reach = "1") {
  // Filling the vectors directly does not update the count, so it is set afterwards.
  CObsItem item(0, reach, type);
  for (const auto& [date, value] : observations) {
    item.dates.push_back(date);
    item.values.push_back(value);
  }
  item.count = static_cast<int>(item.values.size());
  return item;
}

dateCl::Date May(int day) { return dateCl::Date(5, day, 2001); }

}  // namespace

TEST(CObsItemTest, SizedConstructorMakesDefaultDatesAndZeroValues) {
  CObsItem item(3, "R1", 4);
  EXPECT_EQ(item.GetCount(), 3);
  EXPECT_EQ(item.GetName(), "R1");
  EXPECT_EQ(item.GetType(), 4);
  ASSERT_EQ(item.dates.size(), 3u);
  ASSERT_EQ(item.values.size(), 3u);
  EXPECT_EQ(item.dates[2].julianDay, 0.0);
  EXPECT_EQ(item.values[2], 0.0);
  // A negative size is treated as zero.
  CObsItem negative(-2, "R1", 4);
  EXPECT_EQ(negative.GetCount(), 0);
  EXPECT_TRUE(negative.dates.empty());
}

TEST(CObsItemTest, AverageSameDateMeansEachDateOnce) {
  // May 3 holds 1 and 5, which average to 3, and the result is ordered by date, so May 1 comes
  // first.
  CObsItem item = MakeItem({{May(3), 1.0}, {May(1), 2.0}, {May(3), 5.0}});
  item.AverageSameDate();
  ASSERT_EQ(item.GetCount(), 2);
  ASSERT_EQ(item.values.size(), 2u);
  EXPECT_EQ(item.dates[0].julianDay, May(1).julianDay);
  EXPECT_EQ(item.values[0], 2.0);
  EXPECT_EQ(item.dates[1].julianDay, May(3).julianDay);
  EXPECT_EQ(item.values[1], 3.0);
}

TEST(CObsItemTest, SortByDateKeepsTheOrderOfEqualDates) {
  CObsItem item = MakeItem({{May(4), 1.0}, {May(2), 2.0}, {May(4), 3.0}, {May(2), 4.0}});
  // The sort is stable: the May 2 values keep their order 2 then 4, as do 1 then 3 on May 4.
  item.SortByDate();
  EXPECT_EQ(item.values, (std::vector<double>{2.0, 4.0, 1.0, 3.0}));
  EXPECT_EQ(item.dates[0].julianDay, May(2).julianDay);
  EXPECT_EQ(item.dates[3].julianDay, May(4).julianDay);
  EXPECT_EQ(item.GetCount(), 4);
}

TEST(CObsItemTest, AverageSameDateLeavesAnEmptyItemAlone) {
  CObsItem item(0, "R1", 1);
  item.AverageSameDate();
  EXPECT_EQ(item.GetCount(), 0);
  EXPECT_TRUE(item.values.empty());
}

TEST(CObsItemTest, AppendAddsObservationsInOrderAndRecounts) {
  CObsItem a = MakeItem({{May(1), 1.0}});
  CObsItem b = MakeItem({{May(9), 9.0}, {May(2), 2.0}});
  // Observations are appended in b's order without sorting, and b is left as it was.
  a.Append(b);
  EXPECT_EQ(a.GetCount(), 3);
  EXPECT_EQ(a.values, (std::vector<double>{1.0, 9.0, 2.0}));
  EXPECT_EQ(a.dates[1].julianDay, May(9).julianDay);
  EXPECT_EQ(b.GetCount(), 2);
}
