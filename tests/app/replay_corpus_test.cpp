// The recorded flights in tests/data/replays (one per mode, flown by scripts/make-replay-corpus)
// play back to the states they recorded. A change to how the game flies, scores or steps its
// time shows here as the first step that differs; when the change is meant, run the script again.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

TEST(ReplayCorpus, EveryRecordedFlightPlaysBackTheSame) {
  const fs::path corpus = fs::path(ALOFT_TEST_DATA) / "replays";
  int flights = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    if (entry.path().extension() != ".replay") continue;
    ++flights;
    SCOPED_TRACE(entry.path().filename().string());
    Options o;
    o.headless = true;
    o.assets = ALOFT_ASSETS;
    o.dataDir = (fs::temp_directory_path() / "aloft-replay-corpus-test").string();
    o.logLevel = "warning";
    o.replay = entry.path().string();
    Program program(o);
    ASSERT_EQ(program.start(), 0);
    EXPECT_EQ(program.run(), 0)
        << program.replayDifference()
        << "\n(if the game is meant to play differently now, run scripts/make-replay-corpus)";
    EXPECT_TRUE(program.replayPlayer()->finished());
    EXPECT_GT(program.replayPlayer()->checksPassed(), 10u);
  }
  EXPECT_EQ(flights, 4) << "one recorded flight per mode";
  fs::remove_all(fs::temp_directory_path() / "aloft-replay-corpus-test");
}

}  // namespace
}  // namespace aloft
