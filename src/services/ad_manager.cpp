/*
 * Publishes a set of operations that can be called by name and keeps one shared reference to the
 * object that offers them. describe() ties each name to a method with an empty body, so a call is
 * accepted and changes nothing. initialise() and destroyed() mark the time during which the object
 * can be reached through Instance.
 */
#include "services/ad_manager.h"

namespace aloft {

::aloft::Instance<AdManager> AdManager::Instance;

// Each string is the published name and is independent of the C++ identifier. Renaming a method
// leaves existing bindings intact, but changing its string breaks a scene that binds the old one.
void AdManager::describe(TypeBuilder<AdManager>& type) {
  type.operation("ShowInterstitialAdNow", &AdManager::ShowInterstitialAdNow);
  type.operation("CreateLargeBannerView", &AdManager::CreateLargeBannerView);
  type.operation("LoadLargeBannerAdNow", &AdManager::LoadLargeBannerAdNow);
  type.operation("DestroyLBAd", &AdManager::DestroyLBAd);
  type.operation("ShowRewardedUnlockCareerLevelsAdNow",
                 &AdManager::ShowRewardedUnlockCareerLevelsAdNow);
  type.operation("ShowRewardedUnlockTryAirplaneAdNow",
                 &AdManager::ShowRewardedUnlockTryAirplaneAdNow);
  type.operation("ShowRewardedUnlockTryHelicopterAdNow",
                 &AdManager::ShowRewardedUnlockTryHelicopterAdNow);
  type.operation("ShowRewardedUnlockTryDoubleAirplaneAdNow",
                 &AdManager::ShowRewardedUnlockTryDoubleAirplaneAdNow);
  type.operation("ShowRewardedUnlockTryDoubleHelicopterAdNow",
                 &AdManager::ShowRewardedUnlockTryDoubleHelicopterAdNow);
  type.operation("ShowRewardedSkipLevelAdNow", &AdManager::ShowRewardedSkipLevelAdNow);
  type.operation("ShowRewardedGet500CoinsAdNow", &AdManager::ShowRewardedGet500CoinsAdNow);
  type.operation("ShowRewardedSkipLevelSurvivalAdNow",
                 &AdManager::ShowRewardedSkipLevelSurvivalAdNow);
  type.operation("ShowRewarded2xSpeedAdNow", &AdManager::ShowRewarded2xSpeedAdNow);
  type.operation("ShowRewarded3xSpeedAdNow", &AdManager::ShowRewarded3xSpeedAdNow);
  type.operation("ShowRewardedUnlockSurvivalLevelsAdNow",
                 &AdManager::ShowRewardedUnlockSurvivalLevelsAdNow);
  type.operation("ShowRewardedUnlockRescueLevelsAdNow",
                 &AdManager::ShowRewardedUnlockRescueLevelsAdNow);
  type.operation("ShowRewardedCareerDoubleCoinsAdNow",
                 &AdManager::ShowRewardedCareerDoubleCoinsAdNow);
  type.operation("ShowRewardedSurvivalDoubleCoinsAdNow",
                 &AdManager::ShowRewardedSurvivalDoubleCoinsAdNow);
  type.operation("ShowRewardedRescueDoubleCoinsAdNow",
                 &AdManager::ShowRewardedRescueDoubleCoinsAdNow);
  type.operation("ShowRewardedUnlockAirplanesAdNow", &AdManager::ShowRewardedUnlockAirplanesAdNow);
  type.operation("ShowRewardedUnlockHelicoptersAdNow",
                 &AdManager::ShowRewardedUnlockHelicoptersAdNow);
}

// Unlike HomeScreen::initialise(), this neither checks for an earlier object nor asks to survive
// scene loads.
void AdManager::initialise() {
  Instance.set(this);
}

// Undoes initialise(), so that a lookup through Instance does not keep finding an object that is
// going away.
void AdManager::destroyed() {
  Instance.clear(this);
}

}  // namespace aloft
