/*
 * Checks which grant follows a watched rewarded advert, from the type string given to
 * ShowRewardedAd() to the target called, the event recorded or the time scale set. The manager
 * stores the type at the request and looks it up when the reward notification arrives, then calls
 * through RewardTargets, where RecordingTargets has put a recorder for every target. The stored
 * type survives a grant, so a second reward without a new request repeats the first.
 */
#include <gtest/gtest.h>

#include "services/ad_test_world.h"
#include "services/advert_manager.h"
#include "services/analytics_events.h"
#include "services/reward_targets.h"

namespace aloft {
namespace {

// Stands in for the managers the grants call: provides every target and records the calls.
struct RecordingTargets : Behaviour {
  std::vector<RewardTarget> calls;
  void created() override {
    // Counts through the enum by value, so the targets must run from 0 without gaps. Each callback
    // copies its own target, since the loop variable is gone when it runs.
    for (std::size_t i = 0; i < kRewardTargetCount; ++i) {
      const auto target = static_cast<RewardTarget>(i);
      RewardTargets::of(world()).provide(target, *this,
                                         [this, target] { calls.push_back(target); });
    }
  }
  // The callbacks hold a pointer to this object, so they must leave the registry before it goes.
  void destroyed() override { RewardTargets::of(world()).withdraw(*this); }
};

struct RewardDispatchTest : testing::AdTestWorld {
  RecordingTargets* targets = nullptr;

  void SetUp() override {
    AdTestWorld::SetUp();
    startManager();
    targets = &world.createObject("Managers").addComponent<RecordingTargets>();
  }
  // The player asks for `type`, the advert is ready and is watched to the end.
  void watch(const std::string& type) {
    // Without this ShowRewardedAd() would store the type but only ask for a load.
    ads.setReady(AdKind::Rewarded, true);
    manager->ShowRewardedAd(type);
    reward();
  }
  void reward() {
    // AdReward is left at its defaults: the grant follows from the type the manager stored, not
    // from what the service reports.
    deliver(ads.rewarded.rewardReceived, unit(AdKind::Rewarded), AdReward{}, AdInfo{});
  }
};

TEST_F(RewardDispatchTest, EachOfTheSeventeenTypesRunsItsOwnGrant) {
  struct Case {
    std::string type;
    std::vector<RewardTarget> calls;
    std::vector<std::string> events;
    double timeScale;
  };
  using T = RewardTarget;
  const std::string dailyEvent(events::kRewardedDoubleDailyReward);
  // Types are matched exactly, so getdailyreward2 in lower case finds no grant. GetDailyReward2 is
  // the one row with both a target and an event.
  const Case cases[] = {
      {"CareerDoubleCoins", {T::CareerAfterDoubleCoins}, {}, 1},
      {"SkipLevelCareer", {T::CareerAfterSkipLevel}, {}, 1},
      {"SurvivalDoubleCoins", {T::SurvivalAfterCallDoubleReward}, {}, 1},
      {"SkipLevelSurvival", {T::SurvivalAfterSkipLevel}, {}, 1},
      {"RescueDoubleCoins", {T::RescueAfterDoubleCoins}, {}, 1},
      {"2xSpeed", {}, {"RewardedBoost2X"}, 2},
      {"3xSpeed", {}, {"RewardedBoost3X"}, 3},
      {"Get500Coins", {T::MenuAfterGet500Coins}, {}, 1},
      {"UnlockTryAirplane", {T::MenuAfterTryAirplaneUnlock}, {}, 1},
      {"UnlockTryDoubleAirplane", {T::MenuAfterTryDoubleAirplane}, {}, 1},
      {"UnlockTryHelicopter", {T::MenuAfterTryHelicopterUnlock}, {}, 1},
      {"UnlockAirplanes", {T::MenuAfterUnlockAllAirplanes}, {}, 1},
      {"UnlockHelicopters", {T::MenuAfterUnlockAllHelicopters}, {}, 1},
      {"UnlockCareerLevels", {T::MenuAfterUnlockAllCareerLevels}, {}, 1},
      {"UnlockSurvivalLevels", {T::MenuAfterUnlockAllSurvivalLevels}, {}, 1},
      {"UnlockRescueLevels", {T::MenuAfterUnlockAllRescueLevels}, {}, 1},
      {"GetDailyReward2", {T::DailyAfterClaimReward2}, {dailyEvent}, 1},
      // Outside the table: no grant at all.
      {"getdailyreward2", {}, {}, 1},
      {"SkipLevelRescue", {}, {}, 1},
      {"", {}, {}, 1},
  };
  for (const Case& c : cases) {
    targets->calls.clear();
    analytics.events.clear();
    world.log().clearCaptured();
    // Speed grants leave the scale at 2 or 3, so it is set back; otherwise a following case that
    // expects 1 would fail.
    world.time().setTimeScale(1.0);
    watch(c.type);
    EXPECT_TRUE(world.log().contains("Rewarded ad received reward"));
    EXPECT_EQ(targets->calls, c.calls) << c.type;
    EXPECT_EQ(analytics.names(), c.events) << c.type;
    EXPECT_EQ(world.time().timeScale(), c.timeScale) << c.type;
    EXPECT_EQ(manager->currentRewardType, c.type) << "left as it was";
  }
}

TEST_F(RewardDispatchTest, AnUnsetTypeGrantsNothing) {
  reward();
  EXPECT_TRUE(world.log().contains("Rewarded ad received reward"));
  EXPECT_TRUE(targets->calls.empty());
  EXPECT_TRUE(analytics.events.empty());
}

TEST_F(RewardDispatchTest, TheLatestRequestWinsAndTwoRewardsRunTheGrantTwice) {
  manager->ShowRewardedAd("2xSpeed");  // not ready: only a load
  watch("Get500Coins");
  reward();  // the service grants twice for one advert
  using T = RewardTarget;
  EXPECT_EQ(targets->calls, (std::vector<T>{T::MenuAfterGet500Coins, T::MenuAfterGet500Coins}));
  EXPECT_EQ(world.time().timeScale(), 1.0);
  watch("3xSpeed");
  watch("2xSpeed");
  // A speed grant sets the scale and does not multiply it: 3 and then 2 leaves 2, not 6.
  EXPECT_EQ(world.time().timeScale(), 2.0);
}

TEST_F(RewardDispatchTest, AGrantWhoseManagerIsGoneIsDroppedWithALogLine) {
  targets->object().destroy();
  // The frame lets the destruction take effect, so that destroyed() withdraws the targets before
  // the advert is watched.
  frames(1);
  watch("CareerDoubleCoins");
  EXPECT_TRUE(world.log().contains(
      "Reward \"CareerDoubleCoins\" dropped: GameManager2nd.AfterDoubleCoins has no running "
      "instance"));
  watch("GetDailyReward2");
  EXPECT_EQ(analytics.names(), std::vector<std::string>{"RewardedDoubleDailyReward"})
      << "logged whether or not the daily reward can be claimed";
}

TEST_F(RewardDispatchTest, AClosedAdvertGrantsNothing) {
  ads.setReady(AdKind::Rewarded, true);
  manager->ShowRewardedAd("Get500Coins");
  deliver(ads.rewarded.hidden, unit(AdKind::Rewarded), AdInfo{});
  // Closing sends no reward notification, and that is what runs a grant; the stored type stays in
  // place.
  EXPECT_TRUE(targets->calls.empty());
  EXPECT_EQ(manager->currentRewardType, "Get500Coins");
}

}  // namespace
}  // namespace aloft
