// Counts every heap allocation of the benchmark process. Everything goes through malloc, the
// engine's and the libraries' included, so counting it catches what a count of operator new
// would miss.

#include "allocation_count.h"

#include <atomic>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t);

namespace {
std::atomic<long> mallocs{0};
}

extern "C" void* malloc(std::size_t size) {
  mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

namespace aloft::bench {

long allocationCount() {
  return mallocs.load(std::memory_order_relaxed);
}

}  // namespace aloft::bench
