// A crash leaves a report in the data folder and is told at the next start; after two crashed
// starts in a row one start runs in safe mode; the progress store comes through every crash whole.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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
    if (entry.path().filename().string().starts_with("crash-")) found.push_back(entry.path());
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
          "last log lines:", "Scene \"Fixture\" loaded", "settings:", "last input (real time"})
      EXPECT_NE(text.find(part), std::string::npos) << part << " in " << report;
  }
}

}  // namespace
}  // namespace aloft::test
