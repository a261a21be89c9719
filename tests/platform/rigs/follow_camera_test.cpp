// The follow camera trails its target by facing, or by travel once switched, and stays out of the
// ground under it.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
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

// An aeroplane lifting off pulls its nose up steeply a few units over the runway: "behind along
// the facing" is then under the runway, and the camera must stay over it (before, it went 7 units
// into the ground and the view was black), while in open air it keeps its place.
TEST(FollowCamera, StaysOverTheGroundWhenTheNoseIsPulledUp) {
  struct Case {
    const char* name;
    float height;     // of the aeroplane over the runway's surface
    bool ground;      // whether the runway is there
    float expectedY;  // of the camera
  };
  const float behind = 26.0f * std::sin(glm::radians(40.0f));  // how far down the trail points
  for (const Case& c :
       {Case{"lifting off", 5.0f, true, 1.5f}, Case{"high up", 60.0f, true, 60.0f - behind + 4.5f},
        Case{"no ground", 5.0f, false, 5.0f - behind + 4.5f}}) {
    SCOPED_TRACE(c.name);
    World world;
    if (c.ground) {
      SceneObject& runway = world.createObject("Runway");
      runway.transform().setPosition({0, -1, 0});
      runway.addComponent<BoxCollider>().size = {400, 2, 2000};
    }
    SceneObject& plane = world.createObject("Plane");
    plane.transform().setPosition({0, c.height, 0});
    plane.transform().setEulerAngles({-40, 0, 0});  // nose up
    Rigidbody& body = plane.addComponent<Rigidbody>();
    body.useGravity = false;
    plane.addComponent<BoxCollider>().size = {10, 2, 8};  // its own body, looked through
    FollowCamera& camera = world.createObject("Camera").addComponent<FollowCamera>();
    camera.target = &plane;
    camera.distance = 26.0f;
    camera.height = 4.5f;
    camera.followSpeed = 0;
    world.runFrame(0.0);
    EXPECT_NEAR(camera.transform().position().y, c.expectedY, 0.05f);
  }
}

}  // namespace
}  // namespace aloft
