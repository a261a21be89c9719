#pragma once
// A gate with a marker that turns from red to green once the player has passed; anything entering
// plays its sound.

#include "flightschool/school_trigger.h"
#include "platform/core/type_registry.h"
#include "platform/render/mesh_renderer.h"

namespace aloft {

class GateMarker : public Behaviour {
 public:
  static void describe(TypeBuilder<GateMarker>& type);

  ClipName planeairportnear;
  Ref<AudioSource> planesource;
  Ref<MeshRenderer> sprite;  // the marker

  void initialise() override;
  void triggerEnter(Collider& other) override;
  void triggerLeave(Collider& other) override;
};

}  // namespace aloft
