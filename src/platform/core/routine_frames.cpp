#include "platform/core/routine_frames.h"

#include <array>
#include <new>
#include <utility>

namespace aloft::routine_frames {

namespace {

constexpr std::size_t kClasses = kLargest / kGranule;

struct FreeBlock {
  FreeBlock* next;
};

// Set once the thread's pool is gone: frames that outlive it (a routine owned by a world that
// is destroyed later at exit) go straight back to the heap.
thread_local bool poolGone = false;

// The free lists of one thread; their blocks go back to the heap when the thread ends.
struct Pool {
  std::array<FreeBlock*, kClasses> free{};
  std::array<std::size_t, kClasses> freeCount{};

  ~Pool() {
    poolGone = true;
    for (FreeBlock*& head : free)
      while (head)
        ::operator delete(std::exchange(head, head->next));
  }
};

thread_local Pool pool;

std::size_t classOf(std::size_t bytes) {
  return (bytes + kGranule - 1) / kGranule - 1;
}

// Whether a frame of `bytes` goes through the pool on this thread now.
bool pooled(std::size_t bytes) {
  return kPooled && bytes > 0 && bytes <= kLargest && !poolGone;
}

}  // namespace

void* allocate(std::size_t bytes) {
  if (!pooled(bytes)) return ::operator new(bytes);
  const std::size_t c = classOf(bytes);
  if (FreeBlock* block = pool.free[c]) {
    pool.free[c] = block->next;
    --pool.freeCount[c];
    return block;
  }
  return ::operator new((c + 1) * kGranule);
}

void release(void* frame, std::size_t bytes) noexcept {
  if (!pooled(bytes)) {
    ::operator delete(frame);
    return;
  }
  const std::size_t c = classOf(bytes);
  pool.free[c] = new (frame) FreeBlock{pool.free[c]};
  ++pool.freeCount[c];
}

void stock(std::size_t bytes, std::size_t count) {
  if (!pooled(bytes)) return;
  const std::size_t c = classOf(bytes);
  while (pool.freeCount[c] < count)
    release(::operator new((c + 1) * kGranule), bytes);
}

}  // namespace aloft::routine_frames
