// The keys of a watched replay: the speed steps between 0.25x and 4x and holds at both ends, a
// pause plays nothing until it is pressed again, and every speed plays whole recorded frames;
// taking control flies on from the very place the replay had reached, on the player's progress.

#include "app/replay_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/program.h"
#include "app/state_hash.h"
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

// Ten seconds of recorded frames at 60 a second.
Replay tenSeconds() {
  Replay replay;
  replay.frames.resize(600, ReplayFrame{1.0 / 60.0, {}});
  return replay;
}

TEST(ReplayControls, MoveToAnyMomentAndNeverPastTheLastFrame) {
  using K = ReplayKey;
  struct MoveCase {
    const char* name;
    std::size_t played;  // frames played when the keys are pressed
    std::vector<ReplayKey> keys;
    std::optional<float> share;  // the time line held there after the keys
    std::size_t to;
    bool paused;
  };
  const MoveCase cases[] = {
      {"5 s back", 420, {K::JumpBack}, {}, 120, false},
      {"5 s back twice, held at the start", 420, {K::JumpBack, K::JumpBack}, {}, 0, false},
      {"5 s on", 120, {K::JumpOn}, {}, 420, false},
      {"5 s on, held at the last frame", 420, {K::JumpOn}, {}, 599, false},
      {"a frame back, paused", 300, {K::FrameBack}, {}, 299, true},
      {"a frame on twice, paused", 300, {K::FrameOn, K::FrameOn}, {}, 302, true},
      {"the start", 450, {K::ToStart}, {}, 0, false},
      {"a place on the time line", 450, {}, 0.25f, 150, false},
      {"the time line's end", 10, {}, 1.0f, 599, false},
      {"before the time line", 10, {}, -0.5f, 0, false},
  };
  for (const MoveCase& c : cases) {
    ReplayControls controls{ReplayTimeline(tenSeconds())};
    controls.playedTo(c.played);
    for (const ReplayKey key : c.keys)
      controls.press(key);
    if (c.share) controls.moveToShare(*c.share);
    EXPECT_EQ(controls.takeMove(), c.to) << c.name;
    EXPECT_EQ(controls.takeMove(), std::nullopt) << c.name << ": asked for once";
    EXPECT_EQ(controls.paused(), c.paused) << c.name;
  }
  ReplayControls controls;  // nothing recorded: nowhere to go but the start
  controls.press(K::JumpOn);
  EXPECT_EQ(controls.takeMove(), 0u);
}

TEST(ReplayTimeline, SaysTheTimeAndFindsTheNearestFrame) {
  const ReplayTimeline timeline(tenSeconds());
  EXPECT_EQ(timeline.frames(), 600u);
  EXPECT_EQ(timeline.framesTo(2.0), 120u);
  EXPECT_EQ(timeline.framesTo(2.0 + 0.4 / 60), 120u);  // nearer the 120th frame's end
  EXPECT_EQ(timeline.framesTo(2.0 + 0.6 / 60), 121u);
  EXPECT_EQ(timeline.framesTo(-1.0), 0u);
  EXPECT_EQ(timeline.framesTo(99.0), 600u);
  EXPECT_EQ(timeline.text(150), "0:02 / 0:10");
  const std::pair<double, const char*> clocks[] = {
      {0.0, "0:00"}, {59.99, "0:59"}, {60.0, "1:00"}, {754.2, "12:34"}, {3723.0, "1:02:03"}};
  for (const auto& [seconds, text] : clocks)
    EXPECT_EQ(clockText(seconds), text) << seconds;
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
  std::map<std::size_t, std::uint64_t> hashes;  // by recorded frame, as played straight
  for (int frame = 0; frame < 30 * 60; ++frame) {
    program.step();
    hashes[program.replayPlayer()->frame()] = stateHash(world);
  }
  ASSERT_TRUE(program.watching());
  // Moved back and on again, the kept run is where playing straight had it.
  const std::size_t now = program.replayPlayer()->frame();
  ReplayControls& controls = program.watchControls();
  controls.press(ReplayKey::JumpBack);
  controls.press(ReplayKey::JumpBack);
  program.step();
  const std::size_t back = program.replayPlayer()->frame();
  ASSERT_NEAR(static_cast<double>(back), now - 600.0, 1.0);  // 10 s of 1/60 s frames
  EXPECT_EQ(stateHash(world), hashes.at(back));
  controls.press(ReplayKey::JumpOn);
  controls.press(ReplayKey::JumpOn);
  program.step();
  const std::size_t on = program.replayPlayer()->frame();
  ASSERT_NEAR(static_cast<double>(on), static_cast<double>(now), 1.0);
  EXPECT_EQ(stateHash(world), hashes.at(on));
  EXPECT_EQ(program.replayDifference(), "");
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
