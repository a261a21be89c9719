// What the program was asked to print and could not is an error: a message on stderr and a
// status other than 0. And a reader of standard output that stops reading never stops the game:
// lines wait off the frame thread, or are dropped and counted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/output_lines.h"
#include "platform/store/store_test_support.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct ProgramRun {
  int status = -1;
  std::string err;
};

// Runs the program through the shell, standard output going where `redirect` says.
ProgramRun runWithOutput(const std::string& arguments, const std::string& redirect) {
  TempFolder scratch;
  const std::string command =
      std::string(ALOFT_PROGRAM) + " --headless --assets " + ALOFT_TEST_DATA +
      " --start-scene Fixture --seconds 0.5 --data-dir '" + (scratch / "data").string() + "' " +
      arguments + " " + redirect + " 2>'" + (scratch / "stderr").string() + "'";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = readFile(scratch / "stderr");
  return run;
}

TEST(HonestExits, OutputThatCannotBeWrittenIsAnErrorWithAMessage) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no full device here";
  struct Case {
    const char* arguments;
    const char* redirect;
    const char* said;  // "" for a run that succeeds
  } cases[] = {
      {"--dump-store", ">/dev/full", "standard output could not be written (No space left"},
      {"--dump-store", ">&-", "standard output could not be written (it is closed)"},
      {"--dump-ui", ">/dev/full", "standard output could not be written (No space left"},
      {"--state-hash 5", ">/dev/full", "standard output could not be written (No space left"},
      {"--dump-store", ">/dev/null", ""},
      {"", ">/dev/full", ""},  // nothing asked for on standard output: nothing to fail
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + " " + c.redirect);
    const ProgramRun run = runWithOutput(c.arguments, c.redirect);
    if (*c.said == '\0') {
      EXPECT_EQ(run.status, 0) << run.err;
      continue;
    }
    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

TEST(HonestExits, AReaderThatStopsReadingNeverHoldsUpTheGame) {
  TempFolder scratch;
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const fs::path log = scratch / "log";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    const std::string data = (scratch / "data").string(), logFile = log.string();
    // A state hash every step: far more than a pipe holds.
    ::execl(ALOFT_PROGRAM, ALOFT_PROGRAM, "--headless", "--assets", ALOFT_TEST_DATA,
            "--start-scene", "Fixture", "--seconds", "60", "--state-hash", "1", "--data-dir",
            data.c_str(), "--log-file", logFile.c_str(), "--log-level", "debug", nullptr);
    _exit(127);
  }
  ::close(pipeFds[1]);
  bool ended = false;
  for (int wait = 0; wait < 600 && !ended; ++wait) {
    std::this_thread::sleep_for(100ms);
    ended =
        fs::exists(log) && readFile(log).find("The run ends after 60.00 s") != std::string::npos;
  }
  // Now the reader reads: every line gets there.
  std::string out;
  char buffer[1 << 16];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(ended) << "the game stopped while nobody read its output";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(out.size(), 64u << 10);
}

TEST(HonestExits, LinesNobodyReadsAreDroppedAndCounted) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  std::size_t dropped = 0;
  {
    OutputLines lines(pipeFds[1]);
    const std::string line(1000, 'e');
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10000; ++i)  // 10 MB into a pipe that holds 64 KiB
      lines.write(line);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "a write waited for the reader";
    dropped = lines.dropped();
    std::thread reader([&] {
      char buffer[1 << 16];
      while (::read(pipeFds[0], buffer, sizeof buffer) > 0) {
      }
    });
    const std::string said = lines.finish();
    ::close(pipeFds[1]);
    reader.join();
    EXPECT_NE(said.find(std::to_string(dropped) + " line(s) were dropped"), std::string::npos)
        << said;
  }
  ::close(pipeFds[0]);
  EXPECT_GT(dropped, 0u);
}

}  // namespace
}  // namespace aloft::test
