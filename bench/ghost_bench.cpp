// The best-run ghost's cost: frames of Career level 1 in steady flight with the level's ghost
// flying beside the player and without it (the same flight: the difference is the ghost's share
// of a frame, with its heap allocations per frame), and the track's lookup on its own.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/program.h"
#include "game/ghost_track.h"
#include "game/level_end.h"
#include "steady_flight.h"

namespace {

using namespace aloft;
namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(__FILE__).parent_path().parent_path();
const fs::path kFolder = fs::temp_directory_path() / "aloft-bench-ghost";

Options careerLevelOne(const fs::path& data) {
  Options options;
  options.headless = true;
  options.autopilot = true;
  options.startScene = "1st Mode";
  options.assets = (kSourceRoot / "assets").string();
  options.dataDir = data.string();
  options.logFile = (data / "aloft.log").string();
  options.storeSets = {{"currentlvlindex", "0"}};
  return options;
}

// A data folder whose level 1 has a best run (and so a ghost) kept, made once.
bool keepABestRun() {
  static const bool kept = [] {
    fs::remove_all(kFolder);
    Program program(careerLevelOne(kFolder / "with"));
    if (program.start() != 0) return false;
    for (int frame = 0; frame < 150 * 60 && levelEnd(program.world()) != LevelEnd::Won; ++frame)
      program.step();
    program.step();
    return fs::exists(kFolder / "with/runs/1st-Mode-1-best.ghost");
  }();
  return kept;
}

void steadyFramesWithGhost(benchmark::State& state) {
  const bool ghost = state.range(0) != 0;
  if (!keepABestRun()) {
    state.SkipWithError("no best run was kept");
    return;
  }
  const fs::path data = kFolder / (ghost ? "with" : "without");
  if (!ghost) fs::remove_all(data);
  Program program(careerLevelOne(data));
  if (program.start() != 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  bench::flyPastTheTakeOff(program);
  bench::measureSteadyFrames(state, program);
  state.counters["ghost_shown"] = program.world().find("Ghost") ? 1 : 0;
}
BENCHMARK(steadyFramesWithGhost)
    ->ArgName("ghost")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Two minutes of track, looked up at every frame's time.
void ghostTrackLookup(benchmark::State& state) {
  GhostTrack track;
  for (int i = 0; i < 1200; ++i)
    track.poses.push_back({i * 0.1f, {0.0f, 50.0f, i * 4.0f}, glm::quat(1, 0, 0, 0)});
  float time = 0.0f;
  for (auto _ : state) {
    time = time > 119.0f ? 0.0f : time + 1.0f / 60.0f;
    benchmark::DoNotOptimize(track.at(time));
  }
}
BENCHMARK(ghostTrackLookup)->Unit(benchmark::kNanosecond);

}  // namespace
