/*
 * Ties a behaviour with empty operations into two lookups: a table of operation names filled by
 * describe, and the world's list of live behaviours. The table belongs to the type and needs no
 * instance, while the list entry belongs to one object and lasts from its initialise to its
 * destroyed. Both list calls go through the object's own world.
 */
#include "services/legacy_ad_manager.h"
#include "platform/core/live_behaviours.h"

namespace aloft {

// Pairs each public Show, Create, Load and Destroy method with a string spelled exactly like it.
// The compiler checks the member pointer but not the text, so renaming a method here leaves the
// old string in place, and a mistyped string still builds. A method added to the class stays out
// of this table until it gets its own line.
void LegacyAdManager::describe(TypeBuilder<LegacyAdManager>& type) {
  type.operation("ShowInterstitialAdNow", &LegacyAdManager::ShowInterstitialAdNow);
  type.operation("CreateLargeBannerView", &LegacyAdManager::CreateLargeBannerView);
  type.operation("LoadLargeBannerAdNow", &LegacyAdManager::LoadLargeBannerAdNow);
  type.operation("DestroyLBAd", &LegacyAdManager::DestroyLBAd);
  type.operation("ShowRewardedUnlockCareerLevelsAdNow",
                 &LegacyAdManager::ShowRewardedUnlockCareerLevelsAdNow);
  type.operation("ShowRewardedUnlockTryAirplaneAdNow",
                 &LegacyAdManager::ShowRewardedUnlockTryAirplaneAdNow);
  type.operation("ShowRewardedUnlockTryHelicopterAdNow",
                 &LegacyAdManager::ShowRewardedUnlockTryHelicopterAdNow);
  type.operation("ShowRewardedUnlockTryDoubleAirplaneAdNow",
                 &LegacyAdManager::ShowRewardedUnlockTryDoubleAirplaneAdNow);
  type.operation("ShowRewardedUnlockTryDoubleHelicopterAdNow",
                 &LegacyAdManager::ShowRewardedUnlockTryDoubleHelicopterAdNow);
  type.operation("ShowRewardedSkipLevelAdNow", &LegacyAdManager::ShowRewardedSkipLevelAdNow);
  type.operation("ShowRewardedGet500CoinsAdNow", &LegacyAdManager::ShowRewardedGet500CoinsAdNow);
  type.operation("ShowRewardedSkipLevelSurvivalAdNow",
                 &LegacyAdManager::ShowRewardedSkipLevelSurvivalAdNow);
  type.operation("ShowRewarded2xSpeedAdNow", &LegacyAdManager::ShowRewarded2xSpeedAdNow);
  type.operation("ShowRewarded3xSpeedAdNow", &LegacyAdManager::ShowRewarded3xSpeedAdNow);
  type.operation("ShowRewardedUnlockSurvivalLevelsAdNow",
                 &LegacyAdManager::ShowRewardedUnlockSurvivalLevelsAdNow);
  type.operation("ShowRewardedUnlockRescueLevelsAdNow",
                 &LegacyAdManager::ShowRewardedUnlockRescueLevelsAdNow);
  type.operation("ShowRewardedCareerDoubleCoinsAdNow",
                 &LegacyAdManager::ShowRewardedCareerDoubleCoinsAdNow);
  type.operation("ShowRewardedSurvivalDoubleCoinsAdNow",
                 &LegacyAdManager::ShowRewardedSurvivalDoubleCoinsAdNow);
  type.operation("ShowRewardedRescueDoubleCoinsAdNow",
                 &LegacyAdManager::ShowRewardedRescueDoubleCoinsAdNow);
  type.operation("ShowRewardedUnlockAirplanesAdNow",
                 &LegacyAdManager::ShowRewardedUnlockAirplanesAdNow);
  type.operation("ShowRewardedUnlockHelicoptersAdNow",
                 &LegacyAdManager::ShowRewardedUnlockHelicoptersAdNow);
}

void LegacyAdManager::initialise() {
  LiveBehaviours::of(world()).publish(*this);
}

// Undoes the publish made in initialise, passing the same object, so the two calls must stay
// paired.
void LegacyAdManager::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
}

}  // namespace aloft
