#pragma once
// Base of every collider. A collider under a Rigidbody (on the same object or an ancestor) moves
// with that body; one without is static. A trigger collider never pushes anything: it reports
// triggerEnter / triggerStay / triggerLeave per pair of colliders, to the behaviours on both sides.

#include <glm/glm.hpp>

#include <vector>

#include "platform/core/type_registry.h"
#include "platform/render/mesh.h"

namespace aloft {

class Rigidbody;

// A collider's shape in its object's local frame, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Terrain, Mesh };
  Kind kind = Kind::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 2.0f;          // capsule: end to end, caps included
  int axis = 1;                 // capsule: 0 = X, 1 = Y, 2 = Z
  glm::vec3 size{0.0f};         // terrain: extent along X, height scale, extent along Z
  int resolution = 0;           // terrain: samples per side
  std::vector<float> heights;   // terrain: resolution² values, 0 to 1, row by row along Z
  MeshShape mesh;               // mesh: the drawn shape whose triangles it is
  bool hasMesh = false;         // mesh: false when there is nothing drawn to take them from
};

class Collider : public Behaviour {
 public:
  static void describeCommon(auto& type) {
    type.field("isTrigger", &Collider::isTrigger);
    type.field("center", &Collider::center);
  }

  bool isTrigger = false;  // report overlaps instead of colliding
  glm::vec3 center{0.0f};  // offset of the shape in the object's local frame

  virtual ColliderShape shape() const = 0;
  // The body this collider moves with, or null when it is static.
  Rigidbody* attachedRigidbody() const;

  void activated() override;
  void deactivated() override;
};

}  // namespace aloft
