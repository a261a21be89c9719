/*
 * Saves a surface's collision tree and inner edges under a key made from their inputs, and puts
 * them back in a later run. keep lays out the magic, format, key, triangle and vertex counts,
 * tree, edges and a closing digest; restore takes them back in that order once the digest agrees,
 * so the two must change together. Both work the key out from the surface, so its positions,
 * indices and edge thresholds must be final before either is called.
 */
#include "platform/physics/surface_cache.h"

#include <LinearMath/btScalar.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/physics/mesh_surface.h"
#include "platform/physics/surface_tree.h"

namespace aloft {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'A', 'L', 'S', 'U', 'R', 'F', 'C', '1'};
constexpr std::uint32_t kFormat = 2;

// A 64-bit digest, eight bytes at a time: a cache key and a check against damage, not a seal
// (the checks on the tree's indices keep a made-up file from sending the engine astray).
class Digest {
 public:
  // The last 0 to 7 bytes are mixed in with the size, so even an empty block changes the state.
  // For 10 bytes, one word is mixed, then a tail holding 10 followed by the last two bytes.
  // Splitting a block over two calls gives another digest, so keep and restore each add the body
  // in one call.
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      mix(word);
    }
    std::uint64_t tail = size;
    for (; i < size; ++i)
      tail = (tail << 8) | bytes[i];
    mix(tail);
  }
  template <class T>
  void addValue(const T& value) {
    add(&value, sizeof value);
  }
  // Finishes a copy of the state, so more can still be added afterwards.
  std::uint64_t value() const {
    std::uint64_t h = state_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
  }

 private:
  void mix(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x9e3779b97f4a7c15ULL;
    state_ ^= state_ >> 29;
  }
  std::uint64_t state_ = 0x243f6a8885a308d3ULL;
};

template <class T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::uint64_t keyOf(const MeshSurface& s) {
  Digest d;
  d.add(kMagic, sizeof kMagic);
  d.addValue(kFormat);
  d.addValue(static_cast<std::int32_t>(BT_BULLET_VERSION));
  d.addValue(static_cast<std::uint64_t>(sizeof(btQuantizedBvhNode)));
  d.add(s.data.positions.data(), s.data.positions.size() * sizeof(glm::vec3));
  d.add(s.indices.data(), s.indices.size() * sizeof(int));
  // The thresholds decide which edges are found, so a change to one must lead to another file.
  d.addValue(s.edges.m_convexEpsilon);
  d.addValue(s.edges.m_planarEpsilon);
  d.addValue(s.edges.m_equalVertexThreshold);
  d.addValue(s.edges.m_edgeDistanceThreshold);
  d.addValue(s.edges.m_maxEdgeAngleThreshold);
  d.addValue(s.edges.m_zeroAreaThreshold);
  return d.value();
}

// Opening at the end lets tellg give the size. An empty file counts as read, and restore then
// refuses it for its length.
bool readWhole(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) return false;
  bytes.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(bytes.data(), size));
}

}  // namespace

fs::path SurfaceCache::fileFor(const MeshSurface& s) const {
  return fileFor(keyOf(s));
}

fs::path SurfaceCache::fileFor(std::uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.surface", static_cast<unsigned long long>(key));
  return folder_ / name;
}

bool SurfaceCache::restore(MeshSurface& s) const {
  std::string bytes;
  const std::uint64_t wanted = folder_.empty() ? 0 : keyOf(s);
  if (folder_.empty() || !readWhole(fileFor(wanted), bytes)) return false;
  // The file's last eight bytes are the digest of all before them.
  if (bytes.size() < sizeof kMagic + 8) return false;
  const std::string_view body(bytes.data(), bytes.size() - 8);
  std::uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body.size(), 8);
  Digest check;
  check.add(body.data(), body.size());
  if (check.value() != stored || body.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0)
    return false;
  ByteReader in(body.substr(sizeof kMagic));
  std::uint32_t format = 0;
  std::uint64_t key = 0;
  std::int32_t triangles = 0, vertices = 0;
  // The key is compared inside the file too, so a copy renamed to another key is refused.
  if (!in.get(format) || format != kFormat || !in.get(key) || key != wanted || !in.get(triangles) ||
      triangles != static_cast<std::int32_t>(s.data.triangleCount()) || !in.get(vertices) ||
      vertices != static_cast<std::int32_t>(s.data.positions.size()))
    return false;
  // The tree is read into a local that is dropped on failure; the edges are read in place, so they
  // have to be cleared.
  auto tree = std::make_unique<SurfaceTree>();
  if (!tree->readFrom(in, triangles) || !s.edges.readFrom(in) || !in.empty()) {
    s.edges.clear();
    return false;
  }
  s.tree = std::move(tree);
  // The false stops Bullet from building a tree itself. The shape borrows the tree and edges by
  // pointer, so both must outlive it and s.edges must stay where it is.
  s.shape = std::make_unique<btBvhTriangleMeshShape>(s.triangles.get(), true, false);
  s.shape->setOptimizedBvh(s.tree.get());
  s.shape->setTriangleInfoMap(&s.edges);
  return true;
}

bool SurfaceCache::keep(const MeshSurface& s) const {
  const auto* tree = dynamic_cast<const SurfaceTree*>(s.tree.get());
  if (folder_.empty() || !tree) return false;
  const std::uint64_t key = keyOf(s);
  std::string bytes(kMagic, sizeof kMagic);
  put(bytes, kFormat);
  put(bytes, key);
  put(bytes, static_cast<std::int32_t>(s.data.triangleCount()));
  put(bytes, static_cast<std::int32_t>(s.data.positions.size()));
  tree->writeTo(bytes);
  s.edges.writeTo(bytes);
  Digest check;
  check.add(bytes.data(), bytes.size());
  put(bytes, check.value());

  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path file = fileFor(key);
  fs::path staged = file;
  staged += "." + std::to_string(::getpid()) + ".partial";
  {
    // If the folder could not be made, the stream fails to open and the flush below reports it.
    // The block closes the stream before the rename.
    std::ofstream out(staged, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      fs::remove(staged, ec);
      return false;
    }
  }
  fs::rename(staged, file, ec);
  if (!ec) return true;
  fs::remove(staged, ec);
  return false;
}

}  // namespace aloft
