/*
 * Drives the game's adverts by reacting to the ad service: initialise sets the service up, and its
 * initialised notification attaches the handlers for the five advert kinds. For the interstitial
 * and the rewarded advert, closing or a display failure loads the next one at once, while a failed
 * load goes through a shared back-off. Paid impressions of the five kinds meet in reportRevenue.
 * The unit ids come from settings_, so it must be filled before a load, show or create call.
 */
#include "services/advert_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/analytics/analytics.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "services/analytics_events.h"

namespace aloft {

// Pairs six names with methods. The names are plain strings, so renaming a method does not change
// the name it is registered under.
void AdvertManager::describe(TypeBuilder<AdvertManager>& type) {
  type.operation("ShowInterstitial", &AdvertManager::ShowInterstitial);
  type.operation("ShowRewardedAd", &AdvertManager::ShowRewardedAd);
  type.operation("ShowMRecVisibility", &AdvertManager::ShowMRecVisibility);
  type.operation("HideMRecVisibility", &AdvertManager::HideMRecVisibility);
  type.operation("ToggleBannerVisibility", &AdvertManager::ToggleBannerVisibility);
  type.operation("ShowAdIfReady", &AdvertManager::ShowAdIfReady);
}

Ads& AdvertManager::ads() const {
  return world().ads();
}

// Subscribes a member function with this manager as the owner, wrapping it in a lambda because a
// member function needs an object to be called on. Args is deduced from both parameters, so a
// handler whose signature does not fit the notification fails to compile.
template <class... Args>
void AdvertManager::on(Notification<Args...>& notification,
                       void (AdvertManager::*handler)(const Args&...)) {
  notification.subscribe(*this,
                         [this, handler](const Args&... args) { (this->*handler)(args...); });
}

// ---- Start-up ----

void AdvertManager::initialise() {
  // A manager from an earlier scene is already running: this one leaves at once. (Checked before
  // marking the object to survive loads, so the world does not report a second survivor.)
  if (AdvertManager* running = live<AdvertManager>(world()); running && running != this) {
    object().destroy();
    return;
  }
  world().keepAcrossLoads(object());
  // From here on live<AdvertManager> can find this manager, which is what the check above relies
  // on when a later one starts.
  LiveBehaviours::of(world()).publish(*this);
  settings_ = settingsOf(world()).ads;

  Ads& service = ads();
  // Subscribed before service.initialise(), so the handler is in place even if the service raises
  // the notification during that call.
  on(service.initialised, &AdvertManager::onServiceInitialised);
  service.setServiceKey(settings_.serviceKey);
  service.initialise();
  service.load(AdKind::AppOpen, settings_.appOpenAdUnitId);
}

// Counterpart of the publish in initialise, so that lookups are not handed a manager that is gone.
void AdvertManager::destroyed() {
  LiveBehaviours::of(world()).withdraw(*this);
}

// Each Initialize method attaches its handlers and then makes its first load or create call, so
// those four kinds are not requested before the service reports that it is initialised.
void AdvertManager::onServiceInitialised(const AdServiceConfiguration&) {
  world().log().write("Ad service initialised");
  Ads& service = ads();
  on(service.appOpen.hidden, &AdvertManager::OnAppOpenDismissedEvent);
  on(service.appOpen.loaded, &AdvertManager::onAppOpenLoaded);
  on(service.appOpen.loadFailed, &AdvertManager::onAppOpenLoadFailed);
  on(service.appOpen.revenuePaid, &AdvertManager::Revenue_ReportMax);
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeMRecAds();
}

// ---- App-open advert ----

void AdvertManager::onAppOpenLoaded(const std::string&, const AdInfo&) {
  world().log().write("App Open Ad Loaded. Showing now...");
  ShowAdIfReady();
}

void AdvertManager::onAppOpenLoadFailed(const std::string&, const AdError& error) {
  world().log().write("App Open Ad Failed to Load with error: " + error.message);
}

// Without a ready advert the call does nothing: it neither waits nor asks for a load.
void AdvertManager::ShowAdIfReady() {
  if (ads().isReady(AdKind::AppOpen, settings_.appOpenAdUnitId))
    ads().show(AdKind::AppOpen, settings_.appOpenAdUnitId);
}

// Nothing follows a closed app-open advert. Unlike the interstitial it is not loaded again; the
// request in initialise is the only one this class makes.
void AdvertManager::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {}

// The log line joins the prefix and the impression's text with no separator between them.
void AdvertManager::Revenue_ReportMax(const std::string&, const AdInfo& impressionData) {
  reportRevenue("EnterMax" + impressionData.toString(), impressionData);
}

// ---- Interstitial ----

void AdvertManager::InitializeInterstitialAds() {
  Ads& service = ads();
  on(service.interstitial.loaded, &AdvertManager::OnInterstitialLoadedEvent);
  on(service.interstitial.loadFailed, &AdvertManager::OnInterstitialFailedEvent);
  on(service.interstitial.displayFailed, &AdvertManager::InterstitialFailedToDisplayEvent);
  on(service.interstitial.hidden, &AdvertManager::OnInterstitialDismissedEvent);
  on(service.interstitial.revenuePaid, &AdvertManager::OnInterstitialRevenuePaidEvent);
  // Comes after the subscriptions so that the result of this first load reaches the handlers,
  // including a failure, which starts the back-off.
  LoadInterstitial();
}

void AdvertManager::LoadInterstitial() {
  ads().load(AdKind::Interstitial, settings_.interstitialAdUnitId);
}

// A request made while no interstitial is ready is dropped and not remembered. No load is asked
// for here, because the start-up, close, display-failure and back-off paths already do that.
void AdvertManager::ShowInterstitial() {
  if (ads().isReady(AdKind::Interstitial, settings_.interstitialAdUnitId))
    ads().show(AdKind::Interstitial, settings_.interstitialAdUnitId);
}

void AdvertManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
  world().log().write("Interstitial loaded");
  // Ends the run of failures, so the next failed load waits 2 s again instead of continuing from
  // the old count.
  interstitialRetryAttempt = 0;
}

void AdvertManager::OnInterstitialFailedEvent(const std::string&, const AdError& error) {
  retryAfterLoadFailure(interstitialRetryAttempt,
                        "Interstitial failed to load with error code: ", error,
                        &AdvertManager::LoadInterstitial);
}

void AdvertManager::InterstitialFailedToDisplayEvent(const std::string&, const AdError& error,
                                                     const AdInfo&) {
  world().log().writef("Interstitial failed to display with error code: {}",
                       errorCodeName(error.code));
  // An advert that could not be shown is replaced at once, without the back-off, and the retry
  // counter is left as it is.
  LoadInterstitial();
}

void AdvertManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
  world().log().write("Interstitial dismissed");
  LoadInterstitial();
}

void AdvertManager::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  reportRevenue("Interstitial revenue paid", adInfo);
}

// ---- Rewarded advert ----

void AdvertManager::InitializeRewardedAds() {
  Ads& service = ads();
  on(service.rewarded.loaded, &AdvertManager::OnRewardedAdLoadedEvent);
  on(service.rewarded.loadFailed, &AdvertManager::OnRewardedAdFailedEvent);
  on(service.rewarded.displayFailed, &AdvertManager::OnRewardedAdFailedToDisplayEvent);
  on(service.rewarded.displayed, &AdvertManager::OnRewardedAdDisplayedEvent);
  on(service.rewarded.clicked, &AdvertManager::OnRewardedAdClickedEvent);
  on(service.rewarded.hidden, &AdvertManager::OnRewardedAdDismissedEvent);
  on(service.rewarded.rewardReceived, &AdvertManager::OnRewardedAdReceivedRewardEvent);
  on(service.rewarded.revenuePaid, &AdvertManager::OnRewardedAdRevenuePaidEvent);
  LoadRewardedAd();
}

void AdvertManager::LoadRewardedAd() {
  ads().load(AdKind::Rewarded, settings_.rewardedAdUnitId);
}

// Stores the type before showing, because the reward event is matched against currentRewardType
// and not against anything the service sends. If no advert is ready, the call only asks for a
// load: nothing is shown when that load completes, so the caller has to ask again.
void AdvertManager::ShowRewardedAd(const std::string& val) {
  currentRewardType = val;
  if (ads().isReady(AdKind::Rewarded, settings_.rewardedAdUnitId))
    ads().show(AdKind::Rewarded, settings_.rewardedAdUnitId);
  else
    LoadRewardedAd();
}

void AdvertManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  world().log().write("Rewarded ad loaded");
  // The rewarded advert has its own counter, so a success here does not shorten the interstitial's
  // wait.
  rewardedRetryAttempt = 0;
}

void AdvertManager::OnRewardedAdFailedEvent(const std::string&, const AdError& error) {
  retryAfterLoadFailure(rewardedRetryAttempt, "Rewarded ad failed to load with error code: ", error,
                        &AdvertManager::LoadRewardedAd);
}

void AdvertManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& error,
                                                     const AdInfo&) {
  world().log().writef("Rewarded ad failed to display with error code: {}",
                       errorCodeName(error.code));
  LoadRewardedAd();
}

void AdvertManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
  world().log().write("Rewarded ad displayed");
}

void AdvertManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
  world().log().write("Rewarded ad clicked");
}

// Closing grants nothing; the grant belongs to the separate reward event. The stored type is left
// untouched here, so the grant does not depend on which of the two events arrives first.
void AdvertManager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
  world().log().write("Rewarded ad dismissed");
  LoadRewardedAd();
}

void AdvertManager::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  reportRevenue("Rewarded ad revenue paid", adInfo);
}

// ---- Banner ----

void AdvertManager::InitializeBannerAds() {
  Ads& service = ads();
  on(service.banner.loaded, &AdvertManager::OnBannerAdLoadedEvent);
  on(service.banner.loadFailed, &AdvertManager::OnBannerAdFailedEvent);
  on(service.banner.clicked, &AdvertManager::OnBannerAdClickedEvent);
  on(service.banner.revenuePaid, &AdvertManager::OnBannerAdRevenuePaidEvent);
  // The banner is requested through create, not load, so the handlers above have to be attached by
  // this point.
  service.create(AdKind::Banner, settings_.bannerAdUnitId, AdViewPosition::TopCenter);
}

void AdvertManager::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
  world().log().write("Banner ad loaded");
  ToggleBannerVisibility(true);
}

void AdvertManager::ToggleBannerVisibility(bool isTrue) {
  if (isTrue && !isBannerShowing)
    ads().show(AdKind::Banner, settings_.bannerAdUnitId);
  else
    ads().hide(AdKind::Banner, settings_.bannerAdUnitId);
  isBannerShowing = !isBannerShowing;
}

// The failure is only logged; the back-off used for the full-screen adverts does not apply to the
// banner.
void AdvertManager::OnBannerAdFailedEvent(const std::string&, const AdError& error) {
  world().log().writef("Banner ad failed to load with error code: {}", errorCodeName(error.code));
}

void AdvertManager::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {
  world().log().write("Banner ad clicked");
}

void AdvertManager::OnBannerAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  reportRevenue("Banner ad revenue paid", adInfo);
}

// ---- Medium rectangle ----

void AdvertManager::InitializeMRecAds() {
  Ads& service = ads();
  on(service.mrec.loaded, &AdvertManager::OnMRecAdLoadedEvent);
  on(service.mrec.loadFailed, &AdvertManager::OnMRecAdFailedEvent);
  on(service.mrec.clicked, &AdvertManager::OnMRecAdClickedEvent);
  on(service.mrec.revenuePaid, &AdvertManager::OnMRecAdRevenuePaidEvent);
  // Creating the MRec does not show it. Its loaded handler only logs, so it takes a call to
  // ShowMRecVisibility.
  service.create(AdKind::MRec, settings_.mrecAdUnitId, AdViewPosition::BottomLeft);
}

// The flag records the last request, not what is on screen, and keeps repeated calls from sending
// the service a second show.
void AdvertManager::ShowMRecVisibility() {
  if (isMRecShowing) return;
  ads().show(AdKind::MRec, settings_.mrecAdUnitId);
  isMRecShowing = true;
}

// Does nothing before the first show or after an earlier hide.
void AdvertManager::HideMRecVisibility() {
  if (!isMRecShowing) return;
  ads().hide(AdKind::MRec, settings_.mrecAdUnitId);
  isMRecShowing = false;
}

void AdvertManager::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) {
  world().log().write("MRec ad loaded");
}

void AdvertManager::OnMRecAdFailedEvent(const std::string&, const AdError& error) {
  world().log().writef("MRec ad failed to load with error code: {}", errorCodeName(error.code));
}

void AdvertManager::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {
  world().log().write("MRec ad clicked");
}

void AdvertManager::OnMRecAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  reportRevenue("MRec ad revenue paid", adInfo);
}

// ---- Shared steps ----

void AdvertManager::retryAfterLoadFailure(int& retryAttempt, std::string_view message,
                                          const AdError& error, void (AdvertManager::*load)()) {
  // The counter is a reference to the caller's member, so the count survives until that kind's
  // loaded handler sets it back to 0.
  retryAttempt += 1;
  // The wait doubles with each failure up to a cap. The third failure in a row gives 2 to the
  // power 3, so 8 s; the seventh uses min(6, 7) = 6 and waits 64 s, as does every later one.
  const float delay = static_cast<float>(std::pow(2.0, std::min(6, retryAttempt)));
  world().log().writef("{}{}", message, errorCodeName(error.code));
  // If the retried load fails too, its handler comes back here with the count one higher, so the
  // attempts go on until a load succeeds.
  callAfter(delay, [this, load] { (this->*load)(); });
}

// Logs the line in every case, then sends the analytics event unless the network is AdMob.
// Impressions from that network therefore appear in the log but not as an event from here.
void AdvertManager::reportRevenue(const std::string& line, const AdInfo& adInfo) {
  world().log().write(line);
  std::string network = adInfo.networkName;
  // Lower-cases a copy so that "AdMob" and "ADMOB" both match the comparison below. The lambda
  // takes unsigned char because std::tolower is undefined for negative values other than EOF.
  std::transform(network.begin(), network.end(), network.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (network == "admob") return;
  world().analytics().logEvent(events::kAdImpression,
                               events::adImpressionParameters(settings_.adPlatform, adInfo));
}

}  // namespace aloft
