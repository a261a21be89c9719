#pragma once
// The controls of a replay watched in the window: pause, a speed from 0.25x to 4x, moving to any
// moment of it (5 s back or on, a frame back or on, its start, a place on the time line), the
// free camera, and taking control (the player flies on from where the replay is) or stopping.
// Each window frame plays as many recorded frames as the speed has banked, so a replay stays the
// recording at any speed: 2x plays two recorded frames a window frame, 0.25x one every fourth, a
// pause none. A move is asked for here and made by the program, which plays the recording up to
// that frame (from its start, when it lies behind).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "app/replay_timeline.h"

namespace aloft {

enum class ReplayKey {
  Pause,
  Slower,
  Faster,
  JumpBack,     // 5 s back
  JumpOn,       // 5 s on
  FrameBack,    // one recorded frame back, paused
  FrameOn,      // one recorded frame on, paused
  ToStart,      // the replay's first moment
  Camera,       // the follow camera or the free one
  TakeControl,  // the player flies on from here
  Stop,
};

class ReplayControls {
 public:
  static constexpr std::array<double, 5> kSpeeds{0.25, 0.5, 1.0, 2.0, 4.0};
  static constexpr double kJumpSeconds = 5.0;

  ReplayControls() = default;
  explicit ReplayControls(ReplayTimeline timeline) : timeline_(std::move(timeline)) {}

  void press(ReplayKey key);
  // The place on the time line the pointer holds: 0 its start, 1 its end.
  void moveToShare(float share);
  // Where the replay is now: the recorded frames played (the program says so every window frame).
  void playedTo(std::size_t frames) { played_ = frames; }
  // The recorded frames the replay should have played before this window frame, when a move was
  // asked for since the last call. Never past the last frame, so a move never ends the replay.
  std::optional<std::size_t> takeMove() { return std::exchange(move_, std::nullopt); }
  // The recorded frames to play in this window frame.
  int framesToPlay();

  bool paused() const { return paused_; }
  double speed() const { return kSpeeds[speed_]; }
  bool freeCamera() const { return freeCamera_; }
  void setFreeCamera(bool on) { freeCamera_ = on; }
  bool takeControl() const { return takeControl_; }
  bool stop() const { return stop_; }
  const ReplayTimeline& timeline() const { return timeline_; }
  // The share of the replay played, for the time line's bar.
  float share() const;
  // "0:23 / 0:51".
  std::string timeText() const { return timeline_.text(played_); }
  // The state and the keys, on two lines, or on four shorter ones for a narrow window.
  std::string caption(bool narrow = false) const;

 private:
  void moveTo(double seconds);
  void moveBy(long long frames);
  std::size_t target() const { return move_.value_or(played_); }

  ReplayTimeline timeline_;
  std::size_t speed_ = 2;  // 1x
  std::size_t played_ = 0;
  std::optional<std::size_t> move_;
  bool paused_ = false;
  bool freeCamera_ = false;
  bool takeControl_ = false;
  bool stop_ = false;
  double banked_ = 0.0;  // recorded frames owed
};

}  // namespace aloft
