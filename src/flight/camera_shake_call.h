#pragma once
// Shakes the scene's camera (live<CameraShake>(world())) for 3 s at magnitude 0.4 whenever its
// object is activated; with no CameraShake in the scene it does nothing.

#include "platform/core/live_behaviours.h"
#include "platform/core/type_registry.h"

namespace aloft {

class CameraShakeCall : public Behaviour {
 public:
  static void describe(TypeBuilder<CameraShakeCall>& type);

  void activated() override;
};

}  // namespace aloft
