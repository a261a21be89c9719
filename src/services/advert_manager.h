#pragma once
// The game's single ad manager. Its scene object survives scene loads; a second manager loaded
// later destroys its own object. It initialises the ad service once per run, shows the app-open
// advert once the first one has loaded, keeps one interstitial and one rewarded advert loaded
// (reloading after every close or display failure, retrying failed loads after 2, 4, 8 ... 64 s of
// game time), creates the banner and the MRec and shows or hides them when asked, turns every paid
// impression into an "ad_impression" event, and grants rewards by the stored reward type.
//
// Every outcome of the ad service becomes a log line; the player never sees an error.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ads.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"
#include "platform/settings/settings.h"
#include "services/reward_targets.h"

namespace aloft {

class AdvertManager : public Behaviour {
 public:
  static void describe(TypeBuilder<AdvertManager>& type);

  bool isBannerShowing = false;      // the banner was last asked to show (true) or hide (false)
  bool isMRecShowing = false;        // the same for the MRec
  int interstitialRetryAttempt = 0;  // consecutive interstitial load failures
  int rewardedRetryAttempt = 0;      // consecutive rewarded load failures
  std::optional<std::string> currentRewardType;  // the type of the latest rewarded request

  void initialise() override;
  void destroyed() override;

  void ShowInterstitial();
  void ShowRewardedAd(const std::string& val);
  void ShowMRecVisibility();
  void HideMRecVisibility();
  void ToggleBannerVisibility(bool isTrue);
  void ShowAdIfReady();
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void Revenue_ReportMax(const std::string& adUnitId, const AdInfo& impressionData);

 private:
  Ads& ads() const;
  template <class... Args>
  void on(Notification<Args...>& notification, void (AdvertManager::*handler)(const Args&...));

  // Start-up continuation.
  void onServiceInitialised(const AdServiceConfiguration& configuration);
  void onAppOpenLoaded(const std::string& adUnitId, const AdInfo& adInfo);
  void onAppOpenLoadFailed(const std::string& adUnitId, const AdError& error);

  // Interstitial.
  void InitializeInterstitialAds();
  void LoadInterstitial();
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const AdError& error);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                        const AdInfo& adInfo);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

  // Rewarded advert.
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                        const AdInfo& adInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                       const AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

  // Banner.
  void InitializeBannerAds();
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnBannerAdFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

  // Medium rectangle.
  void InitializeMRecAds();
  void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

  // Both full-screen kinds that stay loaded: count the failure, log, reload after the back-off.
  void retryAfterLoadFailure(int& retryAttempt, std::string_view message, const AdError& error,
                             void (AdvertManager::*load)());
  void reportRevenue(const std::string& line, const AdInfo& adInfo);

  // Reward grants (advert_manager_rewards.cpp).
  void ShowRewardedCareerDoubleCoinsAdNow();
  void ShowRewardedSkipLevelCareerAdNow();
  void ShowRewardedSurvivalDoubleCoinsAdNow();
  void ShowRewardedSkipLevelSurvivalAdNow();
  void ShowRewardedRescueDoubleCoinsAdNow();
  void ShowRewarded2xSpeedAdNow();
  void ShowRewarded3xSpeedAdNow();
  void ShowRewardedGet500CoinsAdNow();
  void ShowRewardedUnlockTryAirplaneAdNow();
  void ShowRewardedUnlockTryDoubleAirplaneAdNow();
  void ShowRewardedUnlockTryHelicopterAdNow();
  void ShowRewardedUnlockAirplanesAdNow();
  void ShowRewardedUnlockHelicoptersAdNow();
  void ShowRewardedUnlockCareerLevelsAdNow();
  void ShowRewardedUnlockSurvivalLevelsAdNow();
  void ShowRewardedUnlockRescueLevelsAdNow();
  void ShowRewardedClaimReward2AdNow();
  void grantThrough(RewardTarget target);

  AdSettings settings_;  // ad service key and ad unit ids, read at initialisation
};

}  // namespace aloft
