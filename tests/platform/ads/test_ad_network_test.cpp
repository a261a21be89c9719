/*
 * Drives a simulated advert network through whole advert lifetimes and compares the order of its
 * notifications with an expected list. The fixture installs the network in a fresh world, and its
 * handlers append each notification to one shared list of strings. Requests go straight to the
 * network, but time passes only when the world runs frames, so a test must run some before it
 * looks for a result. The fill setting and the viewer decide whether a load succeeds and how an
 * advert ends. The last test covers the notification type alone, when a subscriber's owner is
 * destroyed.
 */
#include "platform/ads/test_ad_network.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace aloft {
namespace {

// A coarse frame keeps the runs short. Checks on the seconds left allow 0.11, just over one such
// frame.
constexpr double kDt = 0.1;
const std::string kUnit = "c2c2c2c2c2c2c2c2";

// Records the rewarded and banner notifications of a test network installed in a fresh world.
struct TestNetworkTest : ::testing::Test {
  World world;
  TestAdNetwork* network = nullptr;
  std::vector<std::string> seen;

  // Call this before anything else in a test, since the network pointer is null until then. With
  // the default viewer the advert runs its course without anyone closing it.
  void install(AdFill fill, AdViewer viewer = AdViewer::NoOne) {
    TestNetworkSettings settings;
    settings.loadDelay = 0.5;
    settings.advertSeconds = 2.0;
    // Showings take these names in turn, so the first paid showing reports "First" and the second
    // "AdMob".
    settings.networks = {"First", "AdMob"};
    auto owned = std::make_unique<TestAdNetwork>(settings, fill, viewer);
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. The
    // world's service holds the network from then on.
    network = owned.get();
    world.installService<Ads>(std::move(owned));
    AdNotifications& r = network->rewarded;
    r.loaded.subscribe([this](const std::string&, const AdInfo&) { seen.push_back("loaded"); });
    r.loadFailed.subscribe([this](const std::string&, const AdError& e) {
      seen.push_back("loadFailed " + std::string(errorCodeName(e.code)));
    });
    r.displayFailed.subscribe([this](const std::string&, const AdError& e, const AdInfo&) {
      seen.push_back("displayFailed " + std::string(errorCodeName(e.code)));
    });
    r.displayed.subscribe(
        [this](const std::string&, const AdInfo&) { seen.push_back("displayed"); });
    r.revenuePaid.subscribe([this](const std::string&, const AdInfo& i) {
      seen.push_back("revenuePaid " + i.networkName);
    });
    r.rewardReceived.subscribe(
        [this](const std::string&, const AdReward&, const AdInfo&) { seen.push_back("reward"); });
    r.hidden.subscribe([this](const std::string&, const AdInfo&) { seen.push_back("hidden"); });
    network->banner.revenuePaid.subscribe([this](const std::string&, const AdInfo& i) {
      seen.push_back("banner revenuePaid " + i.networkName);
    });
  }
  // The quotient is rounded because 0.3 / 0.1 comes out slightly below 3 in floating point, and a
  // plain cast would run two frames instead of three.
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i)
      world.runFrame(kDt);
  }
  void loadAndShow() {
    network->load(AdKind::Rewarded, kUnit);
    // Six frames of 0.1 s carry the load past its 0.5 s delay.
    run(0.6);
    // A failed ASSERT returns from this helper only, so the calling test would carry on without a
    // shown advert.
    ASSERT_TRUE(network->isReady(AdKind::Rewarded, kUnit));
    network->show(AdKind::Rewarded, kUnit);
  }
};

TEST_F(TestNetworkTest, FillWatchesTheRewardedAdvertToTheEndBeforeTheReward) {
  install(AdFill::Fill);
  network->load(AdKind::Rewarded, kUnit);
  EXPECT_TRUE(seen.empty()) << "nothing is raised inside a call";
  // Three frames reach 0.3 s, short of the 0.5 s load delay; the next three bring it to 0.6 s and
  // the load completes.
  run(0.3);
  EXPECT_FALSE(network->isReady(AdKind::Rewarded, kUnit));
  run(0.3);
  EXPECT_EQ(seen, std::vector<std::string>{"loaded"});
  network->show(AdKind::Rewarded, kUnit);
  EXPECT_FALSE(network->isReady(AdKind::Rewarded, kUnit)) << "a shown advert is no longer ready";
  run(1.0);
  ASSERT_TRUE(network->showing());
  EXPECT_NEAR(network->showing()->secondsLeft, 1.0, 0.11);
  // This brings the total to 2.2 s, past the advert's 2.0 s, so it ends by itself. Revenue is
  // reported on display, ahead of the reward, and the reward comes before the advert is hidden.
  run(1.2);
  EXPECT_FALSE(network->showing());
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "displayed", "revenuePaid First", "reward",
                                            "hidden"}));
}

TEST_F(TestNetworkTest, AScreenReadIntoTheSameValueEachFrameFollowsTheAdvert) {
  install(AdFill::Fill);
  AdScreen screen;  // kept, as the frame snapshot keeps it
  network->screenInto(screen);
  EXPECT_FALSE(screen.fullscreen);
  EXPECT_FALSE(network->fullscreenShowing());
  loadAndShow();
  run(0.5);
  network->screenInto(screen);
  ASSERT_TRUE(screen.fullscreen);
  EXPECT_TRUE(network->fullscreenShowing());
  EXPECT_EQ(screen.fullscreen->kind, AdKind::Rewarded);
  EXPECT_EQ(screen.fullscreen->networkName, "First");
  EXPECT_NEAR(screen.fullscreen->secondsLeft, 1.5, 0.11);
  // With the 0.5 s already run this makes 2.5 s, so the reused value must have its old advert
  // cleared.
  run(2.0);
  network->screenInto(screen);
  EXPECT_FALSE(screen.fullscreen) << "the advert has ended";
  EXPECT_FALSE(network->fullscreenShowing());
}

TEST_F(TestNetworkTest, NoFillFailsEveryLoadAndShowingNothingFailsToDisplay) {
  install(AdFill::NoFill);
  network->load(AdKind::Rewarded, kUnit);
  run(0.6);
  network->show(AdKind::Rewarded, kUnit);
  // The failure to display is also raised from a frame, not from inside the show call, so one more
  // frame is needed to see it.
  run(0.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"loadFailed NoFill", "displayFailed AdNotReady"}));
}

TEST_F(TestNetworkTest, CloseEndsTheRewardedAdvertBeforeTheReward) {
  install(AdFill::Close);
  loadAndShow();
  // Only 0.2 s of the 2.0 s advert has passed, so the close comes early: revenue is still paid,
  // but no reward is given.
  run(0.2);
  EXPECT_FALSE(network->showing());
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "displayed", "revenuePaid First", "hidden"}));
}

TEST_F(TestNetworkTest, APersonEarnsTheRewardOnlyByClosingAfterTheCountdown) {
  install(AdFill::Fill, AdViewer::Person);
  loadAndShow();
  run(5.0);
  ASSERT_TRUE(network->showing()) << "with a person watching, only the close button ends it";
  network->closeAdvert();
  loadAndShow();
  // Half a second into a two-second advert, closing it hides it without a reward.
  run(0.5);
  network->closeAdvert();  // early
  run(0.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "displayed", "revenuePaid First", "reward",
                                            "hidden", "loaded", "displayed", "revenuePaid AdMob",
                                            "hidden"}));
}

TEST_F(TestNetworkTest, ABannerStaysHiddenUntilShownAndIsPaidOncePerShowing) {
  install(AdFill::Fill);
  network->create(AdKind::Banner, "d3", AdViewPosition::TopCenter);
  run(1.0);
  EXPECT_FALSE(network->viewVisible(AdKind::Banner)) << "loading does not show it";
  network->show(AdKind::Banner, "d3");
  // Showing a banner that is already up does not count as a new showing. Only the show after the
  // hide below adds the second payment.
  network->show(AdKind::Banner, "d3");
  run(0.1);
  EXPECT_TRUE(network->viewVisible(AdKind::Banner));
  EXPECT_EQ(network->viewPosition(AdKind::Banner), AdViewPosition::TopCenter);
  network->hide(AdKind::Banner, "d3");
  EXPECT_FALSE(network->viewVisible(AdKind::Banner));
  network->show(AdKind::Banner, "d3");
  run(0.1);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"banner revenuePaid First", "banner revenuePaid AdMob"}));
}

TEST(Notification, AHandlerWhoseOwnerIsDestroyedIsNeverCalled) {
  World world;
  SceneObject& object = world.createObject("Owner");
  Behaviour& owner = object.addComponent<Behaviour>();
  Notification<int> notification;
  int calls = 0;
  notification.subscribe(owner, [&calls](const int&) { ++calls; });
  notification.raise(1);
  object.destroy();
  // Destruction takes effect at the end of a frame, so the owner, and its subscription with it, is
  // gone only after this call.
  world.runFrame(kDt);
  notification.raise(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(notification.subscriberCount(), 0u);
}

}  // namespace
}  // namespace aloft
