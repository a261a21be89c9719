#pragma once
// Shakes the camera it sits on: for `duration` seconds of game time the camera's local X and Y
// are replaced every frame by random values within ±`magnitude` (its depth stays), then it goes
// back to where it was when the shake began. Shakes run side by side; none is queued or merged.

#include "platform/core/type_registry.h"

namespace aloft {

class CameraShake : public Behaviour {
 public:
  static void describe(TypeBuilder<CameraShake>& type);
  static Instance<CameraShake> instance;  // the last one created

  // Starts Shake(duration, magnitude) as a routine on this behaviour.
  void ShakeCallFunc(float duration, float magnitude);
  Routine Shake(float duration, float magnitude);

  void created() override { instance.set(this); }
  void destroyed() override { instance.clear(this); }
};

}  // namespace aloft
