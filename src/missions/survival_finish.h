#pragma once
// The Survival finish volume: when the player's aircraft enters, the Survival manager's win
// starts (it hides the level and plays the cut scene), the flight controls go and the aircraft
// leaves the scene, so no other volume reacts to it.

#include "platform/core/type_registry.h"

namespace aloft {

class SurvivalFinish : public Behaviour {
 public:
  void triggerEnter(Collider& other) override;
};

}  // namespace aloft
