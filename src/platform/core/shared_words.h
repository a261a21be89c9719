#pragma once
// Relaxed atomic loads and stores of plain 64-bit words in memory that threads share, such as a
// mapped file: what std::atomic_ref does, in a form every C++ library this game builds with has.

#include <cstdint>

namespace aloft {

inline void storeSharedWord(std::uint64_t* at, std::uint64_t word) {
  __atomic_store_n(at, word, __ATOMIC_RELAXED);
}

inline std::uint64_t loadSharedWord(const std::uint64_t* at) {
  return __atomic_load_n(at, __ATOMIC_RELAXED);
}

}  // namespace aloft
