/*
 * Turns one frame's mesh views into draw order in a single pass plus two sorts. Each mesh is
 * culled, or filed as transparent, ground or grouped opaque; the sorted entries are then flattened
 * into pointer lists, and runs of equal shape and mirroring become batches that index the opaque
 * list. Those pointers refer to the caller's vector, so the lists hold only while it stays alive
 * and unmoved.
 */
#include "app/draw_list.h"

#include <algorithm>
#include <limits>

namespace aloft {

namespace {

std::size_t indexOf(MeshShape shape) {
  return static_cast<std::size_t>(shape);
}

// Metres from the eye to the nearest point of a mesh's box placed in the world (the world box
// around its corners; zero inside it).
float distanceToBox(const MeshBounds& bounds, const glm::mat4& toWorld, glm::vec3 eye) {
  glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    // The corner's three bits pick low or high per axis: corner 5 (binary 101) is high x, low y,
    // high z.
    const glm::vec3 model((corner & 1) ? bounds.high.x : bounds.low.x,
                          (corner & 2) ? bounds.high.y : bounds.low.y,
                          (corner & 4) ? bounds.high.z : bounds.low.z);
    const glm::vec3 world(toWorld * glm::vec4(model, 1.0f));
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  // On each axis at most one difference is positive: for a box from 2 to 5, an eye at 1 gives 1
  // and an eye at 3 gives 0.
  return glm::length(glm::max(glm::max(low - eye, eye - high), glm::vec3(0.0f)));
}

}  // namespace

bool mirrors(const glm::mat4& toWorld) {
  // Negating one axis gives a negative determinant; negating two is a rotation and stays positive.
  return glm::determinant(glm::mat3(toWorld)) < 0.0f;
}

void DrawList::build(const std::vector<MeshView>& meshes, const glm::mat4& viewProjection,
                     glm::vec3 eye, const std::vector<MeshBounds>& bounds) {
  const Frustum frustum(viewProjection);
  opaqueEntries_.clear();
  transparentEntries_.clear();
  std::fill(nearestOfShape_.begin(), nearestOfShape_.end(), std::numeric_limits<float>::max());
  dropped_ = 0;
  for (const MeshView& m : meshes) {
    const std::size_t shape = indexOf(m.shape);
    const MeshBounds* model =
        shape < bounds.size() && bounds[shape].sphere.radius >= 0.0f ? &bounds[shape] : nullptr;
    // Without bounds the mesh counts as a point at its origin; the zero radius also keeps it out
    // of the ground case below.
    const BoundingSphere world =
        model ? placed(model->sphere, m.toWorld) : BoundingSphere{glm::vec3(m.toWorld[3]), 0.0f};
    if (model && !frustum.mayShow(world)) {
      ++dropped_;
      continue;
    }
    const float centre = glm::length(world.centre - eye);
    if (m.transparent()) {
      transparentEntries_.push_back({&m, centre, 0.0f, false, false});
      continue;
    }
    if (model && centre < world.radius) {
      opaqueEntries_.push_back(
          {&m, distanceToBox(*model, m.toWorld, eye), 0.0f, mirrors(m.toWorld), true});
      continue;
    }
    opaqueEntries_.push_back({&m, centre, 0.0f, mirrors(m.toWorld), false});
    if (shape >= nearestOfShape_.size())
      nearestOfShape_.resize(shape + 1, std::numeric_limits<float>::max());
    // Ground layers never get here, so they can't pull their shape's group forward.
    nearestOfShape_[shape] = std::min(nearestOfShape_[shape], centre);
  }
  for (Entry& e : opaqueEntries_)
    e.groupDistance = e.ground ? e.distance : nearestOfShape_[indexOf(e.mesh->shape)];
  std::sort(opaqueEntries_.begin(), opaqueEntries_.end(), [](const Entry& a, const Entry& b) {
    if (a.ground != b.ground) return b.ground;
    if (a.groupDistance != b.groupDistance) return a.groupDistance < b.groupDistance;
    // Two shapes tied on group distance would interleave without this, splitting their batches.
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
    // Meshes of shape A at 4 and 30 and of B at 10 sort as A, A, B: two batches, starting at 0 and
    // 2.
    if (batches_.empty() || e.ground || !(batches_.back().shape == e.mesh->shape) ||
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
