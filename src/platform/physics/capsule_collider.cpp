/*
 * Turns the capsule's fields into a usable shape, whatever their sign or range.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace aloft {

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type) {
  describeCommon(type);
  type.field("radius", &CapsuleCollider::radius);
  type.field("height", &CapsuleCollider::height);
  type.field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = std::abs(radius);
  // The height includes both caps, so it is at least twice the radius: radius 1 and height 1 give
  // 2, a sphere.
  s.height = std::max(std::abs(height), 2.0f * s.radius);
  s.axis = std::clamp(direction, 0, 2);
  return s;
}

}  // namespace aloft
