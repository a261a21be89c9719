// Coming down on a mission's rescue site (a clearing, a boat, a roof or a mountain's flat top)
// ends the mission in a win and never in a crash, and every site stands on its ground: what lies
// under its centre is the site itself (a boat's cabin) or ground at its base, neither rock it is
// buried in nor ground far below it.

#include <gtest/gtest.h>

#include <string>

#include "missions/rescue_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace aloft::test {
namespace {

struct RescueLanding : RescueScene, ::testing::WithParamInterface<int> {};

TEST_P(RescueLanding, ComingDownOnTheSiteWinsTheMissionAndIsNoCrash) {
  const int mission = GetParam();
  playRescue(mission);
  flying();
  SceneObject* site = find(levelPath("Finish"));
  ASSERT_NE(site, nullptr);
  const glm::vec3 base = site->transform().position();
  const auto ground = world.physics().raycast(base + glm::vec3(0, 60, 0), {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(ground) << "mission " << mission + 1 << ": nothing under the site";
  const std::string under = ground->collider->object().path();
  const bool onItsOwn = under.rfind(site->path() + "/", 0) == 0;  // a boat's cabin, say
  if (!onItsOwn) {
    EXPECT_NEAR(ground->point.y, base.y, 1.5f)
        << "mission " << mission + 1 << ": under the site is " << under;
  }

  Rigidbody* body = helicopterBody();
  ASSERT_NE(body, nullptr);
  // From high above the site, straight down to just over its base, sinking at a walking pace.
  for (const glm::vec3& at : {body->position() + glm::vec3(0, 900, 0), base + glm::vec3(0, 900, 0),
                              base + glm::vec3(0, 6, 0)}) {
    body->setPosition(at);
    body->setVelocity(glm::vec3(0.0f, -1.5f, 0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    frame();
  }
  bool failed = false;
  const bool won = runUntil(
      [&] {
        failed = failed || on(rescue().losePanel);
        return on(rescue().winPanel);
      },
      30.0);
  EXPECT_TRUE(won) << "mission " << mission + 1;
  EXPECT_FALSE(failed) << "mission " << mission + 1 << ": coming down counted as a crash";
}

INSTANTIATE_TEST_SUITE_P(EveryMission, RescueLanding, ::testing::Range(0, RescueScene::kLevels),
                         [](const auto& info) {
                           return "Mission" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace aloft::test
