/*
 * Exposes the rig's target to scenes and looks up the orbital component on the same object when
 * asked.
 */
#include "platform/rigs/camera_rig.h"

#include "platform/core/scene_object.h"
#include "platform/rigs/orbital_follow.h"

namespace aloft {

void CameraRig::describe(TypeBuilder<CameraRig>& type) {
  type.field("target", &CameraRig::target);
}

OrbitalFollow* CameraRig::orbital() const {
  return object().component<OrbitalFollow>();
}

}  // namespace aloft
