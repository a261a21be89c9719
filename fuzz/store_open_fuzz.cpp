// libFuzzer: the input is the progress store file, opened, written, flushed and opened again.
#include <cstdio>
#include <cstdlib>

#include "support/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = aloft::test::fuzzStoreInput(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "store input: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
