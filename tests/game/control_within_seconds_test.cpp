// Control within seconds: a player who taps through the intro, the typed objective and the
// countdown can steer within 5 s of the level's load, and the skipped level stands exactly where
// the unskipped one does when the player gets the controls. On the way START ENGINE never shows
// beside or over the objective's panel: it comes once the panel is closed.

#include <gtest/gtest.h>

#include <string>

#include "missions/mode_manager.h"
#include "missions/rescue_scene.h"
#include "missions/running_mode.h"
#include "missions/timer.h"
#include "platform/core/live_behaviours.h"
#include "platform/input/input.h"

namespace aloft::test {
namespace {

struct Mode {
  const char* scene;
  const char* indexKey;
  const char* close;  // the objective panel's button
  const char* start;  // the start-engine button
};

const Mode kModes[] = {
    {"1st Mode", "currentlvlindex", "/Canvas/Objective Panel/Close", "/Canvas/Start Engine"},
    {"2ndMode", "currentlvlindex2", "/Canvas/Objective Panel/Close", "/Canvas/Start Engine"},
    {"3rdMode", "currentlvlindex3", "/Canvas/Objective Panel/OK", "/Canvas/Start Engine/Button"},
};

struct ControlWithinSeconds : RescueScene, ::testing::WithParamInterface<Mode> {
  const Mode& mode = GetParam();
  bool startBesideObjective = false;
  ModeManager::Screens screens() { return runningMode(world)->screens(); }

  // Seconds of real time from the load until the flight controls show, pressing on through
  // whatever shows (with a tap every `tapEvery` seconds on top when tapping).
  double loadToControl(int level, bool tapping) {
    store.writeInt(mode.indexKey, level);
    EXPECT_EQ(world.scenes().loadNow(mode.scene), "");
    ads.send(ads.initialised, AdServiceConfiguration{});
    double t = 0.0;
    int frames = 0;
    bool closed = false, started = false;
    for (; t < 60.0 && !on(screens().flightControls); t += kDt, ++frames) {
      world.input().setButton(kSkipButton, tapping && frames % 10 == 0);
      if (on(screens().startEngine) && on(screens().objectivePanel)) startBesideObjective = true;
      if (!closed && on(screens().objectivePanel) && clicks.empty()) {
        clicks.push(mode.close);
        closed = true;
      }
      if (!started && on(screens().startEngine) && !on(screens().objectivePanel) &&
          clicks.empty()) {
        clicks.push(mode.start);
        started = true;
      }
      frame();
    }
    world.input().setButton(kSkipButton, false);
    return t;
  }
};

TEST_P(ControlWithinSeconds, TappingThroughReachesTheControlsWithinFiveSeconds) {
  const double skipped = loadToControl(0, true);
  EXPECT_LE(skipped, 5.0);
  RecordProperty("skipped_seconds", std::to_string(skipped));
  // The same place as without the taps: the level's layout on, the clock not yet run down.
  const ModeManager::Screens s = screens();
  EXPECT_TRUE(on((*s.levels)[0]));
  if (live<Timer>(world)) {
    EXPECT_LT(live<Timer>(world)->timeSpent, 0.5f);
  }
  const double waited = loadToControl(0, false);
  RecordProperty("unskipped_seconds", std::to_string(waited));
  EXPECT_GT(waited, skipped);
  EXPECT_TRUE(on((*screens().levels)[0]));
  EXPECT_FALSE(startBesideObjective) << "START ENGINE showed with the objective's panel";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ControlWithinSeconds, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return modeName(info.param.scene); });

}  // namespace
}  // namespace aloft::test
