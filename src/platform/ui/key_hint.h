#pragma once
// A line that names keys ("Throttle: T   Steer: arrows ..."): its text, and the plate behind it if
// it has one, shows while the player has keys or a pad and hides while the game is played by
// touch alone (InputDevices).

#include "platform/core/type_registry.h"

namespace aloft {

class KeyHint : public Behaviour {
 public:
  static void describe(TypeBuilder<KeyHint>& type);

  void frame() override;
};

}  // namespace aloft
