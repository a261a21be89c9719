// The follow camera trails its target by facing, or by travel once switched.

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/rigs/follow_camera.h"

namespace aloft {
namespace {

TEST(FollowCamera, TrailsTheFacingOrTheDirectionOfTravel) {
  World world;
  SceneObject& heli = world.createObject("Heli");
  Rigidbody& body = heli.addComponent<Rigidbody>();
  body.useGravity = false;
  FollowCamera& camera = world.createObject("Camera").addComponent<FollowCamera>();
  camera.target = &heli;
  camera.followSpeed = 0;  // snap, so the place is exact
  body.setVelocity({10, 0, 0});
  world.runFrame(0.0);
  EXPECT_NEAR(glm::distance(camera.transform().position(), glm::vec3(0, 2, -8)), 0.0f, 1e-4f);
  camera.setFollowVelocity(true);
  world.runFrame(0.0);
  EXPECT_NEAR(glm::distance(camera.transform().position(), glm::vec3(-8, 2, 0)), 0.0f, 1e-4f);
  EXPECT_GT(camera.transform().forward().x, 0.9f);  // looks at the target
}

}  // namespace
}  // namespace aloft
