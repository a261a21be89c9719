#pragma once
// The throttle-up point: the throttle hint goes once the player gets here, with a sound.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class StartTriggerController : public Behaviour {
 public:
  static void describe(TypeBuilder<StartTriggerController>& type);

  ClipName planeairportnear;
  Ref<AudioSource> planesource;

  void triggerEnter(Collider& other) override;
};

}  // namespace aloft
