// The quick surface build gives the engine's own result, bit for bit: the same bounds, the same
// tree and the same inner edges, for every shape the game draws and for shapes it must give up on.

#include "platform/physics/mesh_surface.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game_meshes.h"
#include "game/landform_meshes.h"
#include "platform/physics/surface_cache.h"
#include "platform/physics/surface_tree.h"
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
    // The engine finds each triangle's entry through the map's table.
    EXPECT_EQ(quick.edges.find(quick.edges.getKeyAtIndex(i)), &x) << "entry " << i;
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

namespace fs = std::filesystem;

struct CacheFolder {
  fs::path path = fs::temp_directory_path() / ("aloft-surfaces-" + std::to_string(getpid()));
  CacheFolder() { fs::remove_all(path); }
  ~CacheFolder() { fs::remove_all(path); }
};

MeshData terrainMesh() {
  MeshShapes shapes;
  addGameMeshes(shapes);
  return buildMesh(shapes.shape("terrain"));
}

TEST(MeshSurface, AKeptCopyReadsBackToTheEnginesOwnSurface) {
  CacheFolder folder;
  const SurfaceCache cache(folder.path);
  const MeshData terrain = terrainMesh();
  auto first = buildMeshSurface(terrain, SurfaceBuild::Quick, &cache);
  EXPECT_FALSE(first->fromCache);
  EXPECT_TRUE(fs::exists(cache.fileFor(*first)));
  auto again = buildMeshSurface(terrain, SurfaceBuild::Quick, &cache);
  EXPECT_TRUE(again->fromCache);
  auto engine = buildMeshSurface(terrain, SurfaceBuild::EngineOnly);
  expectSameSurface(*first, *engine);
  expectSameSurface(*again, *engine);

  // Other triangles are kept under a name of their own.
  MeshData moved = terrain;
  moved.positions[0].y += 1.0f;
  auto other = buildMeshSurface(moved, SurfaceBuild::Quick, &cache);
  EXPECT_FALSE(other->fromCache);
  EXPECT_NE(cache.fileFor(*other), cache.fileFor(*first));
}

TEST(MeshSurface, ADamagedCopyIsPassedOverAndWrittenAgain) {
  CacheFolder folder;
  const SurfaceCache cache(folder.path);
  const MeshData terrain = terrainMesh();
  const fs::path file = cache.fileFor(*buildMeshSurface(terrain, SurfaceBuild::Quick, &cache));
  std::string whole;
  {
    std::ifstream in(file, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto engine = buildMeshSurface(terrain, SurfaceBuild::EngineOnly);
  const std::vector<std::pair<std::string, std::string>> damages = {
      {"a byte changed",
       [&] {
         std::string b = whole;
         b[b.size() / 2] ^= 0x5a;
         return b;
       }()},
      {"cut short", whole.substr(0, whole.size() / 3)},
      {"empty", ""},
      {"longer", whole + "x"},
  };
  for (const auto& [name, bytes] : damages) {
    SCOPED_TRACE(name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    auto rebuilt = buildMeshSurface(terrain, SurfaceBuild::Quick, &cache);
    EXPECT_FALSE(rebuilt->fromCache);
    expectSameSurface(*rebuilt, *engine);
    EXPECT_TRUE(buildMeshSurface(terrain, SurfaceBuild::Quick, &cache)->fromCache);
  }
}

// The checksum keeps out damage; a tree whose numbers point outside it is refused however it
// was made.
TEST(SurfaceTree, ATreeThatPointsOutsideItselfIsRefused) {
  const MeshData terrain = terrainMesh();
  CacheFolder folder;
  const SurfaceCache cache(folder.path);
  auto surface = buildMeshSurface(terrain, SurfaceBuild::Quick, &cache);
  auto& tree = dynamic_cast<SurfaceTree&>(*surface->tree);
  std::string bytes;
  tree.writeTo(bytes);
  const int triangles = static_cast<int>(terrain.triangleCount());
  {
    ByteReader in(bytes);
    SurfaceTree back;
    EXPECT_TRUE(back.readFrom(in, triangles));
    EXPECT_TRUE(in.empty());
  }
  // The bounds and counts come first (3 vectors, 3 numbers, the node count), then the nodes.
  const std::size_t firstNode = 3 * 16 + 4 * 4, nodeBytes = 16, numberAt = 12;
  const auto& nodes = tree.getQuantizedNodeArray();
  int leaf = 0, inner = 0;
  while (!nodes[leaf].isLeafNode())
    ++leaf;
  while (nodes[inner].isLeafNode())
    ++inner;
  auto withNumber = [&](int node, std::int32_t value) {
    std::string b = bytes;
    std::memcpy(&b[firstNode + static_cast<std::size_t>(node) * nodeBytes + numberAt], &value, 4);
    return b;
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a leaf past the last triangle", withNumber(leaf, triangles)},
      {"a leaf in another part", withNumber(leaf, 1 << 21)},
      {"an escape past the end", withNumber(inner, -(nodes.size() + 1))},
      {"cut short", bytes.substr(0, bytes.size() - 1)},
  };
  for (const auto& [name, damaged] : cases) {
    SCOPED_TRACE(name);
    ByteReader in(damaged);
    SurfaceTree back;
    const bool read = back.readFrom(in, triangles);
    EXPECT_FALSE(read && in.empty());
  }
}

TEST(SurfaceEdges, AMapWhoseChainsLeadOutsideItOrRoundInCirclesIsRefused) {
  // The first drawn shape with inner edges to map.
  MeshShapes shapes;
  addGameMeshes(shapes);
  addLandformMeshes(shapes);
  std::unique_ptr<MeshSurface> surface;
  for (std::size_t i = 0; i < shapes.size() && !(surface && surface->edges.size() > 2); ++i)
    surface = buildMeshSurface(buildMesh(shapes.shapeAt(i)));
  ASSERT_TRUE(surface);
  std::string bytes;
  surface->edges.writeTo(bytes);
  std::int32_t count = 0, capacity = 0;
  std::memcpy(&count, bytes.data(), 4);
  std::memcpy(&capacity, bytes.data() + 4, 4);
  ASSERT_GT(count, 2);
  // The count and capacity, the entries, then the buckets and the chains, each with its size.
  const std::size_t buckets = 8 + static_cast<std::size_t>(count) * 20 + 4;
  const std::size_t chains = buckets + static_cast<std::size_t>(capacity) * 4 + 4;
  auto with = [&](std::size_t at, std::int32_t value) {
    std::string b = bytes;
    std::memcpy(&b[at], &value, 4);
    return b;
  };
  {
    ByteReader in(bytes);
    SurfaceEdges back;
    EXPECT_TRUE(back.readFrom(in) && in.empty());
  }
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a bucket past the last entry", with(buckets, count)},
      {"a chain round to itself", with(chains + 4 * 2, 2)},
      {"a chain onward", with(chains + 4 * 1, 2)},
      {"a capacity not a power of two", with(4, capacity - 1)},
      {"more entries than bytes", with(0, 1 << 28)},
  };
  for (const auto& [name, damaged] : cases) {
    SCOPED_TRACE(name);
    ByteReader in(damaged);
    SurfaceEdges back;
    EXPECT_FALSE(back.readFrom(in) && in.empty());
  }
}

}  // namespace
}  // namespace aloft
