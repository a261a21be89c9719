/*
 * Exposes the sphere's radius to scene data and builds its collision shape.
 */
#include "platform/physics/sphere_collider.h"

#include <cmath>

namespace aloft {

void SphereCollider::describe(TypeBuilder<SphereCollider>& type) {
  describeCommon(type);
  type.field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  // A radius of -0.5 gives the same sphere as 0.5.
  s.radius = std::abs(radius);
  return s;
}

}  // namespace aloft
