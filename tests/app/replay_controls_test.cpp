// The keys of a watched replay: the speed steps between 0.25x and 4x and holds at both ends, a
// pause plays nothing until it is pressed again, and every speed plays whole recorded frames;
// taking control flies on from the very place the replay had reached, on the player's progress.

#include "app/replay_controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/program.h"
#include "flight/aeroplane_controller.h"
#include "game/level_end.h"
#include "game/watch_button.h"
#include "platform/core/scene_manager.h"
#include "progress/keys.h"
#include "support/scene_folder.h"

namespace aloft {
namespace {

struct ControlsCase {
  const char* name;
  std::vector<ReplayKey> keys;
  std::vector<int> frames;  // recorded frames played in each of the following window frames
  const char* shown;        // what the caption says of the speed
};

TEST(ReplayControls, PlayWholeRecordedFramesAtEachSpeed) {
  using K = ReplayKey;
  const ControlsCase cases[] = {
      {"as recorded", {}, {1, 1, 1, 1}, "REPLAY 1x"},
      {"twice as fast", {K::Faster}, {2, 2, 2, 2}, "REPLAY 2x"},
      {"held at 4x", {K::Faster, K::Faster, K::Faster, K::Faster}, {4, 4, 4, 4}, "REPLAY 4x"},
      {"half", {K::Slower}, {0, 1, 0, 1}, "REPLAY 0.5x"},
      {"held at a quarter",
       {K::Slower, K::Slower, K::Slower},
       {0, 0, 0, 1, 0, 0, 0, 1},
       "REPLAY 0.25x"},
      {"paused", {K::Pause}, {0, 0, 0, 0}, "REPLAY PAUSED"},
      {"paused and resumed", {K::Pause, K::Faster, K::Pause}, {2, 2}, "REPLAY 2x"},
  };
  for (const ControlsCase& c : cases) {
    ReplayControls controls;
    for (const ReplayKey key : c.keys)
      controls.press(key);
    std::vector<int> frames;
    for (std::size_t i = 0; i < c.frames.size(); ++i)
      frames.push_back(controls.framesToPlay());
    EXPECT_EQ(frames, c.frames) << c.name;
    EXPECT_EQ(controls.caption().rfind(c.shown, 0), 0u) << c.name << ": " << controls.caption();
    EXPECT_FALSE(controls.takeControl() || controls.stop()) << c.name;
  }
}

TEST(WatchedReplay, PausesAndHandsTheFlightToThePlayerWhereItIs) {
  test::SceneFolder data({});
  Options o;
  o.headless = true;
  o.assets = ALOFT_ASSETS;
  o.dataDir = data.path().string();
  o.logLevel = "warning";
  o.startScene = "1st Mode";
  o.storeSets = {{"currentlvlindex", "0"}};
  o.autopilot = true;
  Program program(o);
  ASSERT_EQ(program.start(), 0);
  World& world = program.world();
  for (int frame = 0; frame < 150 * 60 && levelEnd(world) != LevelEnd::Won; ++frame)
    program.step();
  program.step();
  const std::int32_t coins = world.store().readInt(keys::kCoinCount);
  world.service<RunWatching>().requested = RunWatching::Which::Last;
  program.step();
  ASSERT_TRUE(program.watching());
  for (int frame = 0; frame < 30 * 60; ++frame)
    program.step();
  ASSERT_TRUE(program.watching());
  const auto aircraft = [&world] { return world.findBehaviour<AeroplaneController>(); };
  ASSERT_TRUE(aircraft());
  const glm::vec3 at = aircraft()->object().transform().position();

  program.watchControls().press(ReplayKey::Pause);
  for (int frame = 0; frame < 10; ++frame)
    program.step();
  EXPECT_EQ(aircraft()->object().transform().position(), at);

  program.watchControls().press(ReplayKey::Pause);
  program.watchControls().press(ReplayKey::TakeControl);
  const std::uint64_t loads = world.scenes().loadsCompleted();
  program.step();
  EXPECT_FALSE(program.watching());
  EXPECT_EQ(world.scenes().loadsCompleted(), loads);  // flown on, not started again
  EXPECT_LT(glm::distance(aircraft()->object().transform().position(), at), 5.0f);
  EXPECT_EQ(world.store().readInt(keys::kCoinCount), coins);
}

}  // namespace
}  // namespace aloft
