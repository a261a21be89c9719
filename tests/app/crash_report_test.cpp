// A crash leaves a report in the data folder and is told at the next start; after two crashed
// starts in a row one start runs in safe mode; the progress store comes through every crash whole.
// A crash in a level leaves its run up to the crash as a replay that plays back the same.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "app/replay_file.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Start {
  int signal = 0;      // the signal that ended it, 0 for an exit
  std::string log;     // what it logged
  std::string output;  // what it wrote to stdout: the UI at its end, with the notice on screen
};

// One start of the game on `data`; with `crash`, it is sent that signal once its scene is loaded.
Start startGame(const fs::path& data, int crash) {
  const fs::path log = data.parent_path() / "log";
  const fs::path output = data.parent_path() / "stdout";
  fs::remove(log);
  fs::remove(output);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) _exit(126);
    ::execl(ALOFT_PROGRAM, ALOFT_PROGRAM, "--headless", "--dump-ui", "--assets", ALOFT_TEST_DATA,
            "--start-scene", "Fixture", "--seconds", crash ? "100000" : "0.2", "--fixed-dt",
            "0.001", "--set", "CoinCount=77", "--data-dir", data.c_str(), "--log-file", log.c_str(),
            nullptr);
    _exit(127);
  }
  if (crash) {
    for (int wait = 0; wait < 300; ++wait) {
      if (fs::exists(log) && readFile(log).find("loaded") != std::string::npos) break;
      std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(100ms);  // a few frames of input
    ::kill(child, crash);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFSIGNALED(status) ? WTERMSIG(status) : 0, readFile(log),
          fs::exists(output) ? readFile(output) : ""};
}

std::vector<fs::path> reports(const fs::path& data) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(data))
    if (entry.path().filename().string().starts_with("crash-") &&
        entry.path().extension() == ".txt")
      found.push_back(entry.path());
  return found;
}

TEST(CrashReport, IsWrittenToldAtTheNextStartAndTwoInARowGiveOneSafeStart) {
  TempFolder scratch;
  const fs::path data = scratch / "data";
  struct Step {
    int crash;
    bool toldOfACrash, safe;
  } steps[] = {
      {SIGSEGV, false, false},  // a bad memory access
      {SIGABRT, true, false},   // a failed check
      {0, true, true},          // two in a row: safe mode, once
      {0, false, false},
  };
  int reportsSoFar = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.crash);
    const Start start = startGame(data, step.crash);
    EXPECT_EQ(start.signal, step.crash) << "a crash must still end as one";
    EXPECT_EQ(start.log.find("The game crashed the last time it ran; the report is " +
                             data.string() + "/crash-") != std::string::npos,
              step.toldOfACrash)
        << start.log;
    EXPECT_EQ(start.log.find("this start is in safe mode") != std::string::npos, step.safe)
        << start.log;
    // A start that ran to its end showed it on screen too, with the report's path.
    if (!step.crash) {
      const char* said = step.safe ? "\"notice\":\"The game crashed twice in a row: safe mode"
                                   : "\"notice\":\"The game crashed the last time it ran";
      EXPECT_EQ(start.output.find(said) != std::string::npos, step.toldOfACrash) << start.output;
      EXPECT_EQ(start.output.find("Report: " + data.string() + "/crash-") != std::string::npos,
                step.toldOfACrash)
          << start.output;
    }
    const std::vector<fs::path> found = reports(data);
    if (step.crash) ++reportsSoFar;
    ASSERT_EQ(static_cast<int>(found.size()), reportsSoFar);
    EXPECT_EQ(integrityOf(data / SqliteStore::kFileName), "ok");
    Log quiet;
    quiet.capture(true);
    auto store = SqliteStore::open(data, quiet);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->readInt("CoinCount"), 77);
    EXPECT_TRUE(quiet.captured().empty()) << quiet.captured()[0];
  }
  for (const fs::path& report : reports(data)) {
    const std::string text = readFile(report);
    for (const char* part :
         {"Aloft 0.1.0 crash report", "command line: ", "--start-scene Fixture", "signal: SIG",
          "replay: none: the crash came outside a level's flight",
          "last log lines:", "Scene \"Fixture\" loaded", "settings:", "last input (real time"})
      EXPECT_NE(text.find(part), std::string::npos) << part << " in " << report;
    fs::path replay = report;
    EXPECT_FALSE(fs::exists(replay.replace_extension(".replay")));
  }
}

// A fault in the game's own code, in the middle of a frame.
class Faulty : public Behaviour {
 public:
  void frame() override { std::raise(SIGSEGV); }
};

// A Career flight with crash reports on, in a child process, that crashes in the middle of its
// frame after `frames`. Returns the signal that ended it.
int crashInAFlight(const fs::path& data, int frames) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    Options o;
    o.headless = true;
    o.assets = ALOFT_ASSETS;
    o.dataDir = data.string();
    o.logFile = (data.parent_path() / "flight.log").string();
    o.logLevel = "warning";
    o.startScene = "1st Mode";
    o.storeSets = {{"currentlvlindex", "0"}};
    o.autopilot = true;
    Program program(o);
    program.reportCrashes("a flight that crashes");
    if (program.start() != 0) _exit(2);
    for (int frame = 0; frame < frames; ++frame)
      program.step();
    program.world().createObject("Faulty").addComponent<Faulty>();
    program.step();
    _exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
}

struct Played {
  int status = -1;
  std::string said;  // stderr
};

Played replay(const fs::path& file, const fs::path& data) {
  const fs::path said = data.parent_path() / "replay.stderr";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) _exit(126);
    ::execl(ALOFT_PROGRAM, ALOFT_PROGRAM, "--headless", "--assets", ALOFT_ASSETS, "--replay",
            file.c_str(), "--data-dir", data.c_str(), "--log-level", "warning", nullptr);
    _exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), readFile(said)};
}

TEST(CrashReport, ACrashInALevelLeavesItsRunAsAReplayThatPlaysToTheCrash) {
  TempFolder scratch;
  const fs::path data = scratch / "data";
  constexpr int kFrames = 900;  // fifteen seconds in: the aircraft is in the air
  ASSERT_EQ(crashInAFlight(data, kFrames), SIGSEGV);

  const std::vector<fs::path> found = reports(data);
  ASSERT_EQ(found.size(), 1u);
  fs::path replayFile = found[0];
  replayFile.replace_extension(".replay");
  const std::string text = readFile(found[0]);
  EXPECT_NE(text.find("replay: " + replayFile.string() + " (the level's run up to the crash"),
            std::string::npos)
      << text;

  const ReplayRead read = readReplay(replayFile);
  ASSERT_TRUE(read.replay) << read.error;
  EXPECT_EQ(read.replay->start.scene, "1st Mode");
  // Every frame from the level's load, the crashing one too: the replay ends where it crashed.
  EXPECT_EQ(read.replay->frames.size(), static_cast<std::size_t>(kFrames) + 1);
  const Played played = replay(replayFile, scratch / "replayed");
  EXPECT_EQ(played.status, 0) << played.said;
  EXPECT_NE(played.said.find("played the same: " + std::to_string(read.replay->checks.size()) +
                             " checks"),
            std::string::npos)
      << played.said;
  EXPECT_GE(read.replay->checks.size(), 10u);

  // The next start names the report and the replay, in the log and on the screen.
  const Start next = startGame(data, 0);
  EXPECT_NE(next.log.find(" and the replay of its level up to the crash is " + replayFile.string()),
            std::string::npos)
      << next.log;
  EXPECT_NE(next.output.find("Replay: " + replayFile.string()), std::string::npos) << next.output;
}

}  // namespace
}  // namespace aloft::test
