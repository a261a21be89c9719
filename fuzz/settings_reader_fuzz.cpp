// libFuzzer: the input is the player's settings file.
#include <cstdio>
#include <cstdlib>

#include "support/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = aloft::test::fuzzSettingsInput(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "settings input: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
