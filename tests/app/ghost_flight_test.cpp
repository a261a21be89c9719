// The best run flies again as a ghost on the next attempt of its level: it keeps to the track by
// the level timer, the HUD shows the difference at each checkpoint, and the setting turns it off.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program.h"
#include "flight/aeroplane_controller.h"
#include "game/ghost_flight.h"
#include "game/level_end.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/settings/player_settings.h"
#include "platform/ui/text.h"
#include "support/scene_folder.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

constexpr int kFramesToWin = 60 * 150;  // the first Career level, its advert and opening panel

Options flightOptions(const fs::path& data) {
  Options o;
  o.headless = true;
  o.assets = ALOFT_ASSETS;
  o.dataDir = data.string();
  o.logLevel = "warning";
  o.startScene = "1st Mode";
  o.storeSets = {{"currentlvlindex", "0"}};
  o.autopilot = true;
  return o;
}

void winOnce(const fs::path& data) {
  Program program(flightOptions(data));
  ASSERT_EQ(program.start(), 0);
  for (int frame = 0; frame < kFramesToWin && levelEnd(program.world()) != LevelEnd::Won; ++frame)
    program.step();
  ASSERT_EQ(levelEnd(program.world()), LevelEnd::Won);
  program.step();
  ASSERT_TRUE(fs::exists(data / "runs/1st-Mode-1-best.ghost"));
}

TEST(GhostFlight, FollowsTheBestRunAndShowsTheDifferenceAtCheckpoints) {
  test::SceneFolder data({});
  winOnce(data.path());

  Program program(flightOptions(data.path()));
  ASSERT_EQ(program.start(), 0);
  World& world = program.world();
  std::string firstDifference;
  float farthestApart = 0.0f;
  int framesSideBySide = 0;
  for (int frame = 0; frame < kFramesToWin && levelEnd(world) == LevelEnd::Playing; ++frame) {
    program.step();
    const SceneObject* ghost = world.find("Ghost");
    if (const SceneObject* label = world.find("Canvas/Ghost Difference");
        label && firstDifference.empty())
      firstDifference = label->component<Text>()->text;
    // The same bot flies the same way: the ghost keeps to the player's side all along.
    const Timer* timer = live<Timer>(world);
    const bool timed = timer && !timer->gameOver && timer->timeSpent > 0.0f;
    const AeroplaneController* plane = world.findBehaviour<AeroplaneController>();
    if (!plane || !ghost || !timed) continue;
    ++framesSideBySide;
    farthestApart = std::max(farthestApart, glm::distance(plane->object().transform().position(),
                                                          ghost->transform().position()));
  }
  ASSERT_EQ(levelEnd(world), LevelEnd::Won);
  EXPECT_TRUE(world.find("Ghost"));
  EXPECT_EQ(firstDifference, "0.0 s");
  EXPECT_GT(framesSideBySide, 60 * 20);
  EXPECT_LT(farthestApart, 40.0f);
}

TEST(GhostFlight, TheSettingTurnsItOff) {
  test::SceneFolder data({});
  winOnce(data.path());
  Program program(flightOptions(data.path()));
  ASSERT_EQ(program.start(), 0);
  auto& settings = *program.world().findService<PlayerSettingsService>();
  program.step();
  ASSERT_TRUE(program.world().find("Ghost"));
  PlayerSettings off = settings.settings();
  off.ghosts = false;
  settings.change(off);
  program.step();
  program.step();
  EXPECT_FALSE(program.world().find("Ghost"));
}

TEST(GhostFlight, DifferencesReadAsAheadOrBehind) {
  EXPECT_EQ(GhostFlight::differenceText(-1.44), "\u22121.4 s");
  EXPECT_EQ(GhostFlight::differenceText(0.76), "+0.8 s");
  EXPECT_EQ(GhostFlight::differenceText(0.04), "0.0 s");
  EXPECT_EQ(GhostFlight::differenceText(-0.04), "0.0 s");
}

}  // namespace
}  // namespace aloft
