#pragma once
// An older ad facade kept beside AdvertManager: it publishes itself as a live behaviour and offers
// the old operations, which do nothing. No game code calls it; scenes may still bind buttons to it.

#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"

namespace aloft {

class LegacyAdManager : public Behaviour {
 public:
  static void describe(TypeBuilder<LegacyAdManager>& type);

  void initialise() override;
  void destroyed() override;

  void ShowInterstitialAdNow() {}
  void CreateLargeBannerView() {}
  void LoadLargeBannerAdNow() {}
  void DestroyLBAd() {}
  void ShowRewardedUnlockCareerLevelsAdNow() {}
  void ShowRewardedUnlockTryAirplaneAdNow() {}
  void ShowRewardedUnlockTryHelicopterAdNow() {}
  void ShowRewardedUnlockTryDoubleAirplaneAdNow() {}
  void ShowRewardedUnlockTryDoubleHelicopterAdNow() {}
  void ShowRewardedSkipLevelAdNow() {}
  void ShowRewardedGet500CoinsAdNow() {}
  void ShowRewardedSkipLevelSurvivalAdNow() {}
  void ShowRewarded2xSpeedAdNow() {}
  void ShowRewarded3xSpeedAdNow() {}
  void ShowRewardedUnlockSurvivalLevelsAdNow() {}
  void ShowRewardedUnlockRescueLevelsAdNow() {}
  void ShowRewardedCareerDoubleCoinsAdNow() {}
  void ShowRewardedSurvivalDoubleCoinsAdNow() {}
  void ShowRewardedRescueDoubleCoinsAdNow() {}
  void ShowRewardedUnlockAirplanesAdNow() {}
  void ShowRewardedUnlockHelicoptersAdNow() {}
};

}  // namespace aloft
