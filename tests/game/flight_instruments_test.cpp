// The instruments in the real Career scene: hidden until the engine runs, then the read-outs follow
// the aircraft, the shadow lies under it and the guide arrow points at the next gate.

#include <gtest/gtest.h>

#include <cmath>

#include "flight/aeroplane_user_control_4axis.h"
#include "missions/career_scene.h"
#include "platform/ui/text.h"

namespace aloft::test {
namespace {

struct CareerInstruments : CareerScene {
  SceneObject* arrow() { return find("/Flight Markers/Guide Arrow"); }
  SceneObject* shadow() { return find("/Flight Markers/Ground Shadow"); }
  std::string text(const std::string& path) { return find(path)->component<Text>()->text; }
};

TEST_F(CareerInstruments, ReadOutsShadowAndArrowFollowTheFlight) {
  play(0);
  EXPECT_FALSE(arrow()->activeInHierarchy()) << "no markers before the engine runs";
  EXPECT_FALSE(shadow()->activeInHierarchy());
  readyToFly();
  ASSERT_TRUE(click("/Canvas/Flight Controls/Button"));  // throttle up
  wait(4.0);

  AeroplaneController* plane = aircraft();
  ASSERT_NE(plane, nullptr);
  const std::string panel = "/Canvas/Flight Controls/Instruments/";
  const float airspeed = glm::length(plane->object().component<Rigidbody>()->velocity());
  EXPECT_EQ(text(panel + "Speed/Value"), std::to_string(std::lround(airspeed * 1.35f)) + " km/h");
  EXPECT_NE(plane->ForwardSpeed(), 0.0f);
  const float lever = plane->object().component<AeroplaneUserControl4Axis>()->leverPosition();
  EXPECT_EQ(text(panel + "Throttle/Value"), std::to_string(std::lround(lever * 100)) + "%");

  // Still on the runway: the shadow is right under the aircraft, the height reads near zero.
  ASSERT_TRUE(shadow()->activeInHierarchy());
  const glm::vec3 at = plane->transform().position();
  const glm::vec3 mark = shadow()->transform().position();
  EXPECT_NEAR(mark.x, at.x, 0.01f);
  EXPECT_NEAR(mark.z, at.z, 0.01f);
  EXPECT_LT(mark.y, at.y);
  EXPECT_LT(std::stoi(text(panel + "Height/Value")), 5);

  ASSERT_TRUE(arrow()->activeInHierarchy());
  const glm::vec3 ring = find("/Levels/Level 1/Route/Ring 1")->transform().position();
  const glm::vec3 towards = glm::normalize(ring - arrow()->transform().position());
  EXPECT_GT(glm::dot(arrow()->transform().forward(), towards), 0.999f);

  // Past the first ring the arrow turns to the second.
  flyInto("/Levels/Level 1/Route/Ring 1");
  const glm::vec3 second = find("/Levels/Level 1/Route/Ring 2")->transform().position();
  ASSERT_TRUE(arrow()->activeInHierarchy());
  EXPECT_GT(glm::dot(arrow()->transform().forward(),
                     glm::normalize(second - arrow()->transform().position())),
            0.999f);
}

}  // namespace
}  // namespace aloft::test
