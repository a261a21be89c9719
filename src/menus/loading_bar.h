#pragma once
// A timed loading bar: the slider fills with game time for `totalLoadingTime` seconds, then the
// panel's end action runs, on that frame and every frame after until the scene change removes
// the panel. The loading is only shown; the next scene is loaded at the end. A panel that is
// hidden and shown again goes on from where it stopped.

#include "platform/core/type_registry.h"
#include "platform/ui/slider.h"

namespace aloft {

class LoadingBar : public Behaviour {
 public:
  template <class T>
  static void describeBar(TypeBuilder<T>& type) {
    type.field("totalLoadingTime", &LoadingBar::totalLoadingTime);
    type.field("loadingSlider", &LoadingBar::loadingSlider).required();
    type.field("elapsedTime", &LoadingBar::elapsedTime);
    type.operation("LoadNextSceneHome", &LoadingBar::LoadNextSceneHome);
  }

  float totalLoadingTime = 5.0f;  // seconds of game time; also the slider's maximum
  Ref<Slider> loadingSlider;
  float elapsedTime = 0.0f;  // game seconds since the panel began

  void initialise() override;
  void frame() override;

  // The end action.
  virtual void LoadNextSceneHome() = 0;

 protected:
  // The mode panels hide the medium-rectangle advert before their scene loads.
  void hideMRec();
};

}  // namespace aloft
