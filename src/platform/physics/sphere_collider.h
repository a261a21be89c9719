#pragma once
// A sphere collider of `radius` (before the object's largest scale factor).

#include "platform/physics/collider.h"

namespace aloft {

class SphereCollider : public Collider {
 public:
  static void describe(TypeBuilder<SphereCollider>& type);

  float radius = 0.5f;

  ColliderShape shape() const override;
};

}  // namespace aloft
