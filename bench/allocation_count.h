#pragma once
// Heap allocations made by the whole process so far (every malloc, the libraries' included).

namespace aloft::bench {

long allocationCount();

}  // namespace aloft::bench
