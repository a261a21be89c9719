// A shutdown, Ctrl+C or a closed terminal ends the game like its close button: everything written
// is saved, the log says so in one line, and the status is 0.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store_journal.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Starts the real program in a child process for each of three signals, waits until its log
// contains "loaded", sends the signal, then judges what is left behind: the exit status, the log
// line, the journal file and the stored coin count. The 100000 seconds asked for keep the run from
// ending by itself first.
TEST(StopSignals, SaveTheProgressSayItOnceAndExitWithZero) {
  struct Case {
    int signal;
    const char* name;
  } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder scratch;
    const fs::path data = scratch / "data", log = scratch / "log";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl(ALOFT_PROGRAM, ALOFT_PROGRAM, "--headless", "--assets", ALOFT_TEST_DATA,
              "--start-scene", "Fixture", "--seconds", "100000", "--fixed-dt", "0.001", "--set",
              "CoinCount=77", "--data-dir", data.c_str(), "--log-file", log.c_str(), nullptr);
      _exit(127);
    }
    // At most 300 waits of 20 ms, 6 s in all; after that the signal is sent even if the log never
    // said so.
    for (int wait = 0; wait < 300; ++wait) {
      if (fs::exists(log) && readFile(log).find("loaded") != std::string::npos) break;
      std::this_thread::sleep_for(20ms);
    }
    ::kill(child, c.signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    // False when a signal killed the child. WEXITSTATUS has a meaning only after a normal exit, so
    // the test stops here otherwise.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal's default action";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string said = readFile(log);
    EXPECT_NE(said.find(std::string("Quitting on ") + c.name + "; progress is saved"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(data / (std::string(SqliteStore::kFileName) + StoreJournal::kSuffix)))
        << "the store was not closed in order";
    Log quiet;
    EXPECT_EQ(SqliteStore::open(data, quiet)->readInt("CoinCount"), 77);
  }
}

}  // namespace
}  // namespace aloft::test
