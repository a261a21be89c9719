// The rules every mode keeps, played through the real scene files: one ending per level, double
// coins paid once per win, the player's mute surviving set-up and resume, a clock that runs only
// while the player can fly, and the way out at the last two levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/career_scene.h"
#include "missions/timer.h"
#include "platform/audio/audio.h"
#include "platform/ui/text.h"

namespace aloft::test {
namespace {

using CareerRules = CareerScene;

struct EndingCase {
  const char* name;
  std::vector<std::string> volumes;  // flown into one after another, within the explosion's 2 s
  bool won;
};

TEST_F(CareerRules, ALevelEndsOnceWhateverHitsItAfterwards) {
  const EndingCase cases[] = {
      {"two bombs", {"Bombs/Bomb 1", "Bombs/Bomb 2"}, false},
      {"a bomb, then the finish", {"Bombs/Bomb 1", "Route/Finish"}, true},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    analytics.events.clear();
    play(4, 1000);
    readyToFly();
    for (const std::string& volume : c.volumes)
      flyInto("/Levels/Level 5/" + volume);
    wait(25.0);  // every routine the hits started has run out
    EXPECT_EQ(analytics.count("Fail_Career_5"), c.won ? 0u : 1u);
    EXPECT_EQ(analytics.count("Win_Career_5"), c.won ? 1u : 0u);
    EXPECT_EQ(on(manager().WinPanel), c.won);
    EXPECT_EQ(on(manager().FailPanel), !c.won);
    EXPECT_EQ(store.readInt("Unlocked"), c.won ? 1 : 0);
    store.writeInt("Unlocked", 0);
  }
}

TEST_F(CareerRules, DoubleCoinsArePaidOnceWhenTheGrantArrivesTwice) {
  play(0, 1000);
  readyToFly();
  flyInto("/Levels/Level 1/Route/Balloon 1");
  flyInto("/Levels/Level 1/Route/Finish");
  ASSERT_TRUE(runUntil([this] { return on(manager().WinPanel); }, 20.0));
  ads.setReady(AdKind::Rewarded, true);
  ASSERT_TRUE(click("/Canvas/Win Panel/Double Coins"));
  watchRewarded();
  watchRewarded();
  EXPECT_EQ(store.readInt("CoinCount"), 1100);
  EXPECT_EQ(manager().cointextWin->text, "100");
  EXPECT_EQ(analytics.count("RewardedDoubleCoins_Career"), 1u);
}

TEST_F(CareerRules, AMutedPlayerStaysMutedThroughSetUpAndResumeAt3x) {
  store.writeString("Sound", "muted");
  play(0);
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
  readyToFly();
  ads.setReady(AdKind::Rewarded, true);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Speed/3x"));
  watchRewarded();
  ASSERT_DOUBLE_EQ(world.time().timeScale(), 3.0);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
}

TEST_F(CareerRules, TwentySecondsOnTheMissionPanelCostNoLevelTime) {
  play(0);
  ASSERT_TRUE(runUntil([this] { return on(manager().ObjPanel); }, 15.0));
  wait(20.0);
  ASSERT_TRUE(click("/Canvas/Objective Panel/Close"));
  ASSERT_TRUE(click("/Canvas/Start Engine"));
  ASSERT_TRUE(runUntil([this] { return on(manager().cf2); }, 2.0));
  wait(1.0);
  ASSERT_TRUE(Timer::instance);
  EXPECT_LT(Timer::instance->timeSpent, 2.5f) << "the clock ran while the panel was read";
  EXPECT_GT(Timer::instance->timeSpent, 0.5f) << "the clock runs once the player can fly";
}

struct WayOut {
  int index;
  bool skip;  // the skip reward, else NEXT
  int stored;
  const char* scene;
};

TEST_F(CareerRules, NextAndSkipAtTheLastTwoLevels) {
  constexpr int L = 15;
  const WayOut cases[] = {
      {L - 2, false, L - 1, "1st Mode"},
      {L - 1, false, L, "Mainmenu"},
      {L - 3, true, L - 2, "1st Mode"},
      {L - 2, true, L - 1, "Mainmenu"},
  };
  for (const WayOut& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index << (c.skip ? " skip" : " next"));
    play(c.index);
    ASSERT_EQ(manager().LEVELS.size(), static_cast<std::size_t>(L));
    if (c.skip)
      manager().AfterSkipLevel();
    else
      manager().NEXT();
    wait(0.1);  // the reload, then the new level's set-up
    EXPECT_EQ(store.readInt("currentlvlindex"), c.stored);
    EXPECT_EQ(world.scenes().currentName(), c.scene);
    if (std::string(c.scene) == "1st Mode") {
      ASSERT_TRUE(GameManager2nd::instance);
      EXPECT_TRUE(manager().LEVELS[c.stored]->activeSelf());
    }
  }
}

}  // namespace
}  // namespace aloft::test
