#pragma once
// A loading overlay: each time it is shown its bar fills for `totalLoadingTime` seconds of game
// time (with the medium-rectangle advert up), and then, as its flags say, it closes itself
// (`isMainMenu`) and/or asks the Rescue manager to load the next level (`isGamePlayHelicopter`).
// With neither flag it stays full until something else hides it.

#include "platform/core/type_registry.h"
#include "platform/ui/slider.h"

namespace aloft {

class SimpleLoading : public Behaviour {
 public:
  static void describe(TypeBuilder<SimpleLoading>& type);

  float totalLoadingTime = 5.0f;  // seconds of game time; also the bar's maximum
  Ref<Slider> loadingSlider;
  float elapsedTime = 0.0f;  // game seconds since the overlay was last shown
  bool isGamePlayHelicopter = false;
  bool isMainMenu = false;

  void LoadNextSceneHome();

  void activated() override;
  void frame() override;
};

}  // namespace aloft
