#pragma once
// Decides how many fixed physics steps a frame runs, from the game time the frame adds alone.
// Game time is banked until it holds a whole step; a frame never runs more than maxSteps, and the
// time beyond that is dropped, so a slow machine never falls further and further behind.

namespace aloft {

class StepPlanner {
 public:
  static constexpr double kStep = 0.02;  // seconds of game time per physics step
  static constexpr int kMaxSteps = 20;   // per frame

  int plan(double gameFrameTime);
  double banked() const { return banked_; }
  void reset() { banked_ = 0.0; }

 private:
  double banked_ = 0.0;  // seconds of game time not yet stepped
};

}  // namespace aloft
