#include "missions/manager_calls.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "progress/counters.h"

namespace aloft {

void goToNextLevel(World& world, std::string_view levelIndexKey, std::size_t levelCount) {
  world.time().setTimeScale(1.0);
  withAds([](HomeScreen& ads) { ads.ShowInterstitial(); });
  const int n = addToCounter(world.store(), levelIndexKey, 1);
  if (n >= 0 && static_cast<std::size_t>(n) < levelCount)
    world.scenes().reload();
  else
    world.scenes().load("Mainmenu");
  withAds([](HomeScreen& ads) { ads.HideMRecVisibility(); });
}

void restartLevel(World& world) {
  world.time().setTimeScale(1.0);
  withAds([](HomeScreen& ads) { ads.ShowInterstitial(); });
  world.scenes().reload();
  withAds([](HomeScreen& ads) { ads.HideMRecVisibility(); });
}

void leaveToMainMenu(World& world) {
  world.scenes().load("Mainmenu");
  withAds([](HomeScreen& ads) {
    ads.ShowInterstitial();
    ads.HideMRecVisibility();
  });
}

}  // namespace aloft
