#pragma once
// A box collider: `size` is the full extent along each local axis, before the object's scale.

#include "platform/physics/collider.h"

namespace aloft {

class BoxCollider : public Collider {
 public:
  static void describe(TypeBuilder<BoxCollider>& type);

  glm::vec3 size{1.0f};

  ColliderShape shape() const override;
};

}  // namespace aloft
