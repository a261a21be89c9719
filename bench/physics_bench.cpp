// A full physics step: the aircraft flying over a terrain through 300 trigger volumes; and the
// aircraft's step beside more and more objects off its way (solids, resting kinematic bodies and
// volumes), which should cost it little more; the teardown of such a scene, which should grow in
// step with it; and the build of the ground's triangle surface, the quick way and the engine's own.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "flight/aeroplane_controller.h"
#include "game/game_meshes.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_surface.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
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

// One each of a solid block, a kinematic body at rest and a volume per copy, in rows far off the
// aircraft's way.
void placeIdleCopies(World& world, int copies) {
  for (int i = 0; i < copies; ++i) {
    const glm::vec3 at(5000.0f + 60.0f * (i % 50), 0.0f, 60.0f * (i / 50));
    SceneObject& block = world.createObject("Block");
    block.transform().setPosition(at);
    block.addComponent<BoxCollider>().size = {8, 8, 8};
    SceneObject& bomb = world.createObject("Bomb");
    bomb.transform().setPosition(at + glm::vec3(0, 20, 0));
    bomb.addComponent<SphereCollider>().radius = 5.0f;
    bomb.addComponent<Rigidbody>().isKinematic = true;
    SceneObject& ring = world.createObject("Ring");
    ring.transform().setPosition(at + glm::vec3(0, 40, 0));
    BoxCollider& volume = ring.addComponent<BoxCollider>();
    volume.size = {12, 12, 0.5f};
    volume.isTrigger = true;
  }
}

void stepBesideIdleObjects(benchmark::State& state) {
  World world;
  placeIdleCopies(world, static_cast<int>(state.range(0)));
  SceneObject& plane = world.createObject("Plane");
  plane.transform().setPosition({0, 150, -1000});
  plane.addComponent<BoxCollider>().size = {10, 1, 8};
  Rigidbody& body = plane.addComponent<Rigidbody>();
  body.useGravity = false;
  Physics& physics = world.physics();
  for (int i = 0; i < 10; ++i)  // the objects settle into the engine's rest
    world.runFrame(0.02);
  for (auto _ : state) {
    if (plane.transform().position().z > 900) body.setPosition({0, 150, -1000});
    body.setVelocity({0, 0, 150});
    physics.simulate(0.02);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(stepBesideIdleObjects)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// Clearing a scene of `copies` idle groups (a solid, a resting body and a volume each, plus the
// world's own lists): the time per object should not grow with their number.
void clearSceneOfIdleCopies(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>();
    placeIdleCopies(*world, copies);
    world->runFrame(0.02);
    state.ResumeTiming();
    world->clearScene();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(clearSceneOfIdleCopies)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void buildGroundSurface(benchmark::State& state) {
  MeshShapes shapes;
  addGameMeshes(shapes);
  const MeshData ground = buildMesh(shapes.shape("terrain"));
  const auto how = state.range(0) == 0 ? SurfaceBuild::Quick : SurfaceBuild::EngineOnly;
  for (auto _ : state)
    benchmark::DoNotOptimize(buildMeshSurface(ground, how));
  state.SetLabel(how == SurfaceBuild::Quick ? "quick" : "engine's own");
}
BENCHMARK(buildGroundSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
