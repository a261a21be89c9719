#pragma once
// The take-off pop-up: the tilt-back and throttle-up hints show from the start until the player
// reaches this volume.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"

namespace aloft {

class TakeOffPopup : public Behaviour {
 public:
  void initialise() override;
  void triggerEnter(Collider& other) override;
};

}  // namespace aloft
