#pragma once
// A static height field. Its corner sits at the object's origin and it spans `size.x` along X and
// `size.z` along Z; each of the resolution × resolution samples in `heights` (row by row along Z,
// 0 to 1) is scaled by `size.y`. Without samples the terrain is flat at the object's height.

#include "platform/physics/collider.h"

namespace aloft {

class TerrainCollider : public Collider {
 public:
  static void describe(TypeBuilder<TerrainCollider>& type);

  glm::vec3 size{1000.0f, 100.0f, 1000.0f};
  int resolution = 2;          // samples per side, at least 2
  std::vector<float> heights;  // resolution² values, or empty for flat

  ColliderShape shape() const override;
};

}  // namespace aloft
