/*
 * Each build() sorts one frame's meshes into the two drawing orders. Meshes are culled against the
 * frustum, split into opaque and transparent entries, sorted, and then flattened into pointer
 * lists, with batches marking runs in the opaque one. Those lists point into the `meshes` vector
 * handed to build(), so it must stay alive and unchanged while they are in use.
 */
#include "app/draw_list.h"

#include <algorithm>
#include <limits>

namespace aloft {

namespace {

std::size_t indexOf(MeshShape shape) {
  return static_cast<std::size_t>(shape);
}

}  // namespace

// A negative determinant means an odd number of flipped axes: a scale of (-1, 1, 1) gives -1 and
// mirrors, (-1, -1, 1) gives 1 and does not.
bool mirrors(const glm::mat4& toWorld) {
  return glm::determinant(glm::mat3(toWorld)) < 0.0f;
}

void DrawList::build(const std::vector<MeshView>& meshes, const glm::mat4& viewProjection,
                     glm::vec3 eye, const std::vector<BoundingSphere>& bounds) {
  const Frustum frustum(viewProjection);
  opaqueEntries_.clear();
  transparentEntries_.clear();
  std::fill(nearestOfShape_.begin(), nearestOfShape_.end(), std::numeric_limits<float>::max());
  dropped_ = 0;
  for (const MeshView& m : meshes) {
    const std::size_t shape = indexOf(m.shape);
    const BoundingSphere* model =
        shape < bounds.size() && bounds[shape].radius >= 0.0f ? &bounds[shape] : nullptr;
    const BoundingSphere world =
        model ? placed(*model, m.toWorld) : BoundingSphere{glm::vec3(m.toWorld[3]), 0.0f};
    if (model && !frustum.mayShow(world)) {
      ++dropped_;
      continue;
    }
    const float centre = glm::length(world.centre - eye);
    if (m.transparent()) {
      transparentEntries_.push_back({&m, centre, 0.0f, false});
      continue;
    }
    const float distance = std::max(centre, world.radius);
    opaqueEntries_.push_back({&m, distance, 0.0f, mirrors(m.toWorld)});
    if (shape >= nearestOfShape_.size())
      nearestOfShape_.resize(shape + 1, std::numeric_limits<float>::max());
    nearestOfShape_[shape] = std::min(nearestOfShape_[shape], distance);
  }
  // Group distances can be filled in only now, since a later mesh may have been the nearest of its
  // shape.
  for (Entry& e : opaqueEntries_)
    e.groupDistance = nearestOfShape_[indexOf(e.mesh->shape)];
  std::sort(opaqueEntries_.begin(), opaqueEntries_.end(), [](const Entry& a, const Entry& b) {
    if (a.groupDistance != b.groupDistance) return a.groupDistance < b.groupDistance;
    // Two shapes can be equally near; without this tie-break their meshes could interleave and
    // split into more batches.
    if (indexOf(a.mesh->shape) != indexOf(b.mesh->shape))
      return indexOf(a.mesh->shape) < indexOf(b.mesh->shape);
    if (a.mirrored != b.mirrored) return b.mirrored;
    return a.distance < b.distance;
  });
  std::sort(transparentEntries_.begin(), transparentEntries_.end(),
            [](const Entry& a, const Entry& b) { return a.distance > b.distance; });

  opaque_.clear();
  batches_.clear();
  for (const Entry& e : opaqueEntries_) {
    // A new batch starts where shape or mirroring changes, so `first` is the opaque list's length
    // just before its first mesh.
    if (batches_.empty() || !(batches_.back().shape == e.mesh->shape) ||
        batches_.back().mirrored != e.mirrored)
      batches_.push_back({e.mesh->shape, e.mirrored, opaque_.size(), 0});
    ++batches_.back().count;
    opaque_.push_back(e.mesh);
  }
  transparent_.clear();
  for (const Entry& e : transparentEntries_)
    transparent_.push_back(e.mesh);
}

}  // namespace aloft
