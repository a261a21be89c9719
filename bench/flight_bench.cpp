// The flight step alone: time and heap allocations per Move (the count must read 0).

#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "flight/aeroplane_controller.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"

namespace {

using namespace aloft;

void moveAlone(benchmark::State& state) {
  World world;
  SceneObject& ground = world.createObject("Ground");
  ground.addComponent<BoxCollider>().size = {2000, 1, 2000};
  SceneObject& plane = world.createObject("Plane");
  plane.transform().setPosition({0, 200, 0});
  plane.addComponent<BoxCollider>().size = {10, 1, 8};
  Rigidbody& body = plane.addComponent<Rigidbody>();
  body.useGravity = false;
  AeroplaneController& aeroplane = plane.addComponent<AeroplaneController>();
  world.runFrame(0.02);
  body.setVelocity({5, 1, 80});
  // Move is called directly here, not from a running physics step, so the flag is set by hand and
  // stays set for all the calls.
  world.time().setInPhysicsStep(true);
  aeroplane.Move(0.3f, 0.0f, 0.1f, 1.0f, false);  // warm-up: first-use buffers
  // Read after the warm-up call, so its allocations are left out. The count covers the whole
  // process, other threads included.
  const long before = bench::allocationCount();
  long calls = 0;
  for (auto _ : state) {
    aeroplane.Move(0.3f, 0.0f, 0.1f, 1.0f, false);
    ++calls;
  }
  // The right-hand side is evaluated first, so the map entry made for this counter is not in the
  // count.
  state.counters["allocs_per_call"] =
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(calls);
}
BENCHMARK(moveAlone);

}  // namespace
