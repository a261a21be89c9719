// The rules every mode keeps, played through the real scene files of Career and Survival: one
// ending per level, double coins paid once per win, the player's mute surviving set-up and resume
// at 3x, a clock that runs only while the player can fly (not while paused), and the way out at the
// last two levels.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "missions/career_scene.h"
#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "missions/timer.h"
#include "platform/audio/audio.h"
#include "platform/core/live_behaviours.h"
#include "platform/ui/text.h"
#include "services/reward_targets.h"

namespace aloft::test {
namespace {

// Plays the same rules once for each row of the mode table, which supplies the scene, store keys,
// level count and event names. playMode stores a level index and loads the scene, flyOff goes
// through the objective panel and the engine start, and flyInto then puts the aircraft into a
// volume. Results are read from the store, the recorded analytics events and the panels that
// screens() hands out. The order matters: screens() needs a running mode, and the flight controls
// show only after flyOff.
struct Mode {
  const char* scene;
  const char* indexKey;
  const char* unlockKey;
  // Valid indices run from 0 to levels - 1; the count itself is used as the first index out of
  // range.
  int levels;
  int bombLevel;     // 1-based; its route starts with a ring and its bombs hang beside it
  const char* name;  // in the event names
  RewardTarget skip;
};

// The name column ends up in event names and in the test names, so it must be unique and hold just
// letters, digits or underscores, as GoogleTest requires.
const Mode kModes[] = {
    {"1st Mode", "currentlvlindex", "Unlocked", 15, 5, "Career",
     RewardTarget::CareerAfterSkipLevel},
    {"2ndMode", "currentlvlindex2", "UnlockedSurvival", 16, 6, "Survival",
     RewardTarget::SurvivalAfterSkipLevel},
};

struct ModeRules : CareerScene, ::testing::WithParamInterface<Mode> {
  const Mode& mode = GetParam();

  // Does what play() does, but with this mode's own index key. Index and coins are rewritten on
  // each call, so a test can run several cases on one store.
  void playMode(int index, int coins = 0) {
    store.writeInt(mode.indexKey, index);
    store.writeInt("CoinCount", coins);
    ASSERT_EQ(world.scenes().loadNow(mode.scene), "");
    ads.send(ads.initialised, AdServiceConfiguration{});
    frame();
  }
  // Asked for afresh on each use, because a scene load replaces the manager. It must not be called
  // in the main menu, where no mode is running.
  ModeManager::Screens screens() { return runningMode(world)->screens(); }
  // Takes the 1-based level number and ends in a slash: level(5) + "Route/Finish" gives
  // "/Levels/Level 5/Route/Finish".
  std::string level(int number) { return "/Levels/Level " + std::to_string(number) + "/"; }

  void flyOff() {
    ASSERT_TRUE(runUntil([this] { return on(screens().objectivePanel); }, 15.0));
    ASSERT_TRUE(click("/Canvas/Objective Panel/Close"));
    ASSERT_TRUE(click("/Canvas/Start Engine"));
    ASSERT_TRUE(runUntil([this] { return on(screens().flightControls); }, 2.0));
  }
};

// A second bomb must not report a second failure, and a finish reached during the explosion still
// turns the hit into a win. Either way one event is sent and one panel shows.
TEST_P(ModeRules, ALevelEndsOnceWhateverHitsItAfterwards) {
  const struct {
    const char* name;
    std::vector<std::string> volumes;  // flown into one after another, within the explosion's 2 s
    bool won;
  } cases[] = {
      {"two bombs", {"Bombs/Bomb 1", "Bombs/Bomb 2"}, false},
      {"a bomb, then the finish", {"Bombs/Bomb 1", "Route/Finish"}, true},
  };
  const std::string n = std::to_string(mode.bombLevel);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder keeps its events across scene loads, so without this the second case would
    // count those of the first.
    analytics.events.clear();
    store.writeInt(mode.unlockKey, 0);
    // bombLevel counts from 1 and the stored index from 0, so level 5 is stored as 4.
    playMode(mode.bombLevel - 1, 1000);
    flyOff();
    for (const std::string& volume : c.volumes)
      flyInto(level(mode.bombLevel) + volume);
    wait(25.0);  // every routine the hits started has run out
    EXPECT_EQ(analytics.count(std::string("Fail_") + mode.name + "_" + n), c.won ? 0u : 1u);
    EXPECT_EQ(analytics.count(std::string("Win_") + mode.name + "_" + n), c.won ? 1u : 0u);
    EXPECT_EQ(on(screens().winPanel), c.won);
    EXPECT_EQ(on(screens().failPanel), !c.won);
    EXPECT_EQ(store.readInt(mode.unlockKey), c.won ? 1 : 0);
  }
}

TEST_P(ModeRules, DoubleCoinsArePaidOnceWhenTheGrantArrivesTwice) {
  playMode(0, 1000);
  flyOff();
  flyInto(level(1) + "Route/Balloon 1");
  flyInto(level(1) + "Route/Finish");
  ASSERT_TRUE(runUntil([this] { return on(screens().winPanel); }, 25.0));
  // The balloon is worth 50, so the balance goes from 1000 to 1050 at the win and to 1100 after
  // one doubling. A second payment would show as 1150.
  EXPECT_EQ(screens().winCoins->text, "50");
  ads.setReady(AdKind::Rewarded, true);
  ASSERT_TRUE(click("/Canvas/Win Panel/Double Coins"));
  EXPECT_EQ(store.readInt("CoinCount"), 1050) << "nothing is granted before the reward arrives";
  watchRewarded();
  // The same reward reported again, which must change neither the coins nor the event count.
  watchRewarded();
  EXPECT_EQ(store.readInt("CoinCount"), 1100);
  EXPECT_EQ(screens().winCoins->text, "100");
  EXPECT_FALSE(find("/Canvas/Win Panel/Double Coins")->activeInHierarchy());
  EXPECT_EQ(analytics.count(std::string("RewardedDoubleCoins_") + mode.name), 1u);
}

TEST_P(ModeRules, AMutedPlayerStaysMutedThroughSetUpAndResumeAt3x) {
  // Stored before the load, since the set-up of the scene is the first thing that must respect it.
  store.writeString("Sound", "muted");
  playMode(0);
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
  flyOff();
  ads.setReady(AdKind::Rewarded, true);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Speed/3x"));
  watchRewarded();
  ASSERT_DOUBLE_EQ(world.time().timeScale(), 3.0);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  // Resuming goes back to normal speed, not to the 3x that was running before the pause.
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
  EXPECT_TRUE(on(screens().flightControls));
}

TEST_P(ModeRules, TwentySecondsOnTheMissionPanelCostNoLevelTime) {
  playMode(0);
  ASSERT_TRUE(runUntil([this] { return on(screens().objectivePanel); }, 15.0));
  wait(20.0);
  ASSERT_TRUE(click("/Canvas/Objective Panel/Close"));
  ASSERT_TRUE(click("/Canvas/Start Engine"));
  ASSERT_TRUE(runUntil([this] { return on(screens().flightControls); }, 2.0));
  wait(1.0);
  ASSERT_TRUE(live<Timer>(world));
  // About one second of flying has passed, so 2.5 leaves room for a few frames of set-up but not
  // for the 20 s of reading.
  EXPECT_LT(live<Timer>(world)->timeSpent, 2.5f) << "the clock ran while the panel was read";
  EXPECT_GT(live<Timer>(world)->timeSpent, 0.5f) << "the clock runs once the player can fly";
}

TEST_P(ModeRules, TheLevelClockStandsStillWhilePaused) {
  playMode(0);
  flyOff();
  wait(1.0);
  const Timer* timer = live<Timer>(world);
  ASSERT_TRUE(timer);
  // Wherever the layout puts the timer bar, not only under the flight controls the pause hides.
  timer->object().setParent(find("/Canvas"));
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  // A copy of the value; the timer pointer stays good because pausing and resuming load no scene.
  const float atPause = timer->timeSpent;
  wait(10.0);
  EXPECT_FALSE(timer->object().activeInHierarchy()) << "the timer bar shows through the pause";
  EXPECT_FLOAT_EQ(timer->timeSpent, atPause) << "the clock ran through the pause";
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  wait(1.0);
  EXPECT_GT(timer->timeSpent, atPause + 0.5f) << "the clock runs again after resume";
}

TEST_P(ModeRules, NextAndSkipAtTheLastTwoLevels) {
  const int L = mode.levels;
  // With 15 levels, NEXT from index 13 stores 14 and plays it, and from 14 stores 15 and leaves
  // for the menu. A skip leaves one level earlier: from 13 it stores 14 but already goes to the
  // menu.
  const struct {
    int index;
    bool skip;  // the skip reward, else NEXT
    int stored;
    bool reloads;  // else the main menu
  } cases[] = {
      {L - 2, false, L - 1, true}, {L - 1, false, L, false}, {L - 3, true, L - 2, true},
      {L - 2, true, L - 1, false}, {L - 1, true, L, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index << (c.skip ? " skip" : " next"));
    playMode(c.index);
    ASSERT_EQ(screens().levels->size(), static_cast<std::size_t>(L));
    // Read after playMode, so that its own load is not counted.
    const std::uint64_t loads = world.scenes().loadsCompleted();
    if (c.skip) {
      ASSERT_TRUE(RewardTargets::of(world).run(mode.skip));  // as the skip advert's reward does
    } else {
      // Brings the button up without a win, as a click needs it to be showing.
      find("/Canvas/Win Panel")->setActive(true);
      ASSERT_TRUE(click("/Canvas/Win Panel/Next"));
    }
    wait(0.1);  // the reload, then the new level's set-up
    EXPECT_EQ(store.readInt(mode.indexKey), c.stored);
    EXPECT_EQ(world.scenes().currentName(), c.reloads ? mode.scene : "Mainmenu");
    EXPECT_EQ(world.scenes().loadsCompleted(), loads + 1)
        << "one scene load, straight to where the button leads (not the level, then the menu)";
    if (c.reloads) {
      ASSERT_NE(runningMode(world), nullptr);
      // Looked up only after a reload, because a stored value of L would lie past the end of the
      // list.
      EXPECT_TRUE((*screens().levels)[c.stored]->activeSelf());
    }
  }
}

TEST_P(ModeRules, AStoredLevelOutsideTheSceneGoesToTheMainMenu) {
  for (int index : {mode.levels, -1}) {
    playMode(index);
    frame();
    EXPECT_EQ(world.scenes().currentName(), "Mainmenu") << index;
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, ModeRules, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aloft::test
