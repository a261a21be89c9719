#pragma once
// A surface's triangle tree and its map of inner edges as the physics engine builds them, written
// out as bytes and read back the same: the surface cache's copies. Reading checks that every node
// and subtree points inside the tree and every leaf at a triangle of the surface, and that the
// edge map's chains stay inside it and only ever lead back to earlier entries (so every look-up
// ends), so no file sends the engine outside its arrays. Physics sources and their tests only.

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace aloft {

// Reads fixed-size values in the order they were written; once short, every read fails.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  template <class T>
  bool get(T& value) {
    if (bytes_.size() < sizeof value) return false;
    std::memcpy(&value, bytes_.data(), sizeof value);
    bytes_.remove_prefix(sizeof value);
    return true;
  }
  bool getVector(btVector3& v) {
    for (int i = 0; i < 4; ++i)
      if (!get(v.m_floats[i]) || !std::isfinite(v.m_floats[i])) return false;
    return true;
  }
  // A count of entries of `size` bytes each that the bytes left can hold.
  bool getCount(int& count, std::size_t size) {
    std::int32_t n = 0;
    if (!get(n) || n < 0 || static_cast<std::size_t>(n) > bytes_.size() / size) return false;
    count = n;
    return true;
  }
  bool empty() const { return bytes_.empty(); }
  std::size_t left() const { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

class SurfaceTree final : public btOptimizedBvh {
 public:
  void writeTo(std::string& out) const;
  // False when the bytes do not hold a tree over `triangleCount` triangles.
  bool readFrom(ByteReader& in, int triangleCount);
};

// The map is read back with its table as the engine left it (the same capacity, buckets and
// chains), not built again entry by entry, which took longer than reading the whole tree.
class SurfaceEdges final : public btTriangleInfoMap {
 public:
  void writeTo(std::string& out) const;
  bool readFrom(ByteReader& in);
};

}  // namespace aloft
