/*
 * Registers the camera rig and the two follow behaviours under the names by which scene files
 * refer to them.
 */
#include "platform/rigs/rig_types.h"

#include "platform/core/type_registry.h"
#include "platform/rigs/camera_rig.h"
#include "platform/rigs/follow_camera.h"
#include "platform/rigs/orbital_follow.h"

namespace aloft {

void registerRigTypes(TypeRegistry& registry) {
  registry.add<CameraRig>("CameraRig");
  registry.add<OrbitalFollow>("OrbitalFollow");
  registry.add<FollowCamera>("FollowCamera");
}

}  // namespace aloft
