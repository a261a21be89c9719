#pragma once
// The world's clocks. The front-end hands in the real frame time; nothing here reads a clock.
//   game frame time = min(real frame time, kMaxFrameTime) * timeScale
//   game clock      = sum of game frame times; real clock = sum of real frame times
// During a physics step, deltaTime() reads the step length.

#include <cstdint>

#include "platform/core/assertion.h"

namespace aloft {

class Time {
 public:
  static constexpr double kMaxFrameTime = 1.0 / 3.0;  // seconds
  static constexpr double kFixedStep = 0.02;          // seconds of game time

  double timeScale() const { return timeScale_; }
  // Set by GameSpeed (game_speed.h), the scale's one owner; tests set it to stage a speed.
  void setTimeScale(double scale) {
    ALOFT_ASSERT(scale >= 0.0, "a time scale is never negative");
    timeScale_ = scale < 0.0 ? 0.0 : scale;
  }

  double deltaTime() const { return inStep_ ? kFixedStep : deltaTime_; }  // game seconds
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }         // real seconds
  double fixedDeltaTime() const { return kFixedStep; }
  double time() const { return time_; }          // game clock, seconds
  double realTime() const { return realTime_; }  // real clock, seconds since start
  std::uint64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inStep_; }

  void beginFrame(double realFrameTime);
  // A replay's clocks start where its recording's did, so that every wait falls due on the same
  // frame (clocks of different sizes round their sums differently).
  void startAt(double gameClock, double realClock) {
    time_ = gameClock;
    realTime_ = realClock;
  }
  void setInPhysicsStep(bool on) { inStep_ = on; }

 private:
  double timeScale_ = 1.0;
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double time_ = 0.0;
  double realTime_ = 0.0;
  std::uint64_t frameCount_ = 0;
  bool inStep_ = false;
};

}  // namespace aloft
