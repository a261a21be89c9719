// Counts every heap allocation of the benchmark process. Everything goes through these C
// functions, the engine's and the libraries' included, so counting them catches what a count of
// operator new would miss.

#include "allocation_count.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

std::atomic<long> allocations{0};
thread_local long threadAllocations = 0;

void count() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  ++threadAllocations;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  count();
  return __libc_malloc(size);
}

void* calloc(std::size_t count_, std::size_t size) {
  count();
  return __libc_calloc(count_, size);
}

void* realloc(void* block, std::size_t size) {
  count();  // may move the block: counted like a new one
  return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  count();
  void* block = __libc_memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}

}  // extern "C"

namespace aloft::bench {

long allocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

long threadAllocationCount() {
  return threadAllocations;
}

}  // namespace aloft::bench
