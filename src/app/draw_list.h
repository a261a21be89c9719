#pragma once
// The order the scene's meshes are drawn in, decided on the CPU each frame:
// - what lies wholly outside the camera's view is dropped;
// - opaque meshes are grouped by shape, one instanced draw per group, the groups and the meshes in
//   each nearest first, so the depth test spares the pixels hidden behind them;
// - the ground's layers, whose bounds hold the eye, come after what stands on them, one draw each
//   whatever their shape, the nearest box first: snow over a slab over the land below is then
//   shaded once, not three times;
// - transparent meshes come after, farthest first, one draw each, so what is behind shows through.
// The lists keep their storage from frame to frame.

#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

#include "app/frustum.h"
#include "platform/frame/frame_snapshot.h"

namespace aloft {

struct DrawBatch {
  MeshShape shape{};
  bool mirrored = false;  // a negative scale turns the faces inside out
  std::size_t first = 0;  // into DrawList::opaque()
  std::size_t count = 0;
};

// Whether a model matrix mirrors what it places (its faces then wind the other way round).
bool mirrors(const glm::mat4& toWorld);

class DrawList {
 public:
  // `bounds` holds each shape's model-space bounds at its index; a shape beyond its end, or with a
  // negative radius, has none and is never dropped.
  void build(const std::vector<MeshView>& meshes, const glm::mat4& viewProjection, glm::vec3 eye,
             const std::vector<MeshBounds>& bounds);

  const std::vector<const MeshView*>& opaque() const { return opaque_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<const MeshView*>& transparent() const { return transparent_; }
  std::size_t dropped() const { return dropped_; }

 private:
  struct Entry {
    const MeshView* mesh = nullptr;
    float distance = 0.0f;       // metres, the ordering key
    float groupDistance = 0.0f;  // the nearest of its shape
    bool mirrored = false;
    bool ground = false;  // its bounds hold the eye: drawn after the rest, on its own
  };
  std::vector<Entry> opaqueEntries_, transparentEntries_;
  std::vector<float> nearestOfShape_;
  std::vector<const MeshView*> opaque_, transparent_;
  std::vector<DrawBatch> batches_;
  std::size_t dropped_ = 0;
};

}  // namespace aloft
