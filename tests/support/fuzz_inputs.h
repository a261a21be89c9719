#pragma once
// What one fuzzing input does to each reader: the libFuzzer harnesses in fuzz/ call these, and so
// do the normal tests for every input the fuzzers ever found to fail (tests/data/fuzz/<target>/).
// Each returns "" when the input was handled as it should be (read, or refused with a message),
// or what went wrong.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace aloft::test {

// The input as a scene file beside the game's own prefabs, loaded and run for a frame when valid.
std::string fuzzSceneInput(const std::uint8_t* data, std::size_t size,
                           const std::filesystem::path& assets);
// The input as the player's settings file over the shipped ones, and as the player's preferences.
std::string fuzzSettingsInput(const std::uint8_t* data, std::size_t size);
// The input as the progress store file: opening keeps a store, a write survives a flush and a
// reopening.
std::string fuzzStoreInput(const std::uint8_t* data, std::size_t size);

}  // namespace aloft::test
