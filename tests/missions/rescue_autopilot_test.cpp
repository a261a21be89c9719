// Every Rescue mission can be won by the autopilot inside its time, and none in less than half of
// it; each win opens one more level and the win panel shows exactly what the mission paid.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program.h"
#include "missions/balloon_pop.h"
#include "missions/rescue_manager.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/store/store.h"
#include "progress/keys.h"

namespace aloft {
namespace {

// Runs the whole program without a window and lets the autopilot fly one mission per test,
// stepping until the win panel shows. What the mission should pay is added up from the objects in
// its level and then compared with the panel and the coin balance. Progress, coins and the mission
// index are put into the store through the options, so they must be set before the program is
// built and started.
constexpr int kLevels = 10;

// 25 coins a marker on the route, 50 a supply crate.
int missionPay(SceneObject& level) {
  SceneObject* route = level.findChild("Route");
  SceneObject* supplies = level.findChild("Supplies");
  // A missing group gives -1, which fails the caller's check for a positive sum just as an empty
  // mission does.
  if (!route || !supplies) return -1;
  int coins = 0;
  for (std::size_t i = 0; i < route->childCount(); ++i)
    if (route->child(i).compareTag("Checkpoint")) coins += 25;
  for (std::size_t i = 0; i < supplies->childCount(); ++i)
    if (supplies->child(i).component<BalloonPop>()) coins += 50;
  return coins;
}

class RescueAutopilot : public ::testing::TestWithParam<int> {};

TEST_P(RescueAutopilot, WinsTheMissionInsideItsTime) {
  const int index = GetParam();
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("aloft-rescue-autopilot-" + std::to_string(index));
  // Each mission has its own folder, emptied first, so progress saved by an earlier run or by
  // another mission cannot change the result.
  std::filesystem::remove_all(dataDir);
  Options options;
  options.headless = true;
  options.assets = ALOFT_ASSETS;
  options.dataDir = dataDir.string();
  options.startScene = "3rdMode";
  options.autopilot = true;
  options.storeSets = {
      {"currentlvlindex3", std::to_string(index)}, {"UnlockedRecue", "3"}, {"CoinCount", "1000"}};
  Program program(options);
  ASSERT_EQ(program.start(), 0);
  World& world = program.world();
  program.step();
  RescueManager* manager = live<RescueManager>(world);
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->levels.size(), static_cast<std::size_t>(kLevels));
  // Added up before the flight, while the markers and crates are still untouched.
  const int pays = missionPay(*manager->levels[index]);
  ASSERT_GT(pays, 0) << "mission " << index + 1 << " pays nothing";
  const float levelTime = manager->levelTime[index];

  // The cap of 14400 steps ends a flight that neither wins nor loses, and the check after the loop
  // then fails.
  for (int frame = 0; frame < 60 * 240 && !manager->winPanel->activeInHierarchy(); ++frame) {
    ASSERT_FALSE(manager->losePanel->activeInHierarchy()) << "mission " << index + 1 << " failed";
    program.step();
  }
  ASSERT_TRUE(manager->winPanel->activeInHierarchy()) << "mission " << index + 1 << " not won";
  const Timer& timer = *manager->Timerbar->component<Timer>();
  RecordProperty("seconds", std::to_string(timer.timeSpent));
  // For a mission of 120 s the time spent must lie between 60 and 105 s.
  EXPECT_LT(timer.timeSpent, levelTime - 15.0f) << "mission " << index + 1;
  EXPECT_GT(timer.timeSpent, levelTime / 2) << "mission " << index + 1;
  EXPECT_FALSE(timer.gameOver);
  // The store started with 3, and a single win adds one.
  EXPECT_EQ(world.store().readInt(keys::kUnlockedRecue), 4);
  EXPECT_EQ(manager->cointextWin->text, std::to_string(pays));
  EXPECT_EQ(world.store().readInt(keys::kCoinCount), 1000 + pays);
}

INSTANTIATE_TEST_SUITE_P(Missions, RescueAutopilot, ::testing::Range(0, kLevels),
                         [](const auto& info) {
                           return "Mission" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace aloft
