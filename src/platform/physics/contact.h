#pragma once
// What the physics engine reports about a touch between two colliders, and what a ray cast finds.

#include <glm/glm.hpp>

namespace aloft {

class Collider;
class Rigidbody;

// A contact as seen from one side: `collider` and `rigidbody` are the far side's.
struct Contact {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;    // null for a static collider
  glm::vec3 point{0.0f};             // world position of the first contact point
  glm::vec3 normal{0.0f};            // unit, pointing from the far side towards this side
  glm::vec3 relativeVelocity{0.0f};  // this side's velocity minus the far side's, units/s
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;  // from the ray's origin, units
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace aloft
