#pragma once
// Shakes the camera it sits on: for `duration` seconds of game time the camera's local X and Y
// are replaced every frame by random values within ±`magnitude` (its depth stays), then it goes
// back to where it was when the shake began. Shakes run side by side; none is queued or merged.

#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"

namespace aloft {

class CameraShake : public Behaviour {
 public:
  static void describe(TypeBuilder<CameraShake>& type);

  // Starts Shake(duration, magnitude) as a routine on this behaviour.
  void ShakeCallFunc(float duration, float magnitude);
  Routine Shake(float duration, float magnitude);

  void created() override { LiveBehaviours::of(world()).publish(*this); }
  void destroyed() override { LiveBehaviours::of(world()).withdraw(*this); }
};

}  // namespace aloft
