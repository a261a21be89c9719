// The settings screen from the Career pause panel: each button on each page changes and keeps
// its setting, the mute switch is the stored "Sound", the keys stay on the page shown, defaults
// come back.

#include <gtest/gtest.h>

#include "missions/career_scene.h"
#include "platform/audio/audio.h"
#include "platform/input/tilt_control.h"
#include "platform/settings/player_settings.h"
#include "platform/ui/ui_focus.h"

namespace aloft::test {
namespace {

// The fixture starts a career scene with its own settings service, kept in a temporary file, and
// reads a row's caption as the player sees it. The tests reach the screen by clicking Pause and
// then Settings in a flight, so what they check runs through the real panels. They compare
// captions with the service, the file, the store, the tilt control or the recorded ad calls. The
// base set-up has to run first, because the service is installed into the world it prepares.
struct CareerSettings : CareerScene {
  PlayerSettingsService* service = nullptr;
  void SetUp() override {
    CareerScene::SetUp();
    const auto file = std::filesystem::temp_directory_path() /
                      ("aloft-settings-screen-" + std::to_string(::getpid()) + ".json");
    // The process id keeps test programs running side by side apart, but tests within one process
    // share the name. Without the removal, settings kept by one test would be the next one's
    // starting point instead of the defaults.
    std::filesystem::remove(file);
    service = &world.installService(std::make_unique<PlayerSettingsService>(file, world.log()));
  }
  static constexpr const char* kCard = "/Canvas/Settings Panel/Card/";
  // Stepped rows show their setting in a Value text, switches in the label on the switch itself.
  // The row must have one of the two, as the second lookup is used unchecked.
  std::string shown(const std::string& row) {
    const std::string base = kCard + row;
    SceneObject* value = find(base + "/Value");
    return (value ? value : find(base + "/Switch/Label"))->component<Text>()->text;
  }
};

TEST_F(CareerSettings, EveryButtonChangesItsSettingAtOnceAndDefaultsComeBack) {
  play(0);
  readyToFly();
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Settings"));
  EXPECT_EQ(shown("Sound Page/Music"), "80%");
  EXPECT_FALSE(find("/Canvas/Settings Panel/Card/Display Page")->activeSelf())
      << "one page at a time, sound first";

  struct Press {
    const char* tab;  // the page's tab, pressed first
    const char* button;
    const char* row;
    const char* shows;
  };
  // The presses build on each other, so their order matters: Effects goes up to 100% and then down
  // to 90%, and UI Scale drops to 90% before it climbs back to 100% and stays there. The Sound row
  // comes last, which leaves the Sound page showing for the count of reachable buttons below.
  for (const Press& p : {
           Press{"Sound", "Music/Less", "Music", "70%"},
           Press{"Sound", "Effects/More", "Effects", "100%"},
           Press{"Sound", "Effects/Less", "Effects", "90%"},
           Press{"Controls", "Steering/Switch", "Steering", "TILT"},
           Press{"Controls", "Sensitivity/More", "Sensitivity", "1.25"},
           Press{"Controls", "Invert Pitch/Switch", "Invert Pitch", "ON"},
           Press{"Controls", "Vibration/Switch", "Vibration", "OFF"},
           Press{"Assists", "Levelling/Switch", "Levelling", "ON"},
           Press{"Assists", "Throttle Assist/Switch", "Throttle Assist", "ON"},
           Press{"Display", "UI Scale/Less", "UI Scale", "90%"},
           Press{"Display", "UI Scale/More", "UI Scale", "100%"},
           Press{"Display", "UI Scale/More", "UI Scale", "100%"},  // at the top already
           Press{"Display", "Graphics/Switch", "Graphics", "HIGH"},
           Press{"Display", "Graphics/Switch", "Graphics", "LOW"},
           Press{"Display", "Render Scale/Less", "Render Scale", "90%"},
           Press{"Sound", "Sound/Switch", "Sound", "OFF"},
       }) {
    const std::string page = std::string(p.tab) + " Page/";
    ASSERT_TRUE(click(kCard + std::string(p.tab) + " Tab")) << p.tab;
    // The path is cut by its last character, the slash: "Sound Page/" becomes "Sound Page".
    EXPECT_TRUE(find(kCard + page.substr(0, page.size() - 1))->activeInHierarchy());
    ASSERT_TRUE(click(kCard + page + p.button)) << p.button;
    EXPECT_EQ(shown(page + p.row), p.shows) << p.button;
  }
  const PlayerSettings& s = service->settings();
  EXPECT_FLOAT_EQ(s.musicVolume, 0.7f);
  EXPECT_FLOAT_EQ(s.effectsVolume, 0.9f);
  EXPECT_FLOAT_EQ(s.stickSensitivity, 1.25f);
  EXPECT_TRUE(s.invertPitch && s.assistLevelling && s.assistThrottle && s.tiltSteering);
  EXPECT_FALSE(s.haptics);
  EXPECT_FLOAT_EQ(s.uiScale, 1.0f);
  EXPECT_EQ(s.graphicsQuality, 0);
  EXPECT_FLOAT_EQ(s.renderScale, 0.9f);
  // The mute switch is looked for in the game's store, not among the player settings compared
  // above.
  EXPECT_EQ(store.readString("Sound"), "muted");
  EXPECT_EQ(world.audio().masterVolume(), 0.0f) << "still paused, still silent";
  // A second service on the same file can know only what was written there, so equality shows that
  // the presses were saved without leaving the screen.
  EXPECT_EQ(PlayerSettingsService(service->file(), world.log()).settings(), s) << "kept on disk";

  std::vector<std::string> reachable;
  for (const FocusTarget& t : UiFocus::reachable(world, {1280, 720}))
    reachable.push_back(t.button->object().path());
  EXPECT_EQ(reachable.size(), 5u + 7u + 2u)
      << "the tabs, the sound page's buttons, Defaults and Back; not the pause panel's";
  EXPECT_EQ(reachable.back(), "/Canvas/Settings Panel/Card/Back");

  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Defaults"));
  // The whole struct is compared, so a setting that Defaults missed would show here even if no
  // press above had touched it.
  EXPECT_EQ(service->settings(), PlayerSettings{});
  EXPECT_EQ(shown("Sound Page/Music"), "80%");
  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Back"));
  EXPECT_FALSE(find("/Canvas/Settings Panel")->activeSelf());
  EXPECT_TRUE(on(manager().PausePanel));
}

TEST_F(CareerSettings, CalibrateTakesTheNextReadingAndSaysWhatCameOfIt) {
  play(0);
  readyToFly();
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  ASSERT_TRUE(click("/Canvas/Pause Panel/Settings"));
  ASSERT_TRUE(click(std::string(kCard) + "Controls Tab"));
  const std::string button = std::string(kCard) + "Controls Page/Steering/Calibrate";
  auto caption = [&] { return find(button + "/Label")->component<Text>()->text; };
  TiltControl& tilt = world.service<TiltControl>();
  // This reading arrives before the click and differs from the next one, so a calibration that
  // took the last known reading instead of waiting would give another neutral and fail below.
  tilt.sense(downFromOrientation(40.0f, 0.0f), 0);
  ASSERT_TRUE(click(button));
  EXPECT_EQ(caption(), "...") << "waiting for the sensor's next reading";
  tilt.sense(downFromOrientation(30.0f, 5.0f), 0);
  // The reading alone does not change the caption; the scene needs a frame to notice that the
  // calibration is done.
  frame();
  EXPECT_EQ(caption(), "LEVEL SET");
  EXPECT_EQ(tilt.neutral(), screenTilt(downFromOrientation(30.0f, 5.0f), 0));
  // The result stays up only for a while; after 2.1 seconds the button must offer calibration
  // again.
  wait(2.1);
  EXPECT_EQ(caption(), "CALIBRATE");

  tilt.setSensor(TiltSensor::Absent);
  // With the sensor absent the answer comes at the click itself, with no frame run in between.
  ASSERT_TRUE(click(button));
  EXPECT_EQ(caption(), "NO SENSOR");
  EXPECT_FALSE(tilt.calibrationDue()) << "nothing to wait for";
}

TEST_F(CareerSettings, FromThePausePanelTheMRecStepsAsideUntilBack) {
  play(0);
  readyToFly();
  const std::string mrec = "MREC " + testing::testAdSettings().mrecAdUnitId;
  ASSERT_TRUE(click("/Canvas/Flight Controls/Pause"));
  // The recorded calls add up over the test, so the second showing after Back is checked as a
  // count of 2, not 1.
  ASSERT_EQ(ads.count("show " + mrec), 1u) << "the pause panel shows its MRec";
  ASSERT_TRUE(click("/Canvas/Pause Panel/Settings"));
  EXPECT_EQ(ads.count("hide " + mrec), 1u) << "the MRec would cover the tabs and Defaults";
  ASSERT_TRUE(click("/Canvas/Settings Panel/Card/Back"));
  EXPECT_EQ(ads.count("show " + mrec), 2u) << "back on the pause panel, its MRec again";
  EXPECT_TRUE(on(manager().PausePanel));
}

}  // namespace
}  // namespace aloft::test
