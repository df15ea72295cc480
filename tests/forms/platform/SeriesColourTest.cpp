#include "platform/SeriesColour.h"

#include <gtest/gtest.h>

#include "RandomGenerator.h"

namespace {

// Seed 255: the first nine draws modulo 255 are 178 56 245, 235 59 48,
// 113 82 111 (r1 r2 r3 each); red r2, green r3, blue r1.
TEST(SeriesColourTest, SequenceOfSeedTwoFiftyFiveRepeatsAfterReseeding) {
  const QColor expected[] = {QColor(56, 245, 178), QColor(59, 48, 235), QColor(82, 111, 113)};
  for (int pass = 0; pass < 2; ++pass) {
    platform::SeedSeriesColours();
    for (const QColor& c : expected) EXPECT_EQ(platform::RandomSeriesColour().name(), c.name()) << "pass " << pass;
  }
}

TEST(SeriesColourTest, DrawsFromTheSharedGenerator) {
  platform::SeedSeriesColours();
  platform::RandomSeriesColour();
  RandomGenerator reference(255);
  for (int i = 0; i < 3; ++i) reference.Draw();
  EXPECT_EQ(ProgramRandom().State(), reference.State());
}

}  // namespace
