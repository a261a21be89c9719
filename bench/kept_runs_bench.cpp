// What keeping a run costs at a level's end besides its rename: reading a full runs folder (every
// level of the three modes and the twenty lessons with its best and last five) and choosing what
// goes over the limits; the level's list opens with the same read.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/kept_run_files.h"

namespace {

using namespace aloft;
namespace fs = std::filesystem;

constexpr int kLevels = 15 + 16 + 10 + 20;
constexpr int kRunsPerLevel = 6;  // one past the five kept: the sixth is dropped

fs::path fullFolder() {
  const fs::path folder =
      fs::temp_directory_path() / ("aloft-bench-kept-runs-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string run(1024, 'x');  // the limits drop by count here, not by bytes
  for (int level = 0; level < kLevels; ++level) {
    const std::string name = "Mode-" + std::to_string(level + 1);
    std::ofstream(folder / (name + "-best.replay")) << run;
    for (int n = 1; n <= kRunsPerLevel; ++n)
      std::ofstream(folder / keptRunFileName(name, n, n % 2 == 0, 40.0, 25, 1'800'000'000 + n))
          << run;
  }
  return folder;
}

void keptRunsAtALevelsEnd(benchmark::State& state) {
  const fs::path folder = fullFolder();
  const std::string newest =
      keptRunFileName("Mode-1", kRunsPerLevel, true, 40.0, 25, 1'800'000'000 + kRunsPerLevel);
  std::size_t dropped = 0;
  for (auto _ : state) {
    const std::vector<KeptRunFile> all = listKeptRuns(folder);
    dropped = runsOverLimits(all, KeptRunLimits{}, newest).size();
    benchmark::DoNotOptimize(dropped);
  }
  state.counters["files"] = static_cast<double>(kLevels * kRunsPerLevel);
  state.counters["dropped"] = static_cast<double>(dropped);
  fs::remove_all(folder);
}
BENCHMARK(keptRunsAtALevelsEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
