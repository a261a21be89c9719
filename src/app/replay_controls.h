#pragma once
// The controls of a replay watched in the window: pause, a speed from 0.25x to 4x, and taking
// control (the player flies on from where the replay is) or stopping. Each window frame plays as
// many recorded frames as the speed has banked, so a replay stays the recording at any speed:
// 2x plays two recorded frames a window frame, 0.25x one every fourth, a pause none.

#include <array>
#include <string>

namespace aloft {

enum class ReplayKey { Pause, Slower, Faster, TakeControl, Stop };

class ReplayControls {
 public:
  static constexpr std::array<double, 5> kSpeeds{0.25, 0.5, 1.0, 2.0, 4.0};

  void press(ReplayKey key);
  // The recorded frames to play in this window frame.
  int framesToPlay();

  bool paused() const { return paused_; }
  double speed() const { return kSpeeds[speed_]; }
  bool takeControl() const { return takeControl_; }
  bool stop() const { return stop_; }
  // The line the window shows while a replay plays.
  std::string caption() const;

 private:
  std::size_t speed_ = 2;  // 1x
  bool paused_ = false;
  bool takeControl_ = false;
  bool stop_ = false;
  double banked_ = 0.0;  // recorded frames owed
};

}  // namespace aloft
