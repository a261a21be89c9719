#pragma once
// A slow-down zone: while the player is inside, the slow-down hint shows, with a sound on the way
// in.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class SpeedSlowTrigger : public Behaviour {
 public:
  static void describe(TypeBuilder<SpeedSlowTrigger>& type);

  ClipName planeairportnear;
  Ref<AudioSource> planesource;

  void initialise() override;
  void triggerEnter(Collider& other) override;
  void triggerLeave(Collider& other) override;
};

}  // namespace aloft
