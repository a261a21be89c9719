// The reward effects where the shipped scenes place them: the win panels' coins fly into their
// counter, the menu's runway lights blink and its beacon changes colour, the hangar's models turn,
// and the objective and lesson texts type themselves out.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "flightschool/flight_school_manager.h"
#include "flightschool/selected_lesson.h"
#include "menus/menu_scene.h"
#include "platform/render/light.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace aloft::test {
namespace {

// Loads the shipped scenes, lets them run and compares samples taken at different moments: coin
// positions, lamp brightness, beacon colour, turntable rotation and the text typed so far. Objects
// are found by path, so a scene must be loaded before centreOf or find is used. The waits between
// samples are part of the checks, since they decide which phase of an effect is seen.
struct EffectsInScenes : MenuScene {
  glm::vec2 centreOf(const std::string& path) {
    SceneObject* o = find(path);
    EXPECT_NE(o, nullptr) << path;
    const Canvas* canvas = o ? o->componentInParent<Canvas>() : nullptr;
    if (!canvas) return glm::vec2(0.0f);
    // Measured at the canvas's reference resolution, so coins and counter share one scale whatever
    // the window size. A missing object or canvas gives (0, 0) instead of a crash.
    return canvasRect(*o, canvas->referenceResolution).centre();
  }
};

TEST_F(EffectsInScenes, WinPanelCoinsShowFlyIntoTheCounterVanishAndWaitAtHome) {
  for (const char* scene : {"1st Mode", "2ndMode"}) {
    play(0, 100, scene);
    const std::string coin = "/Canvas/Win Coins/Coin ";
    const glm::vec2 counter = centreOf("/Canvas/Win Panel/Coins/Icon");
    // Taken before the panel opens, as the places the coins have to come back to.
    std::vector<glm::vec2> home;
    for (int i = 1; i <= 5; ++i) {
      EXPECT_FALSE(shown(coin + std::to_string(i))) << scene << ": unseen until a win";
      home.push_back(centreOf(coin + std::to_string(i)));
    }
    // Showing the panel directly sets the coins going without a level being flown and won.
    find("/Canvas/Win Panel")->setActive(true);
    std::vector<bool> seen(5, false), arrived(5, false);
    for (int f = 0; f < 300; ++f) {
      frame();
      for (int i = 0; i < 5; ++i) {
        const std::string path = coin + std::to_string(i + 1);
        // Both flags latch: one frame in which a coin shows, or touches the counter, is enough,
        // and later frames cannot undo it.
        seen[i] = seen[i] || shown(path);
        arrived[i] = arrived[i] || glm::length(centreOf(path) - counter) <= 0.1f;
      }
    }
    for (int i = 0; i < 5; ++i) {
      const std::string path = coin + std::to_string(i + 1);
      EXPECT_TRUE(seen[i]) << scene << " coin " << i + 1;
      EXPECT_TRUE(arrived[i]) << scene << " coin " << i + 1 << " never reached the counter";
      EXPECT_FALSE(shown(path)) << scene << " coin " << i + 1;
      // The coin must be hidden and back at its start by the last frame, within 0.2 units, ready
      // for another run.
      EXPECT_LT(glm::length(centreOf(path) - home[i]), 0.2f) << scene << " coin " << i + 1;
    }
  }
}

TEST_F(EffectsInScenes, TheMenuRunwayBlinksItsBeaconCyclesAndTheHangarModelsTurn) {
  open();
  std::vector<Light*> lamps;
  for (int i = 1; i <= 4; ++i)
    lamps.push_back(find("/Runway Lights/Lamp " + std::to_string(i))->component<Light>());
  wait(0.5);
  for (Light* lamp : lamps)
    EXPECT_FLOAT_EQ(lamp->intensity, 0.6f);
  // The second sample falls 1.5 s after opening, when the lamps must be bright; the first, at 0.5
  // s, must find them dim. Changing either wait samples another part of the blink.
  wait(1.0);
  for (Light* lamp : lamps)
    EXPECT_FLOAT_EQ(lamp->intensity, 3.0f);

  Light& beacon = *find("/Tower Beacon")->component<Light>();
  // A copy, since beacon is a reference and its colour changes during the wait.
  const glm::vec4 before = beacon.color;
  wait(1.2);
  EXPECT_NE(beacon.color, before) << "the beacon changes colour";

  for (const char* stage :
       {"/Camera/Aeroplane Stage/Turntable", "/Camera/Helicopter Stage/Turntable"}) {
    SceneObject& turntable = *find(stage);
    for (SceneObject* o = &turntable; o; o = o->parent())
      o->setActive(true);  // the hangar shows one stage at a time
    const glm::quat from = turntable.transform().localRotation();
    wait(0.5);
    // Multiplying by the inverse of the old rotation leaves the turn made since then. The angle is
    // in radians, so 0.1 is a little under 6 degrees.
    EXPECT_GT(glm::angle(turntable.transform().localRotation() * glm::inverse(from)), 0.1f)
        << stage;
  }
}

TEST_F(EffectsInScenes, ObjectiveAndLessonTextsTypeThemselvesOut) {
  struct Typed {
    const char* scene;
    const char* body;
  };
  const Typed cases[] = {{"1st Mode", "/Canvas/Objective Panel/Body"},
                         {"2ndMode", "/Canvas/Objective Panel/Body"},
                         {"FlightSchool", "/Canvas/Instruction Panel/Lesson 3/Body"}};
  for (const Typed& c : cases) {
    // Set before the load, because the FlightSchool case looks for the body text of lesson 3.
    SelectedLesson::of(world).number = 3;
    play(0, 0, c.scene);
    SceneObject* body = find(c.body);
    ASSERT_NE(body, nullptr) << c.body;
    Text& text = *body->component<Text>();
    // The whole text is there once the objective panel shows; a few frames in only its start.
    ASSERT_TRUE(runUntil([&] { return body->activeInHierarchy() && !text.text.empty(); }, 15.0))
        << c.scene;
    // Copied on the first frame that has any text, while the component's own string goes on
    // growing.
    const std::string start = text.text;
    wait(10.0);
    const std::string whole = text.text;
    EXPECT_GT(whole.size(), 20u) << c.scene;
    EXPECT_LT(start.size(), whole.size()) << c.scene << ": typed, not shown at once";
    // The early text must be the beginning of the final one, so the letters are added at the end
    // and not swapped for others.
    EXPECT_EQ(whole.compare(0, start.size(), start), 0) << c.scene;
  }
}

}  // namespace
}  // namespace aloft::test
