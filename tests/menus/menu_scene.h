#pragma once
// The real main menu in a headless world (in-memory store, scripted adverts, analytics recorder,
// the device stand-in), driven by the same click queue the command line uses.

#include <string>

#include "menus/daily_reward.h"
#include "menus/main_m.h"
#include "missions/career_scene.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace aloft::test {

struct MenuScene : CareerScene {
  // Opens (or reopens) the menu; the ad service reports itself ready.
  void open() {
    ASSERT_EQ(world.scenes().loadNow("Mainmenu"), "");
    ads.send(ads.initialised, AdServiceConfiguration{});
    frame();
  }
  void startClockAt(const char* utc) {
    world.device().injectClock(*parseUtcTime(utc), world.time());
  }

  MainM& menu() { return *MainM::instance.get(); }
  DailyReward& daily() { return *DailyReward::instance.get(); }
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
