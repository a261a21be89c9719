// Every input the fuzzers found to fail, replayed through the same steps the harnesses take.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/fuzz_inputs.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `input` on every file of tests/data/fuzz/<target>; returns how many there were.
template <class Input>
int replay(const char* target, Input input) {
  const fs::path dir = fs::path(ALOFT_TEST_DATA) / "fuzz" / target;
  if (!fs::is_directory(dir)) return 0;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::vector<std::uint8_t> bytes = bytesOf(entry.path());
    EXPECT_EQ(input(bytes.data(), bytes.size()), "") << entry.path();
    ++count;
  }
  return count;
}

TEST(FuzzRegressions, EveryFoundInputIsReadOrRefusedCleanly) {
  int inputs = replay("scene_reader", [](const std::uint8_t* data, std::size_t size) {
    return fuzzSceneInput(data, size, ALOFT_ASSETS);
  });
  inputs += replay("settings_reader", fuzzSettingsInput);
  inputs += replay("store_open", fuzzStoreInput);
  EXPECT_GT(inputs, 0) << "the regression inputs in tests/data/fuzz are missing";
}

}  // namespace
}  // namespace aloft::test
