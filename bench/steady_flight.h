#pragma once
// Frames of a level in steady flight: past its intro, take-off and climb, one program step a
// benchmark iteration, with the calling thread's heap allocations per frame as a counter.

#include <benchmark/benchmark.h>

namespace aloft {
class Program;
}

namespace aloft::bench {

// Flies on past the intro, the take-off and the climb of a level the autopilot flies.
void flyPastTheTakeOff(Program& program);
// Steps `program` once an iteration and counts "allocs_per_frame".
void measureSteadyFrames(benchmark::State& state, Program& program);

}  // namespace aloft::bench
