// The program's pseudo-random generator: the 32-bit linear congruential rule
// of the C run time the program was first built with, written out here so
// that the colours drawn from it are the same on every platform.
#pragma once

#include <cstdint>

class RandomGenerator {
 public:
  static constexpr int kMax = 32767;

  // An unseeded generator gives the sequence of seed 1, as the C run time's.
  RandomGenerator() { Seed(kDefaultSeed); }
  explicit RandomGenerator(std::uint32_t seed) { Seed(seed); }

  // Stores the seed as the state, then makes one draw and discards it.
  void Seed(std::uint32_t seed);
  // state = state * 22695477 + 1 (mod 2^32); returns bits 16 to 30, 0..kMax.
  int Draw();

  std::uint32_t State() const { return state_; }

 private:
  static constexpr std::uint32_t kDefaultSeed = 1;
  static constexpr std::uint32_t kMultiplier = 22695477u;
  static constexpr std::uint32_t kIncrement = 1u;
  std::uint32_t state_ = 0;
};

// The one generator the whole program draws from (observed-data colours,
// chart colours), like the C run time's single rand state.
RandomGenerator& ProgramRandom();
