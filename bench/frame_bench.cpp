// Whole frames: a Career level flown headless by the autopilot (the ratio of game time to the
// time it takes), frames over many trigger volumes at shallow and deep nesting (the cost must not
// grow with the depth), and heap allocations per frame of steady flight (must read 0).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "allocation_count.h"
#include "app/program.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace {

using namespace aloft;

const std::filesystem::path kSourceRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path();
constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevelSeconds = 80;  // of game time: the intro, take-off, the course and the win

Options careerLevel(int level) {
  Options options;
  options.headless = true;
  options.autopilot = true;
  options.startScene = "1st Mode";
  options.assets = (kSourceRoot / "assets").string();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "aloft-bench-frames";
  std::filesystem::remove_all(folder);
  options.dataDir = folder.string();
  options.logFile = (folder / "aloft.log").string();
  options.storeSets = {{"currentlvlindex", std::to_string(level - 1)}};
  return options;
}

void careerLevelRealTime(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Program program(careerLevel(level));
    if (program.start() != 0) {
      state.SkipWithError("the program did not start");
      return;
    }
    // Only the frames count: not the start-up, nor the tear-down.
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kLevelSeconds * 60; ++frame)
      program.step();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["realtime_ratio"] =
      benchmark::Counter(kLevelSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(careerLevelRealTime)
    ->Arg(1)
    ->Arg(8)
    ->Arg(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// `count` trigger volumes in a grid, all under one chain of `depth` ancestors, and a body flying
// low over them, back to the start every two seconds.
void triggerFrames(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int depth = static_cast<int>(state.range(1));
  World world;
  SceneObject* parent = nullptr;
  for (int level = 0; level < depth; ++level) {
    parent = &world.createObject("Level " + std::to_string(level), parent);
    parent->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  }
  for (int i = 0; i < count; ++i) {
    SceneObject& gate = world.createObject("Gate", parent);
    gate.transform().setPosition({(i % 100) * 20.0f, 50.0f, (i / 100) * 20.0f});
    BoxCollider& box = gate.addComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {4, 4, 4};
  }
  SceneObject& plane = world.createObject("Plane");
  plane.transform().setPosition({0, 50, -10});
  plane.addComponent<BoxCollider>().size = {2, 1, 2};
  Rigidbody& body = plane.addComponent<Rigidbody>();
  body.useGravity = false;
  world.runFrame(kFrame);
  long frames = 0;
  for (auto _ : state) {
    if (++frames % 120 == 0) body.setPosition({0, 50, -10});
    body.setVelocity({0, 0, 30});
    world.runFrame(kFrame);
  }
  state.counters["realtime_ratio"] =
      benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(triggerFrames)
    ->ArgNames({"triggers", "depth"})
    ->ArgsProduct({{100, 1000, 10000}, {1, 32}})
    ->Unit(benchmark::kMicrosecond);

// Career level 1 once the aircraft is up and flying the course, its pickups included: heap
// allocations the frame thread made per frame (must read 0), how many frames allocated at all,
// and what the other threads allocated meanwhile (the store's writer, committing the coin writes
// off the frame). Two stretches: the first checkpoints, and the course up to just before the
// finish. The player has coins already: the very first write of a key adds it to the store's
// table, once in the life of a profile, not once a flight.
void allocationsPerSteadyFrame(benchmark::State& state) {
  Options options = careerLevel(1);
  options.storeSets.emplace_back(keys::kCoinCount, "100");
  Program program(options);
  if (program.start() != 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  for (int frame = 0; frame < 25 * 60; ++frame)  // the intro, take-off and climb
    program.step();
  const long before = bench::threadAllocationCount();
  const long beforeAll = bench::allocationCount();
  const int coinsBefore = program.world().store().readInt(keys::kCoinCount);
  long frames = 0;
  long framesThatAllocated = 0;
  for (auto _ : state) {
    const long start = bench::threadAllocationCount();
    program.step();
    ++frames;
    framesThatAllocated += bench::threadAllocationCount() != start ? 1 : 0;
  }
  const long allocations = bench::threadAllocationCount() - before;
  const auto perFrame = [frames](long count) {
    return static_cast<double>(count) / static_cast<double>(frames);
  };
  state.counters["allocs_per_frame"] = perFrame(allocations);
  state.counters["frames_allocating"] = static_cast<double>(framesThatAllocated);
  state.counters["other_threads_allocs_per_frame"] =
      perFrame(bench::allocationCount() - beforeAll - allocations);
  state.counters["coins_picked_up"] =
      program.world().store().readInt(keys::kCoinCount) - coinsBefore;
}
BENCHMARK(allocationsPerSteadyFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(allocationsPerSteadyFrame)->Iterations(1150)->Unit(benchmark::kMicrosecond);

}  // namespace
