// Flies one recorded flight per mode the way a person might, and records each into the folder
// given (tests/data/replays): the bot takes off and follows the course, and a hand on top of it
// steers off the line for a while, pauses and resumes, taps the throttle down and up, changes the
// game speed where the mode has the buttons, and at the end dives into the ground.
//
//   aloft_replay_corpus DIR      (scripts/make-replay-corpus builds it and runs it)

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/device_input.h"
#include "app/program.h"
#include "game/autopilot.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/ui/pointer_dispatch.h"

namespace aloft {
namespace {

namespace fs = std::filesystem;

struct CorpusFlight {
  const char* file;
  const char* startScene;
  std::vector<std::string> clicks;  // into the level
  const char* level;                // the scene flown
  const char* speedOperation;       // "" where the mode has no speed buttons
};

// Runs headless at 60 frames a second; before each frame the bot, then the hand.
class HandOnTheBot : public Frontend {
 public:
  HandOnTheBot(World& world, const CorpusFlight& flight) : bot_(world), flight_(flight) {}

  std::optional<double> beginFrame(World& world) override {
    const double frame = 1.0 / 60.0;
    if (world.scenes().currentName() == flight_.level) levelSeconds_ += frame;
    bot_.beforeFrame();
    if (levelSeconds_ > 0.0) hand(world, levelSeconds_);
    return frame;
  }

 private:
  // Acts once when the level's clock passes `at`.
  bool passes(double t, double at) const { return t >= at && t - 1.0 / 60.0 < at; }

  void hand(World& world, double t) {
    Input& input = world.input();
    if (t > 14.0 && t < 18.0) input.setAxis("Mouse X", static_cast<float>(0.7 * std::sin(t * 2.0)));
    if (t > 15.0 && t < 17.0) input.setAxis("Horizontal", 0.5f);
    if (passes(t, 19.0)) DeviceInput::pressPause(world);
    if (passes(t, 20.5))
      for (const char* op : {"RESUME", "ResumeGame", "onresume"})
        if (PointerDispatch::pressButtonCalling(world, op)) break;
    if (passes(t, 22.0) || passes(t, 23.5)) DeviceInput::pressButtonNamed(world, "Button");
    if (*flight_.speedOperation && passes(t, 25.0))
      PointerDispatch::pressButtonCalling(world, flight_.speedOperation);
    if (t > 30.0) input.setAxis("Mouse Y", 1.0f);  // nose down, into the ground
  }

  Autopilot bot_;
  const CorpusFlight& flight_;
  double levelSeconds_ = 0.0;
};

const std::vector<CorpusFlight> kCorpus = {
    {"career.replay",
     "Splash",
     {"/Canvas/Home/Career", "/Canvas/Hangar/Select", "/Canvas/Career Levels/Grid/Level 1"},
     "1st Mode",
     "Set2x"},
    {"survival.replay",
     "Splash",
     {"/Canvas/Home/Survival", "/Canvas/Hangar/Select", "/Canvas/Survival Levels/Grid/Level 1"},
     "2ndMode",
     "Set3x"},
    {"rescue.replay",
     "Splash",
     {"/Canvas/Home/Rescue", "/Canvas/Helicopter Hangar/Select",
      "/Canvas/Rescue Levels/Grid/Level 1"},
     "3rdMode",
     "Set2x"},
    {"flight-school.replay", "FlightSchoolGrid", {"/Canvas/Lessons/3"}, "FlightSchool", ""},
};

int record(const CorpusFlight& flight, const fs::path& dir) {
  const fs::path data = fs::temp_directory_path() / "aloft-replay-corpus";
  fs::remove_all(data);
  Options o;
  o.headless = true;
  o.assets = ALOFT_ASSETS;
  o.dataDir = data.string();
  o.logLevel = "warning";
  o.startScene = flight.startScene;
  o.clicks = flight.clicks;
  o.seconds = 75.0;
  o.exitAtEnd = true;
  o.record = (dir / flight.file).string();
  o.storeSets = {{"Unlocked", "3"}};
  int status = 0;
  {
    Program program(o);
    program.useFrontend(std::make_unique<HandOnTheBot>(program.world(), flight));
    status = program.start();
    if (status == 0) status = program.run();
  }
  fs::remove_all(data);
  std::printf("%s: %s (status %d)\n", flight.file, o.record.c_str(), status);
  return status == 3 ? 0 : status;  // a flight that ends in the ground ends on the fail panel
}

}  // namespace
}  // namespace aloft

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: aloft_replay_corpus DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (const aloft::CorpusFlight& flight : aloft::kCorpus)
    if (int status = aloft::record(flight, dir); status != 0) return status;
  return 0;
}
