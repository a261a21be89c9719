// The same input gives the same run: Career level 1 flown twice by the autopilot gives the same
// state hash after every physics step, up to the win.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/program.h"
#include "missions/career_manager.h"
#include "platform/core/live_behaviours.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

// Flies Career level 1 from a fresh data folder until its win panel shows; returns every hash.
std::vector<Program::StateHashAt> flyLevelOne(const std::string& run) {
  const fs::path data = fs::temp_directory_path() / ("aloft-determinism-" + run);
  fs::remove_all(data);
  Options options;
  options.headless = true;
  options.assets = ALOFT_ASSETS;
  options.dataDir = data.string();
  options.startScene = "1st Mode";
  options.autopilot = true;
  options.stateHashEvery = 1;
  options.storeSets = {{"currentlvlindex", "0"}, {"Unlocked", "1"}};
  std::vector<Program::StateHashAt> hashes;
  {
    Program program(options);
    EXPECT_EQ(program.start(), 0);
    program.step();
    CareerManager* manager = live<CareerManager>(program.world());
    EXPECT_NE(manager, nullptr);
    for (int frame = 0; manager && frame < 60 * 240 && !manager->WinPanel->activeInHierarchy();
         ++frame)
      program.step();
    EXPECT_TRUE(manager && manager->WinPanel->activeInHierarchy()) << "run " << run << " not won";
    hashes = program.stateHashes();
  }
  fs::remove_all(data);
  return hashes;
}

TEST(Determinism, CareerLevelOneFlownTwiceMatchesStepByStep) {
  const std::vector<Program::StateHashAt> first = flyLevelOne("a");
  const std::vector<Program::StateHashAt> second = flyLevelOne("b");
  ASSERT_GT(first.size(), 1000u);
  EXPECT_NE(first[1].hash, first.back().hash) << "the hash does not follow the flight";
  for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i)
    ASSERT_EQ(first[i].hash, second[i].hash) << "the runs differ first at step " << first[i].step;
  EXPECT_EQ(first.size(), second.size()) << "the runs won after different numbers of steps";
}

}  // namespace
}  // namespace aloft
