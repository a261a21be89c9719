/*
 * Reads a test's random seed or size from environment variables, treating an empty value like an
 * unset one.
 */
#include "support/test_seed.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace aloft::test {

unsigned testSeed(const std::string& test) {
  const char* set = std::getenv("ALOFT_SEED");
  const unsigned seed =
      set && *set ? static_cast<unsigned>(std::strtoul(set, nullptr, 10)) : std::random_device{}();
  std::printf("%s: seed %u (ALOFT_SEED=%u replays it)\n", test.c_str(), seed, seed);
  return seed;
}

int sizeFromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // The whole text must parse, so "12x" gives the fallback, as do 0 and negative numbers.
  return *end == '\0' && value > 0 ? static_cast<int>(value) : fallback;
}

}  // namespace aloft::test
