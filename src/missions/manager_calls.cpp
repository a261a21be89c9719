/*
 * Holds the steps that mode managers share for moving between levels, resuming and paying double
 * coins. The caller passes in its own store key, panels and earned amount, and the adverts are
 * shown and hidden around the scene change or resume.
 */
#include "missions/manager_calls.h"

#include "missions/mode_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/counters.h"
#include "progress/keys.h"
#include "progress/player_sound.h"

namespace aloft {

void goToNextLevel(World& world, std::string_view levelIndexKey, std::size_t levelCount) {
  world.time().setTimeScale(1.0);
  withAds([](AdvertManager& ads) { ads.ShowInterstitial(); });
  // The new index must be stored before the reload, because a level builds itself from the stored
  // value. With 10 levels, 8 becomes 9 and the scene reloads; 9 becomes 10 and the main menu
  // loads.
  const int n = addToCounter(world.store(), levelIndexKey, 1);
  if (n >= 0 && static_cast<std::size_t>(n) < levelCount)
    world.scenes().reload();
  else
    world.scenes().load("Mainmenu");
  withAds([](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

void restartLevel(World& world) {
  world.time().setTimeScale(1.0);
  withAds([](AdvertManager& ads) { ads.ShowInterstitial(); });
  world.scenes().reload();
  withAds([](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

void leaveToMainMenu(World& world) {
  world.scenes().load("Mainmenu");
  withAds([](AdvertManager& ads) {
    ads.ShowInterstitial();
    ads.HideMRecVisibility();
  });
}

// Closes the pause panel and restores time and volume before the flight screen's parts come back.
void resumeLevel(World& world, const Ref<SceneObject>& pausePanel,
                 std::initializer_list<Ref<SceneObject>> flightScreen) {
  withAds([](AdvertManager& ads) { ads.ShowInterstitial(); });
  setActive(pausePanel, false);
  world.time().setTimeScale(1.0);
  restorePlayerVolume(world);
  for (const Ref<SceneObject>& part : flightScreen)
    setActive(part, true);
  withAds([](AdvertManager& ads) { ads.HideMRecVisibility(); });
}

void payDoubleCoins(World& world, ModeManager& mode, int& earned, std::string_view event,
                    const Ref<Text>& winCoins, const Ref<SceneObject>& doubleCoinsButton) {
  // The claim comes before the payment, so a repeated reward for the same win adds nothing.
  if (!mode.claimDoubleCoins()) {
    world.log().write("Double coins already paid for this win, or no win yet; not paid again");
    return;
  }
  world.analytics().logEvent(event);
  // The win's coins were earned once already, so one more share makes the double: with 200 earned,
  // the store gains 200 and the panel shows 400. Doubling earned before this line would pay 400.
  addToCounter(world.store(), keys::kCoinCount, earned);
  // Saturating, so a huge amount stops at the limit of int instead of overflowing.
  earned = saturatingAdd(earned, earned);
  setText(winCoins, std::to_string(earned));
  setActive(doubleCoinsButton, false);
}

}  // namespace aloft
