/*
 * Drives AdvertManager against a scripted ad service and checks the calls it makes, the lines it
 * logs and the events it records. Tests that begin with startManager() get a manager past
 * initialisation and an empty call list, so what they read in ads.calls is their own doing. Each
 * deliver() sends a notification and runs one frame of 0.25 s, at whose end the manager reacts.
 * Game time moves only through such frames, which lets the retry waits be compared exactly.
 */
#include "services/advert_manager.h"

#include <gtest/gtest.h>

#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "services/ad_test_world.h"
#include "services/services_types.h"

namespace aloft {
namespace {

using testing::AdTestWorld;
using Calls = std::vector<std::string>;

using HomeScreenTest = AdTestWorld;

TEST_F(HomeScreenTest, StartUpAsksOnlyForTheAppOpenAdvertUntilTheServiceIsInitialised) {
  AdvertManager& m = addManager();
  EXPECT_EQ(live<AdvertManager>(world), &m);
  EXPECT_EQ(world.survivor(), &m.object());
  EXPECT_EQ(ads.serviceKey, testing::testAdSettings().serviceKey);
  // The order counts in this comparison: the key is set before the service is initialised, and the
  // app-open load is asked for without waiting for the notification.
  EXPECT_EQ(ads.calls, (Calls{"setServiceKey", "initialise", call("load", AdKind::AppOpen)}));

  ads.clearCalls();
  deliver(ads.initialised, AdServiceConfiguration{});
  EXPECT_TRUE(world.log().contains("Ad service initialised"));
  EXPECT_EQ(ads.calls, (Calls{call("load", AdKind::Interstitial), call("load", AdKind::Rewarded),
                              call("create", AdKind::Banner) + " TopCenter",
                              call("create", AdKind::MRec) + " BottomLeft"}));
}

TEST_F(HomeScreenTest, TheAppOpenAdvertShowsOnlyWhenItLoadsAfterInitialisation) {
  addManager();
  // The advert is marked ready first, so readiness is not what holds back the show call below.
  ads.setReady(AdKind::AppOpen, true);
  deliver(ads.appOpen.loaded, unit(AdKind::AppOpen), AdInfo{});
  EXPECT_EQ(ads.count(call("show", AdKind::AppOpen)), 0u) << "not subscribed before initialised";
  EXPECT_FALSE(world.log().contains("App Open Ad Loaded. Showing now..."));

  deliver(ads.initialised, AdServiceConfiguration{});
  deliver(ads.appOpen.loaded, unit(AdKind::AppOpen), AdInfo{});
  EXPECT_TRUE(world.log().contains("App Open Ad Loaded. Showing now..."));
  EXPECT_EQ(ads.count(call("show", AdKind::AppOpen)), 1u);

  deliver(ads.appOpen.loadFailed, unit(AdKind::AppOpen), AdError{AdErrorCode::NoFill, "no ads"});
  EXPECT_TRUE(world.log().contains("App Open Ad Failed to Load with error: no ads"));
  // The calls are not cleared in this test, so the single load counted is the one made at
  // start-up.
  EXPECT_EQ(ads.count(call("load", AdKind::AppOpen)), 1u) << "never retried";
}

// Runs frames until the kind is loaded again; returns the game seconds that took.
double secondsUntilLoad(AdTestWorld& t, AdKind kind) {
  const std::string load = t.call("load", kind);
  const std::size_t before = t.ads.count(load);
  const double start = t.world.time().time();
  // Stops after 2000 frames, 500 s of game time, so a load that never comes gives a failed
  // comparison and not an endless loop.
  for (int i = 0; i < 2000 && t.ads.count(load) == before; ++i)
    t.world.runFrame(AdTestWorld::kDt);
  // Both times are sums of 0.25 s steps, so a wait of 2 s is exactly 8 frames and callers can
  // compare for equality.
  return t.world.time().time() - start;
}

TEST_F(HomeScreenTest, FailedLoadsBackOffUpTo64SecondsAndASuccessfulLoadResetsTheWait) {
  struct Kind {
    AdKind kind;
    AdNotifications& notifications;
    std::string failedLine;
    std::string loadedLine;
  };
  startManager();
  const Kind kinds[] = {{AdKind::Interstitial, ads.interstitial,
                         "Interstitial failed to load with error code: ", "Interstitial loaded"},
                        {AdKind::Rewarded, ads.rewarded,
                         "Rewarded ad failed to load with error code: ", "Rewarded ad loaded"}};
  const double expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (const Kind& k : kinds) {
    // Each failure without a successful load in between doubles the wait: 2, 4, 8 and on to 64 at
    // the sixth, where the seventh stays.
    for (double delay : expected) {
      world.log().clearCaptured();
      deliver(k.notifications.loadFailed, unit(k.kind), AdError{AdErrorCode::NoFill, ""});
      EXPECT_TRUE(world.log().contains(k.failedLine + "NoFill"));
      EXPECT_EQ(secondsUntilLoad(*this, k.kind), delay) << adFormatName(k.kind);
    }
    deliver(k.notifications.loaded, unit(k.kind), AdInfo{});
    EXPECT_TRUE(world.log().contains(k.loadedLine));
    // After the reset the wait is 2 s again, not 64. The interstitial pass ends on this failure,
    // so a counter shared by the two kinds would give Rewarded 4 s for its first wait.
    deliver(k.notifications.loadFailed, unit(k.kind), AdError{AdErrorCode::NetworkError, ""});
    EXPECT_EQ(secondsUntilLoad(*this, k.kind), 2.0) << adFormatName(k.kind);
  }
}

TEST_F(HomeScreenTest, ClosesAndDisplayFailuresReloadAtOnceWithoutTouchingTheBackOff) {
  AdvertManager& m = startManager();
  deliver(ads.rewarded.loadFailed, unit(AdKind::Rewarded), AdError{});
  deliver(ads.rewarded.hidden, unit(AdKind::Rewarded), AdInfo{});
  deliver(ads.rewarded.displayFailed, unit(AdKind::Rewarded), AdError{AdErrorCode::AdNotReady, ""},
          AdInfo{});
  deliver(ads.interstitial.hidden, unit(AdKind::Interstitial), AdInfo{});
  deliver(ads.interstitial.displayFailed, unit(AdKind::Interstitial),
          AdError{AdErrorCode::FullscreenAdAlreadyShowing, ""}, AdInfo{});
  // The rewarded failure started a 2 s wait, but only four more frames, 1 s, have run since, so
  // neither load is the retry: one follows the close and one the display failure.
  EXPECT_EQ(ads.count(call("load", AdKind::Rewarded)), 2u);
  EXPECT_EQ(ads.count(call("load", AdKind::Interstitial)), 2u);
  EXPECT_EQ(m.rewardedRetryAttempt, 1);
  for (const char* line :
       {"Rewarded ad dismissed", "Rewarded ad failed to display with error code: AdNotReady",
        "Interstitial dismissed",
        "Interstitial failed to display with error code: FullscreenAdAlreadyShowing"})
    EXPECT_TRUE(world.log().contains(line)) << line;
}

TEST_F(HomeScreenTest, AdvertsShowOnlyWhenReadyAndARewardedRequestLoadsWhenNot) {
  AdvertManager& m = startManager();
  m.ShowInterstitial();
  m.ShowRewardedAd("Get500Coins");
  // An interstitial that is not ready is passed over without a load, while the rewarded request
  // loads and still stores its reward type.
  EXPECT_EQ(ads.calls, Calls{call("load", AdKind::Rewarded)});
  EXPECT_EQ(m.currentRewardType, "Get500Coins");

  ads.clearCalls();
  ads.setReady(AdKind::Interstitial, true);
  ads.setReady(AdKind::Rewarded, true);
  m.ShowInterstitial();
  m.ShowRewardedAd("2xSpeed");
  EXPECT_EQ(ads.calls, (Calls{call("show", AdKind::Interstitial), call("show", AdKind::Rewarded)}));
}

TEST_F(HomeScreenTest, SuccessiveBannerLoadsAlternatelyShowAndHideIt) {
  AdvertManager& m = startManager();
  for (int i = 0; i < 3; ++i)
    deliver(ads.banner.loaded, unit(AdKind::Banner), AdInfo{});
  EXPECT_EQ(ads.calls, (Calls{call("show", AdKind::Banner), call("hide", AdKind::Banner),
                              call("show", AdKind::Banner)}));
  EXPECT_TRUE(m.isBannerShowing);
  ads.clearCalls();
  // The argument picks the call and the flag just flips, from true to false to true, so after two
  // hides it reads true.
  m.ToggleBannerVisibility(false);
  m.ToggleBannerVisibility(false);
  EXPECT_EQ(ads.calls, (Calls{call("hide", AdKind::Banner), call("hide", AdKind::Banner)}));
  EXPECT_TRUE(m.isBannerShowing) << "the flag inverts whichever branch ran";
}

TEST_F(HomeScreenTest, TheMRecIsShownAndHiddenOnlyOnAChange) {
  AdvertManager& m = startManager();
  deliver(ads.mrec.loaded, unit(AdKind::MRec), AdInfo{});
  m.HideMRecVisibility();
  m.ShowMRecVisibility();
  m.ShowMRecVisibility();
  m.HideMRecVisibility();
  m.HideMRecVisibility();
  // Six steps give two calls: the load shows nothing, the first hide finds nothing shown, and the
  // repeated show and hide change nothing.
  EXPECT_EQ(ads.calls, (Calls{call("show", AdKind::MRec), call("hide", AdKind::MRec)}));
  EXPECT_TRUE(world.log().contains("MRec ad loaded"));
}

TEST_F(HomeScreenTest, RevenueBecomesAnImpressionEventUnlessTheNetworkIsAdmobInAnyCase) {
  startManager();
  struct Case {
    std::string network;
    bool event;
  };
  // Matching is on the whole name: AdMob2 still reports, and so does an empty network, which then
  // sends an empty ad_source.
  const Case cases[] = {{"AdMob", false}, {"admob", false}, {"ADMOB", false},
                        {"AdMob2", true}, {"Zeta", true},   {"", true}};
  for (const Case& c : cases) {
    analytics.events.clear();
    world.log().clearCaptured();
    const AdInfo info{unit(AdKind::Rewarded), "REWARDED", c.network, 0.25};
    deliver(ads.rewarded.revenuePaid, unit(AdKind::Rewarded), info);
    EXPECT_TRUE(world.log().contains("Rewarded ad revenue paid"));
    ASSERT_EQ(analytics.events.size(), c.event ? 1u : 0u) << '"' << c.network << '"';
    if (!c.event) continue;
    EXPECT_EQ(analytics.events[0].name, "ad_impression");
    EXPECT_EQ(analytics.events[0].parameters,
              (std::vector<EventParameter>{{"ad_platform", std::string("TestPlatform")},
                                           {"ad_source", c.network},
                                           {"ad_unit_name", unit(AdKind::Rewarded)},
                                           {"ad_format", std::string("REWARDED")},
                                           {"value", 0.25},
                                           {"currency", std::string("USD")}}));
  }
}

TEST_F(HomeScreenTest, EveryKindReportsRevenueWithItsOwnLine) {
  startManager();
  const AdInfo info{"u", "F", "Zeta", 0.1};
  // std::string is spelled out because deliver() deduces its argument types from both the
  // notification and the arguments; a plain literal would conflict.
  deliver(ads.interstitial.revenuePaid, std::string("u"), info);
  deliver(ads.banner.revenuePaid, std::string("u"), info);
  deliver(ads.mrec.revenuePaid, std::string("u"), info);
  deliver(ads.appOpen.revenuePaid, std::string("u"), info);
  for (const std::string& line :
       {std::string("Interstitial revenue paid"), std::string("Banner ad revenue paid"),
        std::string("MRec ad revenue paid"), "EnterMax" + info.toString()})
    EXPECT_TRUE(world.log().contains(line)) << line;
  EXPECT_EQ(analytics.count("ad_impression"), 4u);
}

TEST_F(HomeScreenTest, ASecondManagerLoadedLaterDestroysItsOwnObject) {
  registerServicesTypes(world.types());
  world.scenes().setAssets(ALOFT_TEST_DATA "/services");
  ASSERT_EQ(world.scenes().readBuildList(), "");
  ASSERT_EQ(world.scenes().loadNow("AdScene"), "");
  world.runFrame(kDt);
  AdvertManager* first = live<AdvertManager>(world);
  ASSERT_NE(first, nullptr);

  world.scenes().reload();
  frames(2);
  // The pointer is the same after the reload: the first manager outlives the scene change, while
  // the one that comes with the reloaded scene goes away without initialising the service a second
  // time.
  EXPECT_EQ(live<AdvertManager>(world), first);
  EXPECT_EQ(world.survivor(), &first->object());
  EXPECT_EQ(ads.count("initialise"), 1u);
  int managers = 0;
  for (const auto& root : world.roots())
    managers += root->component<AdvertManager>() != nullptr;
  EXPECT_EQ(managers, 1);
  // The second manager must also give up before it claims the survivor place, which would log this
  // line.
  EXPECT_FALSE(
      world.log().contains("Only one object may survive scene loads; \"AdManager\" already does, "
                           "\"AdManager\" will not"));
}

}  // namespace
}  // namespace aloft
