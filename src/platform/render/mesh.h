#pragma once
// Procedural meshes: primitives and the small model builders the levels are made of. Each shape is
// built once in model space (about a metre across unless said otherwise; the object's scale sizes
// it) with per-vertex colours that the material's colour multiplies.

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/field_helpers.h"

namespace aloft {

enum class MeshShape {
  Cube,
  Sphere,
  Cylinder,
  Cone,
  Plane,     // 1 x 1 in X and Z, facing up
  Fuselage,  // along +Z, 1 long
  Wing,      // along X, 1 wide
  Rotor,     // two blades in the XZ plane
  Runway,    // 1 x 1 strip with markings, facing up, lies along Z
  Ring,      // a hoop in the XY plane (fly through along Z)
  Balloon,
  Tree,
  Building,
  Terrain,    // 1 x 1 rolling ground with a flat middle for the runway; height ~0.04 of its size
  Aeroplane,  // a whole small aeroplane, nose along +Z, 1 long
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

  std::size_t triangleCount() const { return indices.size() / 3; }
};

MeshData buildMesh(MeshShape shape);
const NamedValues<MeshShape>& meshShapeNames();

// Height of the terrain mesh at model-space (x, z) in [-0.5, 0.5]; the mesh follows it.
float terrainHeight(float x, float z);

template <>
struct FieldCodec<MeshShape> {
  static std::string kind() { return "mesh shape"; }
  static bool read(const Json& j, MeshShape& out, LoadContext& ctx) {
    return readNamedValue(j, out, ctx, meshShapeNames());
  }
};

}  // namespace aloft
