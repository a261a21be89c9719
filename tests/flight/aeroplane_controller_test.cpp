// The flight model against its formulas, and a take-off from a runway with default tuning.

#include <gtest/gtest.h>

#include <cmath>

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/button.h"

namespace aloft {
namespace {

constexpr float kDt = 0.02f;
constexpr float kPi = 3.14159265f;

// An aircraft with no gravity, Move called by hand inside a physics step.
class FlightModel : public ::testing::Test {
 protected:
  FlightModel() {
    SceneObject& o = world.createObject("Plane");
    o.addComponent<BoxCollider>().size = {10, 1, 8};
    body = &o.addComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 0.1f;
    body->angularDrag = 0.05f;
    plane = &o.addComponent<AeroplaneController>();
    world.runFrame(kDt);  // initialise
  }
  // Runs Move once as the pilot controls would, inside a step, then the engine.
  void move(float roll, float pitch, float yaw, float throttle, bool brakes = false) {
    world.time().setInPhysicsStep(true);
    plane->Move(roll, pitch, yaw, throttle, brakes);
    world.time().setInPhysicsStep(false);
  }
  void pose(glm::vec3 eulerDegrees, glm::vec3 velocity) {
    body->setRotation(quatFromEuler(eulerDegrees));
    body->setVelocity(velocity);
  }

  World world;
  Rigidbody* body = nullptr;
  AeroplaneController* plane = nullptr;
};

TEST_F(FlightModel, InputsAreClampedAndThrottleMovesAtItsRate) {
  struct Case {
    float throttleInput, startThrottle, expectedThrottle;
  };
  // 0.3 per second at an input of ±1; inputs beyond 1 count as 1; 0 holds.
  for (const Case& c :
       {Case{1, 0, 0.3f * kDt}, Case{5, 0, 0.3f * kDt}, Case{-1, 0.5f, 0.5f - 0.3f * kDt},
        Case{0, 0.5f, 0.5f}, Case{-1, 0, 0}, Case{1, 1, 1}}) {
    World fresh;
    SceneObject& o = fresh.createObject("Plane");
    AeroplaneController& a = o.addComponent<AeroplaneController>();
    fresh.runFrame(kDt);
    fresh.time().setInPhysicsStep(true);
    while (a.Throttle() < c.startThrottle)
      a.Move(0, 0, 0, 1, false);
    const float before = a.Throttle();
    a.Move(3, -3, 2, c.throttleInput, false);
    EXPECT_NEAR(a.Throttle() - before, c.expectedThrottle - c.startThrottle, 2e-3f)
        << "input " << c.throttleInput;
    EXPECT_EQ(a.RollInput(), 1.0f);
    EXPECT_EQ(a.PitchInput(), -1.0f);
    EXPECT_EQ(a.YawInput(), 1.0f);
    EXPECT_EQ(a.ThrottleInput(), std::clamp(c.throttleInput, -1.0f, 1.0f));
    EXPECT_FLOAT_EQ(a.EnginePower(), a.Throttle() * 40.0f);
  }
}

TEST_F(FlightModel, ImmobilisedThrottleWindsDownWhateverTheInput) {
  for (int i = 0; i < 200; ++i)
    move(0, 0, 0, 1);
  const float high = plane->Throttle();
  plane->Immobilize();
  move(0, 0, 0, 1);
  EXPECT_EQ(plane->ThrottleInput(), -0.5f);
  EXPECT_NEAR(plane->Throttle(), high - 0.15f * kDt, 1e-5f);
  for (int i = 0; i < 340; ++i)  // 6.8 s
    move(0, 0, 0, 1);
  EXPECT_EQ(plane->Throttle(), 0.0f);
  plane->Reset();
  move(0, 0, 0, 1);
  EXPECT_GT(plane->Throttle(), 0.0f);
}

TEST_F(FlightModel, AnglesAndAutoLevelFollowTheSignConventions) {
  struct Case {
    glm::vec3 euler;    // degrees, Z then X then Y
    float roll, pitch;  // expected angles, radians
  };
  // Euler X positive lowers the nose; Euler Z positive raises the right wing.
  for (const Case& c : {Case{{0, 0, 0}, 0, 0}, Case{{20, 0, 0}, 0, 20 * kPi / 180},
                        Case{{0, 0, -30}, 30 * kPi / 180, 0}, Case{{0, 0, -90}, kPi / 2, 0},
                        Case{{-10, 45, 0}, 0, -10 * kPi / 180}}) {
    pose(c.euler, {0, 0, 0});
    move(0, 0, 0, 0);
    EXPECT_NEAR(plane->RollAngle(), c.roll, 1e-4f);
    EXPECT_NEAR(plane->PitchAngle(), c.pitch, 1e-4f);
    const float bank = std::sin(plane->RollAngle());
    EXPECT_NEAR(plane->RollInput(), -plane->RollAngle() * 0.2f, 1e-5f);
    EXPECT_NEAR(plane->PitchInput(), -plane->PitchAngle() * 0.2f - bank * bank * 0.5f, 1e-5f);
  }
  // A 90° bank with no pitch input: −0.5 − 0.2 × PitchAngle.
  pose({0, 0, -90}, {0, 0, 0});
  move(0, 0, 0, 0);
  EXPECT_NEAR(plane->PitchInput(), -0.5f - 0.2f * plane->PitchAngle(), 1e-5f);
  // Only exactly 0 levels: a tiny input is the pilot's.
  move(1e-6f, -1e-6f, 0, 0);
  EXPECT_EQ(plane->RollInput(), 1e-6f);
  EXPECT_EQ(plane->PitchInput(), -1e-6f);
}

TEST_F(FlightModel, NoseStraightUpKeepsTheLastAngles) {
  pose({0, 0, -30}, {0, 0, 0});
  move(0, 0, 0, 0);
  const float roll = plane->RollAngle(), pitch = plane->PitchAngle();
  body->setRotation(glm::quat(0.5f, -0.5f, 0.5f, 0.5f));  // nose exactly straight up
  ASSERT_EQ(plane->transform().forward(), glm::vec3(0, 1, 0));
  move(0, 0, 0, 0);
  EXPECT_EQ(plane->RollAngle(), roll);
  EXPECT_EQ(plane->PitchAngle(), pitch);
}

TEST_F(FlightModel, SpeedLiftAndDragAcrossTheEnvelope) {
  struct Case {
    glm::vec3 velocity;
    bool airBrakes;
    float forwardSpeed, drag, angularDrag;
  };
  // drag = (0.1 + |v| × 0.001) × 3 with air brakes; angular drag = 0.05 × ForwardSpeed.
  for (const Case& c :
       {Case{{0, 0, 0}, false, 0, 0.1f, 0}, Case{{0, 0, 100}, false, 100, 0.2f, 5},
        Case{{0, 0, 100}, true, 100, 0.6f, 5}, Case{{0, 0, -50}, false, 0, 0.15f, 0},
        Case{{30, 0, 40}, false, 40, 0.15f, 2}}) {
    pose({0, 0, 0}, c.velocity);
    move(0, 0, 0, 0, c.airBrakes);
    EXPECT_NEAR(plane->ForwardSpeed(), c.forwardSpeed, 1e-3f);
    EXPECT_NEAR(body->drag, c.drag, 1e-5f);
    EXPECT_NEAR(body->angularDrag, c.angularDrag, 1e-4f);
  }
}

// Lift = ForwardSpeed² × 0.002 × zeroLiftFactor × aeroFactor along velocity × right; measured as
// the vertical speed one step adds to a level aircraft of mass 1 with no thrust.
TEST_F(FlightModel, LiftGrowsWithSpeedAndFadesToNothingAt300) {
  struct Case {
    float speed, lift;
  };
  for (const Case& c : {Case{0, 0}, Case{100, 100 * 100 * 0.002f * (2.0f / 3.0f)},
                        Case{150, 150 * 150 * 0.002f * 0.5f}, Case{300, 0}, Case{400, 0}}) {
    body->drag = 0;
    pose({0, 0, 0}, {0, 0, c.speed});
    body->setAngularVelocity({0, 0, 0});
    move(1e-9f, 1e-9f, 0, 0);  // no auto-level torque
    world.physics().simulate(kDt);
    EXPECT_NEAR(body->velocity().y, c.lift * kDt, 1e-3f + 0.01f * c.lift * kDt)
        << "speed " << c.speed;
  }
  // Flying backwards: no lift, no control torque.
  pose({0, 0, 0}, {0, 0, -100});
  body->setAngularVelocity({0, 0, 0});
  move(1, 1, 1, 0);
  world.physics().simulate(kDt);
  EXPECT_NEAR(body->velocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-5f);
}

TEST_F(FlightModel, TheBlendBendsVelocityTowardsTheNose) {
  // Nose along +Z, moving at 45° between +Z and +X: aeroFactor 0.5, forward speed 50/√2·√2…
  const glm::vec3 v(50, 0, 50);
  pose({0, 0, 0}, v);
  move(1e-9f, 1e-9f, 0, 0);
  const float forward = 50.0f, aero = 0.5f;
  const float t = forward * aero * 0.02f * kDt;
  const glm::vec3 expected = v + (glm::vec3(0, 0, forward) - v) * t;
  EXPECT_NEAR(body->velocity().x, expected.x, 1e-3f);
  EXPECT_NEAR(body->velocity().z, expected.z, 1e-3f);
  // The nose turns towards the velocity: towards +X, a right turn.
  EXPECT_GT(plane->transform().forward().x, 0.0f);
  // At rest the step is skipped and a fresh aircraft has no control authority.
  World fresh;
  SceneObject& o = fresh.createObject("P");
  o.addComponent<BoxCollider>();
  Rigidbody& still = o.addComponent<Rigidbody>();
  still.useGravity = false;
  AeroplaneController& a = o.addComponent<AeroplaneController>();
  fresh.runFrame(kDt);
  fresh.time().setInPhysicsStep(true);
  a.Move(1, 1, 1, 1, false);
  fresh.physics().simulate(kDt);
  EXPECT_EQ(still.angularVelocity(), glm::vec3(0.0f));
}

TEST_F(FlightModel, RollAndPitchInputsTurnTheExpectedWay) {
  struct Case {
    float roll, pitch;
    float rollSign, pitchSign;  // of the angles after a second
  };
  for (const Case& c : {Case{1, 1e-9f, 1, 0}, Case{-1, 1e-9f, -1, 0}, Case{1e-9f, 1, 0, 1},
                        Case{1e-9f, -1, 0, -1}}) {
    pose({0, 0, 0}, {0, 0, 80});
    body->setAngularVelocity({0, 0, 0});
    for (int i = 0; i < 25; ++i) {
      move(c.roll, c.pitch, 0, 0);
      world.physics().simulate(kDt);
    }
    move(1e-9f, 1e-9f, 0, 0);
    if (c.rollSign != 0) {
      EXPECT_GT(plane->RollAngle() * c.rollSign, 0.05f) << c.roll;
    }
    if (c.pitchSign != 0) {
      EXPECT_GT(plane->PitchAngle() * c.pitchSign, 0.05f) << c.pitch;
    }
  }
}

TEST_F(FlightModel, AltitudeIsMeasuredFromTenUnitsDown) {
  SceneObject& ground = world.createObject("Ground");
  ground.addComponent<BoxCollider>().size = {1000, 1, 1000};
  ground.transform().setPosition({0, -0.5f, 0});
  struct Case {
    float height, altitude;
  };
  // Ground nearer than 10 units is not seen: the world height is reported instead.
  for (const Case& c : {Case{50, 50}, Case{10.5f, 10.5f}, Case{5, 5}, Case{-20, -20}}) {
    body->setPosition({0, c.height, 0});
    move(0, 0, 0, 0);
    EXPECT_NEAR(plane->Altitude(), c.altitude, 1e-3f) << c.height;
  }
  SceneObject& below = world.createObject("Deep");
  below.addComponent<BoxCollider>().size = {1000, 1, 1000};
  below.transform().setPosition({0, -100.5f, 0});
  body->setPosition({0, 5, 0});
  move(0, 0, 0, 0);
  EXPECT_NEAR(plane->Altitude(), 105.0f, 1e-3f);
}

// Default tuning, mass 1, on three wheels on a runway; one tap of the throttle button. It must
// leave the ground within 12 s and be 20 units up within 25 s.
TEST(TakeOff, OneTapOfTheThrottleLiftsADefaultAircraftOffTheRunway) {
  World world;
  SceneObject& runway = world.createObject("Runway");
  runway.transform().setPosition({0, -0.5f, 900});
  runway.addComponent<BoxCollider>().size = {60, 1, 2000};
  SceneObject& buttonObject = world.createObject("Button");
  Button& button = buttonObject.addComponent<Button>();

  SceneObject& plane = world.createObject("Plane");
  plane.transform().setPosition({0, 1.2f, 0});
  SceneObject& airframe = world.createObject("Airframe", &plane);
  airframe.addComponent<BoxCollider>().size = {10, 0.8f, 8};
  for (glm::vec3 at :
       {glm::vec3(0, -0.4f, 2.5f), glm::vec3(-1.5f, -0.4f, -1), glm::vec3(1.5f, -0.4f, -1)}) {
    SceneObject& wheel = world.createObject("Wheel", &plane);
    wheel.transform().setLocalPosition(at);
    wheel.addComponent<WheelCollider>();
  }
  Rigidbody& body = plane.addComponent<Rigidbody>();
  AeroplaneController& aeroplane = plane.addComponent<AeroplaneController>();
  plane.addComponent<AeroplaneUserControl4Axis>();

  for (int i = 0; i < 60; ++i)  // settle on the wheels
    world.runFrame(1.0 / 60.0);
  const float groundHeight = plane.transform().position().y;
  ASSERT_LT(groundHeight, 1.2f);
  button.click();

  double airborneAt = -1.0, climbedAt = -1.0;
  for (int frame = 0; frame < 60 * 25 && climbedAt < 0; ++frame) {
    world.runFrame(1.0 / 60.0);
    const double t = frame / 60.0;
    const float height = plane.transform().position().y - groundHeight;
    if (airborneAt < 0 && height > 2.0f) airborneAt = t;
    if (height > 20.0f) climbedAt = t;
  }
  RecordProperty("airborne_s", std::to_string(airborneAt));
  RecordProperty("climbed_s", std::to_string(climbedAt));
  EXPECT_GT(airborneAt, 0.0);
  EXPECT_LT(airborneAt, 12.0);
  EXPECT_GT(climbedAt, 0.0);
  EXPECT_GT(body.velocity().z, 60.0f);
  EXPECT_NEAR(aeroplane.Throttle(), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace aloft
