#include "platform/physics/mesh_surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstdint>
#include <thread>

#include "platform/core/threads.h"
#include "platform/physics/surface_cache.h"
#include "platform/physics/surface_tree.h"

namespace aloft {

namespace {

// Triangles from which the tree is built on a thread of its own; a small one is done sooner than
// a thread starts.
constexpr std::size_t kTreeThreadFrom = 2048;

// ---- Triangles that share vertices ----

// For each triangle, the others that have two corners within the sharing distance of two of its
// own: the only ones the engine's edge finder takes anything from.
struct Neighbours {
  std::vector<int> first;      // triangle t's neighbours are triangles[first[t] .. first[t + 1])
  std::vector<int> triangles;  // in triangle order
  bool usable = false;         // false: the engine's own way must be taken
};

struct Cell {
  std::int32_t x = 0, y = 0, z = 0;
  auto operator<=>(const Cell&) const = default;
};

// The grid both corner searches sort their points into: cells of `size`, searched `reach` around
// a point. Its entries are kept sorted by cell, each a {cell, number} pair.
struct CellGrid {
  float size = 1.0f, reach = 1.0f;

  bool cellOf(float v, std::int32_t& out) const {
    const float c = std::floor(v / size);
    if (!(std::abs(c) < 1.0e9f)) return false;  // too far out (or not finite) for a cell number
    out = static_cast<std::int32_t>(c);
    return true;
  }

  // Calls visit(entry) for each entry in a cell within `reach` of p, until a visit returns false;
  // false then.
  template <class Entry, class Visit>
  bool visitNear(const glm::vec3& p, const std::vector<Entry>& sorted, Visit visit) const {
    std::array<std::int32_t, 3> low{}, high{};
    for (int axis = 0; axis < 3; ++axis) {
      cellOf(p[axis] - reach, low[static_cast<std::size_t>(axis)]);
      cellOf(p[axis] + reach, high[static_cast<std::size_t>(axis)]);
    }
    for (std::int32_t x = low[0]; x <= high[0]; ++x)
      for (std::int32_t y = low[1]; y <= high[1]; ++y)
        for (std::int32_t z = low[2]; z <= high[2]; ++z) {
          const Cell cell{x, y, z};
          auto it = std::lower_bound(sorted.begin(), sorted.end(), Entry{cell, 0});
          for (; it != sorted.end() && it->cell == cell; ++it)
            if (!visit(*it)) return false;
        }
    return true;
  }
};

struct CornerInCell {
  Cell cell;
  int triangle = 0;
  auto operator<=>(const CornerInCell&) const = default;
};

class SharedCorners {
 public:
  // Cells are larger than the sharing distance, so corners that may count as shared lie in the
  // same cell or in one beside it, looked in only when a corner lies that close to its edge.
  SharedCorners(const MeshData& data, float shareDistance)
      : data_(data),
        grid_{shareDistance * 16.0f, shareDistance * 2.0f},
        // Wider than the engine's test, so no pair it counts is missed here.
        nearSquared_(4.0f * shareDistance * shareDistance) {}

  Neighbours find() {
    Neighbours found;
    if (!placeCorners()) return found;
    const int count = static_cast<int>(data_.triangleCount());
    found.first.reserve(static_cast<std::size_t>(count) + 1);
    found.triangles.reserve(static_cast<std::size_t>(count) * 3);
    std::vector<int> near;
    for (int a = 0; a < count; ++a) {
      found.first.push_back(static_cast<int>(found.triangles.size()));
      gatherNear(a, near);
      // The engine keeps the last neighbour it meets across an edge: with two across one edge
      // the order of its tree would count, and only the engine's own walk gives that.
      std::array<bool, 5> edgeTaken{};  // by the sum of the edge's two corner numbers
      for (int b : near) {
        if (b == a) continue;
        const int edge = sharedEdge(a, b);
        if (edge < 0) continue;
        if (edgeTaken[static_cast<std::size_t>(edge)]) return {};
        edgeTaken[static_cast<std::size_t>(edge)] = true;
        found.triangles.push_back(b);
      }
    }
    found.first.push_back(static_cast<int>(found.triangles.size()));
    found.usable = true;
    return found;
  }

 private:
  glm::vec3 corner(int triangle, int k) const {
    return data_.positions[data_.indices[static_cast<std::size_t>(triangle) * 3 +
                                         static_cast<std::size_t>(k)]];
  }

  bool placeCorners() {
    const int count = static_cast<int>(data_.triangleCount());
    corners_.reserve(static_cast<std::size_t>(count) * 3);
    for (int t = 0; t < count; ++t)
      for (int k = 0; k < 3; ++k) {
        const glm::vec3 p = corner(t, k);
        CornerInCell c{{}, t};
        if (!grid_.cellOf(p.x, c.cell.x) || !grid_.cellOf(p.y, c.cell.y) ||
            !grid_.cellOf(p.z, c.cell.z))
          return false;
        corners_.push_back(c);
      }
    std::sort(corners_.begin(), corners_.end());
    return true;
  }

  // Every triangle with a corner in a cell that one of a's corners may share with.
  void gatherNear(int a, std::vector<int>& near) const {
    near.clear();
    for (int k = 0; k < 3; ++k)
      grid_.visitNear(corner(a, k), corners_, [&near](const CornerInCell& c) {
        near.push_back(c.triangle);
        return true;
      });
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
  }

  // The edge of a (by the sum of its two corner numbers) that b may share, or -1.
  int sharedEdge(int a, int b) const {
    int shared = 0, sum = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const glm::vec3 d = corner(a, i) - corner(b, j);
        if (glm::dot(d, d) < nearSquared_) {
          ++shared;
          if (shared <= 2) sum += i;
        }
      }
    return shared >= 2 ? sum : -1;
  }

  const MeshData& data_;
  CellGrid grid_;
  float nearSquared_;
  std::vector<CornerInCell> corners_;
};

// The common case, settled sooner: corners that are shared lie exactly on each other, and no two
// points are near enough to count as shared without coinciding. Triangles then meet along edges
// between the same two points, which sorting the edges finds.
class CoincidentCorners {
 public:
  CoincidentCorners(const MeshData& data, float shareDistance)
      : data_(data), grid_{shareDistance * 16.0f, shareDistance * 2.0f} {}

  // Not usable when two points lie that near without coinciding, when a triangle has two corners
  // at one point, or when more than two triangles meet along one edge.
  Neighbours find() {
    Neighbours found;
    if (!weld() || !nothingNearlyCoincides() || !pairAlongEdges()) return found;
    const std::size_t count = data_.triangleCount();
    found.first.reserve(count + 1);
    found.triangles.reserve(count * 3);
    for (std::size_t t = 0; t < count; ++t) {
      found.first.push_back(static_cast<int>(found.triangles.size()));
      std::array<int, 3>& across = across_[t];
      std::sort(across.begin(), across.end());
      for (std::size_t k = 0; k < 3; ++k)
        if (across[k] >= 0 && (k == 0 || across[k] != across[k - 1]))
          found.triangles.push_back(across[k]);
    }
    found.first.push_back(static_cast<int>(found.triangles.size()));
    found.usable = true;
    return found;
  }

 private:
  struct Edge {
    std::uint32_t low = 0, high = 0;  // its two points
    int triangle = 0;
    auto operator<=>(const Edge&) const = default;
  };
  struct PointInCell {
    Cell cell;
    std::uint32_t point = 0;
    auto operator<=>(const PointInCell&) const = default;
  };

  // Numbers the points: vertices at the same place get the same number.
  bool weld() {
    const auto& positions = data_.positions;
    std::vector<std::uint32_t> order(positions.size());
    for (std::uint32_t v = 0; v < order.size(); ++v) {
      if (!finite(positions[v])) return false;
      order[v] = v;
    }
    auto before = [&positions](std::uint32_t a, std::uint32_t b) {
      const glm::vec3 &p = positions[a], &q = positions[b];
      return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : p.z < q.z;
    };
    std::sort(order.begin(), order.end(), before);
    pointOf_.assign(positions.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i > 0 && before(order[i - 1], order[i])) points_.push_back(positions[order[i]]);
      if (i == 0) points_.push_back(positions[order[i]]);
      pointOf_[order[i]] = static_cast<std::uint32_t>(points_.size() - 1);
    }
    return true;
  }

  static bool finite(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }

  bool nothingNearlyCoincides() {
    std::vector<PointInCell> cells;
    cells.reserve(points_.size());
    for (std::uint32_t i = 0; i < points_.size(); ++i) {
      PointInCell c{{}, i};
      if (!grid_.cellOf(points_[i].x, c.cell.x) || !grid_.cellOf(points_[i].y, c.cell.y) ||
          !grid_.cellOf(points_[i].z, c.cell.z))
        return false;
      cells.push_back(c);
    }
    std::sort(cells.begin(), cells.end());
    const float nearSquared = grid_.reach * grid_.reach;
    for (std::uint32_t i = 0; i < points_.size(); ++i) {
      const glm::vec3& p = points_[i];
      const bool alone = grid_.visitNear(p, cells, [&](const PointInCell& c) {
        if (c.point == i) return true;
        const glm::vec3 d = points_[c.point] - p;
        return glm::dot(d, d) >= nearSquared;
      });
      if (!alone) return false;
    }
    return true;
  }

  bool pairAlongEdges() {
    const std::size_t count = data_.triangleCount();
    std::vector<Edge> edges;
    edges.reserve(count * 3);
    for (std::size_t t = 0; t < count; ++t) {
      std::array<std::uint32_t, 3> p{};
      for (std::size_t k = 0; k < 3; ++k)
        p[k] = pointOf_[data_.indices[t * 3 + k]];
      if (p[0] == p[1] || p[1] == p[2] || p[2] == p[0]) return false;
      for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t a = p[k], b = p[(k + 1) % 3];
        edges.push_back({std::min(a, b), std::max(a, b), static_cast<int>(t)});
      }
    }
    std::sort(edges.begin(), edges.end());
    across_.assign(count, {-1, -1, -1});
    std::vector<std::uint8_t> filled(count, 0);
    for (std::size_t i = 0; i < edges.size();) {
      std::size_t j = i + 1;
      while (j < edges.size() && edges[j].low == edges[i].low && edges[j].high == edges[i].high)
        ++j;
      if (j - i > 2) return false;  // more than two along one edge: the engine's order counts
      if (j - i == 2) {
        const int a = edges[i].triangle, b = edges[i + 1].triangle;
        across_[static_cast<std::size_t>(a)][filled[static_cast<std::size_t>(a)]++] = b;
        across_[static_cast<std::size_t>(b)][filled[static_cast<std::size_t>(b)]++] = a;
      }
      i = j;
    }
    return true;
  }

  const MeshData& data_;
  CellGrid grid_;
  std::vector<glm::vec3> points_;           // each place a vertex lies, once
  std::vector<std::uint32_t> pointOf_;      // by vertex
  std::vector<std::array<int, 3>> across_;  // by triangle: the triangle across each edge, or -1
};

// Stands in for the surface's tree while the engine finds the inner edges: the engine asks for
// the triangles near each triangle in turn, and gets its neighbours from the table. Should the
// engine ask anything else, the answers stop and the table is not used.
class NeighbourTable final : public btBvhTriangleMeshShape {
 public:
  NeighbourTable(btStridingMeshInterface* triangles, const MeshSurface& surface,
                 const Neighbours& neighbours)
      : btBvhTriangleMeshShape(triangles, true, false),
        surface_(surface),
        neighbours_(neighbours) {}

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override {
    const int asked = next_++;
    if (lost_ || asked >= count() || !boundsOf(asked, aabbMin, aabbMax)) {
      lost_ = true;
      return;
    }
    const btVector3& scale = getMeshInterface()->getScaling();
    for (int i = neighbours_.first[static_cast<std::size_t>(asked)];
         i < neighbours_.first[static_cast<std::size_t>(asked) + 1]; ++i) {
      const int t = neighbours_.triangles[static_cast<std::size_t>(i)];
      btVector3 corners[3];
      for (int k = 0; k < 3; ++k) {
        const glm::vec3& p = positionOf(t, k);
        corners[k] = btVector3(p.x * scale.x(), p.y * scale.y(), p.z * scale.z());
      }
      callback->processTriangle(corners, 0, t);
    }
  }

  // Whether the engine asked about every triangle, once each, in order.
  bool answeredAll() const { return !lost_ && next_ == count(); }

 private:
  int count() const { return static_cast<int>(surface_.data.triangleCount()); }
  const glm::vec3& positionOf(int triangle, int k) const {
    return surface_.data.positions[static_cast<std::size_t>(
        surface_.indices[static_cast<std::size_t>(triangle) * 3 + static_cast<std::size_t>(k)])];
  }
  bool boundsOf(int triangle, const btVector3& low, const btVector3& high) const {
    const btVector3& scale = getMeshInterface()->getScaling();
    for (int axis = 0; axis < 3; ++axis) {
      float least = positionOf(triangle, 0)[axis] * scale[axis], most = least;
      for (int k = 1; k < 3; ++k) {
        const float v = positionOf(triangle, k)[axis] * scale[axis];
        least = std::min(least, v);
        most = std::max(most, v);
      }
      if (least != low[axis] || most != high[axis]) return false;
    }
    return true;
  }

  const MeshSurface& surface_;
  const Neighbours& neighbours_;
  mutable int next_ = 0;
  mutable bool lost_ = false;
};

// ---- The surface ----

void describeTriangles(MeshSurface& s) {
  s.indices.assign(s.data.indices.begin(), s.data.indices.end());
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(s.data.triangleCount());
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(s.data.positions.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.data.positions.data());
  part.m_vertexStride = sizeof(glm::vec3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  s.triangles = std::make_unique<btTriangleIndexVertexArray>();
  s.triangles->addIndexedMesh(part, PHY_INTEGER);
}

// The bounds the engine would find by walking every triangle: those of the corners in use.
void handBoundsOver(MeshSurface& s) {
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (int index : s.indices) {
    const glm::vec3& p = s.data.positions[static_cast<std::size_t>(index)];
    low.setMin(btVector3(p.x, p.y, p.z));
    high.setMax(btVector3(p.x, p.y, p.z));
  }
  s.triangles->setPremadeAabb(low, high);
}

bool findEdgesFromNeighbours(MeshSurface& s) {
  const float shareDistance = std::sqrt(s.edges.m_equalVertexThreshold);
  Neighbours neighbours = CoincidentCorners(s.data, shareDistance).find();
  if (!neighbours.usable) neighbours = SharedCorners(s.data, shareDistance).find();
  if (!neighbours.usable) return false;
  NeighbourTable table(s.triangles.get(), s, neighbours);
  btGenerateInternalEdgeInfo(&table, &s.edges);
  if (table.answeredAll()) return true;
  s.edges.clear();
  return false;
}

}  // namespace

std::unique_ptr<MeshSurface> buildMeshSurface(MeshData data, SurfaceBuild how,
                                              const SurfaceCache* cache) {
  if (data.triangleCount() == 0) return nullptr;
  auto s = std::make_unique<MeshSurface>();
  s->data = std::move(data);
  describeTriangles(*s);
  if (how == SurfaceBuild::EngineOnly) {
    s->shape = std::make_unique<btBvhTriangleMeshShape>(s->triangles.get(), true);
    btGenerateInternalEdgeInfo(s->shape.get(), &s->edges);
    return s;
  }
  handBoundsOver(*s);
  const bool kept = cache && s->data.triangleCount() >= SurfaceCache::kKeptFrom;
  if (kept && cache->restore(*s)) {
    s->fromCache = true;
    return s;
  }
  // The engine's own build, step by step, into a tree the cache can write out.
  s->shape = std::make_unique<btBvhTriangleMeshShape>(s->triangles.get(), true, false);
  auto buildTree = [&s] {
    auto tree = std::make_unique<SurfaceTree>();
    tree->build(s->triangles.get(), true, s->shape->getLocalAabbMin(), s->shape->getLocalAabbMax());
    s->tree = std::move(tree);
  };
  std::thread treeBuilder;
  if (kHasThreads && s->data.triangleCount() >= kTreeThreadFrom)
    treeBuilder = std::thread(buildTree);
  else
    buildTree();
  s->edgesFromNeighbours = findEdgesFromNeighbours(*s);
  if (treeBuilder.joinable()) treeBuilder.join();
  s->shape->setOptimizedBvh(s->tree.get());
  if (s->edgesFromNeighbours)
    s->shape->setTriangleInfoMap(&s->edges);
  else
    btGenerateInternalEdgeInfo(s->shape.get(), &s->edges);
  if (kept) cache->keep(*s);
  return s;
}

}  // namespace aloft
