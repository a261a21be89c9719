// The world is solid where it shows: an aircraft flown into the ground, a hill or a building, at
// any speed it can reach and at 3x game speed, ends on the surface, never below or inside it; and
// the surface it meets is the drawn one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/game_meshes.h"
#include "missions/career_scene.h"
#include "platform/physics/physics.h"

namespace aloft::test {
namespace {

// The drawn ground of the Career scene: the terrain mesh's own triangles at the object's scale.
constexpr float kGroundWidth = 20000.0f, kGroundHeight = 4000.0f;
constexpr int kGroundCells = 128;

float drawnGround(float x, float z) {
  const float step = 1.0f / kGroundCells;
  const float u = (x / kGroundWidth + 0.5f) / step, w = (z / kGroundWidth + 0.5f) / step;
  const float ix = std::floor(u), iz = std::floor(w), fx = u - ix, fz = w - iz;
  auto at = [&](float cx, float cz) {
    return terrainHeight(-0.5f + cx * step, -0.5f + cz * step) * kGroundHeight;
  };
  const float a = at(ix, iz), b = at(ix + 1, iz), c = at(ix, iz + 1), d = at(ix + 1, iz + 1);
  if (fx + fz <= 1.0f) return a + fx * (b - a) + fz * (c - a);
  return d + (1.0f - fx) * (c - d) + (1.0f - fz) * (b - d);
}

// The highest point of the drawn ground within a few kilometres of the airfield.
glm::vec3 hillTop() {
  glm::vec3 best(0.0f);
  for (float x = -6000.0f; x <= 6000.0f; x += 100.0f)
    for (float z = -6000.0f; z <= 6000.0f; z += 100.0f)
      if (drawnGround(x, z) > best.y) best = {x, drawnGround(x, z), z};
  return best;
}

struct Dive {
  const char* into;
  float speed;  // units per second along the dive
  double timeScale;
};

class SolidWorld : public CareerScene, public ::testing::WithParamInterface<Dive> {};

TEST_F(CareerScene, TheGroundIsSolidWhereItIsDrawn) {
  play(0);
  Physics& physics = world.physics();
  for (float x = -9000.0f; x <= 9000.0f; x += 1137.0f)
    for (float z = -9000.0f; z <= 9000.0f; z += 1291.0f) {
      const auto hit = physics.raycast({x, 2000.0f, z}, {0.0f, -1.0f, 0.0f});
      ASSERT_TRUE(hit) << x << ", " << z;
      EXPECT_NEAR(hit->point.y, drawnGround(x, z), 0.05f) << x << ", " << z;
    }
}

TEST_P(SolidWorld, TheAircraftEndsOnTheSurfaceNeverBelowIt) {
  const Dive dive = GetParam();
  play(0);
  readyToFly();
  AeroplaneController* plane = aircraft();
  ASSERT_NE(plane, nullptr);
  Rigidbody& body = *plane->object().component<Rigidbody>();

  // Where it aims, the way it comes in, and how far it is outside the surface (below 0: inside).
  glm::vec3 target, heading;
  std::function<float(const glm::vec3&)> outside;
  const std::string into = dive.into;
  if (into == "ground") {
    target = {300.0f, 0.0f, 900.0f};
    heading = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));
    outside = [](const glm::vec3& p) { return p.y - drawnGround(p.x, p.z); };
  } else if (into == "hill") {
    target = hillTop() - glm::vec3(0.0f, 20.0f, 0.0f);
    heading = glm::normalize(glm::vec3(1.0f, -0.35f, 0.4f));
    outside = [](const glm::vec3& p) { return p.y - drawnGround(p.x, p.z); };
  } else {  // the control tower: a 14 x 34 x 14 block standing at (-70, 0, 60)
    target = {-70.0f, 20.0f, 60.0f};
    heading = glm::normalize(glm::vec3(-1.0f, -0.1f, 0.2f));
    outside = [](const glm::vec3& p) {
      return std::max({std::abs(p.x + 70.0f) - 7.0f, std::abs(p.z - 60.0f) - 7.0f, p.y - 34.0f});
    };
  }
  world.time().setTimeScale(dive.timeScale);
  body.setPosition(target - heading * (dive.speed * 0.5f));
  body.setRotation(glm::quatLookAt(-heading, glm::vec3(0.0f, 1.0f, 0.0f)));
  body.setVelocity(heading * dive.speed);
  frame();

  float closest = outside(body.position());
  for (int i = 0; i < 100; ++i) {
    frame();
    const float gap = outside(body.position());
    ASSERT_GT(gap, -0.05f) << dive.into << " at " << dive.speed << " u/s, frame " << i;
    closest = std::min(closest, gap);
  }
  // It did meet the surface (its centre within half its length of it), rather than turn away.
  EXPECT_LT(closest, 6.0f);
}

// Top speed: the fastest aircraft in a full-power dive with a booster stays well below 300 units
// per second; 600 is there for margin.
INSTANTIATE_TEST_SUITE_P(Dives, SolidWorld,
                         ::testing::Values(Dive{"ground", 60.0f, 1.0}, Dive{"ground", 300.0f, 1.0},
                                           Dive{"ground", 600.0f, 3.0}, Dive{"hill", 300.0f, 1.0},
                                           Dive{"hill", 600.0f, 3.0}, Dive{"building", 300.0f, 1.0},
                                           Dive{"building", 600.0f, 3.0}),
                         [](const auto& info) {
                           return std::string(info.param.into) + "_" +
                                  std::to_string(static_cast<int>(info.param.speed)) + "_x" +
                                  std::to_string(static_cast<int>(info.param.timeScale));
                         });

}  // namespace
}  // namespace aloft::test
