// The menu's small helpers: the sound switch (and the mute a mode's resume keeps), sharing and
// the two pages, quitting, and the connectivity notice that leaves a pause or a speed-up alone.

#include <gtest/gtest.h>

#include "menus/internet_checker.h"
#include "menus/menu_scene.h"
#include "platform/audio/audio.h"
#include "platform/settings/settings.h"

namespace aloft::test {
namespace {

using MenuHelpers = MenuScene;

TEST_F(MenuHelpers, TheSoundSwitchFollowsTheStoredChoiceAndEachPressFlipsIt) {
  // Each case starts from a stored choice and gives the expected silence on opening and the choice
  // stored after one press. Having no choice counts as sound on, so its first press stores
  // "muted".
  struct Case {
    const char* stored;  // nullptr: no choice yet
    bool silentAtStart;
    const char* afterPress;
  };
  for (const Case& c : {Case{"muted", true, "enabled"}, Case{"enabled", false, "muted"},
                        Case{nullptr, false, "muted"}}) {
    if (c.stored) store.writeString("Sound", c.stored);
    // Starting from 0 makes the menu prove that it raises the volume itself: the "enabled" and
    // no-choice cases must reach 1.
    world.audio().setMasterVolume(0.0f);  // as a paused level leaves it
    open();
    const std::string label = c.stored ? c.stored : "no choice";
    EXPECT_FLOAT_EQ(world.audio().masterVolume(), c.silentAtStart ? 0.0f : 1.0f) << label;
    EXPECT_EQ(shown("/Canvas/Home/Top Buttons/Sound Off"), c.silentAtStart) << label;
    EXPECT_EQ(shown("/Canvas/Home/Top Buttons/Sound On"), !c.silentAtStart) << label;
    // Only the button for the current state is shown, so the test has to press a different one in
    // each case.
    ASSERT_TRUE(click(c.silentAtStart ? "/Canvas/Home/Top Buttons/Sound Off"
                                      : "/Canvas/Home/Top Buttons/Sound On"));
    EXPECT_EQ(store.readString("Sound"), c.afterPress) << label;
    EXPECT_FLOAT_EQ(world.audio().masterVolume(), c.silentAtStart ? 1.0f : 0.0f) << label;
    // Without this, the "muted" stored by the second case's press would still be there when the
    // third case needs no choice at all.
    store.eraseAll();
  }
}

TEST_F(MenuHelpers, AMutedPlayerStaysSilentThroughACareerPauseAndResume) {
  store.writeString("Sound", "muted");
  play(0);
  readyToFly();
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  // Resume has to respect the stored choice: one that simply put the volume back to 1 would fail
  // here.
  EXPECT_FLOAT_EQ(world.audio().masterVolume(), 0.0f);
}

TEST_F(MenuHelpers, ShareCopiesTheStorePageAndTheButtonsOpenOnlyCheckedAddresses) {
  settingsOf(world).storePageAddress = "https://aloft.example/store";
  settingsOf(world).privacyPageAddress = "https://aloft.example/privacy";
  open();
  ASSERT_TRUE(click("/Canvas/Home/Top Buttons/Share"));
  EXPECT_EQ(world.device().clipboardText(), "https://aloft.example/store");
  EXPECT_TRUE(shown("/Notices/Copied"));
  wait(3.0);
  EXPECT_FALSE(shown("/Notices/Copied"));
  ASSERT_TRUE(click("/Canvas/Home/Top Buttons/Rate"));
  ASSERT_TRUE(click("/Canvas/Home/Privacy"));
  // The address is changed while the menu is open, so the button must read it at the press. The
  // click itself succeeds, but nothing may be added to the two addresses already opened.
  settingsOf(world).privacyPageAddress = "file:///etc/passwd";
  ASSERT_TRUE(click("/Canvas/Home/Privacy"));
  // Stops the test on a wrong count, because the lines below index the list.
  ASSERT_EQ(world.device().openedAddresses().size(), 2u);
  EXPECT_EQ(world.device().openedAddresses()[0], settingsOf(world).storePageAddress);
  EXPECT_EQ(world.device().openedAddresses()[1], "https://aloft.example/privacy");
  EXPECT_TRUE(world.log().contains(
      "Refused to open \"file:///etc/passwd\": only absolute https:// addresses are opened"));
  ASSERT_TRUE(click("/Canvas/Home/Top Buttons/Quit"));
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(MenuHelpers, ANetworkLostAndBackDuringACareerPauseLeavesThePause) {
  play(0);
  readyToFly();
  SceneObject& notice = world.createObject("No Internet");
  notice.setActive(false);
  world.createObject("Checker").addComponent<InternetChecker>().internetPanel = &notice;
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  world.device().overrideNetwork(false);
  // The checks come every 3 real seconds, so 3.5 s is long enough for one to notice the change
  // even though the pause has stopped the game clock.
  wait(3.5);
  EXPECT_TRUE(notice.activeSelf());
  world.device().overrideNetwork(true);
  wait(3.5);
  EXPECT_FALSE(notice.activeSelf());
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0) << "still paused";
  EXPECT_TRUE(shown("/Canvas/Pause Panel"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Resume"));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
}

struct Connectivity : ::testing::Test {
  World world;
  InternetChecker* checker = nullptr;
  SceneObject* panel = nullptr;

  void SetUp() override {
    SceneObject& menu = world.createObject("Menu");
    panel = &world.createObject("No Internet");
    panel->setActive(false);
    checker = &menu.addComponent<InternetChecker>();
    checker->internetPanel = panel;
    // One frame runs before any test changes the network, so the checker starts while connected.
    world.runFrame(0.25);
  }
  void realSeconds(double seconds) {
    // Steps of 0.25 are exact in binary, so the sum does not drift: 2.5 s is ten frames and 3 s is
    // twelve.
    for (double t = 0; t < seconds; t += 0.25)
      world.runFrame(0.25);
  }
};

TEST_F(Connectivity, LosingTheNetworkFreezesBehindTheNoticeAndItsReturnRestoresTheScaleItFound) {
  for (const double scale : {1.0, 0.0, 2.0, 0.5}) {  // playing, paused, 2x, slow motion
    world.time().setTimeScale(scale);
    realSeconds(6.0);
    EXPECT_DOUBLE_EQ(world.time().timeScale(), scale) << "checks while connected change nothing";
    world.device().overrideNetwork(false);
    realSeconds(3.0);
    EXPECT_TRUE(panel->activeSelf()) << scale;
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0) << scale;
    // A further check falls due while the scale is already 0. It must not save that 0 as the scale
    // to restore: starting from 2.0, the return of the network has to give 2.0.
    realSeconds(3.0);
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0) << "still frozen while offline";
    world.device().overrideNetwork(true);
    realSeconds(3.0);
    EXPECT_FALSE(panel->activeSelf()) << scale;
    EXPECT_DOUBLE_EQ(world.time().timeScale(), scale) << "back to what it was";
  }
}

TEST_F(Connectivity, TheFirstCheckComesThreeRealSecondsAfterTheStart) {
  world.device().overrideNetwork(false);
  realSeconds(2.5);
  EXPECT_FALSE(panel->activeSelf());
  realSeconds(0.5);
  EXPECT_TRUE(panel->activeSelf());
  world.device().overrideNetwork(true);
  // Called directly with no time passing, so the notice closes at once and does not wait for the
  // next timed check.
  checker->CheckInternet();  // the notice's retry button
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
}

}  // namespace
}  // namespace aloft::test
