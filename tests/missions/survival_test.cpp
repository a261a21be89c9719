// Survival mode through its real scene: the level groups (scenery, sky, intro), the win that logs
// at once and plays its cut scene before the banner, the bomb's fail panel, the skip from it, the
// balloon's praise and the tutorial hint, and every level won by the autopilot inside its time,
// paying exactly what its route holds.

#include <gtest/gtest.h>

#include <regex>

#include "game/autopilot.h"
#include "missions/balloon_pop.h"
#include "missions/career_scene.h"
#include "missions/survival_manager.h"
#include "missions/timer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/live_behaviours.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"

namespace aloft::test {
namespace {

// Drives the survival scene from stored progress to its end panels. A test picks a level through
// playSurvival, gets airborne with flyOff, then either puts the aircraft straight into a gate,
// bomb or finish, or lets the autopilot fly the route. Results are read from the manager's panels,
// the stored values and the counted analytics events. Level indices start at zero while object
// paths, texts and event names start at one, so index 5 is "Level 6".
constexpr int kLevels = 16;

struct Survival : CareerScene {
  // The store is filled before the scene loads, because the level is chosen from it. ASSERT_
  // macros return from the function they stand in, which is why these helpers return void.
  void playSurvival(int index, int coins = 0) {
    store.writeInt("currentlvlindex2", index);
    store.writeInt("CoinCount", coins);
    ASSERT_EQ(world.scenes().loadNow("2ndMode"), "");
    ads.send(ads.initialised, AdServiceConfiguration{});
    frame();
    ASSERT_TRUE(live<SurvivalManager>(world));
  }
  // Looks the manager up on each call. A reference kept by a test is good only until the scene is
  // loaded again.
  SurvivalManager& survival() { return *live<SurvivalManager>(world); }
  // The order matters: the start button appears only once the objective is closed, and the
  // objective only after the 12 s intro, hence the 15 s limit.
  void flyOff() {
    ASSERT_TRUE(runUntil([this] { return on(survival().ObjPanel); }, 15.0));
    ASSERT_TRUE(click("/Canvas/Objective Panel/Close"));
    ASSERT_TRUE(click("/Canvas/Start Engine"));
    ASSERT_TRUE(runUntil([this] { return on(survival().cf2); }, 2.0));
  }
  // Gives -1 when no cut scene shows, which the tests use to tell that it is over.
  int shownCutScene() {
    for (int k = 0; k < 3; ++k)
      if (on(survival().CutScene[k])) return k;
    return -1;
  }
};

TEST_F(Survival, EachGroupHasItsSceneryItsSkyAndItsTwelveSecondIntro) {
  // One level from each group. The row {5, true, 1, 1} reads: level 6 shows Environment1 and not
  // Environment0, has Skyboxes[1] and plays Promo[1] alone.
  const struct {
    int index;
    bool secondScenery;
    int sky;
    int intro;
  } groups[] = {{0, false, 0, 0}, {5, true, 1, 1}, {2, false, 3, 3}, {15, true, 2, 2}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.index);
    playSurvival(g.index);
    SurvivalManager& m = survival();
    EXPECT_EQ(m.levelText->text, "Level " + std::to_string(g.index + 1));
    EXPECT_EQ(on(m.Environment1), g.secondScenery);
    EXPECT_EQ(on(m.Environment0), !g.secondScenery);
    EXPECT_TRUE(renderSettings(world).sky() == m.Skyboxes[g.sky]);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(on(m.Promo[k]), k == g.intro) << "intro " << k;
    EXPECT_FALSE(on(m.startEngineBtn));
    // The two waits end at 11.8 s and 12.2 s, on either side of the intro's end.
    wait(11.8);
    EXPECT_FALSE(on(m.ObjPanel)) << "the intro lasts 12 s";
    wait(0.4);
    EXPECT_TRUE(on(m.ObjPanel));
    EXPECT_FALSE(on(m.startEngineBtn)) << "not beside the objective";
    EXPECT_FALSE(on(m.Promo[g.intro]));
    // Hides the panel directly instead of clicking Close, so the button has to follow the panel's
    // state and not the click.
    m.ObjPanel->setActive(false);
    frame();
    EXPECT_TRUE(on(m.startEngineBtn)) << "once the objective is closed";
  }
}

TEST_F(Survival, TheWinLogsAtOnceThenPlaysItsCutSceneBeforeTheBanner) {
  const struct {
    int index;
    int cut;
    double seconds;
  } wins[] = {{0, 0, 4.0}, {3, 1, 4.0}, {2, 2, 8.5}};
  for (const auto& w : wins) {
    SCOPED_TRACE(w.index);
    analytics.events.clear();
    playSurvival(w.index, 500);
    flyOff();
    const std::string level = "/Levels/Level " + std::to_string(w.index + 1);
    flyInto(level + "/Route/Finish");
    const std::string win = "Win_Survival_" + std::to_string(w.index + 1);
    EXPECT_EQ(analytics.count(win), 1u) << "logged at once";
    EXPECT_EQ(shownCutScene(), w.cut);
    EXPECT_EQ(aircraft(), nullptr);
    EXPECT_FALSE(survival().LEVELS[w.index]->activeSelf()) << "the level is hidden";
    EXPECT_FALSE(on(survival().cf2));
    // Checks 0.2 s before and after the cut scene's end; for level 3 that is at 8.3 s and 8.7 s.
    wait(w.seconds - 0.2);
    EXPECT_EQ(shownCutScene(), w.cut);
    EXPECT_FALSE(on(survival().winVictory));
    wait(0.4);
    EXPECT_EQ(shownCutScene(), -1);
    EXPECT_TRUE(on(survival().winVictory));
    ASSERT_TRUE(runUntil([this] { return on(survival().WinPanel); }, 4.0));
    // The aircraft went straight to the finish and earned nothing. The win panel shows the level's
    // earnings, not the balance of 500, whereas the fail panel shows the whole balance.
    EXPECT_EQ(survival().winCoinText->text, "0");
    EXPECT_TRUE(std::regex_match(survival().winTimeText->text, std::regex("00:0[0-9]")));
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
    EXPECT_EQ(analytics.count(win), 1u);
  }
}

TEST_F(Survival, ABombFailsTheLevelFrozenWithTheWholeBalanceAndTheSkipOpensTheNext) {
  playSurvival(5, 1000);
  flyOff();
  flyInto("/Levels/Level 6/Route/Ring 1");
  // 1000 coins and one ring at 25. The fail panel must show this same sum later.
  ASSERT_EQ(store.readInt("CoinCount"), 1025);
  flyInto("/Levels/Level 6/Bombs/Bomb 1");
  ASSERT_TRUE(runUntil([this] { return on(survival().FailPanel); }, 10.0));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
  EXPECT_EQ(survival().failCoinText->text, "1025");
  EXPECT_TRUE(std::regex_match(survival().failTimeText->text, std::regex("00:0[0-9]")))
      << survival().failTimeText->text;
  EXPECT_EQ(analytics.count("Fail_Survival_6"), 1u);
  EXPECT_FALSE(on(survival().lvlbar));

  // The ad has to be ready before the click. The click only asks for it to be shown; the skip is
  // checked after it has been watched.
  ads.setReady(AdKind::Rewarded, true);
  ASSERT_TRUE(click("/Canvas/Fail Panel/Skip"));
  EXPECT_EQ(ads.count("show REWARDED " + rewardedUnit()), 1u);
  watchRewarded();
  EXPECT_EQ(analytics.count("RewardedSkipLevel_Survival_6"), 1u);
  EXPECT_EQ(store.readInt("UnlockedSurvival"), 1);
  EXPECT_EQ(store.readInt("currentlvlindex2"), 6);
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  wait(0.1);
  // The manager is looked up anew here, since the skip moves on to the next level.
  ASSERT_TRUE(live<SurvivalManager>(world));
  EXPECT_TRUE(survival().LEVELS[6]->activeSelf());
}

TEST_F(Survival, ABalloonFlashesOnePraiseForASecondAndTheTutorialHintRunsOutInRealTime) {
  playSurvival(0, 1000);
  flyOff();
  SurvivalManager& m = survival();
  // Counts the images instead of naming one, so whichever praise is picked passes as long as it is
  // alone.
  const auto praisesShown = [&m] {
    int shown = 0;
    for (const Ref<SceneObject>& image : m.excellentImage)
      shown += on(image) ? 1 : 0;
    return shown;
  };
  flyInto("/Levels/Level 1/Route/Balloon 1");
  EXPECT_EQ(store.readInt("CoinCount"), 1050);
  EXPECT_EQ(find("/Levels/Level 1/Route/Balloon 1"), nullptr) << "the balloon is gone";
  EXPECT_TRUE(m.audioPop->isPlaying());
  EXPECT_EQ(praisesShown(), 1);
  // The checks fall at 0.85 s and 1.05 s, around the one second the praise lasts.
  wait(0.85);
  EXPECT_EQ(praisesShown(), 1);
  wait(0.2);
  EXPECT_EQ(praisesShown(), 0);

  flyInto("/Levels/Level 1/Tutorial Hint");
  EXPECT_TRUE(on(m.pointing));
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  // Game time stands still after the pause click, so only real time can end the hint, between 3.1
  // s and 3.6 s.
  wait(3.1);
  EXPECT_TRUE(on(m.pointing));
  wait(0.5);
  EXPECT_FALSE(on(m.pointing)) << "the hint counts real time, so it runs out while paused";
}

// What flying through every gate of a level's route pays: 25 per checkpoint, 50 per balloon.
int routePay(SceneObject& level) {
  SceneObject* route = level.findChild("Route");
  int coins = 0;
  // Looks at the route's direct children only, and a level without a route pays 0. Four
  // checkpoints and two balloons give 4 * 25 + 2 * 50 = 200.
  for (std::size_t i = 0; route && i < route->childCount(); ++i) {
    SceneObject& gate = route->child(i);
    if (gate.compareTag("Checkpoint")) coins += 25;
    if (gate.component<BalloonPop>()) coins += 50;
  }
  return coins;
}

struct SurvivalAutopilot : Survival, ::testing::WithParamInterface<int> {};

TEST_P(SurvivalAutopilot, WinsTheLevelInsideItsTimeAndNoFasterThanHalfOfIt) {
  const int index = GetParam();
  // The same start for every level: a win must make it 4 whatever the index, so progress goes up
  // by one and is not set from the level played.
  store.writeInt("UnlockedSurvival", 3);
  playSurvival(index, 1000);
  SurvivalManager& m = survival();
  ASSERT_EQ(m.LEVELS.size(), static_cast<std::size_t>(kLevels));
  // Counted before the flight, because a popped balloon is removed from the route and would be
  // missing afterwards.
  const int pays = routePay(*m.LEVELS[index]);
  const float levelTime = m.levelTime[index];
  const std::string win = "Win_Survival_" + std::to_string(index + 1);
  Autopilot pilot(world);
  bool cutSceneSeen = false;
  // The limit of 200 s ends a flight that neither wins nor fails; the check after the loop then
  // reports the level as not won.
  for (double t = 0; t < 200.0 && !on(m.WinPanel); t += kDt) {
    ASSERT_FALSE(on(m.FailPanel)) << "level " << index + 1 << " failed";
    pilot.beforeFrame();
    frame();
    // Looks only at the first frame that shows a cut scene; by then the win must have been logged
    // exactly once.
    if (!cutSceneSeen && shownCutScene() >= 0) {
      cutSceneSeen = true;
      EXPECT_EQ(analytics.count(win), 1u) << "the win is logged before the cut scene";
    }
  }
  ASSERT_TRUE(on(m.WinPanel)) << "level " << index + 1 << " not won";
  EXPECT_TRUE(cutSceneSeen);
  const Timer* timer = m.Timerbar->component<Timer>();
  RecordProperty("seconds", std::to_string(timer->timeSpent));
  // With the lower bound below, a level time of 100 s asks for a flight of more than 50 s and less
  // than 90 s. The time flown is also recorded in the test report.
  EXPECT_LT(timer->timeSpent, levelTime * 0.9f) << "level " << index + 1;
  EXPECT_GT(timer->timeSpent, levelTime * 0.5f) << "level " << index + 1;
  EXPECT_EQ(store.readInt("UnlockedSurvival"), 4);
  EXPECT_EQ(m.winCoinText->text, std::to_string(pays));
  EXPECT_EQ(store.readInt("CoinCount"), 1000 + pays);
  EXPECT_EQ(analytics.count(win), 1u);
}

// Range leaves out its end, so the indices 0 to 15 become Level1 to Level16.
INSTANTIATE_TEST_SUITE_P(Levels, SurvivalAutopilot, ::testing::Range(0, kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace aloft::test
