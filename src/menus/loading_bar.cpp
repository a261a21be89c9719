/*
 * Advances a slider by game time and calls the derived panel's end action when the total is
 * reached.
 */
#include "menus/loading_bar.h"

#include "platform/core/game_speed.h"
#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"
#include "services/advert_manager.h"

namespace aloft {

void LoadingBar::initialise() {
  // The bar counts game time, so a time scale left at zero would keep it from ever filling.
  GameSpeed::of(world()).normal();
  if (Slider* slider = loadingSlider.get()) slider->maxValue = totalLoadingTime;
}

void LoadingBar::frame() {
  elapsedTime += static_cast<float>(world().time().deltaTime());
  if (Slider* slider = loadingSlider.get()) slider->setValue(elapsedTime);
  if (elapsedTime >= totalLoadingTime) LoadNextSceneHome();
}

void LoadingBar::hideMRec() {
  if (live<AdvertManager>(world())) live<AdvertManager>(world())->HideMRecVisibility();
}

}  // namespace aloft
