#pragma once
// A first-flight nudge: an aircraft whose throttle has stayed shut for `seconds` of game time while
// it stands on the ground, with the flight controls showing, shows the hint that says how to open
// it (the hint beside the throttle button); opening the throttle, or leaving the
// ground, takes the hint away.

#include "platform/core/type_registry.h"

namespace aloft {

class AeroplaneController;

class IdleThrottleHint : public Behaviour {
 public:
  static void describe(TypeBuilder<IdleThrottleHint>& type);

  Ref<SceneObject> hint;  // "/Canvas/Flight Controls/Throttle Hint" when unset
  float seconds = 8.0f;

  void frame() override;

 private:
  bool standingIdle() const;

  float idle_ = 0.0f;  // seconds of game time it has stood with the throttle shut
  bool searched_ = false;
};

}  // namespace aloft
