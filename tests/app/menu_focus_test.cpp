// Keys and the pad through the real scenes: on each menu screen the first press lands on its main
// action; in the Career and Rescue scenes the arrows fly until a panel or the pause takes them; on
// the pause panel only its buttons are reachable and back resumes.

#include <gtest/gtest.h>

#include "app/device_input.h"
#include "menus/menu_scene.h"
#include "missions/career_scene.h"
#include "missions/rescue_scene.h"
#include "platform/ui/ui_focus.h"

namespace aloft::test {
namespace {

constexpr glm::vec2 kWindow{1280, 720};

std::vector<std::string> reachableNames(const World& world) {
  std::vector<std::string> names;
  for (const FocusTarget& t : UiFocus::reachable(world, kWindow))
    names.push_back(t.button->object().name());
  return names;
}

using MenuKeys = MenuScene;

// The first press of a key or the pad's A lands on the screen's main action, at either shape of
// window; the next press does it, and neither asks for an advert. Adverts that unlock things sit
// first in reading order on several screens (the +500 coins beside the balance, unlock-all top
// right), so reading order alone would put a pad player's first A on an advert.
TEST_F(MenuKeys, TheFirstPressOnEveryMenuScreenLandsOnItsMainActionNotAnAdvert) {
  const char* kHangar = "/Canvas/Home/Career";
  const char* kNext = "/Canvas/Hangar/Next";
  const struct {
    const char* screen;
    int careerUnlocked;
    std::vector<std::string> clicks;  // from the home screen
    const char* first;
  } screens[] = {
      {"home", 1, {}, "Career"},
      {"hangar, an aeroplane owned", 1, {kHangar}, "Select"},
      {"hangar, an aeroplane on sale", 1, {kHangar, kNext}, "Buy"},
      {"hangar, an aeroplane only adverts unlock",
       1,
       {kHangar, kNext, kNext, kNext, kNext},
       "Next"},
      {"helicopter hangar", 1, {"/Canvas/Home/Rescue"}, "Select"},
      {"career grid, three levels open", 3, {kHangar, "/Canvas/Hangar/Select"}, "Level 3"},
      {"survival grid", 1, {"/Canvas/Home/Survival", "/Canvas/Hangar/Select"}, "Level 1"},
      {"rescue grid", 1, {"/Canvas/Home/Rescue", "/Canvas/Helicopter Hangar/Select"}, "Level 1"},
      {"daily reward", 1, {"/Canvas/Home/Top Buttons/Daily/Open"}, "Claim"},
  };
  for (const glm::vec2 window : {kWindow, glm::vec2{360, 780}}) {
    for (const auto& s : screens) {
      const std::string where = std::string(s.screen) + (window.x < window.y ? ", upright" : "");
      store.eraseAll();  // the last case claimed the day's reward or bought an aeroplane
      store.writeInt("Unlocked", s.careerUnlocked);
      open();
      for (const std::string& path : s.clicks)
        ASSERT_TRUE(click(path)) << where << ": " << path;
      rewardedReady();
      ads.clearCalls();
      UiFocus focus;
      ASSERT_TRUE(focus.press(world, window)) << where;
      ASSERT_NE(focus.focused(), nullptr) << where;
      EXPECT_EQ(focus.focused()->object().name(), s.first) << where;
      EXPECT_TRUE(focus.press(world, window)) << where;
      frame();
      EXPECT_EQ(rewardedShown(), 0u) << where;
    }
  }
}

// Pressing a mode card with the pad opens its hangar; the focus left behind comes to the hangar's
// main action, not to the +500 coins that stay on screen.
TEST_F(MenuKeys, TheFocusFollowsThePlayerIntoTheHangarAndTheLevelGrid) {
  open();
  UiFocus focus;
  focus.press(world, kWindow);
  ASSERT_TRUE(focus.press(world, kWindow));  // Career
  frame();
  focus.refresh(world, kWindow);
  ASSERT_NE(focus.focused(), nullptr);
  EXPECT_EQ(focus.focused()->object().path(), "/Canvas/Hangar/Select");
  ASSERT_TRUE(focus.press(world, kWindow));
  frame();
  focus.refresh(world, kWindow);
  ASSERT_NE(focus.focused(), nullptr);
  EXPECT_EQ(focus.focused()->object().path(), "/Canvas/Career Levels/Grid/Level 1");
}

TEST_F(MenuKeys, TheLessonGridStartsOnTheNewestOpenLesson) {
  store.writeInt("Unlocked", 5);  // lessons 1 to 6 open
  ASSERT_EQ(world.scenes().loadNow("FlightSchoolGrid"), "");
  frame();
  UiFocus focus;
  ASSERT_TRUE(focus.press(world, kWindow));
  ASSERT_NE(focus.focused(), nullptr);
  EXPECT_EQ(focus.focused()->object().path(), "/Canvas/Lessons/6");
}

using CareerKeys = CareerScene;

TEST_F(CareerKeys, PanelsTakeTheKeysAndBackResumesFromPause) {
  play(0);
  ASSERT_TRUE(runUntil([this] { return on(manager().ObjPanel); }, 15.0));
  EXPECT_TRUE(DeviceInput::menusHaveTheKeys(world));
  EXPECT_EQ(reachableNames(world), (std::vector<std::string>{"Close"}));
  UiFocus focus;
  EXPECT_TRUE(focus.back(world, kWindow));  // Close
  frame();
  EXPECT_FALSE(on(manager().ObjPanel));
  EXPECT_EQ(reachableNames(world), std::vector<std::string>{"Start Engine"});
  focus.move(world, kWindow, FocusMove::Down);
  EXPECT_TRUE(focus.press(world, kWindow));
  ASSERT_TRUE(runUntil([this] { return on(manager().cf2); }, 2.0));
  EXPECT_FALSE(DeviceInput::menusHaveTheKeys(world)) << "flying: the arrows steer";

  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  EXPECT_TRUE(DeviceInput::menusHaveTheKeys(world));
  EXPECT_EQ(reachableNames(world), (std::vector<std::string>{"Resume", "Main Menu", "Settings"}));
  focus.refresh(world, kWindow);
  EXPECT_EQ(focus.focused()->object().name(), "Resume");
  EXPECT_TRUE(focus.back(world, kWindow));
  frame();
  EXPECT_FALSE(on(manager().PausePanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
}

// The win panel's double coins and the fail panel's skip are adverts and come first in reading
// order; the first press lands on going on instead: Next after a win, Restart after a fail.
TEST_F(CareerKeys, TheWinAndFailPanelsStartOnNextAndRestart) {
  const struct {
    int level;
    const char* into;
    const char* first;
  } ends[] = {{0, "/Levels/Level 1/Route/Finish", "/Canvas/Win Panel/Next"},
              {4, "/Levels/Level 5/Bombs/Bomb 1", "/Canvas/Fail Panel/Restart"}};
  for (const auto& end : ends) {
    play(end.level);
    readyToFly();
    flyInto(end.into);
    ASSERT_TRUE(
        runUntil([this] { return on(manager().WinPanel) || on(manager().FailPanel); }, 20.0));
    UiFocus focus;
    ASSERT_TRUE(focus.press(world, kWindow));
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(focus.focused()->object().path(), end.first);
  }
}

TEST_F(CareerKeys, ThePauseKeyDoesNotResumeFromUnderTheSettingsScreen) {
  play(0);
  readyToFly();
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Settings"));
  EXPECT_FALSE(DeviceInput::pressResumeInFront(world, kWindow)) << "Resume lies under the settings";
  frame();
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
  EXPECT_TRUE(on(manager().PausePanel));
  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Back"));
  EXPECT_TRUE(DeviceInput::pressResumeInFront(world, kWindow));
  frame();
  EXPECT_FALSE(on(manager().PausePanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
}

using RescueKeys = RescueScene;

TEST_F(RescueKeys, TheArrowsSteerWhileFlyingAndThePauseKeyPauses) {
  // Rescue's pause button calls PauseGame, not PAUSE; the keys still know that the player flies.
  playRescue(0);
  flying();
  EXPECT_FALSE(DeviceInput::menusHaveTheKeys(world)) << "flying: the arrows steer";
  EXPECT_TRUE(DeviceInput::pressPause(world));
  frame();
  EXPECT_TRUE(on(rescue().pausePanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 0.0);
  EXPECT_TRUE(DeviceInput::menusHaveTheKeys(world));
  UiFocus focus;
  EXPECT_TRUE(focus.back(world, kWindow));
  frame();
  EXPECT_FALSE(on(rescue().pausePanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
}

// Nothing beneath a full-screen advert is pressed: Esc, Enter and the pad's Start reach the advert
// (closing it once it may be closed), not the pause button under it.
TEST_F(CareerKeys, AFullScreenAdvertTakesTheKeysAndPadButtons) {
  play(0);
  readyToFly();
  ASSERT_FALSE(DeviceInput::menusHaveTheKeys(world));
  DeviceInput input;
  auto key = [&](SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    input.handle(e, world, kWindow, 1.0f, Adverts{}, ads);
    frame();
  };
  auto pad = [&](SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    input.handle(e, world, kWindow, 1.0f, Adverts{}, ads);
    frame();
  };
  ads.shown.fullscreen = AdScreen::Fullscreen{AdKind::Rewarded, "Aloft Test Network", 3.0};
  key(SDL_SCANCODE_ESCAPE);
  key(SDL_SCANCODE_P);
  pad(SDL_CONTROLLER_BUTTON_START);
  key(SDL_SCANCODE_T);
  EXPECT_FALSE(on(manager().PausePanel));
  EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
  EXPECT_EQ(ads.count("close advert"), 0u) << "a rewarded advert counts down first";

  ads.shown.fullscreen->secondsLeft = 0.0;
  key(SDL_SCANCODE_ESCAPE);
  pad(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(ads.count("close advert"), 2u);
  EXPECT_FALSE(on(manager().PausePanel));

  ads.shown.fullscreen.reset();
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(on(manager().PausePanel)) << "with the advert gone Esc pauses again";
}

}  // namespace
}  // namespace aloft::test
