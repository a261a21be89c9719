#pragma once
// Decides how many fixed physics steps a frame runs, from the game time the frame adds alone.
// Game time is banked until it holds a whole step; a frame never runs more than kMaxSteps, and
// the time beyond that is dropped, so a slow machine never falls further and further behind.
// What stays banked, as a share of a step, is how far the frame lies between the last two steps:
// the renderer blends the poses of those two steps by it, so motion is smooth at any display rate.

#include "platform/core/time.h"

namespace aloft {

struct StepPlan {
  int steps = 0;          // fixed steps to run this frame
  double fraction = 0.0;  // 0..1: the frame's place between the last step and the next
};

class StepPlanner {
 public:
  static constexpr int kMaxSteps = 20;  // per frame

  StepPlan plan(double gameFrameTime);
  double banked() const { return banked_; }
  void reset() { banked_ = 0.0; }

 private:
  double banked_ = 0.0;  // seconds of game time not yet stepped
};

}  // namespace aloft
