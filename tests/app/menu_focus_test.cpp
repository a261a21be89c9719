// Keys and the pad through the real Career and Rescue scenes: the arrows fly until a panel or the
// pause takes them; on the pause panel only its buttons are reachable and back resumes.

#include <gtest/gtest.h>

#include "app/device_input.h"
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

using CareerKeys = CareerScene;

TEST_F(CareerKeys, PanelsTakeTheKeysAndBackResumesFromPause) {
  play(0);
  ASSERT_TRUE(runUntil([this] { return on(manager().ObjPanel); }, 15.0));
  EXPECT_TRUE(DeviceInput::menusHaveTheKeys(world));
  EXPECT_EQ(reachableNames(world), (std::vector<std::string>{"Close", "Lets Fly"}));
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
