// The player's settings file: written and read back, damaged files kept aside, bad values logged
// and replaced by the defaults.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/render/render_settings.h"
#include "platform/settings/player_settings.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

// Checks the settings service against real files in a temporary directory that is emptied before
// each test and removed after it. A service reads its file when it is built and writes it when
// settings are changed or defaults restored, so a second service on the same path shows what was
// really stored. Messages go to a captured log, whose text the tests compare. The directory is
// declared before the file because the file's path is built from it.
struct PlayerSettingsFile : ::testing::Test {
  // The process id keeps test processes that run side by side out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("aloft-player-settings-" + std::to_string(getpid()));
  fs::path file = dir / "player-settings.json";
  Log log;
  // An aborted run with the same process id may have left files behind, so they are removed first.
  PlayerSettingsFile() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.capture(true);
  }
  ~PlayerSettingsFile() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is in the file before a
  // service reads it.
  void write(const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(PlayerSettingsFile, ChangesAreWrittenAndReadBackAndDefaultsRestore) {
  PlayerSettings changed;
  changed.musicVolume = 0.25f;
  changed.invertPitch = true;
  changed.stickSensitivity = 1.5f;
  changed.assistThrottle = true;
  changed.uiScale = 0.7f;
  changed.graphicsQuality = 0;
  changed.renderScale = 0.6f;
  changed.keys = {{"throttle", {"G"}}};
  {
    PlayerSettingsService service(file, log);
    EXPECT_EQ(service.settings(), PlayerSettings{}) << "no file yet: the defaults";
    EXPECT_EQ(service.change(changed), "");
    EXPECT_EQ(service.version(), 1);
  }
  PlayerSettingsService again(file, log);
  // The comparison is exact, so floats such as 0.7 must come through the text form unchanged.
  EXPECT_EQ(again.settings(), changed);
  EXPECT_EQ(again.restoreDefaults(), "");
  EXPECT_EQ(PlayerSettingsService(file, log).settings(), PlayerSettings{});
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(PlayerSettingsFile, TheDevicesGraphicsQualityStandsUntilThePlayerChoosesOne) {
  EXPECT_EQ(defaultGraphicsQuality("llvmpipe (LLVM 15.0.6, 256 bits)"), 1);
  EXPECT_EQ(defaultGraphicsQuality("Google SwiftShader"), 1);
  EXPECT_EQ(defaultGraphicsQuality("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), 2);
  {
    PlayerSettingsService fresh(file, log);
    // The suggestion takes effect in memory and raises the version, but writes no file.
    fresh.suggestGraphicsQuality(2);
    EXPECT_EQ(fresh.settings().graphicsQuality, 2);
    EXPECT_EQ(fresh.version(), 1) << "applied like any change";
    EXPECT_FALSE(fs::exists(file)) << "a suggestion is not the player's choice";
    PlayerSettings quieter = fresh.settings();
    quieter.musicVolume = 0.5f;
    // Changing the volume stores the settings as a whole, so the quality of 2 becomes the player's
    // choice along with it.
    ASSERT_EQ(fresh.change(quieter), "");
    fresh.suggestGraphicsQuality(1);
    EXPECT_EQ(fresh.settings().graphicsQuality, 2) << "kept once the settings were changed";
  }
  PlayerSettingsService chosen(file, log);
  // The file's 2 wins for now, but the suggestion is remembered: restoreDefaults goes back to 1.
  chosen.suggestGraphicsQuality(1);
  EXPECT_EQ(chosen.settings().graphicsQuality, 2) << "the file's choice stands";
  ASSERT_EQ(chosen.restoreDefaults(), "");
  EXPECT_EQ(chosen.settings().graphicsQuality, 1) << "the defaults are this device's";
}

TEST_F(PlayerSettingsFile, ADenseScreensRenderScaleStandsUntilThePlayerChoosesOne) {
  struct Case {
    float pixelsPerPoint, scale;
  };
  for (const Case& c : {Case{1.0f, 1.0f}, Case{1.5f, 1.0f}, Case{2.0f, 0.75f}, Case{3.0f, 0.5f},
                        Case{4.0f, 0.5f}, Case{0.0f, 1.0f}})
    EXPECT_FLOAT_EQ(defaultRenderScale(c.pixelsPerPoint), c.scale) << c.pixelsPerPoint;
  {
    PlayerSettingsService fresh(file, log);
    fresh.suggestRenderScale(0.5f);
    EXPECT_EQ(fresh.settings().renderScale, 0.5f);
    EXPECT_FALSE(fs::exists(file)) << "a suggestion is not the player's choice";
    PlayerSettings sharper = fresh.settings();
    sharper.renderScale = 0.8f;
    ASSERT_EQ(fresh.change(sharper), "");
    fresh.suggestRenderScale(0.5f);
    EXPECT_EQ(fresh.settings().renderScale, 0.8f) << "the player's choice stands";
  }
  PlayerSettingsService chosen(file, log);
  chosen.suggestRenderScale(0.5f);
  EXPECT_EQ(chosen.settings().renderScale, 0.8f) << "the file's choice stands";
  ASSERT_EQ(chosen.restoreDefaults(), "");
  EXPECT_EQ(chosen.settings().renderScale, 0.5f) << "the defaults are this screen's";
}

TEST_F(PlayerSettingsFile, ADamagedFileIsKeptAsideAndTheDefaultsUsed) {
  // Syntax errors carry line and column. The first text is 20 characters long, so its missing end
  // is noticed at column 21; 1e309 is too large for a double; and the 257th bracket is the first
  // beyond the depth limit. A repeated key is named by its path instead.
  const std::pair<std::string, std::string> cases[] = {
      {"{\"musicVolume\": 0.5,", ":1:21: invalid JSON: "},
      {R"({"format": 1, "musicVolume": 1e309})",
       ":1:34: invalid JSON: number overflow parsing '1e309'"},
      {R"({"format": 1, "musicVolume": 0.5, "musicVolume": 0.2})",
       ":/musicVolume: the key \"musicVolume\" is given twice"},
      {std::string(300, '[') + std::string(300, ']'), ":1:257: nested deeper than 256 levels"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    // Removing the last round's copy makes sure that the one found below was made by this case.
    fs::remove(dir / "player-settings-damaged.json");
    // This log hides the fixture's own, so the single message expected below belongs to this case.
    Log log;
    log.capture(true);
    write(text);
    PlayerSettingsService service(file, log);
    EXPECT_EQ(service.settings(), PlayerSettings{});
    EXPECT_TRUE(fs::exists(dir / "player-settings-damaged.json"));
    EXPECT_FALSE(fs::exists(file)) << "nothing written over until the player changes something";
    ASSERT_EQ(log.captured().size(), 1u);
    // The start and the end of the message are looked for separately, because the parser's own
    // wording may stand between them.
    EXPECT_NE(log.captured()[0].find(file.string() + error), std::string::npos)
        << log.captured()[0];
    EXPECT_NE(
        log.captured()[0].find(
            "; using the default settings (the file is kept as player-settings-damaged.json)"),
        std::string::npos)
        << log.captured()[0];
  }
}

TEST_F(PlayerSettingsFile, BadValuesAreLoggedAndTheRestIsRead) {
  write(R"({"format": "1", "musicVolume": 3, "effectsVolume": 0.5, "invertPitch": "yes",
            "stickSensitivity": 0.1, "assistLevelling": true, "keys": [1],
            "uiScale": 1.5, "graphicsQuality": 1.5, "renderScale": 0.5})");
  PlayerSettingsService service(file, log);
  const PlayerSettings& s = service.settings();
  // A value out of range gives way to the default, not to the nearest bound: 3 becomes 0.8 and not
  // 1, just as a stick sensitivity of 0.1 becomes 1 and not 0.5.
  EXPECT_EQ(s.musicVolume, PlayerSettings{}.musicVolume);
  EXPECT_EQ(s.effectsVolume, 0.5f);
  EXPECT_FALSE(s.invertPitch);
  EXPECT_EQ(s.stickSensitivity, 1.0f);
  EXPECT_TRUE(s.assistLevelling);
  EXPECT_EQ(s.uiScale, 1.0f);
  EXPECT_EQ(s.graphicsQuality, 1);
  EXPECT_EQ(s.renderScale, 0.5f);
  EXPECT_EQ(s.keys, nlohmann::json::object());
  const std::string name = file.string();
  // The whole list is compared, so order counts too. Numbers are reported before booleans and
  // keys, which is why invertPitch comes after stickSensitivity here though it stands before it in
  // the file.
  EXPECT_EQ(log.captured(),
            (std::vector<std::string>{
                name + ":/format: expected 1; reading what can be read",
                name + ":/musicVolume: expected a number from 0 to 1; using 0.8",
                name + ":/stickSensitivity: expected a number from 0.5 to 2; using 1",
                name + ":/uiScale: expected a number from 0.5 to 1; using 1",
                name + ":/graphicsQuality: expected a whole number from 0 to 2; using 1",
                name + ":/invertPitch: expected true or false; using false",
                name + ":/keys: expected an object of bindings; using the default keys"}));
}

}  // namespace
}  // namespace aloft::test
