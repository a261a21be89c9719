#pragma once
// A hazard sensor: a body tagged "enemy" entering it fails the lesson, with a sound.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class StartLvlFail : public Behaviour {
 public:
  static void describe(TypeBuilder<StartLvlFail>& type);

  ClipName planeairportnear;
  Ref<AudioSource> planesource;

  void triggerEnter(Collider& other) override;
};

}  // namespace aloft
