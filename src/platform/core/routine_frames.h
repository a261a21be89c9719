#pragma once
// Memory for the frames of timed routines. A routine started in flight (the short timer behind a
// pickup's effect) takes the block a finished routine of the same size gave back, instead of
// asking the heap each time. Blocks are kept per thread in free lists by size class; a frame
// larger than the largest class comes from the heap.

#include <cstddef>

namespace aloft::routine_frames {

inline constexpr std::size_t kGranule = 64;    // bytes: a size class covers this many
inline constexpr std::size_t kLargest = 4096;  // bytes: larger frames are not pooled
#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every frame lives and dies on the heap, so a use after free is seen.
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif

void* allocate(std::size_t bytes);
void release(void* frame, std::size_t bytes) noexcept;
// Keeps at least `count` free blocks for frames of `bytes` on this thread, so the first routines
// of that size started in flight find them (a scene's scheduler stocks them while it is built).
void stock(std::size_t bytes, std::size_t count);

}  // namespace aloft::routine_frames
