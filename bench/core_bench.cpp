// Frame cost of the runtime core: a large scene, many waiting routines, a large scene file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace {

using namespace aloft;

// Gives the scene work to do in both updates: a turn each frame and a counter bump in each physics
// step.
class Spinner : public Behaviour {
 public:
  void frame() override {
    // Scaling by the frame's time keeps the rate at 90 a second: a 1/60 s frame turns it by 1.5.
    transform().rotate({0.0f, 90.0f * static_cast<float>(world().time().deltaTime()), 0.0f});
  }
  void physicsStep() override { ++steps; }
  int steps = 0;
};

class Waiter : public Behaviour {
 public:
  // Never finishes, so a started routine is still waiting on the next frame however many frames
  // the benchmark runs.
  Routine loop() {
    for (;;)
      co_await nextFrame();
  }
};

void frameOfTenThousandObjects(benchmark::State& state) {
  World world;
  // 100 groups of 100 objects (the group and 99 children); every tenth object spins.
  for (int i = 0; i < 100; ++i) {
    SceneObject& group = world.createObject("Group");
    for (int j = 0; j < 100; ++j) {
      SceneObject& o = j == 0 ? group : world.createObject("Item", &group);
      // j = 0 is the group itself, so its 99 children are carried round with it. That makes 10
      // spinners a group, 1,000 in all.
      if (j % 10 == 0) o.addComponent<Spinner>();
    }
  }
  for (auto _ : state)
    world.runFrame(1.0 / 60.0);
  state.counters["behaviours"] = static_cast<double>(world.behaviours().size());
}
BENCHMARK(frameOfTenThousandObjects)->Unit(benchmark::kMicrosecond);

void resumeTenThousandRoutines(benchmark::State& state) {
  World world;
  SceneObject& o = world.createObject("Waiters");
  Waiter& waiter = o.addComponent<Waiter>();
  // All the routines belong to one component, so the scene itself adds next to nothing to the
  // frame.
  for (int i = 0; i < 10000; ++i)
    waiter.startRoutine(waiter.loop());
  for (auto _ : state)
    world.runFrame(1.0 / 60.0);
  state.counters["routines"] = static_cast<double>(world.routines().count());
}
BENCHMARK(resumeTenThousandRoutines)->Unit(benchmark::kMicrosecond);

void loadSceneOfFiveThousandObjects(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "aloft-bench-scene";
  fs::create_directories(dir);
  Json objects = Json::array();
  for (int i = 0; i < 50; ++i) {
    Json children = Json::array();
    for (int j = 0; j < 99; ++j)
      children.push_back({{"name", "Item " + std::to_string(j)},
                          {"position", {i, 0, j}},
                          {"rotation", {0, j, 0}}});
    objects.push_back({{"name", "Group " + std::to_string(i)}, {"children", children}});
  }
  // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
  // closes the file before the loop reads it.
  std::ofstream(dir / "big.json") << Json{{"format", 1}, {"objects", objects}}.dump(1);
  for (auto _ : state) {
    // A fresh world per iteration keeps loads from piling up; building it and tearing it down are
    // timed along with the load.
    World world;
    world.scenes().setAssets(dir);
    world.scenes().setBuildList({{"Big", 0, "big.json"}});
    if (!world.scenes().loadNow("Big").empty()) state.SkipWithError("load failed");
  }
  // 50 groups, each counted with its 99 children.
  state.counters["objects"] = 50 * 100;
}
BENCHMARK(loadSceneOfFiveThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
