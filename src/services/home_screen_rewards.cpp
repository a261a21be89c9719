// The reward dispatch of the ad manager: the grant for each reward type.
#include <array>
#include <utility>

#include "platform/analytics/analytics.h"
#include "platform/core/world.h"
#include "services/analytics_events.h"
#include "services/home_screen.h"

namespace aloft {

// Turns the type stored by ShowRewardedAd() into a grant. The event's own reward data is ignored,
// so what the player receives depends only on currentRewardType. The type is not cleared
// afterwards.
void HomeScreen::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&,
                                                 const AdInfo&) {
  world().log().write("Rewarded ad received reward");
  // Empty until the first ShowRewardedAd() call; without a type there is nothing to look up.
  if (!currentRewardType) return;
  using Grant = void (HomeScreen::*)();
  // The strings must equal the values passed to ShowRewardedAd(), including case. The size is
  // written out, so a new row needs a new count: too small a number does not compile, and too
  // large a one leaves rows with an empty name and a null method pointer.
  static constexpr std::array<std::pair<std::string_view, Grant>, 17> kGrants{{
      {"CareerDoubleCoins", &HomeScreen::ShowRewardedCareerDoubleCoinsAdNow},
      {"SkipLevelCareer", &HomeScreen::ShowRewardedSkipLevelCareerAdNow},
      {"SurvivalDoubleCoins", &HomeScreen::ShowRewardedSurvivalDoubleCoinsAdNow},
      {"SkipLevelSurvival", &HomeScreen::ShowRewardedSkipLevelSurvivalAdNow},
      {"RescueDoubleCoins", &HomeScreen::ShowRewardedRescueDoubleCoinsAdNow},
      {"2xSpeed", &HomeScreen::ShowRewarded2xSpeedAdNow},
      {"3xSpeed", &HomeScreen::ShowRewarded3xSpeedAdNow},
      {"Get500Coins", &HomeScreen::ShowRewardedGet500CoinsAdNow},
      {"UnlockTryAirplane", &HomeScreen::ShowRewardedUnlockTryAirplaneAdNow},
      {"UnlockTryDoubleAirplane", &HomeScreen::ShowRewardedUnlockTryDoubleAirplaneAdNow},
      {"UnlockTryHelicopter", &HomeScreen::ShowRewardedUnlockTryHelicopterAdNow},
      {"UnlockAirplanes", &HomeScreen::ShowRewardedUnlockAirplanesAdNow},
      {"UnlockHelicopters", &HomeScreen::ShowRewardedUnlockHelicoptersAdNow},
      {"UnlockCareerLevels", &HomeScreen::ShowRewardedUnlockCareerLevelsAdNow},
      {"UnlockSurvivalLevels", &HomeScreen::ShowRewardedUnlockSurvivalLevelsAdNow},
      {"UnlockRescueLevels", &HomeScreen::ShowRewardedUnlockRescueLevelsAdNow},
      {"GetDailyReward2", &HomeScreen::ShowRewardedClaimReward2AdNow},
  }};
  // A type that matches no row falls out of the loop with no grant and no further log line.
  for (const auto& [type, grant] : kGrants) {
    if (type == *currentRewardType) {
      (this->*grant)();
      return;
    }
  }
}

// A manager that is not running (its scene was left) cannot take the reward; it is dropped.
void HomeScreen::grantThrough(RewardTarget target) {
  // run() reports whether the target took the reward, and only a false result reaches the log line
  // below.
  if (RewardTargets::of(world()).run(target)) return;
  world().log().writef("Reward \"{}\" dropped: {} has no running instance",
                       currentRewardType.value_or(""), rewardTargetName(target));
}

// Despite the Show prefix, this and the methods below display no advert; they run after the reward
// event and hand over or apply the reward.
void HomeScreen::ShowRewardedCareerDoubleCoinsAdNow() {
  grantThrough(RewardTarget::CareerAfterDoubleCoins);
}
void HomeScreen::ShowRewardedSkipLevelCareerAdNow() {
  grantThrough(RewardTarget::CareerAfterSkipLevel);
}
void HomeScreen::ShowRewardedSurvivalDoubleCoinsAdNow() {
  grantThrough(RewardTarget::SurvivalAfterCallDoubleReward);
}
void HomeScreen::ShowRewardedSkipLevelSurvivalAdNow() {
  grantThrough(RewardTarget::SurvivalAfterSkipLevel);
}
void HomeScreen::ShowRewardedRescueDoubleCoinsAdNow() {
  grantThrough(RewardTarget::RescueAfterDoubleCoins);
}

// The speed boosts act on the world directly instead of going through grantThrough(), so they need
// no running target and cannot be dropped.
void HomeScreen::ShowRewarded2xSpeedAdNow() {
  world().analytics().logEvent(events::kRewardedBoost2X);
  world().time().setTimeScale(2.0);
}
void HomeScreen::ShowRewarded3xSpeedAdNow() {
  world().analytics().logEvent(events::kRewardedBoost3X);
  // The scale is a fixed value, not a factor on the current one: taking this boost after the 2x
  // one asks for 3.0, not 6.0.
  world().time().setTimeScale(3.0);
}

// From here to the rescue levels, each grant goes to a menu target, so it takes effect only while
// that target has a running instance.
void HomeScreen::ShowRewardedGet500CoinsAdNow() {
  grantThrough(RewardTarget::MenuAfterGet500Coins);
}
void HomeScreen::ShowRewardedUnlockTryAirplaneAdNow() {
  grantThrough(RewardTarget::MenuAfterTryAirplaneUnlock);
}
void HomeScreen::ShowRewardedUnlockTryDoubleAirplaneAdNow() {
  grantThrough(RewardTarget::MenuAfterTryDoubleAirplane);
}
void HomeScreen::ShowRewardedUnlockTryHelicopterAdNow() {
  grantThrough(RewardTarget::MenuAfterTryHelicopterUnlock);
}
void HomeScreen::ShowRewardedUnlockAirplanesAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllAirplanes);
}
void HomeScreen::ShowRewardedUnlockHelicoptersAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllHelicopters);
}
void HomeScreen::ShowRewardedUnlockCareerLevelsAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllCareerLevels);
}
void HomeScreen::ShowRewardedUnlockSurvivalLevelsAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllSurvivalLevels);
}
void HomeScreen::ShowRewardedUnlockRescueLevelsAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllRescueLevels);
}

void HomeScreen::ShowRewardedClaimReward2AdNow() {
  // Logged before the grant is tried, so the event is sent even if grantThrough() then drops the
  // reward.
  world().analytics().logEvent(events::kRewardedDoubleDailyReward);
  grantThrough(RewardTarget::DailyAfterClaimReward2);
}

}  // namespace aloft
