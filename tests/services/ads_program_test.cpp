// The ad manager in the headless program, on the fixture scene that carries it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "platform/core/live_behaviours.h"
#include "services/advert_manager.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

// Runs the whole program on the AdScene fixture with a data folder of its own, and reads the
// results back from its log lines and its events file.
struct AdsProgramTest : ::testing::Test {
  fs::path dataDir;
  std::vector<std::pair<double, std::string>> lines;  // game time, log line

  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders; remove_all clears what an earlier process with the same id may have left.
    dataDir = fs::temp_directory_path() /
              ("aloft_ads_program_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
  }
  void TearDown() override { fs::remove_all(dataDir); }

  Options options(const std::string& ads) const {
    Options o;
    o.headless = true;
    o.assets = ALOFT_TEST_DATA "/services";
    o.startScene = "AdScene";
    o.dataDir = dataDir.string();
    o.logFile = (dataDir / "aloft.log").string();
    o.ads = ads;
    return o;
  }
  void runUntil(Program& program, double seconds) {
    // Real time is used because a speed reward changes the time scale and would make game time run
    // ahead. The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost one
    // extra step.
    while (program.world().time().realTime() + 1e-9 < seconds)
      program.step();
  }
  void recordLog(Program& program) {
    World& world = program.world();
    // The sink keeps references to this fixture and the world, so both must outlive its use. The
    // tests add it after start(), so lines logged during start-up are not in the list.
    world.log().addSink([this, &world](LogLevel, std::string_view line) {
      lines.emplace_back(world.time().time(), line);
    });
  }
  std::vector<double> timesOf(const std::string& line) const {
    std::vector<double> times;
    for (const auto& [time, text] : lines)
      if (text == line) times.push_back(time);
    return times;
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    // The program may still be running when this reads the file, so it counts on each event having
    // been written out already. With no file the list is empty; a line without an event name
    // throws.
    std::ifstream in(dataDir / "events.jsonl");
    for (std::string line; std::getline(in, line);)
      names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return names;
  }
};

TEST_F(AdsProgramTest, WithoutFillTheRewardedAdvertRetriesAtTheBackOffTimes) {
  Program program(options("nofill"));
  ASSERT_EQ(program.start(), 0);
  recordLog(program);
  runUntil(program, 40.0);
  // Initialised at 0.1 s and each load answers 0.5 s after it is asked for, so the first failure
  // comes at 0.6 s and each next one the back-off (2, 4, 8, 16 s) plus 0.5 s later. A frame is
  // 1/60 s; each answer may wait for the next end of frame.
  const std::vector<double> times = timesOf("Rewarded ad failed to load with error code: NoFill");
  // Failures come at about 0.6, 3.1, 7.6, 16.1 and 32.6 s. The next wait is 32 s, which puts the
  // sixth at 65.1 s, past the 40 s run.
  ASSERT_EQ(times.size(), 5u);
  EXPECT_NEAR(times[0], 0.6, 2.5 / 60);
  const double backOff[] = {2, 4, 8, 16};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(times[i + 1] - times[i], backOff[i] + 0.5, 2.5 / 60) << i;
  EXPECT_EQ(timesOf("Interstitial failed to load with error code: NoFill").size(), 5u);
  EXPECT_EQ(timesOf("Banner ad failed to load with error code: NoFill").size(), 1u);
  EXPECT_EQ(timesOf("App Open Ad Failed to Load with error: No advert to show").size(), 1u);
}

TEST_F(AdsProgramTest, ARewardedRequestGrantsOnlyWhenTheAdvertIsWatchedToTheEnd) {
  for (const std::string mode : {"fill", "close"}) {
    SCOPED_TRACE(mode);
    // SetUp() runs once for both modes, so the folder and the lines are reset here; otherwise the
    // RewardedBoost2X event of the fill run could be counted in the close run too.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    lines.clear();
    Program program(options(mode));
    ASSERT_EQ(program.start(), 0);
    recordLog(program);
    runUntil(program, 4.0);  // the app-open advert has come and gone
    ASSERT_TRUE(live<AdvertManager>(program.world()));
    live<AdvertManager>(program.world())->ShowRewardedAd("2xSpeed");
    runUntil(program, 9.0);
    const bool granted = mode == "fill";
    EXPECT_EQ(timesOf("Rewarded ad displayed").size(), 1u);
    EXPECT_EQ(timesOf("Rewarded ad received reward").size(), granted ? 1u : 0u);
    EXPECT_EQ(timesOf("Rewarded ad dismissed").size(), 1u);
    EXPECT_EQ(program.world().time().timeScale(), granted ? 2.0 : 1.0);
    const std::vector<std::string> names = eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "RewardedBoost2X"), granted ? 1 : 0);
  }
}

TEST_F(AdsProgramTest, EventsAppearOnStdoutAsJsonLines) {
  const std::string command = std::string(ALOFT_PROGRAM) + " --headless --assets " +
                              ALOFT_TEST_DATA "/services --start-scene AdScene --seconds 8" +
                              " --data-dir " + dataDir.string() + " --events 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // Reads to the end of the stream before pclose(), so a long output cannot fill the pipe and
  // block the child.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, n);
  ASSERT_EQ(::pclose(pipe), 0) << out;

  std::vector<nlohmann::json> events;
  std::istringstream in(out);
  // Other program output may share stdout; only lines that open with a brace are parsed as events.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() == '{') events.push_back(nlohmann::json::parse(line));
  // The app-open advert is paid by the first network of the list; the banner by "AdMob", which
  // sends no event.
  ASSERT_EQ(events.size(), 1u) << out;
  EXPECT_EQ(events[0]["event"], "ad_impression");
  EXPECT_EQ(events[0]["params"]["ad_source"], "Aloft Test Network");
  EXPECT_EQ(events[0]["params"]["ad_unit_name"], "a0a0a0a0a0a0a0a0");
  EXPECT_EQ(events[0]["params"]["ad_format"], "APPOPEN");
  EXPECT_TRUE(events[0]["time"].is_number());
  std::ifstream file(dataDir / "events.jsonl");
  std::string kept;
  std::getline(file, kept);
  EXPECT_EQ(nlohmann::json::parse(kept), events[0]) << "the data folder keeps the same line";
}

}  // namespace
}  // namespace aloft
