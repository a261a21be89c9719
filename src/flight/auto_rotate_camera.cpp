/*
 * Fetches the orbit once in initialise and advances it in frame, so a rig assigned later is not
 * picked up.
 */
#include "flight/auto_rotate_camera.h"

#include "platform/core/world.h"

namespace aloft {

void AutoRotateCamera::describe(TypeBuilder<AutoRotateCamera>& type) {
  type.field("virtualCamera", &AutoRotateCamera::virtualCamera);
  type.field("rotationSpeed", &AutoRotateCamera::rotationSpeed);
}

void AutoRotateCamera::initialise() {
  if (CameraRig* rig = virtualCamera.get()) orbitalTransposer = rig->orbital();
}

void AutoRotateCamera::frame() {
  // At 30 degrees per second a 0.02 s frame adds 0.6.
  if (OrbitalFollow* orbit = orbitalTransposer.get())
    orbit->axisValue += rotationSpeed * static_cast<float>(world().time().deltaTime());
}

}  // namespace aloft
