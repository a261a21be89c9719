/*
 * Runs the game's adverts from one object that outlives scene loads. initialise() claims the
 * shared instance, starts the service and requests the app-open advert; the other kinds wait for
 * the service's initialised notification. From then on service events drive the code: a successful
 * load resets a retry counter, a failed one goes through retryAfterLoadFailure(), and closing an
 * interstitial or rewarded advert requests the next. Paid impressions of all kinds meet in
 * reportRevenue(). ShowRewardedAd() leaves the wanted reward in currentRewardType, which the
 * reward handler reads later.
 */
#include "services/home_screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/analytics/analytics.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "services/analytics_events.h"

namespace aloft {

Instance<HomeScreen> HomeScreen::instance;

// Only methods meant to be triggered by name are listed; event handlers are attached through on()
// instead. ShowRewardedAd and ToggleBannerVisibility take an argument that the caller has to
// supply.
void HomeScreen::describe(TypeBuilder<HomeScreen>& type) {
  type.operation("ShowInterstitial", &HomeScreen::ShowInterstitial);
  type.operation("ShowRewardedAd", &HomeScreen::ShowRewardedAd);
  type.operation("ShowMRecVisibility", &HomeScreen::ShowMRecVisibility);
  type.operation("HideMRecVisibility", &HomeScreen::HideMRecVisibility);
  type.operation("ToggleBannerVisibility", &HomeScreen::ToggleBannerVisibility);
  type.operation("ShowAdIfReady", &HomeScreen::ShowAdIfReady);
}

Ads& HomeScreen::ads() const {
  return world().ads();
}

// Args is deduced from both the notification and the handler, so a handler whose parameters do not
// match its event fails to compile. The lambda holds a plain `this`, so it must not run once this
// object is gone. The body is in this source file, so only code here can instantiate it.
template <class... Args>
void HomeScreen::on(Notification<Args...>& notification,
                    void (HomeScreen::*handler)(const Args&...)) {
  notification.subscribe(*this,
                         [this, handler](const Args&... args) { (this->*handler)(args...); });
}

// ---- Start-up ----

void HomeScreen::initialise() {
  // A manager from an earlier scene is already running: this one leaves at once. (Checked before
  // marking the object to survive loads, so the world does not report a second survivor.)
  if (instance && instance.get() != this) {
    // The return matters as much as the destroy: going on would overwrite the running manager's
    // entry in `instance` and start the service a second time.
    object().destroy();
    return;
  }
  world().keepAcrossLoads(object());
  instance.set(this);
  // This is a copy, so later changes to the world's settings do not reach this object. It has to
  // be filled before the service key and the unit ids are used below.
  settings_ = settingsOf(world()).ads;

  // The subscription comes before initialise() so that the notification is caught even if the
  // service raises it during that call.
  Ads& service = ads();
  on(service.initialised, &HomeScreen::onServiceInitialised);
  service.setServiceKey(settings_.serviceKey);
  service.initialise();
  // The app-open advert is requested only here; none of its handlers loads another after a close
  // or a failure.
  service.load(AdKind::AppOpen, settings_.appOpenAdUnitId);
}

// A duplicate that left initialise() early never entered itself in `instance`.
void HomeScreen::destroyed() {
  instance.clear(this);
}

void HomeScreen::onServiceInitialised(const AdServiceConfiguration&) {
  world().log().write("Ad service initialised");
  Ads& service = ads();
  on(service.appOpen.hidden, &HomeScreen::OnAppOpenDismissedEvent);
  on(service.appOpen.loaded, &HomeScreen::onAppOpenLoaded);
  on(service.appOpen.loadFailed, &HomeScreen::onAppOpenLoadFailed);
  on(service.appOpen.revenuePaid, &HomeScreen::Revenue_ReportMax);
  // Each of these four attaches its handlers before it requests or creates an advert, so an early
  // result still finds a listener.
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeMRecAds();
}

// ---- App-open advert ----

void HomeScreen::onAppOpenLoaded(const std::string&, const AdInfo&) {
  world().log().write("App Open Ad Loaded. Showing now...");
  ShowAdIfReady();
}

// Unlike the interstitial and rewarded handlers, this one schedules no retry. It also logs the
// error's message text rather than the name of its code.
void HomeScreen::onAppOpenLoadFailed(const std::string&, const AdError& error) {
  world().log().write("App Open Ad Failed to Load with error: " + error.message);
}

// Reached from the loaded event and, by name, from outside, so readiness is checked here and a
// call without a loaded advert does nothing.
void HomeScreen::ShowAdIfReady() {
  if (ads().isReady(AdKind::AppOpen, settings_.appOpenAdUnitId))
    ads().show(AdKind::AppOpen, settings_.appOpenAdUnitId);
}

void HomeScreen::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {}

// The text after "EnterMax" follows without a space or other separator.
void HomeScreen::Revenue_ReportMax(const std::string&, const AdInfo& impressionData) {
  reportRevenue("EnterMax" + impressionData.toString(), impressionData);
}

// ---- Interstitial ----

void HomeScreen::InitializeInterstitialAds() {
  Ads& service = ads();
  on(service.interstitial.loaded, &HomeScreen::OnInterstitialLoadedEvent);
  on(service.interstitial.loadFailed, &HomeScreen::OnInterstitialFailedEvent);
  on(service.interstitial.displayFailed, &HomeScreen::InterstitialFailedToDisplayEvent);
  on(service.interstitial.hidden, &HomeScreen::OnInterstitialDismissedEvent);
  on(service.interstitial.revenuePaid, &HomeScreen::OnInterstitialRevenuePaidEvent);
  LoadInterstitial();
}

void HomeScreen::LoadInterstitial() {
  ads().load(AdKind::Interstitial, settings_.interstitialAdUnitId);
}

// With no advert ready this does nothing, not even a load: the handlers below already request the
// next one after a close, a display failure or a failed load.
void HomeScreen::ShowInterstitial() {
  if (ads().isReady(AdKind::Interstitial, settings_.interstitialAdUnitId))
    ads().show(AdKind::Interstitial, settings_.interstitialAdUnitId);
}

void HomeScreen::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
  world().log().write("Interstitial loaded");
  // Only a successful load ends a run of failures, so the next failure starts again at the 2 s
  // delay.
  interstitialRetryAttempt = 0;
}

void HomeScreen::OnInterstitialFailedEvent(const std::string&, const AdError& error) {
  retryAfterLoadFailure(interstitialRetryAttempt,
                        "Interstitial failed to load with error code: ", error,
                        &HomeScreen::LoadInterstitial);
}

void HomeScreen::InterstitialFailedToDisplayEvent(const std::string&, const AdError& error,
                                                  const AdInfo&) {
  world().log().writef("Interstitial failed to display with error code: {}",
                       errorCodeName(error.code));
  // A display failure is not a load failure: the reload is requested at once and the retry counter
  // stays as it is.
  LoadInterstitial();
}

void HomeScreen::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
  world().log().write("Interstitial dismissed");
  LoadInterstitial();
}

void HomeScreen::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  reportRevenue("Interstitial revenue paid", adInfo);
}

// ---- Rewarded advert ----

void HomeScreen::InitializeRewardedAds() {
  Ads& service = ads();
  on(service.rewarded.loaded, &HomeScreen::OnRewardedAdLoadedEvent);
  on(service.rewarded.loadFailed, &HomeScreen::OnRewardedAdFailedEvent);
  on(service.rewarded.displayFailed, &HomeScreen::OnRewardedAdFailedToDisplayEvent);
  on(service.rewarded.displayed, &HomeScreen::OnRewardedAdDisplayedEvent);
  on(service.rewarded.clicked, &HomeScreen::OnRewardedAdClickedEvent);
  on(service.rewarded.hidden, &HomeScreen::OnRewardedAdDismissedEvent);
  // The reward hangs on this event and not on `hidden`, so closing the advert does not by itself
  // grant anything. The handler is in home_screen_rewards.cpp.
  on(service.rewarded.rewardReceived, &HomeScreen::OnRewardedAdReceivedRewardEvent);
  on(service.rewarded.revenuePaid, &HomeScreen::OnRewardedAdRevenuePaidEvent);
  LoadRewardedAd();
}

void HomeScreen::LoadRewardedAd() {
  ads().load(AdKind::Rewarded, settings_.rewardedAdUnitId);
}

void HomeScreen::ShowRewardedAd(const std::string& val) {
  // Stored before the advert is shown because the reward event does not carry this type; the grant
  // is looked up from this field. A later request replaces it, even when no advert was ready.
  currentRewardType = val;
  // When nothing is ready, a load is requested now rather than left to a pending retry. The advert
  // is not shown when that load finishes; the caller has to ask again.
  if (ads().isReady(AdKind::Rewarded, settings_.rewardedAdUnitId))
    ads().show(AdKind::Rewarded, settings_.rewardedAdUnitId);
  else
    LoadRewardedAd();
}

void HomeScreen::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  world().log().write("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

void HomeScreen::OnRewardedAdFailedEvent(const std::string&, const AdError& error) {
  retryAfterLoadFailure(rewardedRetryAttempt, "Rewarded ad failed to load with error code: ", error,
                        &HomeScreen::LoadRewardedAd);
}

void HomeScreen::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& error,
                                                  const AdInfo&) {
  world().log().writef("Rewarded ad failed to display with error code: {}",
                       errorCodeName(error.code));
  LoadRewardedAd();
}

void HomeScreen::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
  world().log().write("Rewarded ad displayed");
}

void HomeScreen::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
  world().log().write("Rewarded ad clicked");
}

void HomeScreen::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
  world().log().write("Rewarded ad dismissed");
  LoadRewardedAd();
}

void HomeScreen::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  reportRevenue("Rewarded ad revenue paid", adInfo);
}

// ---- Banner ----

void HomeScreen::InitializeBannerAds() {
  Ads& service = ads();
  on(service.banner.loaded, &HomeScreen::OnBannerAdLoadedEvent);
  on(service.banner.loadFailed, &HomeScreen::OnBannerAdFailedEvent);
  on(service.banner.clicked, &HomeScreen::OnBannerAdClickedEvent);
  on(service.banner.revenuePaid, &HomeScreen::OnBannerAdRevenuePaidEvent);
  // Banner and MRec are created as views at a fixed position, with no load() call from this class.
  // The banner's loaded handler then asks for it to be shown.
  service.create(AdKind::Banner, settings_.bannerAdUnitId, AdViewPosition::TopCenter);
}

void HomeScreen::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
  world().log().write("Banner ad loaded");
  ToggleBannerVisibility(true);
}

void HomeScreen::ToggleBannerVisibility(bool isTrue) {
  if (isTrue && !isBannerShowing)
    ads().show(AdKind::Banner, settings_.bannerAdUnitId);
  else
    ads().hide(AdKind::Banner, settings_.bannerAdUnitId);
  isBannerShowing = !isBannerShowing;
}

void HomeScreen::OnBannerAdFailedEvent(const std::string&, const AdError& error) {
  world().log().writef("Banner ad failed to load with error code: {}", errorCodeName(error.code));
}

void HomeScreen::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {
  world().log().write("Banner ad clicked");
}

void HomeScreen::OnBannerAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  reportRevenue("Banner ad revenue paid", adInfo);
}

// ---- Medium rectangle ----

void HomeScreen::InitializeMRecAds() {
  Ads& service = ads();
  on(service.mrec.loaded, &HomeScreen::OnMRecAdLoadedEvent);
  on(service.mrec.loadFailed, &HomeScreen::OnMRecAdFailedEvent);
  on(service.mrec.clicked, &HomeScreen::OnMRecAdClickedEvent);
  on(service.mrec.revenuePaid, &HomeScreen::OnMRecAdRevenuePaidEvent);
  service.create(AdKind::MRec, settings_.mrecAdUnitId, AdViewPosition::BottomLeft);
}

// Loading the MRec only writes a log line, so it is this method that puts it on screen. The flag
// makes repeated calls harmless: a second show without a hide in between never reaches the
// service.
void HomeScreen::ShowMRecVisibility() {
  if (isMRecShowing) return;
  ads().show(AdKind::MRec, settings_.mrecAdUnitId);
  isMRecShowing = true;
}

void HomeScreen::HideMRecVisibility() {
  // The flag starts as false, so a hide before the first show is ignored.
  if (!isMRecShowing) return;
  ads().hide(AdKind::MRec, settings_.mrecAdUnitId);
  isMRecShowing = false;
}

void HomeScreen::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) {
  world().log().write("MRec ad loaded");
}

void HomeScreen::OnMRecAdFailedEvent(const std::string&, const AdError& error) {
  world().log().writef("MRec ad failed to load with error code: {}", errorCodeName(error.code));
}

void HomeScreen::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {
  world().log().write("MRec ad clicked");
}

void HomeScreen::OnMRecAdRevenuePaidEvent(const std::string&, const AdInfo& adInfo) {
  reportRevenue("MRec ad revenue paid", adInfo);
}

// ---- Shared steps ----

void HomeScreen::retryAfterLoadFailure(int& retryAttempt, std::string_view message,
                                       const AdError& error, void (HomeScreen::*load)()) {
  // The counter is the caller's own field, passed by reference, so interstitial and rewarded
  // failures back off independently.
  retryAttempt += 1;
  // The exponent is capped, not the counter: attempt 1 waits 2 s, attempt 3 waits 8 s, attempt 6
  // waits 64 s, and attempt 7 or later still waits 64 s.
  const float delay = static_cast<float>(std::pow(2.0, std::min(6, retryAttempt)));
  world().log().writef("{}{}", message, errorCodeName(error.code));
  // Captures the method pointer by value, since the parameters are gone by the time the delay
  // ends.
  callAfter(delay, [this, load] { (this->*load)(); });
}

void HomeScreen::reportRevenue(const std::string& line, const AdInfo& adInfo) {
  // The log line is written for each paid impression, including those that send no event below.
  world().log().write(line);
  std::string network = adInfo.networkName;
  // Works on a copy, so the event keeps the network name's original case. The unsigned char
  // parameter is needed because std::tolower is undefined for negative values other than EOF.
  std::transform(network.begin(), network.end(), network.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The whole name has to match: "AdMob" and "ADMOB" both stop here, while a longer name that
  // merely contains it is still sent as an event.
  if (network == "admob") return;
  world().analytics().logEvent(events::kAdImpression,
                               events::adImpressionParameters(settings_.adPlatform, adInfo));
}

}  // namespace aloft
