// Rebinding from the settings screen's keys page in the real main menu: a slot listens, the next
// key or pad button of the right kind goes into it (taken from any other action), is kept in the
// settings file and shown; the wrong kind is swallowed; Esc cancels; the pages turn.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/device_input.h"
#include "menus/menu_scene.h"
#include "platform/input/control_rebinding.h"
#include "platform/settings/player_settings.h"

namespace aloft::test {
namespace {

constexpr glm::vec2 kWindow{1280, 720};
constexpr const char* kPage = "/Canvas/Settings Panel/Card/Keys Page/";

struct Rebinding : MenuScene {
  PlayerSettingsService* settings = nullptr;
  std::unique_ptr<DeviceInput> input;
  ControlRebinding* rebinding = nullptr;

  void SetUp() override {
    MenuScene::SetUp();
    const auto file = std::filesystem::temp_directory_path() /
                      ("aloft-rebinding-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    settings = &world.installService(std::make_unique<PlayerSettingsService>(file, world.log()));
    input = std::make_unique<DeviceInput>();
    // As the game window does when it applies the settings.
    rebinding = &world.service<ControlRebinding>();
    rebinding->publish(input->settings().bindings.table());
    open();
    ASSERT_TRUE(click("/Canvas/Home/Top Buttons/Settings"));
    ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Keys Tab"));
  }
  void send(const SDL_Event& e) {
    input->handle(e, world, kWindow, 1.0f, Adverts{}, world.ads());
    frame();
  }
  void key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    send(e);
  }
  void padButton(SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    send(e);
  }
  std::string slot(const std::string& rowAndSlot) { return textAt(kPage + rowAndSlot + "/Label"); }
};

TEST_F(Rebinding, KeysAndPadButtonsGoWhereTheScreenAsksAndAreKept) {
  EXPECT_EQ(textAt(std::string(kPage) + "Row 1/Label"), "Nose down");
  EXPECT_EQ(slot("Row 1/Key 1"), "Up");
  EXPECT_EQ(slot("Row 1/Pad"), "Pad -");

  ASSERT_TRUE(click(std::string(kPage) + "Row 1/Key 2"));
  EXPECT_EQ(slot("Row 1/Key 2"), "...");
  EXPECT_EQ(textAt(std::string(kPage) + "Paging/Prompt"),
            "Press a key for Nose down (Esc cancels)");
  key(SDL_SCANCODE_S);  // nose up's key: it moves over
  const ControlBindings& bound = input->settings().bindings;
  EXPECT_EQ(bound[ControlAction::NoseDown].keys[1], SDL_SCANCODE_S);
  EXPECT_EQ(bound[ControlAction::NoseUp].keys[1], SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(slot("Row 1/Key 2"), "S");
  EXPECT_EQ(slot("Row 2/Key 2"), "-");
  EXPECT_FALSE(rebinding->listening());
  EXPECT_EQ(settings->settings().keys["nose-down"], (nlohmann::json{"Up", "S"})) << "kept";

  ASSERT_TRUE(click(std::string(kPage) + "Row 2/Pad"));
  key(SDL_SCANCODE_K);  // a key for the pad slot: swallowed, still listening
  EXPECT_TRUE(rebinding->listening());
  EXPECT_FALSE(bound.actionForKey(SDL_SCANCODE_K));
  padButton(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(bound[ControlAction::NoseUp].padButton, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(slot("Row 2/Pad"), "Pad A");

  ASSERT_TRUE(click(std::string(kPage) + "Row 3/Key 1"));
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(rebinding->listening());
  EXPECT_EQ(bound[ControlAction::RollLeft].keys[0], SDL_SCANCODE_LEFT) << "Esc cancels";
  EXPECT_EQ(slot("Row 3/Key 1"), "Left");

  ASSERT_TRUE(click(std::string(kPage) + "Paging/Next"));
  EXPECT_EQ(textAt(std::string(kPage) + "Row 1/Label"), "Roll right");
  ASSERT_TRUE(click(std::string(kPage) + "Paging/Next"));
  EXPECT_EQ(textAt(std::string(kPage) + "Row 3/Label"), "Pause");
  ASSERT_TRUE(click(std::string(kPage) + "Paging/Next"));
  EXPECT_EQ(textAt(std::string(kPage) + "Row 1/Label"), "Nose down") << "round again";
  ASSERT_TRUE(click(std::string(kPage) + "Paging/Previous"));
  EXPECT_EQ(textAt(std::string(kPage) + "Paging/Prompt"), "7-9 of 9: pick one to change it");

  ASSERT_TRUE(click(std::string(kPage) + "Row 1/Key 1"));
  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Sound Tab"));
  EXPECT_FALSE(rebinding->listening()) << "leaving the page stops listening";
}

}  // namespace
}  // namespace aloft::test
