/*
 * Fills the table of named shapes with the built-in primitives, resolves names and indices to
 * shapes, and runs a shape's recipe on a fresh builder to produce its mesh.
 */
#include "platform/render/mesh.h"

#include "platform/render/mesh_builder.h"

namespace aloft {

namespace {

const glm::vec4 kWhite{1.0f};

void cube(MeshBuilder& b) {
  b.box(glm::mat4(1.0f), kWhite);
}
void sphere(MeshBuilder& b) {
  b.sphere(glm::mat4(1.0f), kWhite);
}
void cylinder(MeshBuilder& b) {
  b.tube(glm::mat4(1.0f), kWhite, 0.5f, 0.5f);
}
void cone(MeshBuilder& b) {
  b.tube(glm::mat4(1.0f), kWhite, 0.5f, 0.0f);
}
void plane(MeshBuilder& b) {  // 1 x 1 in X and Z, facing up
  // Centred half its thickness down, the slab spans y from -0.01 to 0, so its top face lies
  // exactly at the object's origin.
  b.box(place({0, -0.005f, 0}, {1, 0.01f, 1}), kWhite);
}

}  // namespace

MeshShapes::MeshShapes() {
  // Must stay first: the default MeshShape has id 0 and builds the cube, so the table's entry 0
  // has to be the same shape.
  add("cube", cube);
  add("sphere", sphere);
  add("cylinder", cylinder);
  add("cone", cone);
  add("plane", plane);
}

MeshShape MeshShapes::shapeAt(std::size_t index) const {
  // An index past the end yields that default rather than an error.
  if (index >= size()) return {};
  return {static_cast<std::uint32_t>(index), at(index).value};
}

MeshShape MeshShapes::shape(std::string_view name) const {
  return shapeAt(indexOf(name));
}

MeshData buildMesh(MeshShape shape) {
  MeshBuilder b;
  (shape.recipe ? shape.recipe : cube)(b);
  return b.take();
}

bool FieldCodec<MeshShape>::read(const Json& j, MeshShape& out, LoadContext& ctx) {
  const MeshShapes& shapes = ctx.registry().contentOrBuiltIn<MeshShapes>();
  std::size_t index = 0;
  if (!readContentName(j, index, ctx, shapes)) return false;
  out = shapes.shapeAt(index);
  return true;
}

}  // namespace aloft
