/*
 * Turns the physics engine's quantized tree and edge map into a flat run of bytes and back. Each
 * writeTo fixes the order in which its readFrom takes the values, so the two must change together.
 * Reading checks counts against the bytes left before making room, and indices as they arrive.
 * Both readers fill their object in place, so after a false the object may be half filled and must
 * be dropped or cleared.
 */
#include "platform/physics/surface_tree.h"

#include <algorithm>
#include <cstring>

namespace aloft {

namespace {

template <class T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// All four floats go out, the unused fourth included, because getVector takes four and refuses one
// that is not finite.
void putVector(std::string& out, const btVector3& v) {
  for (int i = 0; i < 4; ++i)
    put(out, v.m_floats[i]);
}

// A node takes 6 × 2 + 4 = 16 bytes and a subtree header 20. Reading divides the bytes left by
// these, so with 160 left a count of 11 nodes is refused before the array is resized.
constexpr std::size_t kNodeBytes = 6 * sizeof(unsigned short) + sizeof(std::int32_t);
constexpr std::size_t kHeaderBytes = kNodeBytes + sizeof(std::int32_t);

void putNode(std::string& out, const btQuantizedBvhNode& n) {
  for (unsigned short v : n.m_quantizedAabbMin)
    put(out, v);
  for (unsigned short v : n.m_quantizedAabbMax)
    put(out, v);
  // This one number has two meanings: zero or more is a leaf's part and triangle, below zero an
  // inner node's escape, negated.
  put(out, static_cast<std::int32_t>(n.m_escapeIndexOrTriangleIndex));
}

bool getNode(ByteReader& in, btQuantizedBvhNode& n) {
  for (unsigned short& v : n.m_quantizedAabbMin)
    if (!in.get(v)) return false;
  for (unsigned short& v : n.m_quantizedAabbMax)
    if (!in.get(v)) return false;
  std::int32_t value = 0;
  if (!in.get(value)) return false;
  n.m_escapeIndexOrTriangleIndex = value;
  return true;
}

// A leaf names a triangle of the surface's one part; an inner node's escape stays in the tree.
bool nodeFits(const btQuantizedBvhNode& n, int index, int nodeCount, int triangleCount) {
  if (n.isLeafNode()) return n.getPartId() == 0 && n.getTriangleIndex() < triangleCount;
  // The escape is how many nodes to skip when a box is missed. In a tree of 10, node 3 may skip 1
  // to 7; 7 lands just past the end and finishes the walk, while 0 would stay on the node forever.
  const int escape = n.getEscapeIndex();
  return escape >= 1 && escape <= nodeCount - index;
}

}  // namespace

void SurfaceTree::writeTo(std::string& out) const {
  putVector(out, m_bvhAabbMin);
  putVector(out, m_bvhAabbMax);
  putVector(out, m_bvhQuantization);
  put(out, static_cast<std::int32_t>(m_curNodeIndex));
  put(out, static_cast<std::int32_t>(m_traversalMode));
  put(out, static_cast<std::int32_t>(m_subtreeHeaderCount));
  for (const QuantizedNodeArray* nodes : {&m_quantizedContiguousNodes, &m_quantizedLeafNodes}) {
    put(out, static_cast<std::int32_t>(nodes->size()));
    for (int i = 0; i < nodes->size(); ++i)
      putNode(out, (*nodes)[i]);
  }
  put(out, static_cast<std::int32_t>(m_SubtreeHeaders.size()));
  for (int i = 0; i < m_SubtreeHeaders.size(); ++i) {
    const btBvhSubtreeInfo& h = m_SubtreeHeaders[i];
    for (unsigned short v : h.m_quantizedAabbMin)
      put(out, v);
    for (unsigned short v : h.m_quantizedAabbMax)
      put(out, v);
    put(out, static_cast<std::int32_t>(h.m_rootNodeIndex));
    put(out, static_cast<std::int32_t>(h.m_subtreeSize));
  }
}

// Members are overwritten as the bytes are read, so this is meant for a fresh tree that the caller
// throws away on false.
bool SurfaceTree::readFrom(ByteReader& in, int triangleCount) {
  std::int32_t nodeIndex = 0, mode = 0, headerCount = 0;
  if (!in.getVector(m_bvhAabbMin) || !in.getVector(m_bvhAabbMax) ||
      !in.getVector(m_bvhQuantization) || !in.get(nodeIndex) || !in.get(mode) ||
      !in.get(headerCount))
    return false;
  // The walk that follows escapes only: the others step to children without them.
  if (mode != TRAVERSAL_STACKLESS) return false;
  int count = 0;
  if (!in.getCount(count, kNodeBytes) || nodeIndex < 0 || nodeIndex > count) return false;
  m_useQuantization = true;
  m_curNodeIndex = nodeIndex;
  m_traversalMode = static_cast<btTraversalMode>(mode);
  m_quantizedContiguousNodes.resize(count);
  // Escapes are held to nodeIndex, the nodes in use, which may be fewer than the array holds. An
  // entry at or beyond it passes only as a leaf.
  for (int i = 0; i < count; ++i)
    if (!getNode(in, m_quantizedContiguousNodes[i]) ||
        !nodeFits(m_quantizedContiguousNodes[i], i, nodeIndex, triangleCount))
      return false;
  if (!in.getCount(count, kNodeBytes)) return false;
  m_quantizedLeafNodes.resize(count);
  for (int i = 0; i < count; ++i)
    if (!getNode(in, m_quantizedLeafNodes[i]) ||
        !nodeFits(m_quantizedLeafNodes[i], 0, 1, triangleCount))
      return false;
  if (!in.getCount(count, kHeaderBytes) || headerCount < 0 || headerCount > count) return false;
  // The loop below never sets the padding, so new headers are copied from a zeroed one to leave no
  // byte undefined.
  btBvhSubtreeInfo blank;
  for (int k = 0; k < 3; ++k) {
    blank.m_quantizedAabbMin[k] = blank.m_quantizedAabbMax[k] = 0;
    blank.m_padding[k] = 0;
  }
  blank.m_rootNodeIndex = blank.m_subtreeSize = 0;
  m_SubtreeHeaders.resize(count, blank);
  for (int i = 0; i < count; ++i) {
    btBvhSubtreeInfo& h = m_SubtreeHeaders[i];
    std::int32_t root = 0, size = 0;
    for (unsigned short& v : h.m_quantizedAabbMin)
      if (!in.get(v)) return false;
    for (unsigned short& v : h.m_quantizedAabbMax)
      if (!in.get(v)) return false;
    // With 10 nodes in use, a subtree rooted at 6 may have 4 nodes but not 5. Subtracting the
    // root, already known not to be negative, avoids the overflow that root + size could cause.
    if (!in.get(root) || !in.get(size) || root < 0 || size < 1 || size > nodeIndex - root)
      return false;
    h.m_rootNodeIndex = root;
    h.m_subtreeSize = size;
  }
  m_subtreeHeaderCount = headerCount;
  return true;
}

// ---- The inner edges ----

void SurfaceEdges::writeTo(std::string& out) const {
  put(out, static_cast<std::int32_t>(m_valueArray.size()));
  put(out, static_cast<std::int32_t>(m_valueArray.capacity()));
  // Entries keep their order because the two tables below refer to them by position.
  for (int i = 0; i < m_valueArray.size(); ++i) {
    const btTriangleInfo& info = m_valueArray[i];
    put(out, static_cast<std::int32_t>(m_keyArray[i].getUid1()));
    put(out, static_cast<std::int32_t>(info.m_flags));
    put(out, info.m_edgeV0V1Angle);
    put(out, info.m_edgeV1V2Angle);
    put(out, info.m_edgeV2V0Angle);
  }
  for (const btAlignedObjectArray<int>* table : {&m_hashTable, &m_next}) {
    put(out, static_cast<std::int32_t>(table->size()));
    for (int i = 0; i < table->size(); ++i)
      put(out, static_cast<std::int32_t>((*table)[i]));
  }
}

bool SurfaceEdges::readFrom(ByteReader& in) {
  // For 5 entries the capacity may be 8, but not 16, which is over twice the count, nor 6, which
  // is no power of two. An empty map may have 0 or 1.
  std::int32_t count = 0, capacity = 0;
  if (!in.get(count) || !in.get(capacity) || count < 0 || capacity < count) return false;
  if (static_cast<std::size_t>(count) > in.left() / (5 * sizeof(std::int32_t))) return false;
  // Look-ups mask the key's hash with the capacity less one: a power of two, as the engine grows
  // it, doubling.
  if (capacity > std::max(1, 2 * count) || (capacity & (capacity - 1)) != 0) return false;
  // Clearing first frees the old storage, so the reserve gives exactly the stored capacity, which
  // the look-up mask depends on. The pushes below stay within it and never grow the arrays.
  clear();
  m_valueArray.reserve(capacity);
  m_keyArray.reserve(capacity);
  for (int i = 0; i < count; ++i) {
    std::int32_t key = 0, flags = 0;
    btTriangleInfo info;
    if (!in.get(key) || !in.get(flags) || !in.get(info.m_edgeV0V1Angle) ||
        !in.get(info.m_edgeV1V2Angle) || !in.get(info.m_edgeV2V0Angle))
      return false;
    info.m_flags = flags;
    m_keyArray.push_back(btHashInt(key));
    m_valueArray.push_back(info);
  }
  // Buckets name an entry or none; each chain steps only to earlier entries, so it ends.
  for (btAlignedObjectArray<int>* table : {&m_hashTable, &m_next}) {
    int size = 0;
    if (!in.getCount(size, sizeof(std::int32_t)) || size != capacity) return false;
    table->resize(size);
    // In m_next, entry 4 may lead to 0 through 3 or to -1, the end of the chain, but not to itself
    // or a later entry.
    for (int i = 0; i < size; ++i) {
      std::int32_t v = 0;
      if (!in.get(v) || v < -1 || v >= count || (table == &m_next && v >= i)) return false;
      (*table)[i] = v;
    }
  }
  return true;
}

}  // namespace aloft
