#pragma once
// A balloon: the player's aircraft flying through it pops it for 50 coins, the aircraft's pop
// confetti and a praise image.

#include "platform/core/type_registry.h"

namespace aloft {

class BalloonPop : public Behaviour {
 public:
  void triggerEnter(Collider& other) override;
};

}  // namespace aloft
