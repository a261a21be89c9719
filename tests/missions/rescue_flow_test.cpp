// Rescue missions through the real scene: the countdown, the clock, the endings, the slow-motion
// win, skip and next at the last levels, pause, and the hangar's helicopter.

#include <gtest/gtest.h>

#include <cstdint>

#include "menus/main_menu_controller.h"
#include "menus/simple_loading.h"
#include "missions/helicopter_select.h"
#include "missions/rescue_scene.h"
#include "missions/time_format.h"
#include "platform/audio/audio.h"
#include "platform/core/live_behaviours.h"
#include "platform/render/animator.h"
#include "platform/render/render_settings.h"
#include "platform/rigs/follow_camera.h"
#include "platform/ui/ui_layout.h"

namespace aloft::test {
namespace {

using Rescue = RescueScene;

// ---- Set-up ----

TEST_F(Rescue, EachLevelHasItsLookSpawnAndObjective) {
  for (int index = 0; index < kLevels; ++index) {
    SCOPED_TRACE(index);
    playRescue(index);
    RescueManager& m = rescue();
    ASSERT_EQ(m.levels.size(), static_cast<std::size_t>(kLevels));
    EXPECT_EQ(m.levelText->text, "Mission " + std::to_string(index + 1));
    EXPECT_EQ(m.objectiveText->text, m.objectives[index]);
    EXPECT_EQ(m.promoText->text, m.objectives[index]);
    EXPECT_TRUE(on(m.objectivePanel));
    EXPECT_FALSE(on(m.levels[index]));
    EXPECT_FALSE(on(m.helicopter));
    const glm::vec3 spawn = m.sp[index]->transform().position();
    EXPECT_LT(glm::length(m.helicopter->transform().position() - spawn), 0.01f);
    EXPECT_FLOAT_EQ(timer().time, m.levelTime[index]);

    const bool snowy = index % 3 == 0;
    EXPECT_EQ(m.snowParticle->activeSelf(), snowy);
    const SkyMaterial& sky = renderSettings(world).sky();
    const int look = index == 8 ? -1 : snowy ? 0 : (index == 1 || index == 4 || index == 7) ? 1 : 2;
    if (look >= 0) {
      EXPECT_EQ(sky, m.skyBoxes[look]);
    } else {
      for (const SkyMaterial& other : m.skyBoxes)
        EXPECT_NE(sky, other);
    }
  }
}

TEST_F(Rescue, AnIndexOutsideTheLevelsGoesToTheMenu) {
  for (int index : {-1, kLevels}) {
    world.log().clearCaptured();
    playRescue(index);
    frame();
    EXPECT_EQ(world.scenes().currentName(), "Mainmenu") << index;
    EXPECT_EQ(logged("outside the 10 levels"), 1u) << index;
  }
}

TEST_F(Rescue, TheHangarsHelicopterIsTheOneFlown) {
  struct Case {
    int stored;
    const char* flown;
    std::size_t logLines;
  };
  for (const Case& c : {Case{2, "Medic", 0}, Case{3, "Titan", 0}, Case{7, "Sparrow", 1}}) {
    SCOPED_TRACE(c.stored);
    world.log().clearCaptured();
    store.writeInt("SelectedHelicopter", c.stored);
    playRescue(0);
    readyToStart();
    frame();  // the chosen model shows on the frame after its group
    SceneObject* flown = rescue().flownHelicopter();
    ASSERT_NE(flown, nullptr);
    EXPECT_EQ(flown->name(), c.flown);
    EXPECT_TRUE(flown->activeInHierarchy());
    for (const Ref<SceneObject>& model :
         rescue().helicopter->component<HelicopterSelect>()->helicopters)
      EXPECT_EQ(model->activeSelf(), model.get() == flown) << model->name();
    EXPECT_EQ(rescue().autoCam->target.get(), flown);
    EXPECT_EQ(logged("is not in this level; flying helicopter 0"), c.logLines);
  }
}

TEST_F(Rescue, TheRescueCutSceneShowsTheHelicopterFlown) {
  for (const int chosen : {1, 3}) {
    SCOPED_TRACE(chosen);
    store.writeInt("SelectedHelicopter", chosen);
    playRescue(2);
    flying();
    SceneObject* flown = rescue().flownHelicopter();
    ASSERT_NE(flown, nullptr);
    const auto flownLooks = looks(*flown);
    rescue().WinGame();
    frame();  // the chosen model shows on the frame after the cut scene
    frame();
    ASSERT_TRUE(on(rescue().cutScene[2]));
    SceneObject* inCutScene = find(rescue().cutScene[2]->path() + "/Rescue Helicopter");
    ASSERT_NE(inCutScene, nullptr);
    const auto* choice = inCutScene->component<HelicopterSelect>();
    ASSERT_NE(choice, nullptr) << "the cut scene always shows one model";
    std::vector<const SceneObject*> shown;
    for (const Ref<SceneObject>& model : choice->helicopters)
      if (model->activeInHierarchy()) shown.push_back(model.get());
    ASSERT_EQ(shown.size(), 1u) << "one helicopter flies in";
    EXPECT_EQ(shown[0]->name(), flown->name());
    EXPECT_EQ(looks(*shown[0]), flownLooks) << "the same shape and colours as the one flown";
    EXPECT_FALSE(shown[0]->compareTag("Player")) << "the triggers take it for no aircraft";
  }
}

TEST_F(Rescue, TheHelicoptersStandInTheMainMenuHangarsOrder) {
  // "SelectedHelicopter" is a hangar index: the level must hold the same model at each index.
  ASSERT_EQ(world.scenes().loadNow("Mainmenu"), "");
  frame();
  std::vector<std::string> hangar;
  for (const Ref<SceneObject>& model : live<MainMenuController>(world)->hangar.helicopters)
    hangar.push_back(model->name());
  playRescue(0);
  std::vector<std::string> flown;
  for (const Ref<SceneObject>& model :
       rescue().helicopter->component<HelicopterSelect>()->helicopters)
    flown.push_back(model->name());
  EXPECT_GE(flown.size(), 4u);
  EXPECT_EQ(flown, hangar);
}

// ---- Intro and countdown ----

TEST_F(Rescue, TheIntroRunsAtHalfSpeedThenTheLevelAppears) {
  playRescue(1);
  ASSERT_TRUE(click("/Canvas/Objective Panel/OK"));
  EXPECT_TRUE(on(rescue().promo[1]));
  EXPECT_TRUE(on(rescue().promoBottomBar));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.5);
  wait(11.8);
  EXPECT_FALSE(on(rescue().startEngine));
  wait(0.4);
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  EXPECT_FALSE(on(rescue().promo[1]));
  EXPECT_TRUE(on(rescue().levels[1]));
  EXPECT_TRUE(on(rescue().startEngine));
  EXPECT_TRUE(helicopterBody()->isKinematic);
}

TEST_F(Rescue, TheCountdownKeepsItsBeatAtEachSpeed) {
  // Seconds of game time from the tap: "3" at 1, "2" at 2, "1" at 3, "GO!" at 4, release at 5,
  // the camera follows the direction of travel at 10. At 2x each takes half as long in real time.
  struct Case {
    int level;
    double speed;
  };
  for (const Case& c : {Case{0, 1.0}, Case{6, 2.0}}) {
    SCOPED_TRACE(c.speed);
    playRescue(c.level);
    readyToStart();
    world.time().setTimeScale(c.speed);
    ASSERT_TRUE(click("/Canvas/Start Engine/Button"));
    EXPECT_EQ(rescue().containerAirplane->activeSelf(), c.level == 6);
    const double beat = 1.0 / c.speed;
    const double tapped = world.time().realTime() - 2 * kDt;  // the click ran two frames ago
    auto at = [&](double gameSeconds) {
      wait(tapped + gameSeconds * beat - world.time().realTime());
    };
    at(0.9);
    EXPECT_EQ(counting(), "");
    EXPECT_TRUE(on(rescue().startEngine));
    for (const char* shown : {"3", "2", "1", "GO!"}) {
      at((shown[0] == 'G' ? 4 : 4 - (shown[0] - '0')) + 0.3);
      EXPECT_EQ(counting(), shown);
      EXPECT_FALSE(on(rescue().startEngine));
    }
    at(4.9);
    EXPECT_TRUE(helicopterBody()->isKinematic);
    EXPECT_FALSE(on(rescue().cf2Panel));
    at(5.3);
    EXPECT_EQ(counting(), "");
    EXPECT_FALSE(helicopterBody()->isKinematic);
    EXPECT_TRUE(on(rescue().cf2Panel));
    at(9.9);
    EXPECT_FALSE(rescue().autoCam->followVelocity);
    at(10.3);
    EXPECT_TRUE(rescue().autoCam->followVelocity);
  }
}

TEST_F(Rescue, ASecondTapOnStartBeginsNoSecondCountdown) {
  playRescue(0);
  readyToStart();
  ASSERT_TRUE(click("/Canvas/Start Engine/Button"));
  wait(0.6);
  rescue().StartHelicopter();  // the button is still up while its handle animates
  wait(4.6);
  EXPECT_EQ(counting(), "");
  EXPECT_TRUE(on(rescue().cf2Panel));
  EXPECT_FALSE(helicopterBody()->isKinematic);
  // One countdown: the handle went up once.
  EXPECT_EQ(rescue().startEngineButton->component<Animator>()->triggerCount(), 1);
}

// ---- The clock ----

TEST_F(Rescue, TheClockRunsOnlyWhileThePlayerCanFly) {
  playRescue(0);
  wait(20.0);  // reading the objective
  readyToStart();
  ASSERT_TRUE(click("/Canvas/Start Engine/Button"));
  wait(4.5);
  EXPECT_FLOAT_EQ(timer().timeSpent, 0.0f);
  ASSERT_TRUE(runUntil([this] { return on(rescue().cf2Panel); }, 1.0));
  wait(3.0);
  EXPECT_NEAR(timer().timeSpent, 3.0f, 0.05f);
  rescue().PauseGame();
  wait(5.0);
  EXPECT_NEAR(timer().timeSpent, 3.0f, 0.05f);
}

TEST_F(Rescue, RunningOutOfTimeOrABombFailsTheLevelOnce) {
  struct Case {
    const char* what;
    bool bomb;
  };
  for (const Case& c : {Case{"the clock", false}, Case{"the clock and a mine", true}}) {
    SCOPED_TRACE(c.what);
    const std::size_t failsBefore = analytics.count("Fail_Rescue_5");
    playRescue(4, 500);
    flying();
    timer().time = c.bomb ? 2.0f : 0.5f;
    if (c.bomb) helicopterInto(levelPath("Mines/Mine 1"));
    wait(2.1);
    EXPECT_TRUE(on(rescue().loseVictory));
    EXPECT_FALSE(on(rescue().cf2Panel));
    EXPECT_FALSE(on(rescue().Timerbar));
    ASSERT_TRUE(runUntil([this] { return on(rescue().losePanel); }, 3.5));
    wait(3.0);
    EXPECT_EQ(analytics.count("Fail_Rescue_5"), failsBefore + 1);
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
    EXPECT_EQ(rescue().cointextFail->text, "500");
    EXPECT_FALSE(on(rescue().winPanel));
    EXPECT_FALSE(on(rescue().loseVictory));
  }
}

// ---- The win ----

TEST_F(Rescue, TheWinPlaysItsCutSceneInSlowMotion) {
  // Index 4 runs at 0.6 for 20 s of real time; the others at 0.5 for 8 s of game time (16 s).
  struct Case {
    int level;
    double scale;
    double realSeconds;
  };
  for (const Case& c : {Case{4, 0.6, 20.0}, Case{2, 0.5, 16.0}}) {
    SCOPED_TRACE(c.level);
    const std::string winEvent = "Win_Rescue_" + std::to_string(c.level + 1);
    store.writeInt("UnlockedRecue", 5);
    playRescue(c.level, 500);
    flying();
    helicopterInto(levelPath("Route/Marker 1"));
    helicopterInto(levelPath("Finish/Volume"));
    const double won = world.time().realTime();
    const float spent = timer().timeSpent;
    EXPECT_FALSE(on(rescue().levels[c.level]));
    EXPECT_FALSE(on(rescue().helicopter));
    EXPECT_FALSE(on(rescue().cf2Panel));
    EXPECT_TRUE(on(rescue().cutScene[c.level]));
    EXPECT_DOUBLE_EQ(world.time().timeScale(), c.scale);
    wait(won + c.realSeconds - 0.1 - world.time().realTime());
    EXPECT_FALSE(on(rescue().winVictory));
    wait(0.2);
    EXPECT_TRUE(on(rescue().winVictory));
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
    EXPECT_EQ(analytics.count(winEvent), 0u);
    wait(3.2);
    EXPECT_TRUE(on(rescue().winPanel));
    EXPECT_TRUE(on(rescue().cutScene[c.level]));
    // The cut scene's bars stay, but the win panel is drawn over them, whole.
    const std::vector<UiElement> drawn = layoutUi(world, {1280, 720});
    auto drawnAt = [&](auto&& is) {
      return std::find_if(drawn.begin(), drawn.end(), is) - drawn.begin();
    };
    const auto panelAt =
        drawnAt([&](const UiElement& e) { return e.object == rescue().winPanel.get(); });
    const auto barsAfter = std::find_if(
        drawn.begin() + panelAt, drawn.end(),
        [&](const UiElement& e) { return e.object->isDescendantOf(*rescue().cutScene[c.level]); });
    EXPECT_EQ(barsAfter, drawn.end())
        << barsAfter->object->path() << " is drawn over the win panel";
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
    EXPECT_EQ(analytics.count(winEvent), 1u);
    EXPECT_EQ(store.readInt("UnlockedRecue"), 6);
    EXPECT_EQ(rescue().cointextWin->text, "25");
    // The clock stopped at the finish, and the win panel shows that time.
    EXPECT_FLOAT_EQ(timer().timeSpent, spent);
    EXPECT_EQ(rescue().levelTimeWinText->text, formatMinutesSeconds(spent));
    // A bomb or the clock after the win changes nothing.
    rescue().GameFail();
    wait(4.0);
    EXPECT_FALSE(on(rescue().losePanel));
  }
}

TEST_F(Rescue, DoubleCoinsArePaidOncePerWin) {
  playRescue(0, 500);
  flying();
  helicopterInto(levelPath("Route/Marker 1"));
  helicopterInto(levelPath("Supplies/Crate 1"));
  helicopterInto(levelPath("Finish/Volume"));
  ASSERT_TRUE(runUntil([this] { return on(rescue().winPanel); }, 25.0));
  EXPECT_EQ(rescue().cointextWin->text, "75");
  EXPECT_EQ(store.readInt("CoinCount"), 575);
  ASSERT_TRUE(click("/Canvas/Win Panel/Double Coins"));
  watchRewarded();
  watchRewarded();  // a reward reported twice
  EXPECT_EQ(store.readInt("CoinCount"), 650);
  EXPECT_EQ(rescue().cointextWin->text, "150");
  EXPECT_FALSE(on(rescue().doubleRewardBtn));
  EXPECT_EQ(analytics.count("RewardedDoubleCoins_Rescue"), 1u);
}

TEST_F(Rescue, TheFireZoneStartsTheFireSoundOnceUntilTheEnd) {
  playRescue(2);
  flying();
  SceneObject* sensor = rescue().flownHelicopter()->findChild("Fire Sensor");
  ASSERT_NE(sensor, nullptr);
  EXPECT_FALSE(rescue().fireSound->isPlaying());
  helicopterInto(levelPath("Fire Zones/Fire Zone 1"));
  EXPECT_TRUE(rescue().fireSound->isPlaying());
  EXPECT_EQ(rescue().flownHelicopter()->findChild("Fire Sensor"), nullptr);
  helicopterInto(levelPath("Finish/Volume"));
  EXPECT_FALSE(rescue().fireSound->isPlaying());
  EXPECT_FALSE(rescue().bgSound->isPlaying());
}

// ---- Pause ----

TEST_F(Rescue, PauseGivesBackWhatItFound) {
  store.writeString("Sound", "muted");
  playRescue(0);
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
  flying();
  world.time().setTimeScale(2.0);  // the player took the 2x offer
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  EXPECT_TRUE(on(rescue().pausePanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 2.0);
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);  // a muted player stays muted
  EXPECT_TRUE(on(rescue().cf2Panel));

  // In the slow-motion cut scene there is no pause button (so neither the pause key nor the
  // window losing focus pauses); a pause called all the same resumes at the slow-motion speed,
  // with no flight controls over the cut scene.
  helicopterInto(levelPath("Finish/Volume"));
  EXPECT_FALSE(rescue().cf2Panel->findChild("Pause")->activeInHierarchy());
  rescue().PauseGame();
  wait(1.0);
  rescue().ResumeGame();
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.5);
  EXPECT_FALSE(on(rescue().cf2Panel));
  ASSERT_TRUE(runUntil([this] { return on(rescue().winPanel); }, 25.0));

  // A pause silences the game; a player who hears it restarts the level with sound.
  store.writeString("Sound", "enabled");
  playRescue(0);
  flying();
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
  rescue().Restart();
  wait(0.1);  // the reload, then the level's set-up
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 1.0f);
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
}

// ---- Leaving a level ----

TEST_F(Rescue, SkipAndNextAtTheLastLevels) {
  // L - 2 skipped reloads at L - 1; L - 1 skipped goes to the menu; next from L - 3 plays L - 2;
  // next from L - 2 stores L - 1 and, after the loading panel, goes to the menu; next from 0
  // plays 1, also when the loading panel closes itself as it hands over.
  struct Case {
    int level;
    bool next;
    const char* scene;
    int storedAfter;
    const char* event;
    bool panelClosesItself = false;
  };
  for (const Case& c : {Case{kLevels - 2, false, "3rdMode", kLevels - 1, "Skip_Rescue_8"},
                        Case{kLevels - 1, false, "Mainmenu", kLevels, "Skip_Rescue_9"},
                        Case{kLevels - 3, true, "3rdMode", kLevels - 2, "Win_Rescue_8"},
                        Case{kLevels - 2, true, "Mainmenu", kLevels - 1, "Win_Rescue_9"},
                        Case{0, true, "3rdMode", 1, "Win_Rescue_1"},
                        Case{0, true, "3rdMode", 1, "Win_Rescue_1", true}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.next ? " next" : " skip"));
    const std::size_t eventsBefore = analytics.count(c.event);
    store.writeInt("UnlockedRecue", 3);
    playRescue(c.level);
    flying();
    const std::uint64_t loads = world.scenes().loadsCompleted();
    if (c.next) {
      helicopterInto(levelPath("Finish/Volume"));
      ASSERT_TRUE(runUntil([this] { return on(rescue().winPanel); }, 25.0));
      rescue().loadingPanel->component<SimpleLoading>()->isMainMenu = c.panelClosesItself;
      ASSERT_TRUE(click("/Canvas/Win Panel/Next"));
      EXPECT_EQ(store.readInt("currentlvlindex3"), c.storedAfter);
      EXPECT_TRUE(on(rescue().loadingPanel));
      rescue().NEXT();  // a second tap does not advance twice
      EXPECT_EQ(store.readInt("currentlvlindex3"), c.storedAfter);
      const RescueManager* before = &rescue();
      wait(4.8);  // the loading panel's bar
      EXPECT_EQ(live<RescueManager>(world), before);
      wait(0.4);
    } else {
      timer().time = 0.1f;
      ASSERT_TRUE(runUntil([this] { return on(rescue().losePanel); }, 5.0));
      // The skip is free: its button says so and carries no advert badge.
      std::string words;
      const SceneObject* skip = find("/Canvas/Fail Panel/Skip");
      for (const UiElement& e : layoutUi(world, {1280, 720}))
        if (const Text* t = e.object->component<Text>(); t && e.object->isDescendantOf(*skip))
          words += (words.empty() ? "" : " ") + t->text;
      EXPECT_EQ(words, "SKIP\n(FREE)");
      ASSERT_TRUE(click("/Canvas/Fail Panel/Skip"));
    }
    frame();
    ASSERT_EQ(world.scenes().currentName(), c.scene);
    EXPECT_EQ(world.scenes().loadsCompleted(), loads + 1) << "straight there, in one load";
    EXPECT_EQ(store.readInt("currentlvlindex3"), c.storedAfter);
    EXPECT_EQ(analytics.count(c.event), eventsBefore + 1);
    EXPECT_EQ(store.readInt("UnlockedRecue"), 4);
    if (std::string(c.scene) == "3rdMode") {
      EXPECT_EQ(rescue().levelText->text, "Mission " + std::to_string(c.storedAfter + 1));
    }
  }
}

}  // namespace
}  // namespace aloft::test
