#pragma once
// A camera. Of all active and enabled cameras the one with the highest priority renders; among
// equals the one enabled last wins. Intro fly-bys and cut scenes bring their own camera with a
// higher priority, so activating them takes the view and deactivating them gives it back.

#include <glm/glm.hpp>

#include "platform/core/type_registry.h"
#include "platform/render/drawables.h"

namespace aloft {

class Camera : public Behaviour {
 public:
  static void describe(TypeBuilder<Camera>& type);

  int priority = 0;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;      // metres
  float farClip = 4000.0f;    // metres

  void activated() override;
  void deactivated() override;
  std::uint64_t activationOrder() const { return activationOrder_; }

  // Projection for a window of this aspect ratio (width / height), GL clip space, with the field
  // of view fitted to it (fittedFieldOfView).
  glm::mat4 projection(float aspect) const;
  // World to eye space for GL: the camera looks down -Z, and our +Z forward is mirrored there.
  glm::mat4 view() const;

 private:
  friend class Drawables;
  std::uint64_t activationOrder_ = 0;
  Drawables::Slot drawSlot_;
};

// The vertical field of view a camera set to `verticalDegrees` draws with in a window of this
// aspect ratio (width / height). Square and wider windows get it as set; a narrower one (a phone
// held upright) is seen through a taller view, so the horizontal angle stays what a square window
// shows and the aircraft followed never fills the width. Capped below 150 degrees.
float fittedFieldOfView(float verticalDegrees, float aspect);

// The camera that renders now, or null when no camera is active.
Camera* activeCamera(World& world);

}  // namespace aloft
