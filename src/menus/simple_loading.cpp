/*
 * Runs a timed loading bar that starts afresh on each activation. activated resets the clock and
 * shows the advert, frame advances the bar, and once the time is reached the two flags choose what
 * follows. The advert manager and the Rescue manager are looked up when needed and skipped if
 * absent.
 */
#include "menus/simple_loading.h"

#include "missions/rescue_manager.h"
#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "services/advert_manager.h"

namespace aloft {

void SimpleLoading::describe(TypeBuilder<SimpleLoading>& type) {
  type.field("totalLoadingTime", &SimpleLoading::totalLoadingTime);
  type.field("loadingSlider", &SimpleLoading::loadingSlider).required();
  type.field("isGamePlayHelicopter", &SimpleLoading::isGamePlayHelicopter);
  type.field("isMainMenu", &SimpleLoading::isMainMenu);
  type.operation("LoadNextSceneHome", &SimpleLoading::LoadNextSceneHome);
}

void SimpleLoading::activated() {
  // The bar counts game time, so it needs the game running at normal speed to fill.
  GameSpeed::of(world()).normal();
  elapsedTime = 0.0f;
  if (AdvertManager* ads = live<AdvertManager>(world())) ads->ShowMRecVisibility();
  if (Slider* bar = loadingSlider.get()) bar->maxValue = totalLoadingTime;
}

void SimpleLoading::frame() {
  elapsedTime += static_cast<float>(world().time().deltaTime());
  if (Slider* bar = loadingSlider.get()) bar->setValue(elapsedTime);
  if (elapsedTime < totalLoadingTime) return;
  // With both flags set, the overlay closes itself first and then asks for the level.
  if (isMainMenu) LoadNextSceneHome();
  if (isGamePlayHelicopter)
    if (RescueManager* rescue = live<RescueManager>(world())) rescue->LoadSceneFunction();
}

void SimpleLoading::LoadNextSceneHome() {
  // Takes down the advert that activated put up.
  if (AdvertManager* ads = live<AdvertManager>(world())) ads->HideMRecVisibility();
  object().setActive(false);
}

}  // namespace aloft
