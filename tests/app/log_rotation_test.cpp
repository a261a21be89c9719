// The log files of the last few runs: each run's log moves one place up, the oldest goes.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/log_rotation.h"

namespace aloft::test {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so a lost log shows up as a text mismatch.
std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogRotation, KeepsTheLastRunsNewestFirst) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir =
      fs::temp_directory_path() / ("aloft-log-rotation-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path log = dir / "aloft.log";
  for (int run = 1; run <= 7; ++run) {
    // Rotation comes before the write, which frees aloft.log for the new run. The temporary stream
    // closes at the end of its statement, so the next rotation moves a complete file.
    rotateLogFiles(log, 5);
    std::ofstream(log) << "run " << run;
  }
  // After seven runs, number 0 holds run 7 and number 4 holds run 3; runs 1 and 2 have dropped
  // off.
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(contents(olderLogFile(log, n)), "run " + std::to_string(7 - n)) << n;
  EXPECT_FALSE(fs::exists(olderLogFile(log, 5)));
  EXPECT_EQ(olderLogFile(log, 3), dir / "aloft.3.log");
  fs::remove_all(dir);
}

TEST(LogRotation, ALogThatIsNoFileOfOursStaysWhereItIs) {
  const fs::path dir =
      fs::temp_directory_path() / ("aloft-log-rotation-pipe-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path pipe = dir / "aloft.log";
  // A named pipe stands for a log path that is not a regular file; rotation must not rename it.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  rotateLogFiles(pipe, 5);
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_FALSE(fs::exists(olderLogFile(pipe, 1)));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace aloft::test
