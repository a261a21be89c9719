// The daily reward through the real menu, on the device's injected UTC clock: claims on both
// sides of a midnight, the doubled claim, the countdown, the wrap after the last day, and a stored
// day past the calendar.

#include <gtest/gtest.h>

#include <vector>

#include "menus/menu_scene.h"

namespace aloft::test {
namespace {

// Drives the daily reward panel by clicks and checks the outcome in three places: the stored keys,
// the component's own fields and the texts on screen. Each test sets the UTC clock and seeds the
// store before open(), because opening the menu is what reads the saved day and decides canClaim.
// A second open() on the same store stands for a later visit. Where a button is closed or
// disabled, the tests call the claim methods directly, so the refusal has to come from the method
// itself.
struct Daily : MenuScene {
  void openPanel() { ASSERT_TRUE(click("/Canvas/Home/Top Buttons/Daily/Open")); }
  bool claimable(const char* button) {
    return find(std::string("/Canvas/Daily Reward/Card/") + button)
        ->component<Button>()
        ->interactable;
  }
};

// Today's tile carries the mark: the day to claim, then, once claimed, the day just claimed.
TEST_F(Daily, TodaysTileIsMarkedBeforeAndAfterTheClaim) {
  // Collects day numbers, counted from 1, so a missing mark or a second one fails as well as a
  // wrong one. The panel must be open, since activeInHierarchy() also needs every parent active.
  auto marked = [this] {
    std::vector<int> days;
    for (std::size_t i = 0; i < daily().dayRewards.size(); ++i)
      if (daily().dayRewards[i]->findChild("Today")->activeInHierarchy())
        days.push_back(static_cast<int>(i) + 1);
    return days;
  };
  startClockAt("2026-12-24T12:00:00Z");
  // The stored day counts from 0, so 6 is the seventh and last tile.
  store.writeInt("CurrentDay", 6);
  open();
  openPanel();
  EXPECT_EQ(marked(), std::vector<int>{7});
  ASSERT_TRUE(click("/Canvas/Daily Reward/Card/Claim"));
  EXPECT_EQ(marked(), std::vector<int>{7}) << "claimed, the last day is still today's";
  // The claim has wrapped the stored day to 0, yet the mark must stay on 7 and not jump to the
  // first tile.
  open();
  openPanel();
  EXPECT_EQ(marked(), std::vector<int>{7}) << "reopened the same day";
}

TEST_F(Daily, OneClaimPerUtcDayOnEachSideOfMidnightTheSecondOnlyAfterTheMenuReopens) {
  startClockAt("2026-12-24T23:59:58Z");
  open();
  openPanel();
  ASSERT_TRUE(click("/Canvas/Daily Reward/Card/Claim"));
  EXPECT_EQ(store.readInt("CoinCount"), 100);
  EXPECT_EQ(textAt("/Canvas/Coin Bar/Coins"), "100");
  EXPECT_EQ(store.readInt("CurrentDay"), 1);
  EXPECT_EQ(store.readString("LastClaimDate"), "2026-12-24");
  EXPECT_FALSE(claimable("Claim"));
  EXPECT_FALSE(claimable("Claim Double"));
  // Two seconds remained when the clock was set; opening and clicking used part of one, and the
  // rest is cut to whole seconds.
  EXPECT_EQ(daily().timerText->text, "00:00:01");
  EXPECT_EQ(daily().dailyReward->text, "150") << "the countdown names the coming day's coins";
  EXPECT_TRUE(shown("/Canvas/Daily Reward")) << "a plain claim leaves the panel open";
  // The claimed tile is opaque, the coming one half transparent.
  EXPECT_FLOAT_EQ(daily().dayRewards[0]->component<Image>()->color.w, 1.0f);
  EXPECT_FLOAT_EQ(daily().dayRewards[1]->component<Image>()->color.w, 0.5f);

  wait(3.0);  // past midnight: the open menu only counts down again
  EXPECT_EQ(utcDateText(world.device().utcNow()), "2026-12-25");
  // The seconds are left out because they depend on how many frames have run.
  EXPECT_EQ(daily().timerText->text.substr(0, 6), "23:59:");
  daily().ClaimReward();
  EXPECT_EQ(store.readInt("CoinCount"), 100) << "not before the menu is opened again";

  open();
  EXPECT_TRUE(daily().canClaim);
  EXPECT_EQ(daily().dailyReward->text, "150");
  openPanel();
  ASSERT_TRUE(click("/Canvas/Daily Reward/Card/Claim"));
  EXPECT_EQ(store.readInt("CoinCount"), 250);
  EXPECT_EQ(store.readString("LastClaimDate"), "2026-12-25");
}

TEST_F(Daily, TheDoubledClaimPaysTwiceClosesThePanelAndAsksNoAdvertOnceClaimed) {
  startClockAt("2026-12-24T12:00:00Z");
  // A balance other than 0 shows that the reward is added: 7 + 2 * 200 = 407.
  store.writeInt("CoinCount", 7);
  store.writeInt("CurrentDay", 2);
  open();
  openPanel();
  rewardedReady();
  ASSERT_TRUE(click("/Canvas/Daily Reward/Card/Claim Double"));
  EXPECT_EQ(rewardedShown(), 1u);
  EXPECT_EQ(store.readInt("CoinCount"), 7) << "nothing before the reward";
  watchRewarded();
  EXPECT_EQ(store.readInt("CoinCount"), 7 + 2 * 200);
  EXPECT_EQ(store.readInt("CurrentDay"), 3);
  EXPECT_FALSE(shown("/Canvas/Daily Reward"));
  EXPECT_EQ(analytics.count("RewardedDoubleDailyReward"), 1u);

  daily().ClaimReward2();
  EXPECT_EQ(rewardedShown(), 1u) << "no advert while no claim is possible";
  watchRewarded();  // a late second grant of the same advert
  EXPECT_EQ(store.readInt("CoinCount"), 407);
  EXPECT_TRUE(world.log().contains("Cannot claim yet! Wait for midnight."));
}

TEST_F(Daily, TheCountdownRunsToTheNextUtcMidnight) {
  struct Case {
    const char* now;
    const char* shows;
  };
  // Fractions of a second are dropped, so half a second shows 00:00:00, and midnight itself shows
  // that too, not 24:00:00. From 16:54:51 it is 9 s to 16:55, 5 min to 17:00 and 7 h to midnight:
  // 07:05:09.
  for (const Case& c :
       {Case{"2026-12-24T22:00:00Z", "02:00:00"}, Case{"2026-12-24T23:59:59.500Z", "00:00:00"},
        Case{"2026-12-24T00:00:00Z", "00:00:00"}, Case{"2026-12-24T16:54:51Z", "07:05:09"}}) {
    startClockAt(c.now);
    // With today stored as claimed, the menu opens into the countdown.
    store.writeString("LastClaimDate", utcDateText(*parseUtcTime(c.now)));
    open();
    EXPECT_FALSE(daily().canClaim) << c.now;
    startClockAt(c.now);  // the frame that opened the menu took a little time
    daily().UpdateTimerUI();
    EXPECT_EQ(daily().timerText->text, c.shows) << c.now;
  }
}

TEST_F(Daily, TheLastDayWrapsToTheFirstAndAStoredDayPastTheCalendarIsBroughtBack) {
  startClockAt("2026-12-24T08:00:00Z");
  store.writeInt("CurrentDay", 6);
  open();
  EXPECT_EQ(daily().dailyReward->text, "1000");
  openPanel();
  ASSERT_TRUE(click("/Canvas/Daily Reward/Card/Claim"));
  EXPECT_EQ(store.readInt("CoinCount"), 1000);
  EXPECT_EQ(store.readInt("CurrentDay"), 0);
  for (const Ref<SceneObject>& tile : daily().dayRewards)
    EXPECT_FLOAT_EQ(tile->component<Image>()->color.w, 0.5f);

  // Stored days are brought into 0 to 6 by a remainder that is never negative: 9 - 7 = 2, -3 + 7 =
  // 4, 7 - 7 = 0. A plain C++ remainder would leave -3 as it is.
  for (const auto& [stored, brought] : {std::pair{9, 2}, std::pair{-3, 4}, std::pair{7, 0}}) {
    store.writeInt("CurrentDay", stored);
    store.writeString("LastClaimDate", "");
    open();
    EXPECT_EQ(daily().currentDay, brought) << stored;
    EXPECT_EQ(store.readInt("CurrentDay"), brought) << "written back";
    EXPECT_TRUE(daily().canClaim);
  }
}

}  // namespace
}  // namespace aloft::test
