// Frame times in the window at 1280 x 720: simulation, drawing and UI, finished on the GPU, and
// the heap allocations per frame. The window fixture scene, and Career level 1 flown by the
// autopilot (intro fly-by, take-off, the first checkpoints). Needs a display; under CI run it
// inside xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "allocation_count.h"
#include "app/game_window.h"
#include "app/program.h"

namespace aloft {
namespace {

const std::filesystem::path kSourceRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path();

void measureFrames(benchmark::State& state, Options options) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY; run under xvfb-run");
    return;
  }
  setenv("ALSOFT_DRIVERS", "null", 0);
  std::filesystem::remove_all("/tmp/aloft-window-bench");
  options.dataDir = "/tmp/aloft-window-bench";
  options.logFile = "/tmp/aloft-window-bench/aloft.log";
  Program program(options);
  auto window = std::make_unique<GameWindow>(options, program.folders());
  window->setFixedFrameTime(1.0 / 60.0);
  program.useFrontend(std::move(window));
  if (program.start() != 0) {
    state.SkipWithError("the scene did not load or no window opened");
    return;
  }
  std::vector<double> milliseconds;
  milliseconds.reserve(static_cast<std::size_t>(state.max_iterations));
  long allocations = 0;  // by the frame thread: the game, the drawer, the driver's calls
  const long allocationsBefore = bench::allocationCount();
  for (auto _ : state) {
    const long allocationsAtStart = bench::threadAllocationCount();
    const auto start = std::chrono::steady_clock::now();
    program.step();
    glFinish();
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    program.frontend().show();
    allocations += bench::threadAllocationCount() - allocationsAtStart;
  }
  const double frames = static_cast<double>(milliseconds.size());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["other_threads_allocs_per_frame"] =
      static_cast<double>(bench::allocationCount() - allocationsBefore - allocations) / frames;
  std::sort(milliseconds.begin(), milliseconds.end());
  auto percentile = [&](double p) {
    return milliseconds[static_cast<std::size_t>(p * static_cast<double>(milliseconds.size() - 1))];
  };
  state.counters["p50_ms"] = percentile(0.5);
  state.counters["p95_ms"] = percentile(0.95);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["max_ms"] = milliseconds.back();
}

void WindowFrame(benchmark::State& state) {
  Options options;
  options.assets = (kSourceRoot / "tests" / "data" / "window").string();
  measureFrames(state, options);
}
BENCHMARK(WindowFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

// The argument is the render scale in percent: the scene drawn at that share of the pixels.
void CareerLevelOneFrame(benchmark::State& state) {
  Options options;
  options.assets = (kSourceRoot / "assets").string();
  options.startScene = "1st Mode";
  options.autopilot = true;
  options.storeSets = {{"currentlvlindex", "0"}};
  options.renderScale = static_cast<double>(state.range(0)) / 100.0;
  measureFrames(state, options);
}
BENCHMARK(CareerLevelOneFrame)->Unit(benchmark::kMillisecond)->Iterations(1500)->Arg(100)->Arg(50);

}  // namespace
}  // namespace aloft
