#include "platform/core/step_planner.h"

#include <algorithm>
#include <cmath>

namespace aloft {

StepPlan StepPlanner::plan(double gameFrameTime) {
  // Sums of frame times carry rounding error; a step that is short by less than this still runs.
  constexpr double kSlack = 1e-9;
  constexpr double kStep = Time::kFixedStep;
  banked_ += std::max(0.0, gameFrameTime);
  StepPlan plan;
  plan.steps = static_cast<int>(std::floor((banked_ + kSlack) / kStep));
  if (plan.steps > kMaxSteps) {
    plan.steps = kMaxSteps;
    banked_ = 0.0;
    return plan;
  }
  banked_ = std::max(0.0, banked_ - plan.steps * kStep);
  plan.fraction = std::clamp(banked_ / kStep, 0.0, 1.0);
  return plan;
}

}  // namespace aloft
