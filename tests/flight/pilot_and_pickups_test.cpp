// The throttle lever, the pickups and coin counter, the camera shake and the orbit.

#include <gtest/gtest.h>

#include "flight/aeroplane_controller.h"
#include "flight/aeroplane_user_control_4axis.h"
#include "flight/auto_rotate_camera.h"
#include "flight/camera_shake.h"
#include "flight/camera_shake_call.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

namespace aloft {
namespace {

// Checks the pilot's lever and input axes, the trigger volumes that pay coins or boost the engine,
// and two camera behaviours. The aircraft tests share one fixture holding a weightless aircraft,
// its controls and a throttle button; tests act on input, the button or the body, step whole
// frames, then read the result from the component, the store or the scene. Frames are given in
// real seconds, while the behaviours count scaled game time, so several tests change the time
// scale to tell the two clocks apart.
constexpr double kFrame = 1.0 / 60.0;

// The button is never handed to the controls, yet a click moves the lever, so the controls find it
// in the world themselves. The frame that ends the constructor initialises the components before a
// test touches them.
class Pilot : public ::testing::Test {
 protected:
  Pilot() {
    button = &world.createObject("Button").addComponent<Button>();
    SceneObject& o = world.createObject("Plane");
    o.addComponent<SphereCollider>();
    body = &o.addComponent<Rigidbody>();
    body->useGravity = false;
    plane = &o.addComponent<AeroplaneController>();
    controls = &o.addComponent<AeroplaneUserControl4Axis>();
    world.runFrame(kFrame);
  }
  // Seconds are real time, rounded to the nearest whole frame: 0.25 gives 15 frames. The game
  // clock advances by this times the time scale.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
      world.runFrame(kFrame);
  }
  World world;
  Button* button = nullptr;
  Rigidbody* body = nullptr;
  AeroplaneController* plane = nullptr;
  AeroplaneUserControl4Axis* controls = nullptr;
};

TEST_F(Pilot, TheLeverTakesOneSecondOfGameTimeEachWay) {
  for (double scale : {1.0, 2.0}) {
    world.time().setTimeScale(scale);
    button->click();
    // One frame short of half the real time: 29 frames at scale 1, 14 at scale 2. The next run
    // brings the totals to 61 and 31, just over one second of game time, so the lever must have
    // reached its end.
    run(0.5 / scale - kFrame);
    EXPECT_LT(controls->leverPosition(), 1.0f) << scale;
    run(0.5 / scale + 2 * kFrame);
    EXPECT_EQ(controls->leverPosition(), 1.0f) << scale;
    button->click();
    run(1.0 / scale + 2 * kFrame);
    EXPECT_EQ(controls->leverPosition(), 0.0f) << scale;
  }
  // A tap while moving reverses from where the lever is.
  world.time().setTimeScale(1.0);
  button->click();
  run(0.5);
  const float midway = controls->leverPosition();
  button->click();
  run(0.25);
  // From about 0.5, 15 frames back leave about 0.25. The tolerance of 0.03 covers nearly two
  // frames of lever travel at 1/60 each.
  EXPECT_NEAR(controls->leverPosition(), midway - 0.25f, 0.03f);
}

TEST_F(Pilot, AxesAndAirBrakesReachTheFlightModelEveryStep) {
  Input& input = world.input();
  input.setAxis("Mouse X", 0.5f);
  input.setAxis("Mouse Y", -0.25f);
  // Out of range on purpose: the flight model must report it clamped to 1.
  input.setAxis("Horizontal", 2.0f);
  input.setButton("Fire1", true);
  body->setVelocity({0, 0, 100});
  world.runFrame(0.02);
  EXPECT_EQ(plane->RollInput(), 0.5f);
  EXPECT_EQ(plane->PitchInput(), -0.25f);
  EXPECT_EQ(plane->YawInput(), 1.0f);
  EXPECT_TRUE(plane->AirBrakes());
  // Saved now because the next step overwrites the drag. Speed hardly changes between the two
  // frames, so the readings differ only by the air brakes' factor of 3.
  const float braked = body->drag;
  input.setButton("Fire1", false);
  world.runFrame(0.02);
  EXPECT_NEAR(braked, 3.0f * body->drag, 0.01f);
  // The lever position is a rate: lever at 0 holds the aircraft's throttle.
  EXPECT_EQ(plane->ThrottleInput(), 0.0f);
}

class Pickups : public Pilot {
 protected:
  SceneObject& volume(const std::string& tag, float z) {
    SceneObject& v = world.createObject(tag + "Volume");
    v.setTag(tag);
    v.transform().setPosition({0, 0, z});
    BoxCollider& c = v.addComponent<BoxCollider>();
    c.size = {4, 4, 0.5f};
    c.isTrigger = true;
    return v;
  }
  // Two frames, one inside the volume and one 5 units past it. The box reaches only 0.25 either
  // side of its z, so a later pass over the same volume counts as a new entry.
  void flyThrough(float z) {
    body->setPosition({0, 0, z});
    world.runFrame(0.02);
    body->setPosition({0, 0, z + 5});
    world.runFrame(0.02);
  }
};

TEST_F(Pickups, CheckpointsPayOncePerCooldownOnTheGameClock) {
  SceneObject& confetti = world.createObject("Confetti");
  confetti.setActive(false);
  plane->confetti = &confetti;
  world.store().writeInt("CoinCount", 100);
  SceneObject& first = volume("Checkpoint", 10);
  // A Ref turns false once its object is destroyed, which lets the test watch the checkpoint go
  // without holding a dangling pointer.
  Ref<SceneObject> second = &volume("Checkpoint", 20);
  world.time().setTimeScale(2.0);
  run(1.0);  // the game clock is past the first cooldown
  flyThrough(10);
  // One checkpoint pays 25: 100 becomes 125, and the next paid one makes 150.
  EXPECT_EQ(world.store().readInt("CoinCount"), 125);
  EXPECT_TRUE(confetti.activeSelf());
  (void)first;
  flyThrough(20);  // 0.04 s of game time later: no pay, stays
  EXPECT_EQ(world.store().readInt("CoinCount"), 125);
  ASSERT_TRUE(second);
  run(0.25 / 2 + 0.1);  // 0.25 s of real time is 0.5 s of game time at scale 2
  flyThrough(20);
  EXPECT_EQ(world.store().readInt("CoinCount"), 150);
  run(0.05);
  EXPECT_FALSE(second);
  run(0.75);  // confetti hides 1.5 s of game time after the first paid checkpoint
  EXPECT_FALSE(confetti.activeSelf());
}

TEST_F(Pickups, AwardsAddToTheStoredBalanceAsItStandsNow) {
  world.store().writeInt("CoinCount", 10);
  plane->CoinsCollectionFunc();
  EXPECT_EQ(plane->coinCount, 60);
  world.store().writeInt("CoinCount", 500);  // the double-coins reward paid meanwhile
  plane->CoinsCollectionFunc();
  // 500 + 50. Adding to the remembered coinCount of 60 would give 110 and wipe out the coins paid
  // in between.
  EXPECT_EQ(world.store().readInt("CoinCount"), 550);
  EXPECT_EQ(plane->coinCount, 550);
}

TEST_F(Pickups, OverlappingBoostsEndThreeSecondsAfterTheFirst) {
  SceneObject& boost = world.createObject("Boost");
  boost.setActive(false);
  plane->particleBoost = &boost;
  // Neither the boosted 80 nor the normal 40, so the checks below show that the boost sets fixed
  // values: doubling would give 110, and restoring the earlier power would give 55.
  plane->m_MaxEnginePower = 55;
  volume("booster", 10);
  volume("booster", 30);
  flyThrough(10);
  EXPECT_EQ(plane->MaxEnginePower(), 80.0f);
  EXPECT_TRUE(boost.activeSelf());
  run(2.0);
  flyThrough(30);
  // Now just over 3 s since the first booster but only about 1 s since the second, so a boost
  // extended by the second would still be running.
  run(1.0);
  EXPECT_EQ(plane->MaxEnginePower(), 40.0f);  // the first routine ended the boost
  EXPECT_FALSE(boost.activeSelf());
}

TEST(CameraHelpers, ShakeJittersAroundTheDepthAndReturns) {
  World world;
  SceneObject& camera = world.createObject("Camera");
  camera.transform().setLocalPosition({3, 4, -10});
  CameraShake& shake = camera.addComponent<CameraShake>();
  EXPECT_EQ(live<CameraShake>(world), &shake);
  world.createObject("Effect").addComponent<CameraShakeCall>();  // 3 s at 0.4
  world.runFrame(kFrame);
  const glm::vec3 p = camera.transform().localPosition();
  // The shake centres x and y on zero, not on the resting 3 and 4, which would leave them at 2.6
  // or more. Only the depth is kept.
  EXPECT_LE(std::abs(p.x), 0.4f);
  EXPECT_LE(std::abs(p.y), 0.4f);
  EXPECT_EQ(p.z, -10.0f);
  world.time().setTimeScale(0.0);  // keeps jittering, never ends
  // 400 frames are about 6.7 s of real time, more than twice the shake's 3 s, so a timer on the
  // real clock would have ended it.
  for (int i = 0; i < 400; ++i)
    world.runFrame(kFrame);
  EXPECT_NE(camera.transform().localPosition(), glm::vec3(3, 4, -10));
  world.time().setTimeScale(1.0);
  for (int i = 0; i < 200; ++i)
    world.runFrame(kFrame);
  EXPECT_EQ(camera.transform().localPosition(), glm::vec3(3, 4, -10));
  // A shake of zero length must leave the camera in place straight after the call, with no frame
  // run.
  shake.ShakeCallFunc(0.0f, 1.0f);
  EXPECT_EQ(camera.transform().localPosition(), glm::vec3(3, 4, -10));
  world.destroy(camera);
  world.runFrame(kFrame);
  EXPECT_FALSE(live<CameraShake>(world));
}

TEST(CameraHelpers, TheOrbitTurnsOnceEveryTwelveSeconds) {
  World world;
  SceneObject& target = world.createObject("Target");
  target.transform().setPosition({5, 0, 5});
  SceneObject& rigObject = world.createObject("Rig");
  CameraRig& rig = rigObject.addComponent<CameraRig>();
  rig.target = &target;
  rigObject.addComponent<OrbitalFollow>();
  AutoRotateCamera& rotator = world.createObject("Rotator").addComponent<AutoRotateCamera>();
  rotator.virtualCamera = &rig;
  // A frame of zero length places the rig on its orbit without turning it, so the start position
  // is a true zero angle.
  world.runFrame(0.0);
  const glm::vec3 start = rigObject.transform().position();
  for (int i = 0; i < 300; ++i)  // 3 s: a quarter turn
    world.runFrame(0.01);
  // A quarter turn moves the rig by the radius times √2. The 900 frames after it complete 12 s,
  // which must bring it back to the start.
  EXPECT_GT(glm::distance(rigObject.transform().position(), start), 10.0f);
  for (int i = 0; i < 900; ++i)
    world.runFrame(0.01);
  EXPECT_NEAR(glm::distance(rigObject.transform().position(), start), 0.0f, 0.05f);
  world.time().setTimeScale(0.0);
  const float value = rigObject.component<OrbitalFollow>()->axisValue;
  world.runFrame(0.5);
  EXPECT_EQ(rigObject.component<OrbitalFollow>()->axisValue, value);
}

}  // namespace
}  // namespace aloft
