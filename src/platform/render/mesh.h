#pragma once
// Procedural meshes. Each shape is built once in model space (about a metre across unless said
// otherwise; the object's scale sizes it) with per-vertex colours that the material's colour
// multiplies. The runtime has the primitives (cube, sphere, cylinder, cone, plane); the game adds
// its models to the world's table of shapes by name, and scene files name them.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "platform/core/content_table.h"
#include "platform/core/field_helpers.h"

namespace aloft {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

  std::size_t triangleCount() const { return indices.size() / 3; }
};

class MeshBuilder;
using MeshRecipe = void (*)(MeshBuilder&);

// A shape of the world's table: its place there (a front-end keeps one GPU mesh per place) and how
// it is built. The default is the cube.
struct MeshShape {
  std::uint32_t id = 0;
  MeshRecipe recipe = nullptr;  // null: the cube

  explicit operator std::size_t() const { return id; }
  bool operator==(const MeshShape& other) const { return id == other.id; }
};

// Every shape scene files may name, in the order added; the primitives come first, the cube at 0.
class MeshShapes : public ContentTable<MeshRecipe> {
 public:
  MeshShapes();
  // The shape named so, or the cube when there is none.
  MeshShape shape(std::string_view name) const;
  MeshShape shapeAt(std::size_t index) const;
};

MeshData buildMesh(MeshShape shape);

template <>
struct FieldCodec<MeshShape> {
  static std::string kind() { return "mesh shape"; }
  static bool read(const Json& j, MeshShape& out, LoadContext& ctx);
};

}  // namespace aloft
