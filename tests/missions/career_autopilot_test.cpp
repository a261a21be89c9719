// Every Career level can be won inside its time by the autopilot, flying through the same inputs
// and clicks a person uses; each win opens one more level and shows exactly what the level paid.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program.h"
#include "missions/balloon_pop.h"
#include "missions/career_manager.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {
namespace {

// The test cases are laid out before any scene is loaded, so the count is fixed here; the check on
// LEVELS.size() fails when the scene gains or loses a level.
constexpr int kLevels = 15;

// What flying through every gate of a level's route pays: 25 per checkpoint, 50 per balloon.
int routePay(SceneObject& level) {
  SceneObject* route = level.findChild("Route");
  // -1 marks a missing Route and 0 one that pays nothing; the caller's check for more than 0 stops
  // on both.
  if (!route) return -1;
  int coins = 0;
  for (std::size_t i = 0; i < route->childCount(); ++i) {
    SceneObject& gate = route->child(i);
    // Two separate tests, so a gate that is both a checkpoint and a balloon counts 75. Only direct
    // children of Route are looked at.
    if (gate.compareTag("Checkpoint")) coins += 25;
    if (gate.component<BalloonPop>()) coins += 50;
  }
  return coins;
}

class CareerAutopilot : public ::testing::TestWithParam<int> {};

TEST_P(CareerAutopilot, WinsTheLevelInsideItsTime) {
  const int index = GetParam();
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("aloft-autopilot-" + std::to_string(index));
  // Each level has a folder of its own, emptied first so that nothing saved by an earlier run
  // reaches this one.
  std::filesystem::remove_all(dataDir);
  Options options;
  options.headless = true;
  options.assets = ALOFT_ASSETS;
  options.dataDir = dataDir.string();
  options.startScene = "1st Mode";
  options.autopilot = true;
  // Known starting values for the checks at the end: Unlocked must go from 3 to 4 and CoinCount
  // from 1000 to 1000 plus the route's pay.
  options.storeSets = {
      {"currentlvlindex", std::to_string(index)}, {"Unlocked", "3"}, {"CoinCount", "1000"}};
  Program program(options);
  ASSERT_EQ(program.start(), 0);
  World& world = program.world();
  program.step();
  CareerManager* manager = live<CareerManager>(world);
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->LEVELS.size(), static_cast<std::size_t>(kLevels));
  const int pays = routePay(*manager->LEVELS[index]);
  ASSERT_GT(pays, 0) << "level " << index + 1 << " has no Route that pays";
  const float levelTime = manager->levelTime[index];

  // At most 14400 steps, so an autopilot that never finishes ends the test; the assert after the
  // loop tells that apart from a failed level.
  for (int frame = 0; frame < 60 * 240 && !manager->WinPanel->activeInHierarchy(); ++frame) {
    ASSERT_FALSE(manager->FailPanel->activeInHierarchy()) << "level " << index + 1 << " failed";
    program.step();
  }
  ASSERT_TRUE(manager->WinPanel->activeInHierarchy()) << "level " << index + 1 << " not won";
  const Timer* timer = live<Timer>(world);
  ASSERT_NE(timer, nullptr);
  RecordProperty("seconds", std::to_string(timer->timeSpent));
  // A win alone doesn't prove the time was kept, because a level goes on after its countdown runs
  // out; hence the checks on timeSpent and gameOver.
  EXPECT_LT(timer->timeSpent, levelTime) << "level " << index + 1;
  EXPECT_FALSE(timer->gameOver);
  EXPECT_EQ(world.store().readInt(keys::kUnlocked), 4);
  EXPECT_EQ(manager->cointextWin->text, std::to_string(pays));
  EXPECT_EQ(world.store().readInt(keys::kCoinCount), 1000 + pays);
}

// Range leaves out its upper end: indices 0 to 14 become Level1 to Level15.
INSTANTIATE_TEST_SUITE_P(Levels, CareerAutopilot, ::testing::Range(0, kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace aloft
