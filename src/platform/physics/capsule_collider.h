#pragma once
// A capsule collider: a cylinder with round caps along one local axis; `height` is end to end.

#include "platform/physics/collider.h"

namespace aloft {

class CapsuleCollider : public Collider {
 public:
  static void describe(TypeBuilder<CapsuleCollider>& type);

  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 = X, 1 = Y, 2 = Z

  ColliderShape shape() const override;
};

}  // namespace aloft
