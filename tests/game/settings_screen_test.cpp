// The settings screen from the Career pause panel: each button changes and keeps its setting,
// the mute switch is the stored "Sound", the keys stay on the panel, defaults come back.

#include <gtest/gtest.h>

#include "missions/career_scene.h"
#include "platform/audio/audio.h"
#include "platform/settings/player_settings.h"
#include "platform/ui/ui_focus.h"

namespace aloft::test {
namespace {

struct CareerSettings : CareerScene {
  PlayerSettingsService* service = nullptr;
  void SetUp() override {
    CareerScene::SetUp();
    const auto file = std::filesystem::temp_directory_path() /
                      ("aloft-settings-screen-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    service = &world.installService(std::make_unique<PlayerSettingsService>(file, world.log()));
  }
  std::string shown(const std::string& row) {
    const std::string base = "/Canvas/Settings Panel/Card/" + row;
    SceneObject* value = find(base + "/Value");
    return (value ? value : find(base + "/Switch/Label"))->component<Text>()->text;
  }
};

TEST_F(CareerSettings, EveryButtonChangesItsSettingAtOnceAndDefaultsComeBack) {
  play(0);
  readyToFly();
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Settings"));
  EXPECT_EQ(shown("Music"), "80%");

  struct Press {
    const char* button;
    const char* row;
    const char* shows;
  };
  for (const Press& p :
       {Press{"Music/Less", "Music", "70%"}, Press{"Effects/More", "Effects", "100%"},
        Press{"Effects/Less", "Effects", "90%"}, Press{"Sensitivity/More", "Sensitivity", "1.25"},
        Press{"Invert Pitch/Switch", "Invert Pitch", "ON"},
        Press{"Levelling/Switch", "Levelling", "ON"},
        Press{"Throttle Assist/Switch", "Throttle Assist", "ON"},
        Press{"Sound/Switch", "Sound", "OFF"}}) {
    ASSERT_TRUE(click(std::string("/Canvas/Settings Panel/Card/") + p.button)) << p.button;
    EXPECT_EQ(shown(p.row), p.shows) << p.button;
  }
  const PlayerSettings& s = service->settings();
  EXPECT_FLOAT_EQ(s.musicVolume, 0.7f);
  EXPECT_FLOAT_EQ(s.effectsVolume, 0.9f);
  EXPECT_FLOAT_EQ(s.stickSensitivity, 1.25f);
  EXPECT_TRUE(s.invertPitch && s.assistLevelling && s.assistThrottle);
  EXPECT_EQ(store.readString("Sound"), "muted");
  EXPECT_EQ(world.audio().masterVolume(), 0.0f) << "still paused, still silent";
  EXPECT_EQ(PlayerSettingsService(service->file(), world.log()).settings(), s) << "kept on disk";

  std::vector<std::string> reachable;
  for (const FocusTarget& t : UiFocus::reachable(world, {1280, 720}))
    reachable.push_back(t.button->object().path());
  EXPECT_EQ(reachable.size(), 13u) << "the settings' own buttons, not the pause panel's";
  EXPECT_EQ(reachable.back(), "/Canvas/Settings Panel/Card/Back");

  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Defaults"));
  EXPECT_EQ(service->settings(), PlayerSettings{});
  EXPECT_EQ(shown("Music"), "80%");
  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Back"));
  EXPECT_FALSE(find("/Canvas/Settings Panel")->activeSelf());
  EXPECT_TRUE(on(manager().PausePanel));
}

}  // namespace
}  // namespace aloft::test
