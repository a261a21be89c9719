#pragma once
// The real Rescue scene in a headless world, driven as a player would: the objective panel's OK,
// the intro, the start-engine tap and the countdown.

#include "flight/aeroplane_controller.h"
#include "missions/career_scene.h"
#include "missions/rescue_manager.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/physics/rigidbody.h"

namespace aloft::test {

struct RescueScene : CareerScene {
  static constexpr int kLevels = 10;

  void playRescue(int levelIndex, int coins = 0) {
    store.writeInt("currentlvlindex3", levelIndex);
    store.writeInt("CoinCount", coins);
    ASSERT_EQ(world.scenes().loadNow("3rdMode"), "");
    ads.send(ads.initialised, AdServiceConfiguration{});
    frame();
  }

  RescueManager& rescue() { return *live<RescueManager>(world); }
  Rigidbody* helicopterBody() {
    SceneObject* flown = rescue().flownHelicopter();
    return flown ? flown->component<Rigidbody>() : nullptr;
  }
  Timer& timer() { return *rescue().Timerbar->component<Timer>(); }
  std::string counting() {
    Text* text = rescue().countingText.get();
    return text && text->object().activeInHierarchy() ? text->text : std::string();
  }

  // OK on the objective panel, then the intro's 12 s of real time, up to the start-engine button.
  void readyToStart() {
    ASSERT_TRUE(on(rescue().objectivePanel));
    ASSERT_TRUE(click("/Canvas/Objective Panel/OK"));
    ASSERT_TRUE(runUntil([this] { return on(rescue().startEngineButton); }, 13.0));
  }
  // Starts the rotors and waits out the countdown until the helicopter is released.
  void flying() {
    readyToStart();
    ASSERT_TRUE(click("/Canvas/Start Engine/Button"));
    ASSERT_TRUE(runUntil([this] { return on(rescue().cf2Panel); }, 6.0));
  }
  // The level's objects, by path under the active level.
  std::string levelPath(const std::string& child) const {
    return "/Levels/Level " + std::to_string(store.readInt("currentlvlindex3") + 1) + "/" + child;
  }
  // Moves the helicopter into the volume at `path` by way of a point high above.
  void helicopterInto(const std::string& path) {
    SceneObject* volume = find(path);
    ASSERT_NE(volume, nullptr) << path;
    Rigidbody* body = helicopterBody();
    ASSERT_NE(body, nullptr);
    const glm::vec3 target = volume->transform().position();
    const glm::vec3 high(0.0f, 900.0f, 0.0f);
    for (const glm::vec3& at : {body->position() + high, target + high, target}) {
      body->setPosition(at);
      body->setVelocity(glm::vec3(0.0f, 0.0f, 5.0f));
      frame();
    }
    frame();
  }
  // Captured log lines that contain `part`.
  std::size_t logged(const std::string& part) {
    std::size_t n = 0;
    for (const std::string& line : world.log().captured())
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace aloft::test
