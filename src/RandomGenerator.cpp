/*
 * Implements the generator's update rule and the single program-wide generator, which is created
 * on first use.
 */
#include "RandomGenerator.h"

void RandomGenerator::Seed(std::uint32_t seed) {
  state_ = seed;
  Draw();
}

int RandomGenerator::Draw() {
  state_ = state_ * kMultiplier + kIncrement;  // unsigned: wraps mod 2^32
  return static_cast<int>((state_ >> 16) & 0x7fffu);
}

RandomGenerator& ProgramRandom() {
  static RandomGenerator generator;
  return generator;
}
