#pragma once
// Heap allocations made so far: by the whole process, and by the calling thread (every malloc,
// calloc, realloc and aligned allocation, the libraries' included).

namespace aloft::bench {

long allocationCount();
long threadAllocationCount();

}  // namespace aloft::bench
