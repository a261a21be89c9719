// Every helicopter of the hangar flies with the one flight model: released over a pad it hovers,
// with the throttle up it flies off level, the stick climbs and turns it, and its rotors turn
// faster as the throttle opens.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "flight/aeroplane_controller.h"
#include "flight/rotor_spin.h"
#include "game/game_types.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "support/scene_folder.h"

namespace aloft {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kHelicopters[] = {"sparrow", "ranger", "medic", "titan"};

std::string assetText(const std::string& file) {
  std::ifstream in(std::string(ALOFT_ASSETS) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A floor, the throttle button and one helicopter hovering 3 units over the floor.
std::map<std::string, std::string> padScene(const std::string& model) {
  const std::string prefab = "prefabs/aircraft/" + model + ".json";
  return {
      {"scenes.json",
       R"({"format": 1, "scenes": [{"name": "Pad", "index": 0, "file": "pad.json"}]})"},
      {"pad.json", R"({"format": 1, "objects": [
          {"name": "Floor", "position": [0, -0.5, 0],
           "components": [{"type": "BoxCollider", "size": [20000, 1, 20000]}]},
          {"name": "Button", "components": [{"type": "Button"}]},
          {"prefab": ")" +
                       prefab + R"(", "active": true, "position": [0, 3, 0],
           "overrides": {"#AeroplaneUserControl4Axis": {"button": "/Button"}}}]})"},
      {"prefabs/aircraft/helicopter.json", assetText("prefabs/aircraft/helicopter.json")},
      {prefab, assetText(prefab)},
  };
}

class Helicopter : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    registerAllTypes(world.types());
    world.log().capture(true);
    world.scenes().setAssets(folder.path());
    ASSERT_EQ(world.scenes().readBuildList(), "");
    ASSERT_EQ(world.scenes().loadNow("Pad"), "");
    world.runFrame(kFrame);
    for (Behaviour* b : world.behaviours())
      if (auto* p = dynamic_cast<AeroplaneController*>(b)) plane = p;
    ASSERT_NE(plane, nullptr);
    body = plane->object().component<Rigidbody>();
    ASSERT_NE(body, nullptr);
  }
  void fly(double seconds, float roll, float pitch) {
    world.input().setAxis("Mouse X", roll);
    world.input().setAxis("Mouse Y", pitch);
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
      world.runFrame(kFrame);
  }
  float heading() const {
    const glm::vec3 f = plane->transform().forward();
    return std::atan2(f.x, f.z);
  }

  test::SceneFolder folder{padScene(GetParam())};
  World world;
  AeroplaneController* plane = nullptr;
  Rigidbody* body = nullptr;
};

TEST_P(Helicopter, HoversTakesOffClimbsAndTurns) {
  std::vector<RotorSpin*> rotors;
  plane->object().componentsInChildren<RotorSpin>(rotors);
  ASSERT_FALSE(rotors.empty());

  // Held over the pad until released, then it hangs in the air with the engine idling.
  EXPECT_TRUE(body->isKinematic);
  fly(1.0, 0.0f, 0.0f);
  body->isKinematic = false;
  fly(2.0, 0.0f, 0.0f);
  EXPECT_NEAR(plane->transform().position().y, 3.0f, 0.1f);
  EXPECT_LT(glm::length(body->velocity()), 0.1f);
  for (const RotorSpin* rotor : rotors)
    EXPECT_FLOAT_EQ(rotor->turnsPerSecond(), rotor->idleTurns);

  // Throttle up: it flies off level at a helicopter's pace, rotors at full speed.
  world.findPath("/Button")->component<Button>()->click();
  fly(8.0, 0.0f, 0.0f);
  EXPECT_NEAR(plane->transform().position().y, 3.0f, 1.5f);
  EXPECT_GT(plane->ForwardSpeed(), 35.0f);
  EXPECT_LT(plane->ForwardSpeed(), 80.0f);
  for (const RotorSpin* rotor : rotors)
    EXPECT_FLOAT_EQ(rotor->turnsPerSecond(), rotor->fullTurns);

  // Nose up climbs without looping.
  const float low = plane->transform().position().y;
  fly(3.0, 0.0f, -0.6f);
  EXPECT_GT(plane->transform().position().y - low, 25.0f);
  EXPECT_LT(plane->PitchAngle(), 0.0f);
  EXPECT_GT(plane->PitchAngle(), -1.2f);
  fly(3.0, 0.0f, 0.0f);

  // A short bank to the right turns it right, and let go it levels its wings by itself.
  const float before = heading();
  fly(1.5, 0.5f, 0.0f);
  EXPECT_GT(plane->RollAngle(), 0.3f);
  fly(5.0, 0.0f, 0.0f);
  const float turned = glm::degrees(heading() - before);
  EXPECT_GT(turned, 25.0f);
  EXPECT_LT(turned, 90.0f);
  EXPECT_NEAR(plane->RollAngle(), 0.0f, 0.05f);
  EXPECT_NEAR(plane->PitchAngle(), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Hangar, Helicopter, ::testing::ValuesIn(kHelicopters),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace aloft
