#pragma once
// A tutorial volume: each entry of the player shows the mode manager's pointer hint for 3.5 s of
// real time.

#include "platform/core/type_registry.h"

namespace aloft {

class TutorialScript : public Behaviour {
 public:
  void triggerEnter(Collider& other) override;

 private:
  Routine showPointer();
};

}  // namespace aloft
