// The reward dispatch of the ad manager: the grant for each reward type.
#include <array>
#include <utility>

#include "platform/analytics/analytics.h"
#include "platform/core/game_speed.h"
#include "platform/core/world.h"
#include "services/advert_manager.h"
#include "services/analytics_events.h"

namespace aloft {

// Turns the type stored by ShowRewardedAd into a call of the matching grant. The service's own
// reward data is ignored, so what the player gets depends on the stored string alone.
void AdvertManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&,
                                                    const AdInfo&) {
  world().log().write("Rewarded ad received reward");
  // Empty until the first ShowRewardedAd call; there is then nothing to grant.
  if (!currentRewardType) return;
  using Grant = void (AdvertManager::*)();
  // The strings must equal what callers pass to ShowRewardedAd, including case. Keep the size in
  // step with the rows: too small does not compile, and too large adds an entry with an empty name
  // and a null grant.
  static constexpr std::array<std::pair<std::string_view, Grant>, 17> kGrants{{
      {"CareerDoubleCoins", &AdvertManager::ShowRewardedCareerDoubleCoinsAdNow},
      {"SkipLevelCareer", &AdvertManager::ShowRewardedSkipLevelCareerAdNow},
      {"SurvivalDoubleCoins", &AdvertManager::ShowRewardedSurvivalDoubleCoinsAdNow},
      {"SkipLevelSurvival", &AdvertManager::ShowRewardedSkipLevelSurvivalAdNow},
      {"RescueDoubleCoins", &AdvertManager::ShowRewardedRescueDoubleCoinsAdNow},
      {"2xSpeed", &AdvertManager::ShowRewarded2xSpeedAdNow},
      {"3xSpeed", &AdvertManager::ShowRewarded3xSpeedAdNow},
      {"Get500Coins", &AdvertManager::ShowRewardedGet500CoinsAdNow},
      {"UnlockTryAirplane", &AdvertManager::ShowRewardedUnlockTryAirplaneAdNow},
      {"UnlockTryDoubleAirplane", &AdvertManager::ShowRewardedUnlockTryDoubleAirplaneAdNow},
      {"UnlockTryHelicopter", &AdvertManager::ShowRewardedUnlockTryHelicopterAdNow},
      {"UnlockAirplanes", &AdvertManager::ShowRewardedUnlockAirplanesAdNow},
      {"UnlockHelicopters", &AdvertManager::ShowRewardedUnlockHelicoptersAdNow},
      {"UnlockCareerLevels", &AdvertManager::ShowRewardedUnlockCareerLevelsAdNow},
      {"UnlockSurvivalLevels", &AdvertManager::ShowRewardedUnlockSurvivalLevelsAdNow},
      {"UnlockRescueLevels", &AdvertManager::ShowRewardedUnlockRescueLevelsAdNow},
      {"GetDailyReward2", &AdvertManager::ShowRewardedClaimReward2AdNow},
  }};
  // A type that matches no row ends the loop without a grant and without a further log line.
  for (const auto& [type, grant] : kGrants) {
    if (type == *currentRewardType) {
      (this->*grant)();
      return;
    }
  }
}

// A manager that is not running (its scene was left) cannot take the reward; it is dropped.
void AdvertManager::grantThrough(RewardTarget target) {
  // The result of run tells whether a running instance took the reward; on false it is only
  // logged, not kept for later.
  if (RewardTargets::of(world()).run(target)) return;
  world().log().writef("Reward \"{}\" dropped: {} has no running instance",
                       currentRewardType.value_or(""), rewardTargetName(target));
}

// The simple grants, like this one, log no analytics event here and pass only the target, with no
// amount or level.
void AdvertManager::ShowRewardedCareerDoubleCoinsAdNow() {
  grantThrough(RewardTarget::CareerAfterDoubleCoins);
}
void AdvertManager::ShowRewardedSkipLevelCareerAdNow() {
  grantThrough(RewardTarget::CareerAfterSkipLevel);
}
void AdvertManager::ShowRewardedSurvivalDoubleCoinsAdNow() {
  grantThrough(RewardTarget::SurvivalAfterCallDoubleReward);
}
void AdvertManager::ShowRewardedSkipLevelSurvivalAdNow() {
  grantThrough(RewardTarget::SurvivalAfterSkipLevel);
}
void AdvertManager::ShowRewardedRescueDoubleCoinsAdNow() {
  grantThrough(RewardTarget::RescueAfterDoubleCoins);
}

// Acts on the world's GameSpeed directly instead of through a reward target, so this grant has no
// dropped case.
void AdvertManager::ShowRewarded2xSpeedAdNow() {
  world().analytics().logEvent(events::kRewardedBoost2X);
  GameSpeed::of(world()).speedUp(2);
}
void AdvertManager::ShowRewarded3xSpeedAdNow() {
  world().analytics().logEvent(events::kRewardedBoost3X);
  GameSpeed::of(world()).speedUp(3);
}

// This grant and the eight after it go to menu targets, so they are dropped if the menu has no
// running instance when the reward arrives. The 500 appears only in the names; no number is handed
// over.
void AdvertManager::ShowRewardedGet500CoinsAdNow() {
  grantThrough(RewardTarget::MenuAfterGet500Coins);
}
void AdvertManager::ShowRewardedUnlockTryAirplaneAdNow() {
  grantThrough(RewardTarget::MenuAfterTryAirplaneUnlock);
}
void AdvertManager::ShowRewardedUnlockTryDoubleAirplaneAdNow() {
  grantThrough(RewardTarget::MenuAfterTryDoubleAirplane);
}
void AdvertManager::ShowRewardedUnlockTryHelicopterAdNow() {
  grantThrough(RewardTarget::MenuAfterTryHelicopterUnlock);
}
void AdvertManager::ShowRewardedUnlockAirplanesAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllAirplanes);
}
void AdvertManager::ShowRewardedUnlockHelicoptersAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllHelicopters);
}
void AdvertManager::ShowRewardedUnlockCareerLevelsAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllCareerLevels);
}
void AdvertManager::ShowRewardedUnlockSurvivalLevelsAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllSurvivalLevels);
}
void AdvertManager::ShowRewardedUnlockRescueLevelsAdNow() {
  grantThrough(RewardTarget::MenuAfterUnlockAllRescueLevels);
}

// The event is logged before the grant is tried, so it is recorded even when grantThrough then
// drops the reward.
void AdvertManager::ShowRewardedClaimReward2AdNow() {
  world().analytics().logEvent(events::kRewardedDoubleDailyReward);
  grantThrough(RewardTarget::DailyAfterClaimReward2);
}

}  // namespace aloft
