#pragma once
// A static collider whose surface is the triangles of the mesh its object draws (its
// MeshRenderer's), at the object's scale: the ground, a building or a rock is solid exactly where
// it shows. An object that draws nothing gets no surface. Under a body it pushes nothing (a
// triangle surface has no inside to give a moving body its mass).

#include "platform/physics/collider.h"

namespace aloft {

class MeshCollider : public Collider {
 public:
  static void describe(TypeBuilder<MeshCollider>& type);

  ColliderShape shape() const override;
};

}  // namespace aloft
