#pragma once
// Seeds and sizes of randomised tests. Every such test prints its seed, and ALOFT_SEED replays
// it; long runs outside CI raise a test's size through its own environment variable.

#include <string>

namespace aloft::test {

// ALOFT_SEED when set, a fresh random seed otherwise; printed either way with `test`'s name.
unsigned testSeed(const std::string& test);
// The whole number in environment variable `name`, or `fallback` when it is unset or not one.
int sizeFromEnvironment(const char* name, int fallback);

}  // namespace aloft::test
