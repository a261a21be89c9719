#pragma once
// A fingerprint of a run's state, to tell whether two runs of the same input stay the same: the
// pose and the velocities of every rigid body, in the order the world holds them, and every
// progress key. Two runs that differ in one bit of any of these differ here.

#include <cstdint>

namespace aloft {

class World;

std::uint64_t stateHash(World& world);

}  // namespace aloft
