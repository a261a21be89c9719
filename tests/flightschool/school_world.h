#pragma once
// A lesson scene built in code around FlightSchoolManager and LevelObjects: every panel, hint, both
// aircraft set-ups and the twenty lesson groups, in a world whose build list holds empty stand-ins
// for the main menu, the lesson grid and the lesson scene, so loads and reloads can be seen.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/options.h"
#include "flightschool/flight_school_manager.h"
#include "flightschool/level_objects.h"
#include "flightschool/selected_lesson.h"
#include "platform/audio/audio.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/scrollbar_axis.h"
#include "platform/physics/box_collider.h"
#include "platform/store/memory_store.h"
#include "platform/ui/scrollbar.h"
#include "support/scene_folder.h"

namespace aloft::test {

inline constexpr char kEmptyScene[] = R"({"format": 1, "objects": []})";

// Empty stand-ins for the three scenes the flight school moves between, so loads can be seen.
struct StandInScenes {
  explicit StandInScenes(World& world, std::string_view startIn) {
    world.scenes().setAssets(folder.path());
    EXPECT_EQ(world.scenes().setBuildList({{"Mainmenu", 0, "menu.json"},
                                           {"FlightSchoolGrid", 1, "grid.json"},
                                           {"FlightSchool", 2, "school.json"}}),
              "");
    EXPECT_EQ(world.scenes().loadNow(startIn), "");
  }
  SceneFolder folder{
      {{"menu.json", kEmptyScene}, {"grid.json", kEmptyScene}, {"school.json", kEmptyScene}}};
};

// The headless program started in the lesson grid, with its own data folder.
inline Options gridProgramOptions(const std::string& dataName) {
  // One folder per test process: ctest runs the tests of a file side by side.
  const auto dataDir =
      std::filesystem::temp_directory_path() / (dataName + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  Options options;
  options.headless = true;
  options.assets = ALOFT_ASSETS;
  options.dataDir = dataDir.string();
  options.startScene = "FlightSchoolGrid";
  return options;
}

struct SchoolWorld {
  static constexpr double kDt = 0.02;

  explicit SchoolWorld(int lesson, int environmentCount = 3, int skyCount = 3, int coins = 0) {
    world.installService<Store>(std::make_unique<MemoryStore>());
    world.store().writeInt("CoinCount", coins);
    world.log().capture(true);
    SelectedLesson::of(world).number = lesson;
    build(environmentCount, skyCount);
  }

  SceneObject& object(const std::string& name, bool active = true, SceneObject* parent = nullptr) {
    SceneObject& o = world.createObject(name, parent);
    o.setActive(active);
    return o;
  }

  void build(int environmentCount, int skyCount) {
    SceneObject& holder = object("GameManager", false);
    gm = &holder.addComponent<FlightSchoolManager>();
    gm->flightControls = &object("Controls", false);
    gm->InfoText = &object("Info", false);
    gm->timermaintext = &object("Timer").addComponent<Text>();
    gm->instructionPanel = &object("Instructions", false);
    gm->levelfailpanel = &object("Fail Panel", true);  // initialisation hides it
    gm->levelcompletepanel = &object("Complete Panel", false);
    gm->pausepanel = &object("Pause Panel", false);
    gm->quitpanel = &object("Quit Panel", false);
    SceneObject& hints = object("Hints");  // the canvas group the hints share
    // The throttle hint sits in the first lesson's own group, as in the scene.
    gm->throttleSpeedUpHint = &object("Throttle Up", true, &object("Lesson Hints"));
    gm->throttleHandleUpHint = &object("Throttle Hand", false, &hints);
    gm->tiltbackimgtxt = &object("Tilt Back", false, &hints);
    gm->speedslowimgtxt = &object("Slow Down", true, &hints);
    gm->hitwaypointstxt = &object("Waypoint", false, &hints);
    gm->lowAltitudeHint = &object("Low Altitude", false, &hints);
    gm->planeone = &object("Plane One");
    gm->planetwo = &object("Plane Two");
    gm->cameraOne = &object("Camera One");
    gm->cameraTwo = &object("Camera Two");
    for (int i = 0; i < 20; ++i)
      gm->lessonGroups[i] = &object("Lesson " + std::to_string(i + 1));
    for (int i = 0; i < environmentCount; ++i)
      gm->environments.push_back(&object("Environment " + std::to_string(i + 1)));
    for (int i = 0; i < skyCount; ++i) {
      SkyMaterial sky;
      sky.fogStart = 100.0f * (i + 1);
      gm->skyboxes.push_back(sky);
    }
    SceneObject& throttle = object("Throttle");
    scrollbar = &throttle.addComponent<Scrollbar>();
    scroll = &throttle.addComponent<ScrollbarAxis>();
    layout = &object("Layout").addComponent<LevelObjects>();
    layout->gm = gm;
    layout->scroll = scroll;
    holder.setActive(true);
    world.runFrame(kDt);
  }

  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kDt)
      world.runFrame(kDt);
  }
  static bool on(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }
  Store& store() { return world.store(); }
  std::size_t logged(const std::string& line) {
    std::size_t n = 0;
    for (const std::string& l : world.log().captured())
      n += l == line;
    return n;
  }

  World world;
  StandInScenes scenes{world, "FlightSchool"};
  FlightSchoolManager* gm = nullptr;
  LevelObjects* layout = nullptr;
  Scrollbar* scrollbar = nullptr;
  ScrollbarAxis* scroll = nullptr;
};

}  // namespace aloft::test
