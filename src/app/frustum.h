#pragma once
// The six planes of what a camera sees, taken from its view-projection matrix (GL clip space,
// -w..w on every axis), for throwing away meshes that lie wholly outside the picture.

#include <glm/glm.hpp>

#include <array>

#include "platform/render/mesh.h"

namespace aloft {

// A sphere that holds a whole mesh: model space, or world space once placed.
struct BoundingSphere {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};

// A mesh's box along its own axes, and the sphere around it, in model space.
struct MeshBounds {
  BoundingSphere sphere;
  glm::vec3 low{0.0f}, high{0.0f};
};

// The sphere around a mesh's box in model space.
BoundingSphere boundsOf(const MeshData& mesh);
MeshBounds meshBoundsOf(const MeshData& mesh);
// The sphere of a mesh in model space carried by `toWorld` (its largest axis scale grows it).
BoundingSphere placed(const BoundingSphere& model, const glm::mat4& toWorld);

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the sphere lies wholly outside one plane; a sphere that merely straddles a
  // corner may be kept, which costs a draw but never loses one.
  bool mayShow(const BoundingSphere& sphere) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // xyz: inward unit normal, w: offset
};

}  // namespace aloft
