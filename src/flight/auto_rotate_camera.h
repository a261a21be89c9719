#pragma once
// Keeps a camera rig circling its target: every frame the rig's orbit angle grows by
// `rotationSpeed` × game frame time. Without a rig, or a rig without an orbital component, it
// does nothing.

#include "platform/core/type_registry.h"
#include "platform/rigs/camera_rig.h"
#include "platform/rigs/orbital_follow.h"

namespace aloft {

class AutoRotateCamera : public Behaviour {
 public:
  static void describe(TypeBuilder<AutoRotateCamera>& type);

  Ref<CameraRig> virtualCamera;
  float rotationSpeed = 30.0f;           // degrees per second of game time
  Ref<OrbitalFollow> orbitalTransposer;  // fetched from the rig at initialisation

  void initialise() override;
  void frame() override;
};

}  // namespace aloft
