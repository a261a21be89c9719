// libFuzzer: the input is a scene file read beside the game's own prefabs.
#include <cstdio>
#include <cstdlib>

#include "support/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = aloft::test::fuzzSceneInput(data, size, ALOFT_ASSETS);
  if (!problem.empty()) {
    std::fprintf(stderr, "scene input: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
