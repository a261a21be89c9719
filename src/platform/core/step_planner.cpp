#include "platform/core/step_planner.h"

#include <algorithm>
#include <cmath>

namespace aloft {

int StepPlanner::plan(double gameFrameTime) {
  // Sums of frame times carry rounding error; a step that is short by less than this still runs.
  constexpr double kSlack = 1e-9;
  banked_ += std::max(0.0, gameFrameTime);
  int steps = static_cast<int>(std::floor((banked_ + kSlack) / kStep));
  if (steps > kMaxSteps) {
    steps = kMaxSteps;
    banked_ = 0.0;
    return steps;
  }
  banked_ = std::max(0.0, banked_ - steps * kStep);
  return steps;
}

}  // namespace aloft
