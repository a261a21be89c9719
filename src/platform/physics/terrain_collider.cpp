/*
 * Turns the terrain fields into a height-field shape whose sample count always matches its
 * resolution, whatever the scene data holds.
 */
#include "platform/physics/terrain_collider.h"

#include <algorithm>

#include "platform/core/world.h"

namespace aloft {

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& type) {
  describeCommon(type);
  type.field("size", &TerrainCollider::size);
  type.field("resolution", &TerrainCollider::resolution);
  type.field("heights", &TerrainCollider::heights);
}

ColliderShape TerrainCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Terrain;
  s.size = glm::abs(size);
  // A grid needs two samples per side to span a cell, so 0 or 1 becomes 2, needing 4 heights.
  s.resolution = std::max(resolution, 2);
  const std::size_t samples = static_cast<std::size_t>(s.resolution) * s.resolution;
  if (heights.size() == samples) {
    s.heights = heights;
  } else {
    // Empty heights are a valid request for flat ground; only a wrong count is logged.
    if (!heights.empty())
      world().log().writef(
          "TerrainCollider \"{}\": heights holds {} values but resolution {} needs {}; the "
          "terrain is flat",
          object().path(), heights.size(), resolution, samples);
    s.heights.assign(samples, 0.0f);
  }
  return s;
}

}  // namespace aloft
