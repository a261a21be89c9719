#pragma once
// The game's random source: one seedable generator per world, so a seeded run repeats exactly.

#include <cstdint>
#include <random>

namespace aloft {

class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 5489u;

  explicit Random(std::uint64_t seed = kDefaultSeed) : engine_(seed) {}

  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // Whole number in [low, high) as the game's ranges are written; returns low when the range is
  // empty.
  int range(int low, int high);
  // Real number in [low, high].
  float range(float low, float high);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace aloft
