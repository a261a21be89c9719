// The main menu through its real scene file: the first visit on a fresh store, the level grids'
// locks and unlock-all offers, launching a level, and the rewarded 500 coins.

#include <gtest/gtest.h>

#include "menus/menu_scene.h"
#include "platform/audio/audio.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_dispatch.h"
#include "platform/ui/rect_transform.h"
#include "services/advert_manager.h"

namespace aloft::test {
namespace {

using MainMenu = MenuScene;

TEST_F(MainMenu, AFreshStoreAfterTheFirstVisit) {
  open();
  // The first visit writes each counter as 1. The spelling "UnlockedRecue" is the stored key
  // itself; changing it in one place would read a different, empty counter.
  for (const char* key : {"Unlocked", "UnlockedSurvival", "UnlockedRecue"})
    EXPECT_EQ(store.readInt(key), 1) << key;
  // Overlays are indexed by level number, with one extra entry at 0, so a counter of 1 leaves
  // entries 0 and 1 hidden and shows the rest.
  for (const auto* overlays :
       {&menu().LockedBtn, &menu().LockedBtnSurvival, &menu().LockedBtnRescue})
    for (std::size_t i = 0; i < overlays->size(); ++i)
      EXPECT_EQ((*overlays)[i]->activeSelf(), i > 1) << "overlay " << i;
  EXPECT_EQ(textAt("/Canvas/Coin Bar/Coins"), "0");
  // The first aircraft of each kind is owned from the start, which is why Select shows below and
  // Buy does not.
  EXPECT_EQ(store.readInt("BoughtAirplane0"), 1);
  EXPECT_EQ(store.readInt("BoughtHelicopter0"), 1);
  EXPECT_EQ(menu().hangar.currentAirplaneIndex, 0);
  EXPECT_EQ(menu().hangar.currentHelicopterIndex, 0);
  EXPECT_TRUE(menu().hangar.selectButton->activeSelf());
  EXPECT_FALSE(menu().hangar.buyButton->activeSelf());
  EXPECT_TRUE(menu().hangar.airplane[0]->activeSelf());
  EXPECT_FALSE(menu().hangar.airplane[1]->activeSelf());
  EXPECT_EQ(menu().hangar.unlockAllAirplaneText->text, "0/2");
  EXPECT_EQ(menu().hangar.unlockAllHelicopterText->text, "0/2");
  EXPECT_TRUE(daily().canClaim);
  EXPECT_EQ(daily().timerText->text, "Reward Ready!");
  EXPECT_EQ(daily().dailyReward->text, "100");
  EXPECT_FALSE(store.entries().contains("Sound")) << "no sound setting is applied";
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 1.0f);
}

TEST_F(MainMenu, EachGridShowsALockExactlyAboveItsCounterAndItsOfferGoesWhenAllAreOpen) {
  // Pointers to members let one loop check all three grids; a new grid needs only a row with its
  // key, lists and number of levels.
  struct Grid {
    const char* key;
    std::vector<Ref<SceneObject>> MainMenuController::*overlays;
    Ref<SceneObject> MainMenuController::*offer;
    int levels;
  };
  const Grid grids[] = {
      {"Unlocked", &MainMenuController::LockedBtn, &MainMenuController::unlockCareerButton, 15},
      {"UnlockedSurvival", &MainMenuController::LockedBtnSurvival,
       &MainMenuController::unlockSurvivalButton, 16},
      {"UnlockedRecue", &MainMenuController::LockedBtnRescue,
       &MainMenuController::unlockRecueButton, 10}};
  for (const Grid& grid : grids) {
    // The lowest counter, one in between, and the one that opens the whole grid, where the offer
    // must go.
    for (const int counter : {1, 5, grid.levels}) {
      // Written before open(), since the menu sets its overlays from the store when it opens.
      store.writeInt(grid.key, counter);
      open();
      const auto& overlays = menu().*grid.overlays;
      ASSERT_EQ(overlays.size(), static_cast<std::size_t>(grid.levels + 1)) << grid.key;
      int locked = 0;
      for (std::size_t i = 0; i < overlays.size(); ++i) {
        EXPECT_EQ(overlays[i]->activeSelf(), static_cast<int>(i) > counter) << grid.key << " " << i;
        locked += overlays[i]->activeSelf() ? 1 : 0;
      }
      // Career has 15 levels and so 16 overlays, 0 to 15. With the counter at 5, overlays 6 to 15
      // show: 10, which is 15 - 5.
      EXPECT_EQ(locked, grid.levels - counter) << grid.key << " at " << counter;
      // The brackets are needed because -> binds tighter than .* and would otherwise be applied to
      // the member pointer.
      EXPECT_EQ((menu().*grid.offer)->activeSelf(), counter < grid.levels) << grid.key;
    }
  }
}

TEST_F(MainMenu, TheUnlockAllLevelsRewardOpensEveryCareerLevelAndTheOfferGoes) {
  open();
  rewardedReady();
  // The grid is reached as a player would: Career sets the mode, and Select in the hangar, with
  // the owned first aeroplane, opens that mode's grid.
  ASSERT_TRUE(click("/Canvas/Home/Career"));
  ASSERT_TRUE(click("/Canvas/Hangar/Select"));
  ASSERT_TRUE(click("/Canvas/Career Levels/Unlock All"));
  EXPECT_EQ(store.readInt("Unlocked"), 1) << "nothing before the reward";
  watchRewarded();
  // One more than the 15 career levels. No overlay index is above it, so every lock is hidden.
  EXPECT_EQ(store.readInt("Unlocked"), 16);
  for (const Ref<SceneObject>& lock : menu().LockedBtn)
    EXPECT_FALSE(lock->activeSelf());
  EXPECT_FALSE(shown("/Canvas/Career Levels/Unlock All"));
  EXPECT_EQ(analytics.count("RewardedCareer_Levels_Unlocked"), 1u);
  EXPECT_EQ(store.readInt("UnlockedSurvival"), 1) << "other modes keep their counters";
}

TEST_F(MainMenu, ALockedLevelCannotBeStartedAndAnOpenOneLaunchesThroughItsPanel) {
  store.writeInt("UnlockedSurvival", 4);
  open();
  ASSERT_TRUE(click("/Canvas/Home/Survival"));
  ASSERT_TRUE(click("/Canvas/Hangar/Select"));
  EXPECT_TRUE(shown("/Canvas/Survival Levels"));
  EXPECT_FALSE(shown("/Canvas/Career Levels")) << "mode 0 is Survival";
  // A finger on a level button hits its lock while the level is locked.
  const glm::vec2 window(1280.0f, 720.0f);
  auto buttonUnder = [&](const std::string& path) {
    // The canvas rectangle measures y from the opposite edge to the pointer, so y is flipped: a
    // centre at 100 in a window 720 high is pressed at 620.
    const Rect r = canvasRect(*find(path), window);
    Button* hit = PointerDispatch::buttonAt(world, {r.centre().x, window.y - r.centre().y}, window);
    return hit ? hit->object().path() : std::string("nothing");
  };
  // With the counter at 4, level 5 is the first locked one. Its lock is a button of its own lying
  // over the level button, so it takes the press.
  EXPECT_EQ(buttonUnder("/Canvas/Survival Levels/Grid/Level 5"),
            "/Canvas/Survival Levels/Grid/Level 5/Lock");
  EXPECT_EQ(buttonUnder("/Canvas/Survival Levels/Grid/Level 4"),
            "/Canvas/Survival Levels/Grid/Level 4");
  ASSERT_TRUE(click("/Canvas/Survival Levels/Grid/Level 4"));
  // The stored level counts from 0, so Level 4 is saved as 3, under a key of its own for this
  // mode.
  EXPECT_EQ(store.readInt("currentlvlindex2"), 3);
  EXPECT_TRUE(shown("/Canvas/Survival Loading"));
  // Checked before the pointer is used in the next lines, so a missing manager fails the test and
  // does not crash it.
  ASSERT_TRUE(live<AdvertManager>(world));
  EXPECT_TRUE(live<AdvertManager>(world)->isMRecShowing);
  // The loading bar takes 5 s of game time, so 6 s leaves room for the change of scene without
  // hiding a bar that never ends.
  ASSERT_TRUE(runUntil([this] { return world.scenes().currentName() == "2ndMode"; }, 6.0));
  EXPECT_FALSE(live<AdvertManager>(world)->isMRecShowing) << "the panel hid it before loading";
}

TEST_F(MainMenu, TheHelicopterSelectOpensTheRescueGridAndItsLevelsLoadTheRescueScene) {
  // A counter of 3 makes Level 3 the last open one, so its click tests the edge of the unlocked
  // range. It is stored as 2 in the rescue mode's own key.
  store.writeInt("UnlockedRecue", 3);
  open();
  ASSERT_TRUE(click("/Canvas/Home/Rescue"));
  ASSERT_TRUE(click("/Canvas/Helicopter Hangar/Select"));
  ASSERT_TRUE(click("/Canvas/Rescue Levels/Grid/Level 3"));
  EXPECT_EQ(store.readInt("currentlvlindex3"), 2);
  EXPECT_TRUE(shown("/Canvas/Rescue Loading"));
  ASSERT_TRUE(runUntil([this] { return world.scenes().currentName() == "3rdMode"; }, 6.0));
}

TEST_F(MainMenu, TheModesSetTheLookAndMusicAndOnlyCareerAndSurvivalChangeTheLook) {
  open();
  ASSERT_TRUE(click("/Canvas/Home/Career"));
  // Held as a copy, not a reference, so the later comparison is with the look as it was in Career,
  // even after the renderer's material changes.
  const Material career = menu().meshRenderers[0]->material;
  EXPECT_EQ(career, menu().newMaterials[1]);
  EXPECT_EQ(menu().mainAudio->clip.name, menu().modeAudio[1].name);
  EXPECT_TRUE(menu().mainAudio->isPlaying());
  // Called directly, mode 2 must change the mode number but leave the material that Career set.
  menu().SelectedMode(2);
  EXPECT_EQ(menu().modeNumber, 2);
  EXPECT_EQ(menu().meshRenderers[0]->material, career) << "mode 2 keeps the look";
  menu().SelectedMode(0);
  EXPECT_EQ(menu().meshRenderers[0]->material, menu().newMaterials[0]);
}

TEST_F(MainMenu, ButtonsClickAudiblyAndTheMenuPlaysMusic) {
  open();
  EXPECT_TRUE(menu().mainAudio->isPlaying());
  EXPECT_TRUE(Audio::isMusic(menu().mainAudio->clip.name));
  // Music is already playing here, so this also shows that it is not counted among the voices. The
  // 1 after the press is therefore the click sound alone.
  ASSERT_EQ(world.audio().voicesPlaying(), 0u);
  ASSERT_TRUE(find("/Canvas/Home/Top Buttons/Settings")->component<Button>()->click());
  EXPECT_EQ(world.audio().voicesPlaying(), 1u) << "the click sound";
  wait(0.2);
  EXPECT_EQ(world.audio().voicesPlaying(), 0u) << "a click is short";
}

TEST_F(MainMenu, TheRewardedFiveHundredCoinsArriveOnlyWithTheReward) {
  store.writeInt("CoinCount", 40);
  open();
  // Pressed before an advert is ready: the button takes the click, but the balance must stay at
  // 40. Only the second press, with an advert watched to its reward, brings it to 40 + 500 = 540.
  ASSERT_TRUE(click("/Canvas/Coin Bar/Get 500"));
  EXPECT_EQ(store.readInt("CoinCount"), 40);
  rewardedReady();
  ASSERT_TRUE(click("/Canvas/Coin Bar/Get 500"));
  watchRewarded();
  EXPECT_EQ(store.readInt("CoinCount"), 540);
  EXPECT_EQ(textAt("/Canvas/Coin Bar/Coins"), "540");
  EXPECT_EQ(analytics.count("Rewarded500Coins"), 1u);
}

}  // namespace
}  // namespace aloft::test
