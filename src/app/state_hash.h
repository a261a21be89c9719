#pragma once
// A fingerprint of a run's state, to tell whether two runs of the same input stay the same: the
// pose and the velocities of every rigid body, in the order the world holds them, and every
// progress key. Two runs that differ in one bit of any of these differ here.

#include <cstdint>

namespace aloft {

class World;

std::uint64_t stateHash(World& world);

// The same hash with its parts, to say what differs when two runs part.
struct StateParts {
  std::uint64_t whole = 0;   // stateHash
  std::uint64_t bodies = 0;  // the bodies alone
  std::uint64_t store = 0;   // the progress store alone
  int bodyCount = 0;
};
StateParts stateParts(World& world);
// The progress store's part alone (cheap: a few keys).
std::uint64_t storeHash(World& world);

}  // namespace aloft
