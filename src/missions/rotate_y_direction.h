#pragma once
// Spins its object about its own vertical axis (display models in the hangar and menus).

#include "platform/core/type_registry.h"

namespace aloft {

class RotateYDirection : public Behaviour {
 public:
  static void describe(TypeBuilder<RotateYDirection>& type);

  float rotationSpeed = 50.0f;  // degrees per second of game time

  void frame() override;
};

}  // namespace aloft
