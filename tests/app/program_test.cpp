// The program end to end: headless runs from real scene files, exit statuses, scripted clicks.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/program.h"
#include "flightschool/flight_school_manager.h"
#include "missions/career_manager.h"
#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/button.h"
#include "support/command_run.h"
#include "support/recorder.h"

namespace aloft::test {
namespace {

// A data folder of its own for each run, so runs in parallel never share a store.
std::string freshDataDir() {
  // The process id keeps test programs that run side by side apart, and the counter keeps the runs
  // inside one process apart. Only the path is made here: whatever an earlier process with the
  // same id left there is deleted, and the folder itself is not created.
  static int runs = 0;
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("aloft-program-test-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
  std::filesystem::remove_all(dir);
  return dir.string();
}

// The arguments go into a shell command as they stand, so a value with a space in it needs its own
// quotes. Each call gets a new data folder, so nothing one run stores reaches the next.
CommandRun runAloft(const std::string& arguments) {
  return runCommand(std::string(ALOFT_PROGRAM) + " --headless --assets " + ALOFT_TEST_DATA +
                    " --data-dir " + freshDataDir() + " " + arguments);
}

TEST(Program, RunsAFixtureSceneHeadlessAndPrintsItsLog) {
  const CommandRun run = runAloft("--start-scene Fixture --seconds 3 --click /Canvas/Play");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Aloft 0.1.0 starting headless"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Scene \"Fixture\" loaded"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Click /Canvas/Play"), std::string::npos) << run.output;
}

TEST(Program, LogLevelLeavesOutTheLinesBelowIt) {
  const CommandRun quiet = runAloft("--start-scene Fixture --seconds 0.1 --log-level warning");
  // Checked first, because a run that failed to start would lack the scene's line too. The test
  // above finds that same line at the default level.
  EXPECT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("Scene \"Fixture\" loaded"), std::string::npos) << quiet.output;
  const CommandRun bad = runAloft("--seconds 0.1 --log-level loud");
  EXPECT_EQ(bad.status, 2) << bad.output;
}

// One command line, the exit status it must give and a piece of text that its output must contain.
struct ExitCase {
  const char* arguments;
  int status;
  const char* message;
};

class ProgramExits : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ProgramExits, WithAClearMessage) {
  const CommandRun run = runAloft(GetParam().arguments);
  EXPECT_EQ(run.status, GetParam().status) << run.output;
  EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

// The bad --fixed-dt values come with a valid --seconds 1, so the refusal has to be about the
// step. 1e-300 is finite and above zero, yet still refused, as it lies under the smallest step of
// 0.0001. Refusals end with 2; --version and --help end with 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramExits,
    ::testing::Values(
        ExitCase{"--start-scene Nowhere", 2,
                 "there is no scene \"Nowhere\"; the build list has \"Fixture\", \"Broken\""},
        ExitCase{"--start-scene Broken", 2,
                 "scenes/broken.json:/objects/0/components/0/interactable: expected true or "
                 "false, found text"},
        ExitCase{"--seconds -1", 2, "--seconds"},
        ExitCase{"--seconds nan", 2, "--seconds: expected a finite number, 0 or more, not \"nan\""},
        ExitCase{"--seconds 1 --fixed-dt nan", 2, "--fixed-dt"},
        ExitCase{"--seconds 1 --fixed-dt 1e-300", 2,
                 "--fixed-dt: expected a finite number, 0.0001 or more, not \"1e-300\""},
        ExitCase{"--seconds inf", 2, "--seconds"},
        ExitCase{"--seconds 1 --fixed-dt -inf", 2, "--fixed-dt"},
        ExitCase{"--utc-now 2026-12-24", 2,
                 "expected a UTC time such as 2026-12-24T23:59:58Z, got \"2026-12-24\""},
        ExitCase{"--network sideways", 2, "--network"}, ExitCase{"--version", 0, "aloft 0.1.0"},
        ExitCase{"--help", 0, "--start-scene"}));

TEST(Program, ClicksWaitForTheirButtonAndGoInOrder) {
  Options options;
  options.headless = true;
  options.assets = ALOFT_TEST_DATA;
  options.dataDir = freshDataDir();
  options.startScene = "Fixture";
  options.clicks = {"/Canvas/Locked", "/Canvas/Play"};
  Program program(options);
  ASSERT_EQ(program.start(), 0);
  World& world = program.world();
  // Capturing begins after start(), so the lines of loading the scene stay out of the exact
  // comparison at the end.
  world.log().capture(true);
  for (int i = 0; i < 5; ++i)
    program.step();
  // Only the first click is waiting for its button; the one for Play stays behind it, which keeps
  // the clicks in the order they were given.
  EXPECT_EQ(program.clicks().size(), 2u) << "the locked button holds the queue";

  world.findPath("/Canvas/Locked")->component<Button>()->interactable = true;
  program.step();
  program.step();
  EXPECT_EQ(world.log().captured(),
            (std::vector<std::string>{"Click /Canvas/Locked", "Click /Canvas/Play"}));
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. A won level ends with status 0, a failed one with 3.
struct LevelEndCase {
  const char* name;
  const char* scene;
  std::vector<std::string> clicks;  // how the level is reached from that scene
  bool win;
  int status;
};

class ExitAtEnd : public ::testing::TestWithParam<LevelEndCase> {};

// The panels of the level that runs: a mode's, or a flight-school lesson's.
Ref<SceneObject> levelPanel(World& world, bool win) {
  // A running mode is asked first, then a lesson. With neither, the result is an empty reference,
  // which the test below takes to mean that the level has not come up yet.
  if (const ModeManager* mode = runningMode(world)) {
    const ModeManager::Screens screens = mode->screens();
    return win ? screens.winPanel : screens.failPanel;
  }
  if (const FlightSchoolManager* lesson = live<FlightSchoolManager>(world))
    return win ? lesson->levelcompletepanel : lesson->levelfailpanel;
  return {};
}

TEST_P(ExitAtEnd, StopsAtTheLevelsPanelWithItsStatus) {
  Options options;
  options.headless = true;
  options.exitAtEnd = true;
  options.assets = ALOFT_ASSETS;
  options.dataDir = freshDataDir();
  options.startScene = GetParam().scene;
  options.clicks = GetParam().clicks;
  options.seconds = 30.0;  // a run that misses the panel ends here, and fails below
  Program program(options);
  ASSERT_EQ(program.start(), 0);
  // The lesson is reached by a click in the grid, so its manager is not there straight after
  // start(). The loop stops as soon as the panel exists, or after 120 steps.
  for (int i = 0; i < 120 && !levelPanel(program.world(), GetParam().win); ++i)
    program.step();
  Ref<SceneObject> panel = levelPanel(program.world(), GetParam().win);
  ASSERT_TRUE(panel) << GetParam().scene << ": no level runs";
  // The panel is shown by hand instead of flying the level to its end, so only the program's
  // answer to a visible panel is tested.
  panel->setActive(true);
  const double before = program.world().time().realTime();
  EXPECT_EQ(program.run(), GetParam().status) << GetParam().scene;
  // The status is not enough for the won cases, since an ordinary run that uses up its seconds
  // also ends with 0. Stopping within 0.1 s, far below the 30 s limit, shows that the panel ended
  // it.
  EXPECT_LT(program.world().time().realTime() - before, 0.1)
      << GetParam().scene << ": it ran on past the panel";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitAtEnd,
    ::testing::Values(LevelEndCase{"CareerWon", "1st Mode", {}, true, 0},
                      LevelEndCase{"CareerFailed", "1st Mode", {}, false, 3},
                      LevelEndCase{"SurvivalWon", "2ndMode", {}, true, 0},
                      LevelEndCase{"RescueFailed", "3rdMode", {}, false, 3},
                      LevelEndCase{
                          "LessonCompleted", "FlightSchoolGrid", {"/Canvas/Lessons/1"}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Program, BenchmarkFliesTheLevelAndPrintsOneLineOfFrameCosts) {
  // This needs the real assets, so it does not go through runAloft, which always passes the test
  // data. No --seconds is given: the benchmark has to end by itself.
  const CommandRun run = runCommand(std::string(ALOFT_PROGRAM) + " --headless --assets " +
                                    ALOFT_ASSETS + " --data-dir " + freshDataDir() +
                                    " --start-scene \"1st Mode\" --set currentlvlindex=0 "
                                    "--benchmark");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::size_t at = run.output.find("{\"benchmark\"");
  ASSERT_NE(at, std::string::npos) << run.output;
  // The report is cut from its opening brace to the end of that line, so it must stay on one line.
  // If no newline follows, the cut runs to the end of the output.
  const nlohmann::json line =
      nlohmann::json::parse(run.output.substr(at, run.output.find('\n', at) - at));
  const nlohmann::json& report = line.at("benchmark");
  EXPECT_EQ(report.at("outcome"), "won");
  EXPECT_GT(report.at("frames").get<int>(), 600);
  // Only the order of the percentiles is checked, because the times themselves depend on the
  // machine. Equal values pass, so a part with 0 for all four is accepted.
  for (const char* part : {"frame_ms", "simulation_ms", "rendering_ms", "ui_ms", "audio_ms"}) {
    const nlohmann::json& p = report.at(part);
    EXPECT_LE(p.at("p50").get<double>(), p.at("p95").get<double>()) << part;
    EXPECT_LE(p.at("p95").get<double>(), p.at("p99").get<double>()) << part;
    EXPECT_LE(p.at("p99").get<double>(), p.at("max").get<double>()) << part;
  }
  // A report full of zeros would pass the loop above; this asks for a simulation cost that was
  // really measured.
  EXPECT_GT(report.at("simulation_ms").at("max").get<double>(), 0.0);
  EXPECT_GT(report.at("startup_ms").get<double>(), 0.0) << "the start to the first frame";
}

}  // namespace
}  // namespace aloft::test
