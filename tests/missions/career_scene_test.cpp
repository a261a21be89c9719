// The Career scene's data: every level loads on its own, has a route that ends at a finish and
// can be flown by a careful pilot, and every aeroplane of the hangar is ready to fly.

#include <gtest/gtest.h>

#include <cmath>

#include "flight/aeroplane_user_control_4axis.h"
#include "missions/airplane_select.h"
#include "missions/balloon_pop.h"
#include "missions/career_finish.h"
#include "missions/career_scene.h"
#include "missions/win_fail_script.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"

namespace aloft::test {
namespace {

// Loads the real Career scene with a level or aeroplane index in the store, then checks the
// objects that come up: their positions, tags, components and active state. The level cases
// measure the route gate by gate with the two geometry helpers below, while the aeroplane cases
// let the scene run and see where the model stands. play() has to come first, because manager(),
// find() and aircraft() look into the loaded world.
constexpr double kPi = 3.14159265358979323846;

// Projects p onto the line through a and b and clamps t to 0..1, so a point beyond an end is
// measured to that end. With a = (0,0,0), b = (0,0,100) and p = (30,0,140), t is 1.4, clamped to
// 1, and the distance is 50. a and b must differ, or the division is by zero.
float distanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = b - a;
  const float t = std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f);
  return glm::length(p - (a + t * d));
}

// Degrees in the horizontal plane, height ignored: 0 is along +z and 90 along +x, which is why x
// goes first into atan2.
double headingOf(glm::vec3 from, glm::vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * 180.0 / kPi;
}

class CareerLevel : public CareerScene, public ::testing::WithParamInterface<int> {};

TEST_P(CareerLevel, LoadsAloneWithARouteThatEndsAtTheFinishAndCanBeFlown) {
  const int index = GetParam();
  play(index);
  CareerManager& m = manager();
  ASSERT_EQ(m.LEVELS.size(), 15u);
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(m.LEVELS[i]->activeSelf(), i == index) << "level " << i + 1;

  SceneObject* route = m.LEVELS[index]->findChild("Route");
  ASSERT_NE(route, nullptr);
  // Fatal, because gates[0] is read below without a further check.
  ASSERT_GE(route->childCount(), 3u);
  std::vector<glm::vec3> gates;
  for (std::size_t i = 0; i < route->childCount(); ++i) {
    SceneObject& gate = route->child(i);
    gates.push_back(gate.transform().position());
    const bool last = i + 1 == route->childCount();
    // The finish must sit on the last child and on no earlier one, so the order of the children is
    // the order of flight.
    EXPECT_EQ(gate.component<CareerFinish>() != nullptr, last) << gate.path();
    const bool pickup = gate.compareTag("Checkpoint") || gate.compareTag("booster") ||
                        gate.compareTag("thunder") || gate.component<BalloonPop>();
    EXPECT_TRUE(last || pickup) << gate.path() << " is no gate";
    Collider* volume = gate.component<Collider>();
    EXPECT_TRUE(volume && volume->isTrigger) << gate.path() << " needs a trigger volume";
  }

  // Straight ahead off the runway, low enough to reach after take-off.
  EXPECT_NEAR(gates[0].x, 0.0f, 1.0f);
  EXPECT_LE(gates[0].y, 60.0f);
  EXPECT_GE(gates[0].z, 1300.0f);
  // The route is measured from the world origin, so the stretch to the first gate counts towards
  // the time allowed.
  double length = glm::length(gates[0]);
  for (std::size_t i = 1; i < gates.size(); ++i) {
    const glm::vec3 a = gates[i - 1], b = gates[i];
    const float leg = glm::length(b - a);
    length += leg;
    EXPECT_GE(leg, 350.0f) << "leg " << i;
    EXPECT_LE(leg, 720.0f) << "leg " << i;
    EXPECT_LE(std::abs(b.y - a.y), 60.0f) << "leg " << i;
    // The height band covers the gates after the first, which has its own ceiling of 60 above.
    EXPECT_GE(b.y, 60.0f);
    EXPECT_LE(b.y, 200.0f);
    if (i >= 2) {
      // Two headings can differ by a full circle too much, and remainder folds that away: from 170
      // to -170 the difference is -340, which becomes a turn of 20.
      const double turn = std::remainder(headingOf(a, b) - headingOf(gates[i - 2], a), 360.0);
      EXPECT_LE(std::abs(turn), 40.5) << "turn before leg " << i;
    }
  }
  // At least 60 s, or the route at 110 units a second plus 30 s if that is more: 5500 units need
  // 80 s, while 2200 units give 50 and so fall back to 60.
  EXPECT_GE(m.levelTime[index], std::max(60.0, length / 110.0 + 30.0));

  // Bombs stay well off the straight lines a careful pilot flies.
  if (SceneObject* bombs = m.LEVELS[index]->findChild("Bombs")) {
    for (std::size_t k = 0; k < bombs->childCount(); ++k) {
      SceneObject& bomb = bombs->child(k);
      EXPECT_TRUE(bomb.compareTag("bomb"));
      const glm::vec3 p = bomb.transform().position();
      // Starts with the leg from the origin to the first gate, which the loop over pairs of gates
      // leaves out.
      float nearest = distanceToSegment(p, glm::vec3(0.0f), gates[0]);
      for (std::size_t i = 1; i < gates.size(); ++i)
        nearest = std::min(nearest, distanceToSegment(p, gates[i - 1], gates[i]));
      EXPECT_GE(nearest, 40.0f) << bomb.path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFifteen, CareerLevel, ::testing::Range(0, 15));

TEST_F(CareerScene, BombsAppearFromLevelFiveAndTheTutorialHintOnLevelOne) {
  play(0);
  int previousGates = 0;
  for (int i = 0; i < 15; ++i) {
    SceneObject& level = *manager().LEVELS[i];
    EXPECT_EQ(level.findChild("Bombs") != nullptr, i >= 4) << "level " << i + 1;
    EXPECT_EQ(level.findChild("Tutorial Hint") != nullptr, i == 0) << "level " << i + 1;
    const int gates = static_cast<int>(level.findChild("Route")->childCount());
    // Starting from 0, this also demands a gate on level 1; a later level with an equal count
    // fails too.
    EXPECT_GT(gates, previousGates) << "level " << i + 1 << " is no longer than the one before";
    previousGates = gates;
  }
}

TEST_F(CareerScene, AStoredLevelOutsideTheSceneGoesToTheMainMenu) {
  for (int index : {15, -1}) {
    play(index);
    frame();
    EXPECT_EQ(world.scenes().currentName(), "Mainmenu") << index;
  }
}

class CareerAeroplane : public CareerScene, public ::testing::WithParamInterface<int> {};

TEST_P(CareerAeroplane, TheSelectedModelIsTheOneReadyToFly) {
  // play() writes just the level and the coins, so the chosen aeroplane has to be in the store
  // before it loads the scene.
  store.writeInt("SelectedAirPlane", GetParam());
  play(0);
  AirplaneSelect* select = find("/Aeroplanes")->component<AirplaneSelect>();
  ASSERT_EQ(select->airplanes.size(), 10u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(select->airplanes[i]->activeSelf(), i == GetParam());
  SceneObject& plane = *select->airplanes[GetParam()];
  EXPECT_EQ(aircraft(), plane.component<AeroplaneController>());
  EXPECT_TRUE(plane.compareTag("Player"));
  EXPECT_NE(plane.component<AudioSource>(), nullptr);
  EXPECT_NE(plane.component<WinFailScript>(), nullptr);
  AeroplaneUserControl4Axis* controls = plane.component<AeroplaneUserControl4Axis>();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->button.get(), find("/Canvas/Flight Controls/Button")->component<Button>());
  std::vector<WheelCollider*> wheels;
  plane.componentsInChildren<WheelCollider>(wheels);
  EXPECT_EQ(wheels.size(), 3u);

  // It stands on its wheels through the intro, rolling no more than a little along the runway.
  wait(5.0);
  const glm::vec3 at = plane.transform().position();
  // Accepts heights from 0.4 to 1.6, so a model that sinks through the runway or is thrown off it
  // fails.
  EXPECT_NEAR(at.y, 1.0f, 0.6f);
  EXPECT_LT(std::abs(at.x), 2.0f);
  EXPECT_LT(std::abs(at.z), 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Hangar, CareerAeroplane, ::testing::Range(0, 10));

}  // namespace
}  // namespace aloft::test
