/*
 * Builds bounding spheres for meshes, carries them into the world and tests them against a
 * camera's six planes. The sphere given to mayShow must be in the space the matrix maps from, so a
 * model-space sphere goes through placed first.
 */
#include "app/frustum.h"

#include <algorithm>
#include <cmath>

namespace aloft {

BoundingSphere boundsOf(const MeshData& mesh) {
  return meshBoundsOf(mesh).sphere;
}

MeshBounds meshBoundsOf(const MeshData& mesh) {
  if (mesh.positions.empty()) return {};
  MeshBounds bounds;
  bounds.low = bounds.high = mesh.positions.front();
  for (const glm::vec3& p : mesh.positions) {
    bounds.low = glm::min(bounds.low, p);
    bounds.high = glm::max(bounds.high, p);
  }
  bounds.sphere.centre = (bounds.low + bounds.high) * 0.5f;
  // The radius reaches the farthest vertex, not the box's corner, so it is often smaller than half
  // the diagonal.
  for (const glm::vec3& p : mesh.positions)
    bounds.sphere.radius = std::max(bounds.sphere.radius, glm::length(p - bounds.sphere.centre));
  return bounds;
}

BoundingSphere placed(const BoundingSphere& model, const glm::mat4& toWorld) {
  const float scale =
      std::max({glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                glm::length(glm::vec3(toWorld[2]))});
  return {glm::vec3(toWorld * glm::vec4(model.centre, 1.0f)), model.radius * scale};
}

Frustum::Frustum(const glm::mat4& viewProjection) {
  // Each plane is the fourth row plus or minus one of the others: inside is -w <= x, y, z <= w.
  const glm::mat4 m = glm::transpose(viewProjection);
  // glm stores columns, so after the transpose m[3] is the fourth row.
  planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (glm::vec4& p : planes_) {
    const float length = glm::length(glm::vec3(p));
    // Dividing w along with the normal makes mayShow's sum a true distance, comparable with the
    // radius.
    if (length > 0.0f) p /= length;
  }
}

bool Frustum::mayShow(const BoundingSphere& sphere) const {
  return std::none_of(planes_.begin(), planes_.end(), [&sphere](const glm::vec4& p) {
    return glm::dot(glm::vec3(p), sphere.centre) + p.w < -sphere.radius;
  });
}

}  // namespace aloft
