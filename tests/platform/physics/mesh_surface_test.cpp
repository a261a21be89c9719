// The quick surface build gives the engine's own result, bit for bit: the same bounds, the same
// tree and the same inner edges, for every shape the game draws and for shapes it must give up on.

#include "platform/physics/mesh_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game_meshes.h"
#include "game/landform_meshes.h"
#include "platform/render/mesh.h"

namespace aloft {
namespace {

std::vector<unsigned char> serializedTree(btBvhTriangleMeshShape& shape) {
  const btOptimizedBvh& tree = *shape.getOptimizedBvh();
  std::vector<unsigned char> bytes(tree.calculateSerializeBufferSize());
  EXPECT_TRUE(tree.serialize(bytes.data(), static_cast<unsigned>(bytes.size()), false));
  return bytes;
}

void expectSameSurface(MeshSurface& quick, MeshSurface& engine) {
  btBvhTriangleMeshShape& a = *quick.shape;
  btBvhTriangleMeshShape& b = *engine.shape;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(a.getLocalAabbMin()[axis], b.getLocalAabbMin()[axis]) << "axis " << axis;
    EXPECT_EQ(a.getLocalAabbMax()[axis], b.getLocalAabbMax()[axis]) << "axis " << axis;
  }
  // The tree's nodes, their quantised bounds and its subtree headers, byte for byte.
  const auto& nodesA = a.getOptimizedBvh()->getQuantizedNodeArray();
  const auto& nodesB = b.getOptimizedBvh()->getQuantizedNodeArray();
  ASSERT_EQ(nodesA.size(), nodesB.size());
  for (int i = 0; i < nodesA.size(); ++i)
    ASSERT_EQ(std::memcmp(&nodesA[i], &nodesB[i], sizeof(btQuantizedBvhNode)), 0) << "node " << i;
  EXPECT_EQ(serializedTree(a), serializedTree(b));
  // The edges: the same triangles, in the same places of the map, with the same angles.
  ASSERT_EQ(a.getTriangleInfoMap(), &quick.edges);
  ASSERT_EQ(b.getTriangleInfoMap(), &engine.edges);
  ASSERT_EQ(quick.edges.size(), engine.edges.size());
  for (int i = 0; i < quick.edges.size(); ++i) {
    ASSERT_EQ(quick.edges.getKeyAtIndex(i).getUid1(), engine.edges.getKeyAtIndex(i).getUid1());
    const btTriangleInfo& x = *quick.edges.getAtIndex(i);
    const btTriangleInfo& y = *engine.edges.getAtIndex(i);
    EXPECT_EQ(x.m_flags, y.m_flags) << "entry " << i;
    EXPECT_EQ(std::memcmp(&x.m_edgeV0V1Angle, &y.m_edgeV0V1Angle, sizeof(btScalar)), 0);
    EXPECT_EQ(std::memcmp(&x.m_edgeV1V2Angle, &y.m_edgeV1V2Angle, sizeof(btScalar)), 0);
    EXPECT_EQ(std::memcmp(&x.m_edgeV2V0Angle, &y.m_edgeV2V0Angle, sizeof(btScalar)), 0);
  }
}

TEST(MeshSurface, EveryDrawnShapeBuildsQuicklyToTheEnginesOwnSurface) {
  MeshShapes shapes;
  addGameMeshes(shapes);
  addLandformMeshes(shapes);
  int quickEdges = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(shapes.at(i).name);
    const MeshData data = buildMesh(shapes.shapeAt(i));
    auto quick = buildMeshSurface(data, SurfaceBuild::Quick);
    auto engine = buildMeshSurface(data, SurfaceBuild::EngineOnly);
    ASSERT_EQ(quick == nullptr, engine == nullptr);
    if (!quick) continue;
    expectSameSurface(*quick, *engine);
    quickEdges += quick->edgesFromNeighbours ? 1 : 0;
  }
  // The ground the scenes stand on, at least, takes the quick way.
  const MeshData terrain = buildMesh(shapes.shape("terrain"));
  EXPECT_GT(terrain.triangleCount(), 10000u);
  EXPECT_TRUE(buildMeshSurface(terrain)->edgesFromNeighbours);
  EXPECT_GT(quickEdges, 0);
}

MeshData fan(std::vector<glm::vec3> positions, std::vector<std::uint32_t> indices) {
  MeshData data;
  data.positions = std::move(positions);
  data.indices = std::move(indices);
  return data;
}

TEST(MeshSurface, ShapesTheQuickWayCannotSettleGetTheEnginesWay) {
  struct Case {
    std::string name;
    MeshData data;
    bool quickEdges;
  };
  const std::vector<Case> cases = {
      // Two triangles folded along one edge.
      {"fold", fan({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, -1}}, {0, 1, 2, 1, 0, 3}), true},
      // Corners a hair apart count as shared, as in the engine.
      {"near corners",
       fan({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0.00002f, 0, 0}, {1, 0.00003f, 0}, {0, 1, -1}},
           {0, 1, 2, 4, 3, 5}),
       true},
      // Three triangles on one edge: the engine's tree order decides, so its own way is taken.
      {"three on an edge",
       fan({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, -1}, {0, -1, -1}}, {0, 1, 2, 1, 0, 3, 1, 0, 4}),
       false},
      // A triangle given twice, which the engine leaves without edges.
      {"doubled", fan({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 1, 2}), true},
      // Too far out for the neighbour table.
      {"far out", fan({{0, 0, 0}, {1.0e8f, 0, 0}, {0, 0, 1}}, {0, 1, 2}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto quick = buildMeshSurface(c.data, SurfaceBuild::Quick);
    auto engine = buildMeshSurface(c.data, SurfaceBuild::EngineOnly);
    ASSERT_TRUE(quick && engine);
    EXPECT_EQ(quick->edgesFromNeighbours, c.quickEdges);
    expectSameSurface(*quick, *engine);
  }
}

}  // namespace
}  // namespace aloft
