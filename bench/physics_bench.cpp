// A full physics step: the aircraft flying over a terrain through 300 trigger volumes.

#include <benchmark/benchmark.h>

#include <cmath>

#include "flight/aeroplane_controller.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/terrain_collider.h"

namespace {

using namespace aloft;

void stepWithAircraftTerrainAnd300Triggers(benchmark::State& state) {
  World world;
  SceneObject& land = world.createObject("Terrain");
  land.transform().setPosition({-2000, 0, -2000});
  TerrainCollider& terrain = land.addComponent<TerrainCollider>();
  terrain.size = {4000, 60, 4000};
  terrain.resolution = 129;
  terrain.heights.resize(129 * 129);
  // Row by row along x, 129 samples a row. The product of sine and cosine stays within -1 to 1, so
  // the heights stay within 0 to 1.
  for (int z = 0; z < 129; ++z)
    for (int x = 0; x < 129; ++x)
      terrain.heights[z * 129 + x] = 0.5f + 0.5f * std::sin(x * 0.2f) * std::cos(z * 0.15f);
  for (int i = 0; i < 300; ++i) {
    SceneObject& ring = world.createObject("Ring");
    ring.setTag("Checkpoint");
    // 20 columns by 15 rows; i / 20 is meant to be an integer division. x runs from -400 to 360
    // and z from -900 to 780, so the column at x = 0 lies on the aircraft's path.
    ring.transform().setPosition({(i % 20) * 40.0f - 400, 150, (i / 20) * 120.0f - 900});
    BoxCollider& volume = ring.addComponent<BoxCollider>();
    volume.size = {12, 12, 0.5f};
    volume.isTrigger = true;
  }
  SceneObject& plane = world.createObject("Plane");
  plane.transform().setPosition({0, 150, -1000});
  plane.addComponent<BoxCollider>().size = {10, 1, 8};
  Rigidbody& body = plane.addComponent<Rigidbody>();
  body.useGravity = false;
  AeroplaneController& aeroplane = plane.addComponent<AeroplaneController>();
  aeroplane.coinCooldown = 1e9f;  // the rings stay
  world.runFrame(0.02);
  Physics& physics = world.physics();
  for (auto _ : state) {
    // At 150 a second a 0.02 s step covers 3, so a pass from -1000 to 900 takes about 630 steps
    // before it starts over.
    if (plane.transform().position().z > 900) body.setPosition({0, 150, -1000});
    // Set anew before every step, so what Move and the simulation do to the speed does not build
    // up.
    body.setVelocity({0, 0, 150});
    // The step is driven by hand instead of through runFrame, which keeps the rest of a frame out
    // of the timing; the flag has to cover both Move and simulate.
    world.time().setInPhysicsStep(true);
    aeroplane.Move(0, 0, 0, 1, false);
    physics.simulate(0.02);
    world.time().setInPhysicsStep(false);
  }
}
BENCHMARK(stepWithAircraftTerrainAnd300Triggers)->Unit(benchmark::kMicrosecond);

}  // namespace
