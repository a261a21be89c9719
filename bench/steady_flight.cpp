/*
 * Both helpers step an already started Program; the warm-up must run first, or take-off frames
 * enter the measured average.
 */
#include "steady_flight.h"

#include "allocation_count.h"
#include "app/program.h"

namespace aloft::bench {

void flyPastTheTakeOff(Program& program) {
  for (int frame = 0; frame < 25 * 60; ++frame)
    program.step();
}

void measureSteadyFrames(benchmark::State& state, Program& program) {
  const long before = threadAllocationCount();
  long frames = 0;
  for (auto _ : state) {
    program.step();
    ++frames;
  }
  // The casts keep the fraction: 30 allocations over 600 frames give 0.05, not 0.
  state.counters["allocs_per_frame"] =
      static_cast<double>(threadAllocationCount() - before) / static_cast<double>(frames);
}

}  // namespace aloft::bench
