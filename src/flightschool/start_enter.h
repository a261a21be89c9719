#pragma once
// A start marker: red until the lesson's start, with a log line as the player enters and leaves.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class StartEnter : public Behaviour {
 public:
  static void describe(TypeBuilder<StartEnter>& type);

  Ref<SceneObject> Redobject, greenobject;  // the marker in its two colours

  void initialise() override;
  void triggerEnter(Collider& other) override;
  void triggerLeave(Collider& other) override;
};

}  // namespace aloft
