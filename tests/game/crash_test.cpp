// A crash counts: a hard impact with the ground or a building ends the level through the mode's
// own fail, once, with the explosion where it hit; a touchdown on the wheels at a sane sink rate
// and a gentle scrape do not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/crash_sensor.h"
#include "missions/mode_manager.h"
#include "missions/rescue_scene.h"
#include "missions/running_mode.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/device/device.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/wheel_collider.h"

namespace aloft::test {
namespace {

struct Mode {
  const char* scene;
  const char* indexKey;
  const char* failEvent;  // of level 1
};

const Mode kModes[] = {
    {"1st Mode", "currentlvlindex", "Fail_Career_1"},
    {"2ndMode", "currentlvlindex2", "Fail_Survival_1"},
    {"3rdMode", "currentlvlindex3", "Fail_Rescue_1"},
};

// How the aircraft meets the flat ground ahead of its start.
struct Touch {
  const char* name;
  float height;        // of its lowest point (a wheel, a skid, the airframe) above the ground
  glm::vec3 velocity;  // units per second
  bool inverted;       // upside down: the airframe touches, not the wheels
  bool crash;
};

const Touch kTouches[] = {
    {"nose first into the ground", 30.0f, {0.0f, -45.0f, 30.0f}, false, true},
    {"a touchdown", 0.2f, {0.0f, -2.0f, 30.0f}, false, false},
    {"a touchdown far too fast", 0.2f, {0.0f, -14.0f, 30.0f}, false, true},
    {"a gentle scrape upside down", 0.2f, {0.0f, -1.0f, 30.0f}, true, false},
};

struct Crashes : RescueScene, ::testing::WithParamInterface<Mode> {
  const Mode& mode = GetParam();

  ModeManager::Screens screens() { return runningMode(world)->screens(); }

  // Loads level 1 and waits until the player flies it.
  void flying() {
    store.writeInt(mode.indexKey, 0);
    ASSERT_EQ(world.scenes().loadNow(mode.scene), "");
    ads.send(ads.initialised, AdServiceConfiguration{});
    frame();
    if (std::string(mode.scene) == "3rdMode") {
      RescueScene::flying();
      return;
    }
    ASSERT_TRUE(runUntil([this] { return on(screens().objectivePanel); }, 15.0));
    ASSERT_TRUE(click("/Canvas/Objective Panel/Close"));
    ASSERT_TRUE(click("/Canvas/Start Engine"));
    ASSERT_TRUE(runUntil([this] { return on(screens().flightControls); }, 2.0));
  }

  Rigidbody* body() {
    for (Behaviour* b : world.behaviours())
      if (auto* sensor = dynamic_cast<CrashSensor*>(b); sensor && sensor->isActiveAndEnabled())
        if (auto* rigid = sensor->object().component<Rigidbody>(); rigid && !rigid->isKinematic)
          return rigid;
    return nullptr;
  }

  // How far the aircraft's lowest point (its airframe's box, or a wheel at full reach) lies
  // below its centre as it is turned now.
  static float lowestBelowCentre(const Rigidbody& body) {
    const SceneObject& aircraft = body.object();
    const glm::vec3 centre = aircraft.transform().position();
    float lowest = 0.0f;
    for (const auto& part : aircraft.components())
      if (const auto* box = dynamic_cast<const BoxCollider*>(part.get()); box && !box->isTrigger)
        for (int corner = 0; corner < 8; ++corner) {
          const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
          const glm::vec3 p =
              aircraft.transform().transformPoint(box->center + sign * box->size * 0.5f);
          lowest = std::min(lowest, p.y - centre.y);
        }
    std::vector<WheelCollider*> wheels;
    aircraft.componentsInChildren(wheels);
    if (aircraft.transform().up().y > 0.0f)
      for (const WheelCollider* wheel : wheels) {
        const glm::vec3 p = wheel->transform().transformPoint(wheel->center);
        lowest = std::min(lowest, p.y - wheel->radius - wheel->suspensionDistance - centre.y);
      }
    return lowest;
  }
};

TEST_P(Crashes, AHardImpactFailsTheLevelOnceAndALandingOrAScrapeDoesNot) {
  for (const Touch& touch : kTouches) {
    SCOPED_TRACE(touch.name);
    analytics.events.clear();
    flying();
    ASSERT_NE(body(), nullptr) << "no aircraft is flown";
    Rigidbody& flown = *body();
    // Open ground a little ahead of where it starts.
    const glm::vec3 spot = flown.position() + glm::vec3(60.0f, 0.0f, 150.0f);
    const auto hit = world.physics().raycast({spot.x, 1000.0f, spot.z}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    const glm::vec3 ground = hit->point;
    const glm::quat upright = glm::quatLookAt(glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    flown.setRotation(touch.inverted ? upright * glm::angleAxis(3.14159f, glm::vec3(0, 0, 1))
                                     : upright);
    flown.setPosition(ground + glm::vec3(0.0f, 100.0f, 0.0f));
    flown.setPosition(ground + glm::vec3(0.0f, touch.height - lowestBelowCentre(flown), 0.0f));
    flown.setVelocity(touch.velocity);
    flown.setAngularVelocity(glm::vec3(0.0f));
    wait(1.5);
    const float clockAtImpact = live<Timer>(world) ? live<Timer>(world)->timeSpent : 0.0f;
    wait(8.0);
    EXPECT_EQ(on(screens().failPanel), touch.crash);
    EXPECT_EQ(analytics.count(mode.failEvent), touch.crash ? 1u : 0u);
    if (!touch.crash) continue;
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0) << "the game stops behind the fail panel";
    EXPECT_FALSE(on(screens().flightControls));
    if (live<Timer>(world)) {
      EXPECT_LT(live<Timer>(world)->timeSpent - clockAtImpact, 2.5f);
    }
    // It stopped where it hit, on the ground and not below it.
    EXPECT_LT(glm::length(glm::vec2(flown.position().x, flown.position().z) -
                          glm::vec2(ground.x, ground.z + 30.0f)),
              40.0f);
    EXPECT_GT(flown.position().y, ground.y - 0.05f);
  }
}

TEST_F(CareerScene, FlyingIntoTheTowerIsACrashAndScrapingAlongItsWallIsNot) {
  const struct {
    const char* name;
    glm::vec3 from, velocity;
    bool crash;
  } cases[] = {
      {"head on", {-27.0f, 18.0f, 60.0f}, {-60.0f, 0.0f, 0.0f}, true},
      {"along the wall, a wing tip brushing it",
       {-57.8f, 18.0f, 55.0f},
       {-1.0f, 0.0f, 40.0f},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    analytics.events.clear();
    play(0);
    readyToFly();
    Rigidbody& flown = *aircraft()->object().component<Rigidbody>();
    // Towards the tower (a 14 x 34 x 14 block at (-70, 0, 60)), level with its middle storey.
    const glm::vec3 heading = glm::normalize(c.velocity);
    flown.setPosition(c.from);
    flown.setRotation(glm::quatLookAt(-heading, glm::vec3(0, 1, 0)));
    flown.setVelocity(c.velocity);
    flown.setAngularVelocity(glm::vec3(0.0f));
    const int jolts = world.device().pulsesMade(HapticPulse::Jolt);
    wait(1.0);  // before it could sink onto the ground
    EXPECT_EQ(aircraft()->object().component<CrashSensor>()->crashed(), c.crash);
    EXPECT_EQ(world.device().pulsesMade(HapticPulse::Jolt) - jolts, c.crash ? 1 : 0)
        << "a crash is felt, once; a scrape is not";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Crashes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return modeName(info.param.scene); });

}  // namespace
}  // namespace aloft::test
