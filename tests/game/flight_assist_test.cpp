// The flight assist: levelling only when the stick is let go, the throttle raised once.

#include <gtest/gtest.h>

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "game/flight_assist.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"

namespace aloft::test {
namespace {

TEST(FlightAssist, LevellingWorksAgainstEachAngleWithinItsReach) {
  struct Case {
    float roll, pitch;      // radians: right wing low, nose below the horizon
    float rollIn, pitchIn;  // the inputs given
  };
  for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{0.25f, 0.0f, -0.3f, 0.0f},
                        Case{-0.25f, -0.25f, 0.3f, 0.3f}, Case{1.5f, 3.0f, -0.6f, -0.6f}}) {
    const glm::vec2 in = levellingInputs(c.roll, c.pitch);
    EXPECT_NEAR(in.x, c.rollIn, 1e-5f) << c.roll;
    EXPECT_NEAR(in.y, c.pitchIn, 1e-5f) << c.pitch;
  }
}

class AssistedFlight : public ::testing::Test {
 protected:
  AssistedFlight() {
    lever = &world.createObject("Button").addComponent<Button>();
    SceneObject& o = world.createObject("Plane");
    o.addComponent<BoxCollider>().size = {10, 1, 8};
    o.addComponent<Rigidbody>().useGravity = false;
    o.transform().setRotation(quatFromEuler({0, 0, -30}));  // banked
    o.addComponent<AeroplaneController>();
    controls = &o.addComponent<AeroplaneUserControl4Axis>();
    world.runFrame(0.05);  // a physics step measures the angles
    assist.choice = {true, true};
  }
  World world;
  Button* lever = nullptr;
  AeroplaneUserControl4Axis* controls = nullptr;
  FlightAssist assist{world};
};

TEST_F(AssistedFlight, LevelsOnlyAReleasedStick) {
  const float roll = world.findPath("/Plane")->component<AeroplaneController>()->RollAngle();
  ASSERT_NE(roll, 0.0f);
  assist.beforeFrame();
  EXPECT_FLOAT_EQ(world.input().axis("Mouse X"), levellingInputs(roll, 0.0f).x);

  world.input().setAxis("Mouse X", 0.0f);
  world.input().setAxis("Mouse Y", 0.4f);  // the pilot holds the nose down: hands off
  assist.beforeFrame();
  EXPECT_EQ(world.input().axis("Mouse X"), 0.0f);
  EXPECT_EQ(world.input().axis("Mouse Y"), 0.4f);

  assist.choice.levelling = false;
  world.input().setAxis("Mouse Y", 0.0f);
  assist.beforeFrame();
  EXPECT_EQ(world.input().axis("Mouse X"), 0.0f);
}

TEST_F(AssistedFlight, RaisesTheThrottleOnceWhenTheLeverCanBePressed) {
  lever->interactable = false;  // engine not started yet
  assist.beforeFrame();
  EXPECT_FALSE(controls->buttonPressed());
  lever->interactable = true;
  assist.beforeFrame();
  EXPECT_TRUE(controls->buttonPressed());
  lever->click();  // the pilot lowers it again
  assist.beforeFrame();
  EXPECT_FALSE(controls->buttonPressed()) << "the pilot's choice stands";
}

}  // namespace
}  // namespace aloft::test
