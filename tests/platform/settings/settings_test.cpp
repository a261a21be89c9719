/*
 * Checks the reading of JSON settings files, alone through readSettingsFile and as a pair through
 * loadSettings, where the player's file in config is laid over the shipped one in assets. Both
 * return an error text that is empty on success and fill a Settings the caller passes in. The
 * fixture gives its tests an empty pair of folders, so a test writes the files it needs and then
 * loads. A fault in the shipped file is returned, while one in the player's file goes to the log
 * and the load still succeeds.
 */
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

const std::string kKey(86, 'k');
// Also 86 characters, but of a different letter, so its text can be searched for in an error
// without matching kKey.
const std::string kOtherKey = std::string(85, 'Q') + "-";

struct SettingsTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate folders.
    dir = fs::temp_directory_path() /
          ("aloft_settings_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would bring old settings files into
    // this test.
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    fs::create_directories(dir / "config");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path file = dir / name;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is returned. An existing file is replaced, which lets the loops below write one name
    // again and again.
    std::ofstream(file) << text;
    return file;
  }
  std::string shipped() const {
    return R"({"format": 1, "ads": {"serviceKey": ")" + kKey +
           R"(", "rewardedAdUnitId": "0123456789abcdef", "bannerAdUnitId": "fedcba9876543210",
               "testNetwork": {"loadDelay": 1.5, "networks": ["A", "AdMob"]}},
               "share": {"storePageAddress": "https://a.example/store"}})";
  }
};

TEST_F(SettingsTest, ThePlayersFileReplacesOnlyTheValuesItHas) {
  write("assets/settings.json", shipped());
  // One value overlaps the shipped file and one is new to it, so the checks below cover replacing,
  // adding and leaving alone, also inside the shared "ads" and "share" groups.
  write("config/settings.json",
        R"({"format": 1, "ads": {"rewardedAdUnitId": "00000000FFFFFFFF"},
            "share": {"privacyPageAddress": "https://a.example/privacy"}})");
  Settings s;
  Log log;
  ASSERT_EQ(loadSettings(dir / "assets", dir / "config", s, log), "");
  EXPECT_EQ(s.ads.serviceKey, kKey);
  EXPECT_EQ(s.ads.rewardedAdUnitId, "00000000FFFFFFFF");
  EXPECT_EQ(s.ads.bannerAdUnitId, "fedcba9876543210");
  EXPECT_EQ(s.ads.testNetwork.loadDelay, 1.5);
  EXPECT_EQ(s.ads.testNetwork.networks, (std::vector<std::string>{"A", "AdMob"}));
  EXPECT_EQ(s.storePageAddress, "https://a.example/store");
  EXPECT_EQ(s.privacyPageAddress, "https://a.example/privacy");
}

TEST_F(SettingsTest, AFaultNamesTheFileAndThePlaceAndNeverTheKey) {
  struct Case {
    std::string text;
    std::string place;  // what follows "settings.json:"
  };
  // Faults in the JSON text itself are placed by line, as in "2:" for the stray x after the line
  // break; faults in a value are placed by its path. The number 1e309 is too large for a double
  // and counts as the first kind. Dropping one character of kOtherKey gives a key of 85, and
  // adding "!" brings it back to 86 with a bad character.
  const Case cases[] = {
      {"{\"format\": 1,\n  \"ads\": {\"serviceKey\": \"" + kOtherKey + "\" x}}", "2:"},
      {R"({"ads": {}})", "/format: "},
      {R"({"format": 1, "ads": {"serviceKey": ")" + kOtherKey.substr(1) + R"("}})",
       "/ads/serviceKey: "},
      {R"({"format": 1, "ads": {"serviceKey": ")" + kOtherKey.substr(1) + R"(!"}})",
       "/ads/serviceKey: "},
      {R"({"format": 1, "ads": {"mrecAdUnitId": "0123456789abcdeg"}})", "/ads/mrecAdUnitId: "},
      {R"({"format": 1, "ads": {"rewardedAdUnitId": 12}})", "/ads/rewardedAdUnitId: "},
      {R"({"format": 1, "ads": {"serviceKei": "x"}})", "/ads/serviceKei: "},
      {R"({"format": 1, "ads": {"testNetwork": {"networks": ["A", 3]}}})",
       "/ads/testNetwork/networks/1: "},
      {R"({"format": 1, "ads": {"testNetwork": {"loadDelay": -1}}})",
       "/ads/testNetwork/loadDelay: "},
      {R"({"format": 1, "share": []})", "/share: "},
      {R"({"format": 1, "ads": {"testNetwork": {"loadDelay": 1e309}}})", "1:"},
      {R"({"format": 1, "ads": {"serviceKey": ")" + kKey + R"(", "serviceKey": ")" + kOtherKey +
           R"("}})",
       "/ads/serviceKey: "},
  };
  for (const Case& c : cases) {
    const fs::path file = write("settings.json", c.text);
    Settings s;
    // A known key set beforehand shows whether a faulty file wrote anything before it was refused.
    s.ads.serviceKey = kKey;
    const std::string error = readSettingsFile(file, s);
    // With a start position of 0, rfind returns 0 just when the error begins with this text.
    EXPECT_EQ(error.rfind(file.string() + ":" + c.place, 0), 0u) << c.text << "\n -> " << error;
    // A run of 80 characters from the key is enough to catch an error that quotes it, even when
    // the file held the shortened key.
    EXPECT_EQ(error.find(kOtherKey.substr(1, 80)), std::string::npos) << error;
    EXPECT_EQ(s.ads.serviceKey, kKey) << "a faulty file changes nothing";
  }
}

TEST_F(SettingsTest, AFaultyPlayersFileIsLoggedAndTheShippedValuesStay) {
  write("assets/settings.json", shipped());
  const std::pair<std::string, std::string> cases[] = {
      {R"({"format": 1, "ads": {"rewardedAdUnitId": "zz"}})", ":/ads/rewardedAdUnitId: "},
      {R"({"format": 1, "ads": {"testNetwork": {"loadDelay": 1e309}}})", ":1:"},
      {R"({"format": 1, "share": {}, "share": {}})", ":/share: "},
      {R"({"format": "1"})", ":/format: "},
  };
  for (const auto& [text, place] : cases) {
    write("config/settings.json", text);
    Settings s;
    Log log;
    log.capture(true);
    ASSERT_EQ(loadSettings(dir / "assets", dir / "config", s, log), "") << text;
    EXPECT_EQ(s.ads.rewardedAdUnitId, "0123456789abcdef") << text;
    // Exactly one message is expected, so the log must be new for each case.
    ASSERT_EQ(log.captured().size(), 1u) << text;
    EXPECT_NE(log.captured()[0].find("config/settings.json" + place), std::string::npos)
        << log.captured()[0];
    EXPECT_NE(log.captured()[0].find("the game goes on with the settings it ships with"),
              std::string::npos)
        << log.captured()[0];
  }
}

TEST_F(SettingsTest, AFaultyShippedFileStopsTheLoadAndAMissingOneLeavesTheDefaults) {
  Settings s;
  Log log;
  // Neither folder holds a file yet, and that counts as success.
  EXPECT_EQ(loadSettings(dir / "assets", dir / "config", s, log), "");
  EXPECT_EQ(s.ads.serviceKey, "");
  write("assets/settings.json", "{\"format\": 2}");
  EXPECT_NE(
      loadSettings(dir / "assets", dir / "config", s, log).find("assets/settings.json:/format"),
      std::string::npos);
}

TEST(ShippedSettings, TheGamesOwnSettingsFileIsValid) {
  Settings s;
  // Reads the real file directly, without a player's file that could hide a fault in it.
  EXPECT_EQ(readSettingsFile(fs::path(ALOFT_ASSETS) / "settings.json", s), "");
  EXPECT_EQ(s.ads.serviceKey.size(), 86u);
  EXPECT_FALSE(s.storePageAddress.empty());
  EXPECT_FALSE(s.privacyPageAddress.empty());
}

}  // namespace
}  // namespace aloft
