#pragma once
// A camera rig: the object carrying it is a camera that aims at `target`. How it moves around the
// target comes from a body component beside it, such as OrbitalFollow.

#include "platform/core/type_registry.h"

namespace aloft {

class OrbitalFollow;

class CameraRig : public Behaviour {
 public:
  static void describe(TypeBuilder<CameraRig>& type);

  Ref<SceneObject> target;

  // The rig's orbital component, or null when it has none.
  OrbitalFollow* orbital() const;
};

}  // namespace aloft
