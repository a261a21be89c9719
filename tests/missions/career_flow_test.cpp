// Career levels played through the real scene file: the win, double-coins and next flow, a bomb
// hit to the fail panel, skipping from it, pause and game speed, and the way out after the last
// level.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "missions/airplane_select.h"
#include "missions/career_scene.h"
#include "missions/timer.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/device/device.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace aloft::test {
namespace {

using CareerFlow = CareerScene;

// An unset reference gives a readable "<unset>" in the failure message instead of a null
// dereference.
std::string textOf(const Ref<Text>& text) {
  return text ? text->text : std::string("<unset>");
}

// Plays level 1 from start to finish. The store holds the running balance while the win label
// holds only this level's earnings, so the two are checked separately at each stage.
TEST_F(CareerFlow, WinPaysTheLevelsCoinsDoublesThemOnceAndNextOpensTheFollowingLevel) {
  play(0, 1000);
  readyToFly();
  flyInto("/Levels/Level 1/Route/Ring 1");
  wait(0.6);  // past the checkpoint cooldown
  flyInto("/Levels/Level 1/Route/Ring 2");
  flyInto("/Levels/Level 1/Route/Balloon 1");
  // Two rings at 25 and a balloon at 50 on top of the 1000 at the start; the coins are in the
  // store before the finish is reached.
  EXPECT_EQ(store.readInt("CoinCount"), 1100);
  EXPECT_EQ(find("/Canvas/Coin Bar/Coins")->component<Text>()->text, "1100");

  flyInto("/Levels/Level 1/Route/Finish");
  EXPECT_TRUE(on(manager().Cutscene[0]));
  EXPECT_EQ(aircraft(), nullptr) << "the finish takes the aircraft out of the scene";
  // The cut scene plays between the finish and the win panel, so the panel is waited for, with a
  // limit of 20 s.
  ASSERT_TRUE(runUntil([this] { return on(manager().WinPanel); }, 20.0));
  EXPECT_EQ(textOf(manager().cointextWin), "100");
  EXPECT_EQ(store.readInt("Unlocked"), 1);
  EXPECT_EQ(analytics.count("Win_Career_1"), 1u);
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);

  ads.setReady(AdKind::Rewarded, true);
  ASSERT_TRUE(click("/Canvas/Win Panel/Double Coins"));
  EXPECT_EQ(ads.count("show REWARDED " + rewardedUnit()), 1u);
  EXPECT_EQ(store.readInt("CoinCount"), 1100) << "nothing is granted before the reward arrives";
  watchRewarded();
  // Doubling adds the level's 100 once more, 1100 to 1200; it does not double the balance.
  EXPECT_EQ(store.readInt("CoinCount"), 1200);
  EXPECT_EQ(textOf(manager().cointextWin), "200");
  // With the button gone the same win can't be doubled a second time.
  EXPECT_FALSE(on(manager().doubleRewardBtn));

  // Clears the recorded calls, so the count below covers only what NEXT asks for.
  ads.clearCalls();
  ads.setReady(AdKind::Interstitial, true);
  ASSERT_TRUE(click("/Canvas/Win Panel/Next"));
  EXPECT_EQ(ads.count("show INTER " + testing::testAdSettings().interstitialAdUnitId), 1u);
  // The stored index counts from 0: 1 is Level 2, played in the same scene loaded anew.
  EXPECT_EQ(store.readInt("currentlvlindex"), 1);
  EXPECT_EQ(world.scenes().currentName(), "1st Mode");
  ASSERT_TRUE(live<CareerManager>(world));
  EXPECT_TRUE(manager().LEVELS[1]->activeSelf());
  EXPECT_FALSE(manager().LEVELS[0]->activeSelf());
  EXPECT_EQ(textOf(manager().levelText), "Level 2");
  EXPECT_EQ(store.readInt("Unlocked"), 1) << "NEXT does not unlock again";
}

// Shared start for the tests that need a failed level. Each call plays level 5 afresh from 1000
// coins, so a test may call it more than once.
struct CareerFail : CareerFlow {
  // Level 5 (index 4): one ring, then straight into a bomb.
  void hitABomb() {
    play(4, 1000);
    readyToFly();
    flyInto("/Levels/Level 5/Route/Ring 1");
    ASSERT_EQ(store.readInt("CoinCount"), 1025);
    flyInto("/Levels/Level 5/Bombs/Bomb 1");
    EXPECT_TRUE(find("/Aeroplanes/Cub/Effects/Explosion")->activeInHierarchy());
    EXPECT_TRUE(find("/Aeroplanes/Cub/Effects/Explosion")->component<AudioSource>()->isPlaying())
        << "the bang comes with the burst, not 2 s later";
    // The panel comes some time after the hit, so it is waited for; an assert that fails here
    // leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(runUntil([this] { return on(manager().FailPanel); }, 10.0));
  }
};

// Unlike the win label, which shows the level's earnings, the fail label shows everything owned:
// 1000 at the start plus 25 for the ring.
TEST_F(CareerFail, ABombHitShowsTheWholeBalanceOnTheFailPanelWithTheGameFrozen) {
  hitABomb();
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
  EXPECT_EQ(textOf(manager().cointextFail), "1025");
  // Only the form is checked, minutes and seconds under one minute, since the exact second depends
  // on how long the flight took.
  EXPECT_TRUE(std::regex_match(textOf(manager().levelFailTimeText), std::regex("00:[0-5][0-9]")))
      << textOf(manager().levelFailTimeText);
  EXPECT_EQ(analytics.count("Fail_Career_5"), 1u);
  EXPECT_FALSE(on(manager().cf2));
  EXPECT_FALSE(on(manager().audioInGame));
  EXPECT_FALSE(find("/Aeroplanes/Cub/Effects/Explosion")->activeInHierarchy());
}

TEST_F(CareerFail, TheRingPulsesShortlyAndTheBombLongUnlessVibrationIsOff) {
  Device& device = world.device();
  // Inside this loop the name `on` is the vibration setting and hides the fixture's on() helper.
  for (const bool on : {true, false}) {
    device.setHapticsEnabled(on);
    // The device's counters keep adding up over both rounds, so each round compares against the
    // values read just before its flight.
    const int taps = device.pulsesMade(HapticPulse::Tap);
    const int jolts = device.pulsesMade(HapticPulse::Jolt);
    hitABomb();
    EXPECT_EQ(device.pulsesMade(HapticPulse::Tap) - taps, on ? 1 : 0) << "vibration " << on;
    EXPECT_EQ(device.pulsesMade(HapticPulse::Jolt) - jolts, on ? 1 : 0) << "vibration " << on;
  }
}

// The skip takes effect once the rewarded advert has been watched: it unlocks a level, moves the
// index on and sets the frozen game running again.
TEST_F(CareerFail, SkipFromTheFailPanelUnlocksAndStartsTheNextLevel) {
  hitABomb();
  ads.setReady(AdKind::Rewarded, true);
  ASSERT_TRUE(click("/Canvas/Fail Panel/Skip"));
  EXPECT_EQ(ads.count("show REWARDED " + rewardedUnit()), 1u);
  watchRewarded();
  // The event carries the level's number from 1, the store its index from 0: level 5 is skipped,
  // and index 5 opens Level 6.
  EXPECT_EQ(analytics.count("RewardedSkipLevel_Career_5"), 1u);
  EXPECT_EQ(store.readInt("Unlocked"), 1);
  EXPECT_EQ(store.readInt("currentlvlindex"), 5);
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  wait(0.1);  // the reload, then the new level's set-up
  ASSERT_TRUE(live<CareerManager>(world));
  EXPECT_TRUE(manager().LEVELS[5]->activeSelf());
  EXPECT_EQ(textOf(manager().levelText), "Level 6");
}

// Resume returns to speed 1 rather than to the 3 in force before the pause, and brings back the
// sound volume, controls and bars but not the music.
TEST_F(CareerFlow, PauseAt3xThenResumeGivesNormalSpeedAndLeavesTheMusicOff) {
  play(0);
  readyToFly();
  EXPECT_TRUE(on(manager().audioInGame));
  // The 3x speed is granted by a rewarded advert, so one must be ready before the click and
  // watched before the speed is read.
  ads.setReady(AdKind::Rewarded, true);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Speed/3x"));
  watchRewarded();
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 3.0);

  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  EXPECT_TRUE(on(manager().PausePanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
  EXPECT_FALSE(on(manager().audioInGame));

  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  EXPECT_FALSE(on(manager().PausePanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 1.0f);
  EXPECT_TRUE(on(manager().cf2));
  EXPECT_TRUE(on(manager().coinBar));
  EXPECT_TRUE(on(manager().Timerbar));
  // Two more seconds of play show that the music doesn't come back later either.
  wait(2.0);
  EXPECT_FALSE(on(manager().audioInGame));
}

// Index 14 is the last of the 15 levels. NEXT still stores 15, one past the end, but opens the
// main menu instead of the level scene.
TEST_F(CareerFlow, NextAfterTheLastLevelGoesToTheMainMenu) {
  play(14);
  readyToFly();
  flyInto("/Levels/Level 15/Route/Finish");
  EXPECT_TRUE(on(manager().Cutscene[2]));
  ASSERT_TRUE(runUntil([this] { return on(manager().WinPanel); }, 15.0));
  ASSERT_TRUE(click("/Canvas/Win Panel/Next"));
  EXPECT_EQ(store.readInt("currentlvlindex"), 15);
  EXPECT_EQ(world.scenes().currentName(), "Mainmenu");
  // No live manager remains once the menu has replaced the level, so manager() must not be used
  // from here on.
  EXPECT_FALSE(live<CareerManager>(world));
}

TEST_F(CareerFlow, TheCountdownRunsOutButTheLevelGoesOnAndCanStillBeWon) {
  play(0, 1000);
  readyToFly();
  Timer& timer = *live<Timer>(world);
  // Shortens the countdown to one second so that it runs out within the 3 s allowed below.
  timer.time = 1.0f;
  ASSERT_TRUE(runUntil([&timer] { return timer.gameOver; }, 3.0));
  EXPECT_FALSE(timer.timerText->object().activeSelf()) << "the countdown is hidden";
  // Goes through what the layout would place in a 1280x720 window and refuses any image or text
  // whose path starts with the timer bar's; hiding the digits alone would not pass.
  for (const UiElement& e : layoutUi(world, {1280, 720})) {
    const bool drawn = e.object->component<Image>() || e.object->component<Text>();
    EXPECT_FALSE(drawn && e.object->path().rfind("/Canvas/Flight Controls/Timer Bar", 0) == 0)
        << e.object->path() << " still shows: an empty clock at the top of the screen";
  }
  const float spent = timer.timeSpent;
  wait(2.0);
  // Compared exactly, not nearly: after the countdown ends not even one frame may be added.
  EXPECT_EQ(timer.timeSpent, spent) << "the time spent is frozen";
  EXPECT_FALSE(on(manager().FailPanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  ASSERT_NE(aircraft(), nullptr) << "the aircraft still flies";

  flyInto("/Levels/Level 1/Route/Finish");
  ASSERT_TRUE(runUntil([this] { return on(manager().WinPanel); }, 20.0));
}

// The aeroplane of the victory lap is the one chosen in the hangar and flown, in Career and in
// Survival, whichever of the three cut scenes the level plays.
TEST_F(CareerFlow, TheVictoryLapFliesTheAeroplaneFlown) {
  // Each row gives a scene, the store key that holds its level index, that index from 0, and the
  // aeroplane chosen. Career and Survival keep their level under different keys.
  const struct {
    const char* scene;
    const char* levelKey;
    int level;
    int chosen;
  } wins[] = {{"1st Mode", "currentlvlindex", 0, 2},
              {"1st Mode", "currentlvlindex", 1, 7},
              {"2ndMode", "currentlvlindex2", 2, 5}};
  for (const auto& w : wins) {
    SCOPED_TRACE(std::string(w.scene) + " level " + std::to_string(w.level + 1));
    // Both choices are stored before the scene loads, so that it starts with them.
    store.writeInt("SelectedAirPlane", w.chosen);
    store.writeInt(w.levelKey, w.level);
    ASSERT_EQ(world.scenes().loadNow(w.scene), "");
    frame();
    // The take-off is done step by step: the objective panel appears and is closed, the engine is
    // started, and the aircraft exists only after that.
    ASSERT_TRUE(
        runUntil([this] { return find("/Canvas/Objective Panel")->activeInHierarchy(); }, 15.0));
    ASSERT_TRUE(click("/Canvas/Objective Panel/Close"));
    ASSERT_TRUE(click("/Canvas/Start Engine"));
    ASSERT_TRUE(runUntil([this] { return aircraft() != nullptr; }, 2.0));
    const SceneObject& flown = aircraft()->object();
    // The looks are taken while the aircraft is still flying, because the finish takes it out of
    // the scene.
    const auto flownLooks = looks(flown);
    flyInto("/Levels/Level " + std::to_string(w.level + 1) + "/Route/Finish");
    frame();
    std::vector<const SceneObject*> shown;
    // Collects the models visible under every active AirplaneSelect. Two selectors may list the
    // same model, so one already found is not counted twice.
    for (const Behaviour* b : world.behaviours())
      if (const auto* choice = dynamic_cast<const AirplaneSelect*>(b);
          choice && choice->object().activeInHierarchy())
        for (const Ref<SceneObject>& model : choice->airplanes)
          if (model->activeInHierarchy() &&
              std::find(shown.begin(), shown.end(), model.get()) == shown.end())
            shown.push_back(model.get());
    ASSERT_EQ(shown.size(), 1u) << "one aeroplane flies the lap";
    EXPECT_EQ(shown[0]->name(), flown.name());
    // The lap must use another object than the one flown, with the same name and looks.
    EXPECT_NE(shown[0], &flown);
    EXPECT_EQ(looks(*shown[0]), flownLooks) << "the same shape and colours as the one flown";
  }
}

// Goes from the menu to the level by clicks alone. Unlocked is set to 4 before Level 4 is chosen
// from the grid.
TEST_F(CareerFlow, TheMenusCareerGridPlaysTheChosenLevelAfterTheLoadingPanel) {
  store.writeInt("Unlocked", 4);
  play(0, 0, "Mainmenu");
  ASSERT_TRUE(click("/Canvas/Home/Career"));
  ASSERT_TRUE(click("/Canvas/Hangar/Select"));
  ASSERT_TRUE(click("/Canvas/Career Levels/Grid/Level 4"));
  // The index, 3 for Level 4, is stored at the click, before the loading panel gives way to the
  // level.
  EXPECT_EQ(store.readInt("currentlvlindex"), 3);
  EXPECT_TRUE(find("/Canvas/Career Loading")->activeInHierarchy());
  // The loading panel runs for a while before the scene changes, so the change is waited for, up
  // to 6 s.
  ASSERT_TRUE(runUntil([this] { return world.scenes().currentName() == "1st Mode"; }, 6.0));
  frame();
  ASSERT_TRUE(live<CareerManager>(world));
  EXPECT_TRUE(manager().LEVELS[3]->activeSelf());
}

}  // namespace
}  // namespace aloft::test
