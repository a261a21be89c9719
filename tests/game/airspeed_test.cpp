// The airspeed dial reads what a pilot of each aircraft would expect: every aeroplane of the
// hangar and every helicopter flown by the autopilot through the first level of its mode, read
// off the dial the player sees, rolling on the runway and in the air.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace aloft {
namespace {

struct Aircraft {
  const char* name;
  const char* scene;
  const char* selectKey;
  int index;
  int rollingAtMost;  // km/h, the fastest reading with the wheels (or skids) on the ground
  int cruiseFrom;     // km/h, the middle reading in the air
  int cruiseTo;
  int topAtMost;  // km/h, the fastest reading in the air
};

// Light aeroplanes lift off at about 100 km/h and cruise between 150 and 250; the helicopters
// cruise between 120 and 260 and do not roll.
const Aircraft kAircraft[] = {
    {"Cub", "1st Mode", "SelectedAirPlane", 0, 140, 120, 260, 330},
    {"Swift", "1st Mode", "SelectedAirPlane", 1, 140, 120, 260, 330},
    {"Kestrel", "1st Mode", "SelectedAirPlane", 2, 140, 120, 260, 330},
    {"Meadowlark", "1st Mode", "SelectedAirPlane", 3, 140, 120, 260, 330},
    {"Gull", "1st Mode", "SelectedAirPlane", 4, 140, 120, 260, 330},
    {"Falcon", "1st Mode", "SelectedAirPlane", 5, 140, 120, 260, 330},
    {"NightOwl", "1st Mode", "SelectedAirPlane", 6, 140, 120, 260, 330},
    {"Comet", "1st Mode", "SelectedAirPlane", 7, 140, 120, 260, 330},
    {"Thunderbolt", "1st Mode", "SelectedAirPlane", 8, 140, 120, 260, 330},
    {"Goldwing", "1st Mode", "SelectedAirPlane", 9, 140, 120, 260, 330},
    {"Sparrow", "3rdMode", "SelectedHelicopter", 0, 60, 100, 260, 320},
    {"Ranger", "3rdMode", "SelectedHelicopter", 1, 60, 100, 260, 320},
    {"Medic", "3rdMode", "SelectedHelicopter", 2, 60, 100, 260, 320},
    {"Titan", "3rdMode", "SelectedHelicopter", 3, 60, 100, 260, 320},
};

// The number a dial shows ("117 km/h", "36 m"), or -1 while it shows none.
int reading(World& world, const char* path) {
  SceneObject* o = world.findPath(path);
  const Text* text = o ? o->component<Text>() : nullptr;
  if (!text || !o->activeInHierarchy() || text->text.empty() || !std::isdigit(text->text[0]))
    return -1;
  return std::stoi(text->text);
}

class Airspeed : public ::testing::TestWithParam<Aircraft> {};

TEST_P(Airspeed, ReadsWhatSuchAnAircraftWouldRollingAndInCruise) {
  const Aircraft& a = GetParam();
  const auto dataDir =
      std::filesystem::temp_directory_path() / (std::string("aloft-airspeed-") + a.name);
  std::filesystem::remove_all(dataDir);
  Options options;
  options.headless = true;
  options.assets = ALOFT_ASSETS;
  options.dataDir = dataDir.string();
  options.startScene = a.scene;
  options.autopilot = true;
  options.storeSets = {
      {"currentlvlindex", "0"}, {"currentlvlindex3", "0"}, {a.selectKey, std::to_string(a.index)}};
  Program program(options);
  ASSERT_EQ(program.start(), 0);
  World& world = program.world();
  constexpr const char* kSpeed = "/Canvas/Flight Controls/Instruments/Speed/Value";
  constexpr const char* kHeight = "/Canvas/Flight Controls/Instruments/Height/Value";
  int rolling = 0, top = 0;
  double airborne = 0.0;
  std::vector<int> cruise;
  for (int frame = 0; frame < 60 * 90 && cruise.size() < 60 * 25; ++frame) {
    program.step();
    const int speed = reading(world, kSpeed), height = reading(world, kHeight);
    if (speed < 0 || height < 0) continue;
    if (height <= 1) {
      rolling = std::max(rolling, speed);
      airborne = 0.0;
      continue;
    }
    airborne += 1.0 / 60.0;
    if (height < 10 || airborne < 5.0) continue;  // climbing away from the ground
    top = std::max(top, speed);
    cruise.push_back(speed);
  }
  ASSERT_GT(cruise.size(), 60u * 5) << a.name << " hardly flew";
  std::nth_element(cruise.begin(), cruise.begin() + cruise.size() / 2, cruise.end());
  const int middle = cruise[cruise.size() / 2];
  std::printf("%-12s rolling up to %3d km/h, cruise %3d km/h, top %3d km/h\n", a.name, rolling,
              middle, top);
  EXPECT_LE(rolling, a.rollingAtMost) << a.name;
  EXPECT_GE(middle, a.cruiseFrom) << a.name;
  EXPECT_LE(middle, a.cruiseTo) << a.name;
  EXPECT_LE(top, a.topAtMost) << a.name;
}

INSTANTIATE_TEST_SUITE_P(EveryAircraft, Airspeed, ::testing::ValuesIn(kAircraft),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aloft
