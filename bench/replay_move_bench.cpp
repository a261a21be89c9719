// What moving a watched replay back costs: the recorded Career flight (tests/data/replays), paused
// at its last frame, moved back to a share of it. Moving back plays the recording again from its
// start without drawing, so the cost grows with how far in the target lies; the counter says how
// many seconds of the recording that replays in a second.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/frontend.h"
#include "app/program.h"

namespace {

using namespace aloft;
namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(__FILE__).parent_path().parent_path();
const fs::path kFolder = fs::temp_directory_path() / "aloft-bench-replay-move";

// Shows frames, so the replay is watched, and draws nothing.
class ViewOnly : public Frontend {
 public:
  std::optional<double> beginFrame(World&) override { return 1.0 / 60.0; }
  std::optional<glm::vec2> viewPixels() const override { return glm::vec2(1280.0f, 720.0f); }
};

void moveBackFromTheEnd(benchmark::State& state) {
  const float share = static_cast<float>(state.range(0)) / 100.0f;
  Options options;
  options.headless = true;
  options.assets = (kSourceRoot / "assets").string();
  options.dataDir = kFolder.string();
  options.logFile = (kFolder / "aloft.log").string();
  options.logLevel = "warning";
  options.replay = (kSourceRoot / "tests/data/replays/career.replay").string();
  Program program(options);
  program.useFrontend(std::make_unique<ViewOnly>());
  if (program.start() != 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  ReplayControls& controls = program.watchControls();
  controls.press(ReplayKey::Pause);
  double replayed = 0.0;  // recorded seconds played to reach the targets
  for (auto _ : state) {
    state.PauseTiming();
    controls.moveToShare(1.0f);  // its last frame
    program.step();
    state.ResumeTiming();
    controls.moveToShare(share);
    program.step();
    replayed += controls.timeline().secondsAt(program.replayPlayer()->frame());
  }
  state.counters["recorded_s_per_s"] = benchmark::Counter(replayed, benchmark::Counter::kIsRate);
  state.counters["to_s"] = controls.timeline().secondsAt(program.replayPlayer()->frame());
}
BENCHMARK(moveBackFromTheEnd)
    ->ArgName("percent")
    ->Arg(5)
    ->Arg(50)
    ->Arg(95)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
