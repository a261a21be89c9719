// The hangar through the real menu scene: buying, the one-advert try, the two-advert aeroplanes,
// unlock-all, selecting, the carousels' wrap, and price lists the scene loader refuses.

#include <gtest/gtest.h>

#include "menus/menu_scene.h"
#include "support/scene_folder.h"

namespace aloft::test {
namespace {

using Hangar = MenuScene;

TEST_F(Hangar, BuyingTakesExactlyThePriceAndRefusesOwnedMarkedOrUnaffordableAeroplanes) {
  // Exactly the price of entry 1, so the equal case must count as affordable: 500 - 500 leaves 0.
  store.writeInt("CoinCount", 500);
  open();
  ASSERT_TRUE(click("/Canvas/Home/Career"));
  ASSERT_TRUE(click("/Canvas/Hangar/Next"));
  ASSERT_EQ(menu().hangar.currentAirplaneIndex, 1);
  EXPECT_EQ(textAt("/Canvas/Hangar/Buy/Amount"), "500");
  EXPECT_TRUE(shown("/Canvas/Hangar/Try"));
  EXPECT_FALSE(shown("/Canvas/Hangar/Select"));
  ASSERT_TRUE(click("/Canvas/Hangar/Buy"));
  EXPECT_EQ(store.readInt("CoinCount"), 0);
  EXPECT_EQ(textAt("/Canvas/Coin Bar/Coins"), "0");
  EXPECT_EQ(store.readInt("BoughtAirplane1"), 1);
  EXPECT_TRUE(shown("/Canvas/Hangar/Select"));
  EXPECT_FALSE(shown("/Canvas/Hangar/Buy"));

  struct Case {
    int index, coins;
    const char* why;
  };
  // In the first three cases the coins would cover the listed number, so the refusal must come
  // from ownership or from the marker, not from the balance. The last case is one coin short of
  // 1000.
  for (const Case& c : {Case{1, 5000, "already owned"}, Case{4, 100000, "advert only (50000)"},
                        Case{8, 200000, "two adverts (100000)"}, Case{2, 999, "costs 1000"}}) {
    store.writeInt("CoinCount", c.coins);
    // Setting the index and calling BuyButton() goes round the carousel and the hidden button, so
    // the method's own checks are what is tested.
    menu().hangar.currentAirplaneIndex = c.index;
    menu().hangar.BuyButton();
    EXPECT_EQ(store.readInt("CoinCount"), c.coins) << c.why;
    // The comparison yields 1 only for aeroplane 1, bought above; the other three must still read
    // 0.
    EXPECT_EQ(store.readInt("BoughtAirplane" + std::to_string(c.index)), c.index == 1) << c.why;
  }
}

TEST_F(Hangar, ATryRewardUnlocksTheAeroplaneThatWasOnShowWhenTheAdvertWasAskedFor) {
  open();
  ASSERT_TRUE(click("/Canvas/Home/Career"));
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(click("/Canvas/Hangar/Next"));
  ASSERT_EQ(menu().hangar.currentAirplaneIndex, 4);
  EXPECT_FALSE(shown("/Canvas/Hangar/Buy")) << "advert only";
  rewardedReady();
  ASSERT_TRUE(click("/Canvas/Hangar/Try"));
  // Moves the carousel from 4 to 5 between the request and the reward. If the grant read
  // currentAirplaneIndex when it arrived, it would unlock 5.
  ASSERT_TRUE(click("/Canvas/Hangar/Next"));
  watchRewarded();
  EXPECT_EQ(store.readInt("BoughtAirplane4"), 1);
  EXPECT_EQ(store.readInt("BoughtAirplane5"), 0);
  // Analytics names count from 1 while store keys count from 0, so this 5 is the same aeroplane as
  // BoughtAirplane4.
  EXPECT_EQ(analytics.count("RewardedAirplane_Unlocked_5"), 1u);
  EXPECT_FALSE(shown("/Canvas/Hangar/Select")) << "the one on show (5) is still for sale";
}

TEST_F(Hangar, TheLastAeroplaneTakesTwoAdvertsAndOtherIndicesIgnoreTheTwoAdvertReward) {
  open();
  ASSERT_TRUE(click("/Canvas/Home/Career"));
  ASSERT_TRUE(click("/Canvas/Hangar/Previous"));
  ASSERT_EQ(menu().hangar.currentAirplaneIndex, 9) << "stepping back from 0 wraps to the last";
  EXPECT_EQ(textAt("/Canvas/Hangar/Name"), "Goldwing");
  EXPECT_TRUE(shown("/Canvas/Hangar/Two Adverts"));
  EXPECT_FALSE(shown("/Canvas/Hangar/Try"));
  EXPECT_EQ(textAt("/Canvas/Hangar/Two Adverts/Progress"), "0/2");
  rewardedReady();
  ASSERT_TRUE(click("/Canvas/Hangar/Two Adverts"));
  watchRewarded();
  // LastAirplane counts the adverts watched for aeroplane 9. The first takes it to 1 and unlocks
  // nothing; the purchase key is written only when it reaches 2.
  EXPECT_EQ(store.readInt("LastAirplane"), 1);
  EXPECT_EQ(textAt("/Canvas/Hangar/Two Adverts/Progress"), "1/2");
  EXPECT_EQ(store.readInt("BoughtAirplane9"), 0);
  ASSERT_TRUE(click("/Canvas/Hangar/Two Adverts"));
  watchRewarded();
  EXPECT_EQ(store.readInt("BoughtAirplane9"), 1);
  EXPECT_EQ(analytics.count("RewardedAirplane_Unlocked_10"), 1u);
  EXPECT_TRUE(shown("/Canvas/Hangar/Select"));
  ASSERT_TRUE(click("/Canvas/Hangar/Next"));
  EXPECT_EQ(menu().hangar.currentAirplaneIndex, 0) << "stepping on from the last wraps to 0";

  menu().hangar.currentAirplaneIndex = 3;
  menu().hangar.TryDoubleAirplaneUnlock();  // its button is hidden here; a click list could still
                                            // call it
  watchRewarded();
  EXPECT_EQ(store.readInt("BoughtAirplane3"), 0);
  // The 2 is left over from aeroplane 9. A reward asked for at index 3 must neither raise it nor
  // start the other counter.
  EXPECT_EQ(store.readInt("LastAirplane"), 2);
  EXPECT_EQ(store.readInt("2ndLastAirplane"), 0);
}

TEST_F(Hangar, UnlockAllTakesTwoAdvertsAndItsOfferStaysGoneOnTheNextVisit) {
  open();
  rewardedReady();
  ASSERT_TRUE(click("/Canvas/Home/Career"));
  ASSERT_TRUE(click("/Canvas/Hangar/Unlock All"));
  watchRewarded();
  EXPECT_EQ(textAt("/Canvas/Hangar/Unlock All/Count"), "1/2");
  // One advert only moves the count, and aeroplane 5 stands in for the rest of the list.
  EXPECT_EQ(store.readInt("BoughtAirplane5"), 0);
  ASSERT_TRUE(click("/Canvas/Hangar/Unlock All"));
  watchRewarded();
  // The unlock covers the whole list, including the entries that cannot be bought with coins.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(store.readInt("BoughtAirplane" + std::to_string(i)), 1) << i;
  EXPECT_EQ(store.readInt("UnlockedAirplanes"), 1);
  EXPECT_EQ(analytics.count("RewardedAirplane_AllUnlocked_"), 1u);
  EXPECT_FALSE(shown("/Canvas/Hangar/Unlock All"));
  open();
  // The hangar has not been entered on this visit, so activeSelf() reads the offer's own flag
  // whatever its parents do. The helicopter offer is separate and must survive the aeroplane
  // unlock.
  EXPECT_FALSE(menu().hangar.unlockAirplanesButton->activeSelf());
  EXPECT_TRUE(menu().hangar.unlockHelicoptersButton->activeSelf());
}

TEST_F(Hangar, SelectingStoresOwnedAircraftOnlyAndOpensTheChosenModesGrid) {
  store.writeInt("BoughtAirplane2", 1);
  store.writeInt("SelectedAirPlane", 42);  // filled from outside the game
  open();
  EXPECT_EQ(menu().hangar.currentAirplaneIndex, 0) << "a selection outside the list shows entry 0";
  EXPECT_TRUE(menu().hangar.airplane[0]->activeSelf());

  menu().hangar.currentAirplaneIndex = 3;
  menu().hangar.SelectButton();
  // The 42 also shows that open() fell back to entry 0 on display only and did not write a
  // corrected selection.
  EXPECT_EQ(store.readInt("SelectedAirPlane"), 42) << "aeroplane 3 is not owned";
  menu().hangar.currentAirplaneIndex = 2;
  // Mode 1 leads to the career grid and mode 0 to the survival grid. Mode 2 opens neither from the
  // aeroplane hangar, though the selection is still stored.
  for (const auto& [mode, grid] : {std::pair{1, "/Canvas/Career Levels"},
                                   std::pair{0, "/Canvas/Survival Levels"}, std::pair{2, ""}}) {
    // Both grids are closed before each round; otherwise the career grid opened for mode 1 would
    // still show in the check for mode 0.
    setActive(menu().careerSelection, false);
    setActive(menu().survivalSelection, false);
    menu().SelectedMode(mode);
    menu().hangar.SelectButton();
    EXPECT_EQ(store.readInt("SelectedAirPlane"), 2);
    EXPECT_EQ(shown("/Canvas/Career Levels"), std::string(grid) == "/Canvas/Career Levels") << mode;
    EXPECT_EQ(shown("/Canvas/Survival Levels"), std::string(grid) == "/Canvas/Survival Levels")
        << mode;
  }
  // One event for each of the three modes, with index 2 named as 3. The refused selection of index
  // 3 would have been named 4.
  EXPECT_EQ(analytics.count("SelectedAirPlane_3"), 3u);
}

TEST_F(Hangar, HelicoptersAreBoughtTriedAndSelectedInTheirOwnCarousel) {
  // The exact price of helicopter 1, so the purchase leaves 0.
  store.writeInt("CoinCount", 1500);
  open();
  ASSERT_TRUE(click("/Canvas/Home/Rescue"));
  EXPECT_TRUE(shown("/Camera/Helicopter Stage"));
  EXPECT_FALSE(shown("/Camera/Aeroplane Stage"));
  ASSERT_TRUE(click("/Canvas/Helicopter Hangar/Next"));
  ASSERT_TRUE(click("/Canvas/Helicopter Hangar/Buy"));
  EXPECT_EQ(store.readInt("CoinCount"), 0);
  EXPECT_EQ(store.readInt("BoughtHelicopter1"), 1);
  ASSERT_TRUE(click("/Canvas/Helicopter Hangar/Select"));
  EXPECT_EQ(store.readInt("SelectedHelicopter"), 1);
  EXPECT_EQ(analytics.count("SelectedHelicopter_2"), 1u);
  EXPECT_TRUE(shown("/Canvas/Rescue Levels"));

  // Going back returns to the helicopter hangar still at index 1, so one step on reaches
  // helicopter 2, the one the advert then unlocks.
  ASSERT_TRUE(click("/Canvas/Rescue Levels/Back"));
  ASSERT_TRUE(click("/Canvas/Helicopter Hangar/Next"));
  rewardedReady();
  ASSERT_TRUE(click("/Canvas/Helicopter Hangar/Try"));
  watchRewarded();
  EXPECT_EQ(store.readInt("BoughtHelicopter2"), 1);
  EXPECT_EQ(analytics.count("RewardedHelicopter_Unlocked_3"), 1u);
}

// The smallest menu the loader accepts, with the hangar's lists put in.
std::string menuScene(const std::string& prices, const std::string& helicopterPrices) {
  // Two aeroplanes and one helicopter set the lengths the price lists are measured against. Both
  // arguments are pasted in as text, so each must be a complete JSON array.
  return R"({"format": 1, "objects": [
    {"name": "Panel"},
    {"name": "Plane"}, {"name": "Plane 2"}, {"name": "Copter"},
    {"name": "Canvas", "components": [{"type": "Canvas"}],
     "children": [{"name": "Coins", "components": [{"type": "Text"}]}]},
    {"name": "Menu", "components": [{"type": "MainM",
      "LoadingPanel": "/Panel", "SurvivalLoadingPanel": "/Panel", "rescueLoadingPanel": "/Panel",
      "coinsText": "/Canvas/Coins#Text", "newMaterials": ["#ffffff", "#000000"],
      "airplane": ["/Plane", "/Plane 2"], "helicopters": ["/Copter"],
      "prices": )" +
         prices + R"(, "helicopterPrices": )" + helicopterPrices + R"(}]}]})";
}

TEST(HangarPrices, TheLoaderRefusesMarkersOutOfPlaceNegativePricesAndShortLists) {
  struct Case {
    std::string prices, helicopterPrices, error;
  };
  // An empty error means the lists must be accepted. 50000 is allowed in either list, but 100000
  // is refused for helicopters and also for aeroplane 1, although that is the last entry here, so
  // being last is not what permits the marker.
  const std::vector<Case> cases = {
      {"[0, 100]", "[0]", ""},
      {"[0, 50000]", "[50000]", ""},
      {"[0, 100000]", "[0]", "/prices/1: 100000 marks the two-advert aeroplanes"},
      {"[0, 100]", "[100000]", "/helicopterPrices/0: 100000 marks an aeroplane"},
      {"[0, -5]", "[0]", "/prices/1: a price cannot be negative"},
      {"[0]", "[0]", "\"prices\" must hold at least as many entries as \"airplane\""},
      {"[0, 100]", "[]", "\"helicopterPrices\" must hold at least as many entries"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SceneFolder folder({{"scenes.json",
                         R"({"format": 1, "scenes": [{"name": "Menu", "index": 0,
                              "file": "menu.json"}]})"},
                        {"menu.json", menuScene(cases[i].prices, cases[i].helicopterPrices)}});
    // A new world for each case keeps types, build list and errors from carrying over.
    World world;
    registerAllTypes(world.types());
    world.scenes().setAssets(folder.path());
    // Both calls return an error text that is empty on success. Stopping here keeps a broken build
    // list from passing for a refused price.
    ASSERT_EQ(world.scenes().readBuildList(), "");
    const std::string error = world.scenes().check("Menu");
    if (cases[i].error.empty()) {
      EXPECT_EQ(error, "") << "case " << i;
    } else {
      // The message has to name the file as well as the entry, so that whoever edits the scene can
      // find the mistake.
      EXPECT_NE(error.find("menu.json"), std::string::npos) << "case " << i << ": " << error;
      EXPECT_NE(error.find(cases[i].error), std::string::npos) << "case " << i << ": " << error;
    }
  }
}

}  // namespace
}  // namespace aloft::test
