#pragma once
// A Rescue fire zone: a body tagged "Rescue" that arrives is used up and the Rescue manager's
// fire sound starts, so each such body starts it once.

#include "platform/core/type_registry.h"

namespace aloft {

class FireSoundStart : public Behaviour {
 public:
  void triggerEnter(Collider& other) override;
};

}  // namespace aloft
