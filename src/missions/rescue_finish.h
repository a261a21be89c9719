#pragma once
// The Rescue finish volume: when the player's helicopter enters, the Rescue manager's win starts
// and the helicopter is taken away.

#include "platform/core/type_registry.h"

namespace aloft {

class RescueFinish : public Behaviour {
 public:
  void triggerEnter(Collider& other) override;
};

}  // namespace aloft
