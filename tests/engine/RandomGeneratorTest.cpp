#include "RandomGenerator.h"

#include <gtest/gtest.h>

TEST(RandomGeneratorTest, Seed255GivesTheKnownColourComponents) {
  RandomGenerator random(255);
  const int expected[] = {178, 56, 245, 235, 59, 48};
  for (int value : expected) EXPECT_EQ(random.Draw() % 255, value);
}

TEST(RandomGeneratorTest, SeedingDiscardsOneDrawAndKeepsBits16To30) {
  // Seed 0: the discarded draw leaves state 1; the next state is
  // 22695477 + 1 = 22695478, whose bits 16 to 30 are 346.
  RandomGenerator random(0);
  EXPECT_EQ(random.State(), 1u);
  EXPECT_EQ(random.Draw(), 346);
  // A state with bit 31 set still gives a number within 0..32767.
  RandomGenerator high(0x7fffffffu);
  for (int i = 0; i < 64; ++i) {
    int v = high.Draw();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, RandomGenerator::kMax);
  }
}

TEST(RandomGeneratorTest, UnseededGeneratorRunsAsSeedOne) {
  RandomGenerator unseeded;
  RandomGenerator seeded(1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(unseeded.Draw(), seeded.Draw());
}

TEST(RandomGeneratorTest, TheProgramSharesOneGenerator) {
  RandomGenerator& a = ProgramRandom();
  RandomGenerator& b = ProgramRandom();
  EXPECT_EQ(&a, &b);
  a.Seed(255);
  RandomGenerator reference(255);
  EXPECT_EQ(b.Draw(), reference.Draw());
}
