#include "platform/ChartDates.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartDatesTest, DayNumbersCountFromThirtiethDecember1899) {
  struct Case {
    int day, month, year;
    double number;
  };
  const Case cases[] = {{30, 12, 1899, 0}, {1, 1, 1900, 2}, {1, 1, 1970, 25569}, {1, 3, 2001, 36951}, {29, 2, 2004, 38046}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ChartDay(dateCl::Date(c.month, c.day, c.year)), c.number) << c.year;
    EXPECT_EQ(platform::DayDate(c.number + 0.7), QDate(c.year, c.month, c.day)) << c.year;  // and back
  }
  EXPECT_EQ(platform::kDayOfUnixEpoch, 25569);
  // The readout shows the day that a fraction of a day falls in.
  EXPECT_EQ(platform::ShortDate(36951.7), QStringLiteral("01/03/2001"));
}

}  // namespace
