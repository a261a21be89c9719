#pragma once
// The real main menu in a headless world (in-memory store, scripted adverts, analytics recorder,
// the device stand-in), driven by the same click queue the command line uses.

#include <string>
#include <vector>

#include "menus/daily_reward.h"
#include "menus/main_menu_controller.h"
#include "menus/run_watching.h"
#include "missions/career_scene.h"
#include "platform/core/live_behaviours.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace aloft::test {

// A screen of the main menu and the clicks from the home screen that reach it.
struct MenuScreen {
  const char* name;
  std::vector<std::string> clicks;
};

// Every screen of the main menu but its settings panel, which has pages of its own.
inline const std::vector<MenuScreen>& menuScreens() {
  static const std::vector<MenuScreen> screens = {
      {"home", {}},
      {"hangar", {"/Canvas/Home/Career"}},
      {"helicopter hangar", {"/Canvas/Home/Rescue"}},
      {"career grid", {"/Canvas/Home/Career", "/Canvas/Hangar/Select"}},
      {"survival grid", {"/Canvas/Home/Survival", "/Canvas/Hangar/Select"}},
      {"rescue grid", {"/Canvas/Home/Rescue", "/Canvas/Helicopter Hangar/Select"}},
      {"daily reward", {"/Canvas/Home/Top Buttons/Daily/Open"}},
  };
  return screens;
}

// The list of runs a level that has kept runs opens on its grid (keepRunsOfTheFirstLevels() keeps
// them).
inline const std::vector<MenuScreen>& levelCards() {
  static const std::vector<MenuScreen> screens = {
      {"career level card",
       {"/Canvas/Home/Career", "/Canvas/Hangar/Select", "/Canvas/Career Levels/Grid/Level 1"}},
      {"survival level card",
       {"/Canvas/Home/Survival", "/Canvas/Hangar/Select", "/Canvas/Survival Levels/Grid/Level 1"}},
      {"rescue level card",
       {"/Canvas/Home/Rescue", "/Canvas/Helicopter Hangar/Select",
        "/Canvas/Rescue Levels/Grid/Level 1"}},
  };
  return screens;
}

struct MenuScene : CareerScene {
  // Opens (or reopens) the menu; the ad service reports itself ready.
  void open() {
    ASSERT_EQ(world.scenes().loadNow("Mainmenu"), "");
    ads.send(ads.initialised, AdServiceConfiguration{});
    frame();
  }
  // Opens the menu and clicks through to `screen`: "" or the path no button answered.
  std::string reach(const MenuScreen& screen) {
    open();
    for (const std::string& path : screen.clicks)
      if (!click(path)) return path;
    return "";
  }
  // As the program answers when the first level of each mode, and the level last flown, have a
  // best run and the last five kept (with the longest words a list shows).
  void keepRunsOfTheFirstLevels() {
    RunWatching& watching = world.service<RunWatching>();
    watching.keptOf = [](const std::string& scene, int level) {
      return scene.empty() || level == 0 ? RunWatching::Kept{true, true, 42.5}
                                         : RunWatching::Kept{};
    };
    watching.runsOf = [](const std::string& scene, int level) {
      std::vector<RunWatching::Run> runs;
      if (!scene.empty() && level != 0) return runs;
      runs.push_back({"best", true, RunWatching::Outcome::Won, 3599.9, std::nullopt, 0});
      for (int i = 0; i < 5; ++i)
        runs.push_back({"run " + std::to_string(i), false,
                        i % 2 ? RunWatching::Outcome::Won : RunWatching::Outcome::Failed, 3599.9,
                        99999, std::int64_t{0}});
      return runs;
    };
  }
  void startClockAt(const char* utc) {
    world.device().injectClock(*parseUtcTime(utc), world.time());
  }

  MainMenuController& menu() { return *live<MainMenuController>(world); }
  DailyReward& daily() { return *live<DailyReward>(world); }
  std::string textAt(const std::string& path) {
    SceneObject* o = find(path);
    Text* t = o ? o->component<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  bool shown(const std::string& path) {
    SceneObject* o = find(path);
    return o && o->activeInHierarchy();
  }
  // The rewarded advert asked for next is ready; it is watched with watchRewarded().
  void rewardedReady() { ads.setReady(AdKind::Rewarded, true); }
  std::size_t rewardedShown() { return ads.count("show REWARDED " + rewardedUnit()); }
};

}  // namespace aloft::test
