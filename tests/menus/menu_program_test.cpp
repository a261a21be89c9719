// The game as a player launches it: no start scene, the splash, the menu, Career level 1 chosen
// through the menus and won by the autopilot, and back in the menu with the coins shown; and the
// mute kept from one run to the next.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "app/program.h"
#include "platform/audio/audio.h"
#include "support/command_run.h"

namespace aloft::test {
namespace {

// Launches the built program as a separate process and judges it by its exit status, its log and
// the JSON dumps it prints. One test instead builds a Program inside the test process, to look at
// its state before a frame has run. The data directory's name holds the process id and the test's
// name, so tests running side by side keep apart, while two runs inside one test share what the
// game stored.
struct MenuProgram : ::testing::Test {
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("aloft-menu-test-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Cleared here as well as afterwards: a killed test process never reaches TearDown, and a later
  // one can be given the same id.
  void SetUp() override { std::filesystem::remove_all(data); }
  void TearDown() override { std::filesystem::remove_all(data); }

  // The arguments go into the command as they stand, so a caller puts its own single quotes round
  // a path with spaces.
  CommandRun run(const std::string& arguments) {
    return runCommand(std::string(ALOFT_PROGRAM) + " --headless --data-dir '" + data.string() +
                      "' " + arguments);
  }
  // The one line of JSON that starts with `{"<key>"`.
  static nlohmann::json line(const std::string& output, const std::string& key) {
    // Parses from the first match up to the end of that line. With no newline after it the length
    // is larger than what is left, and substr stops at the end of the output. A key that is not
    // there gives a null value, which callers check before they index into it.
    const std::size_t at = output.find("{\"" + key + "\"");
    if (at == std::string::npos) return nullptr;
    return nlohmann::json::parse(output.substr(at, output.find('\n', at) - at));
  }
  static std::string textAt(const nlohmann::json& ui, const std::string& path) {
    for (const auto& entry : ui["ui"])
      if (entry["path"] == path && entry.contains("text")) return entry["text"];
    // A visible marker rather than "", so a failed comparison tells a missing text from an empty
    // one.
    return "<none>";
  }
  static bool buttonAt(const nlohmann::json& ui, const std::string& path) {
    for (const auto& entry : ui["ui"])
      if (entry["path"] == path && entry.contains("button")) return true;
    return false;
  }
};

TEST_F(MenuProgram, SplashMenuCareerLevelOneWonAndBackInTheMenuWithTheCoinsShown) {
  const CommandRun r =
      run("--autopilot --seconds 150 --dump-ui --dump-store --click /Canvas/Home/Career "
          "--click /Canvas/Hangar/Select --click '/Canvas/Career Levels/Grid/Level 1' "
          "--click '/Canvas/Win Panel/Main Menu'");
  ASSERT_EQ(r.status, 0) << r.output;
  // In this regex grammar [^]* matches newlines too, which a dot does not, so the events may lie
  // lines apart but must come in this order.
  const std::regex order(
      "Scene \"Splash\" loaded[^]*Scene \"Mainmenu\" loaded[^]*Scene \"1st Mode\" loaded[^]*"
      "Autopilot: won level 1[^]*Scene \"Mainmenu\" loaded");
  EXPECT_TRUE(std::regex_search(r.output, order)) << r.output;
  const nlohmann::json store = line(r.output, "store");
  const nlohmann::json ui = line(r.output, "ui");
  ASSERT_FALSE(store.is_null() || ui.is_null()) << r.output;
  // What the level pays is not fixed here: the balance must be above zero and the menu must show
  // the same number as the store.
  const int coins = store["store"]["CoinCount"];
  EXPECT_GT(coins, 0);
  EXPECT_EQ(textAt(ui, "/Canvas/Coin Bar/Coins"), std::to_string(coins));
  EXPECT_EQ(store["store"]["Unlocked"], 2);
  EXPECT_TRUE(buttonAt(ui, "/Canvas/Home/Career"));
}

TEST_F(MenuProgram, NextFromTheWinPanelPlaysTheFollowingLevelFromItsFirstButton) {
  const CommandRun r =
      run("--start-scene 2ndMode --set currentlvlindex2=0 --autopilot --seconds 150 --dump-store "
          "--click '/Canvas/Win Panel/Next'");
  ASSERT_EQ(r.status, 0) << r.output;
  // The space after each level number matters: without it "won level 1" would also match level 10
  // and above.
  const std::regex order(
      "Autopilot: won level 1 [^]*Scene \"2ndMode\" loaded[^]*Autopilot: clicks /Canvas/Start "
      "Engine[^]*Autopilot: won level 2 ");
  EXPECT_TRUE(std::regex_search(r.output, order)) << r.output;
  const nlohmann::json store = line(r.output, "store");
  ASSERT_FALSE(store.is_null()) << r.output;
  EXPECT_EQ(store["store"]["UnlockedSurvival"], 2);
  // The index counts from 0, so 1 is level 2, the level the second win in the log names.
  EXPECT_EQ(store["store"]["currentlvlindex2"], 1);
}

TEST_F(MenuProgram, NextFromTheCompletePanelReportsTheLessonFlownThenTheFollowingOne) {
  const CommandRun r =
      run("--start-scene FlightSchoolGrid --click /Canvas/Lessons/1 --autopilot --seconds 120 "
          "--click '/Canvas/Complete Panel/Next'");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::regex order(
      "Autopilot: completed lesson 1 [^]*Scene \"FlightSchool\" loaded[^]*Autopilot: completed "
      "lesson 2 ");
  EXPECT_TRUE(std::regex_search(r.output, order)) << r.output;
}

TEST_F(MenuProgram, TheClockAndTheNetworkComeFromTheCommandLine) {
  const CommandRun r =
      run("--start-scene Mainmenu --utc-now 2026-12-24T23:59:00Z --set LastClaimDate=2026-12-24 "
          "--network down --seconds 3.5 --dump-ui --click '/Canvas/Home/Top Buttons/Daily/Open'");
  ASSERT_EQ(r.status, 0) << r.output;
  const nlohmann::json ui = line(r.output, "ui");
  ASSERT_FALSE(ui.is_null()) << r.output;
  // 3.5 s after 23:59:00 leaves 56.5 s to midnight, and the timer shows whole seconds with the
  // fraction dropped.
  EXPECT_EQ(textAt(ui, "/Canvas/Daily Reward/Card/Timer"), "00:00:56")
      << "claimed today, 3.5 s after 23:59:00";
  EXPECT_EQ(textAt(ui, "/Notices/No Internet/Card/Title"), "No internet connection");
  EXPECT_TRUE(buttonAt(ui, "/Notices/No Internet/Card/Retry"));
}

TEST_F(MenuProgram, AMutedGameStartsMutedNextTime) {
  ASSERT_EQ(
      run("--start-scene Mainmenu --seconds 1 --click '/Canvas/Home/Top Buttons/Sound On'").status,
      0);
  // No --set here: the mute can only come from the data directory the first run wrote to.
  const CommandRun second = run("--start-scene Mainmenu --seconds 1 --dump-ui");
  const nlohmann::json ui = line(second.output, "ui");
  ASSERT_FALSE(ui.is_null()) << second.output;
  EXPECT_TRUE(buttonAt(ui, "/Canvas/Home/Top Buttons/Sound Off"));
  EXPECT_FALSE(buttonAt(ui, "/Canvas/Home/Top Buttons/Sound On"));
}

TEST_F(MenuProgram, AMutedPlayerIsSilentBeforeTheFirstFrame) {
  Options options;
  options.headless = true;
  options.assets = ALOFT_ASSETS;
  options.dataDir = data.string();
  options.startScene = "Mainmenu";
  options.storeSets = {{"Sound", "muted"}};
  Program program(options);
  // No step() follows, so the volume read next is the one start() itself left.
  ASSERT_EQ(program.start(), 0);
  EXPECT_FLOAT_EQ(program.world().audio().masterVolume(), 0.0f)
      << "the menu music must not sound before the sound switch has run";
}

}  // namespace
}  // namespace aloft::test
