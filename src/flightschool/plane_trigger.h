#pragma once
// The lesson's finish: the player's aircraft is swapped for the finish scenery, and 4 s later the
// lesson is complete, unless it has ended meanwhile.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class PlaneTrigger : public Behaviour {
 public:
  static void describe(TypeBuilder<PlaneTrigger>& type);

  Ref<SceneObject> object1, object2;  // shown at the finish
  Ref<SceneObject> Player;            // the aircraft, taken away at the finish

  void triggerEnter(Collider& other) override;

 private:
  Routine HandleLevelComplete();
};

}  // namespace aloft
