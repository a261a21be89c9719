/*
 * Draws numbers from the object's engine; an empty or reversed range returns low without advancing
 * it.
 */
#include "platform/core/random.h"

namespace aloft {

int Random::range(int low, int high) {
  if (high <= low) return low;
  return std::uniform_int_distribution<int>(low, high - 1)(engine_);
}

float Random::range(float low, float high) {
  if (high <= low) return low;
  return std::uniform_real_distribution<float>(low, high)(engine_);
}

}  // namespace aloft
