/*
 * Condenses the world's state into one 64-bit number: each public function feeds a fresh
 * Fingerprint through addBodies, addStore or both, then reads value(). Every byte is mixed into
 * the running hash, so the order of feeding counts, and changing the fields or their order changes
 * the results.
 */
#include "app/state_hash.h"

#include <cstring>
#include <string_view>

#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/store.h"

namespace aloft {

namespace {

// FNV-1a, 64 bits, over the bytes of each value fed in.
class Fingerprint {
 public:
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
      hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  void add(std::string_view text) {
    add(text.data(), text.size());
    add("", 1);  // the end of the text, so "ab"+"c" and "a"+"bc" differ
  }
  template <class V>
  void addFloats(const V& v, int count) {
    for (int i = 0; i < count; ++i) {
      // The raw bits are hashed, so 0.0f and -0.0f differ here although they compare equal.
      const float f = v[i];
      add(&f, sizeof f);
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

void addBodies(World& world, Fingerprint& print) {
  // The bodies the physics keeps, in its order: the same from run to run of the same scene.
  if (const Physics* physics = world.findService<Physics>()) {
    for (std::size_t i = 0; i < physics->bodyCount(); ++i) {
      const Rigidbody& body = physics->body(i);
      const glm::quat r = body.rotation();
      print.addFloats(body.position(), 3);
      // Naming the components fixes their order as x, y, z, w, whatever layout GLM is configured
      // for.
      print.addFloats(glm::vec4(r.x, r.y, r.z, r.w), 4);
      print.addFloats(body.velocity(), 3);
      print.addFloats(body.angularVelocity(), 3);
    }
  }
}

void addStore(World& world, Fingerprint& print) {
  // Entries count in the order the store iterates them; an integer adds its four bytes, a string
  // its text and terminator.
  for (const auto& [key, value] : world.store().entries()) {
    print.add(key);
    if (const auto* i = std::get_if<std::int32_t>(&value))
      print.add(i, sizeof *i);
    else
      print.add(std::get<std::string>(value));
  }
}

}  // namespace

std::uint64_t stateHash(World& world) {
  Fingerprint print;
  addBodies(world, print);
  addStore(world, print);
  return print.value();
}

std::uint64_t storeHash(World& world) {
  Fingerprint print;
  addStore(world, print);
  return print.value();
}

StateParts stateParts(World& world) {
  StateParts parts;
  parts.whole = stateHash(world);
  // Each part starts from the initial hash value, so `store` equals storeHash() and `whole` can't
  // be computed from the two. Without physics, `bodies` keeps that initial value and bodyCount
  // stays 0.
  Fingerprint bodies, store;
  addBodies(world, bodies);
  addStore(world, store);
  parts.bodies = bodies.value();
  parts.store = store.value();
  if (const Physics* physics = world.findService<Physics>())
    parts.bodyCount = static_cast<int>(physics->bodyCount());
  return parts;
}

}  // namespace aloft
