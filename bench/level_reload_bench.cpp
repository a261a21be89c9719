// What live reload of an edited level costs: frames of Career level 1 in steady flight with the
// level's files watched and without (the same flight: the difference is the watch's share of a
// frame, a look at the files every quarter second included, with its heap allocations per
// frame), and the frame that reloads the level after an edit of one of its rings.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "steady_flight.h"

namespace {

using namespace aloft;
namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(__FILE__).parent_path().parent_path();
const fs::path kFolder = fs::temp_directory_path() / "aloft-bench-reload";

// A copy of the assets to edit, made once.
const fs::path& assetsCopy() {
  static const fs::path copy = [] {
    fs::remove_all(kFolder);
    fs::create_directories(kFolder);
    fs::copy(kSourceRoot / "assets", kFolder / "assets", fs::copy_options::recursive);
    return kFolder / "assets";
  }();
  return copy;
}

Options careerLevelOne(bool watched) {
  Options options;
  options.headless = true;
  options.autopilot = true;
  options.liveReload = watched;
  options.startScene = "1st Mode";
  options.assets = assetsCopy().string();
  options.dataDir = (kFolder / "data").string();
  options.logFile = (kFolder / "aloft.log").string();
  options.logLevel = "warning";
  options.storeSets = {{"currentlvlindex", "0"}};
  return options;
}

void steadyFramesWithLiveReload(benchmark::State& state) {
  const bool watched = state.range(0) != 0;
  Program program(careerLevelOne(watched));
  if (program.start() != 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  bench::flyPastTheTakeOff(program);
  bench::measureSteadyFrames(state, program);
}
BENCHMARK(steadyFramesWithLiveReload)
    ->ArgName("watched")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The frame in which an edited ring's level is read, checked and rebuilt around the aircraft.
void reloadInPlace(benchmark::State& state) {
  Program program(careerLevelOne(true));
  if (program.start() != 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  bench::flyPastTheTakeOff(program);
  const fs::path level = assetsCopy() / "prefabs/career/level01.json";
  std::ostringstream read;
  read << std::ifstream(level).rdbuf();
  const std::string original = read.str(), ring = "[137, 76, 2907]";
  int edits = 0;
  for (auto _ : state) {
    std::string text = original;
    text.replace(text.find(ring), ring.size(), edits++ % 2 ? "[137, 86, 2907]" : "[137, 96, 2907]");
    std::ofstream(level, std::ios::trunc) << text;
    const std::uint64_t rebuilds = program.world().replacements();
    double seconds = 0.0;
    for (int frame = 0; frame < 60 && program.world().replacements() == rebuilds; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      program.step();
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (program.world().replacements() == rebuilds) {
      state.SkipWithError("the edit was not reloaded");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::ofstream(level, std::ios::trunc) << original;
}
BENCHMARK(reloadInPlace)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
