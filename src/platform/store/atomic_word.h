#pragma once
// Word-sized loads and stores of memory that two threads share without a lock (the mapped pending
// writes), atomic and relaxed. The compiler's built-ins work in every standard library the game
// builds with, also those without std::atomic_ref.

#include <cstdint>

namespace aloft {

inline void storeWordRelaxed(std::uint64_t* at, std::uint64_t value) {
  __atomic_store_n(at, value, __ATOMIC_RELAXED);
}

inline std::uint64_t loadWordRelaxed(const std::uint64_t* at) {
  return __atomic_load_n(at, __ATOMIC_RELAXED);
}

}  // namespace aloft
