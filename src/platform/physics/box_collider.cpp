/*
 * Describes a box by its half extents: a size of (2, -4, 6) gives (1, 2, 3).
 */
#include "platform/physics/box_collider.h"

namespace aloft {

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
  describeCommon(type);
  type.field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = glm::abs(size) * 0.5f;
  return s;
}

}  // namespace aloft
