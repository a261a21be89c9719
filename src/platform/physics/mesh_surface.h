#pragma once
// A drawn shape's triangles as a solid surface for the physics engine: the engine's triangle tree,
// and which edges between triangles are inner ones (a contact sliding over one keeps the surface's
// normal instead of the edge's). A ground of tens of thousands of triangles is built while a scene
// starts, so the build takes quicker ways to the engine's own result:
//   - the surface's bounds are handed to the engine, not searched for by six walks of every
//     triangle;
//   - the inner edges are found from the triangles that share vertices, found by sorting, instead
//     of one tree query per triangle; where an edge has more than one neighbour (whose order would
//     then count) or the engine's walk is not the expected one, the engine's own way is taken;
//   - the tree is built on a thread of its own meanwhile;
//   - with a surface cache, a large surface's tree and edges are read back from an earlier run's
//     copy when there is one, and a copy is kept when there is not (see surface_cache.h).
// Physics sources and their tests only.

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/surface_tree.h"
#include "platform/render/mesh.h"

namespace aloft {

struct MeshSurface {
  MeshData data;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btOptimizedBvh> tree;  // the shape's tree, unless the shape built its own
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  SurfaceEdges edges;
  bool edgesFromNeighbours = false;  // the quick way found the inner edges
  bool fromCache = false;            // the tree and edges were read back from a kept copy
};

class SurfaceCache;

enum class SurfaceBuild {
  Quick,       // the ways above
  EngineOnly,  // the engine's own steps, one after the other (what the quick way must equal)
};

// Null for a shape without triangles. The cache, if any, is used by the quick way only.
std::unique_ptr<MeshSurface> buildMeshSurface(MeshData data, SurfaceBuild how = SurfaceBuild::Quick,
                                              const SurfaceCache* cache = nullptr);

}  // namespace aloft
