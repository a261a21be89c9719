/*
 * Turns key presses and places on the time line into state that the program polls. Each move goes
 * through moveBy(), which keeps a single pending target frame for takeMove(), while framesToPlay()
 * meters out normal playback. Taking control and stopping only raise flags, which stay set.
 */
#include "app/replay_controls.h"

#include <fmt/format.h>

#include <algorithm>

namespace aloft {

void ReplayControls::press(ReplayKey key) {
  switch (key) {
    case ReplayKey::Pause:
      paused_ = !paused_;
      break;
    case ReplayKey::Slower:
      if (speed_ > 0) --speed_;
      break;
    case ReplayKey::Faster:
      if (speed_ + 1 < kSpeeds.size()) ++speed_;
      break;
    case ReplayKey::JumpBack:
      // target() is the pending move if there is one, so two presses before takeMove() add up to
      // 10 s.
      moveTo(timeline_.secondsAt(target()) - kJumpSeconds);
      break;
    case ReplayKey::JumpOn:
      moveTo(timeline_.secondsAt(target()) + kJumpSeconds);
      break;
    case ReplayKey::FrameBack:
      paused_ = true;
      moveBy(-1);
      break;
    case ReplayKey::FrameOn:
      paused_ = true;
      moveBy(1);
      break;
    case ReplayKey::ToStart:
      moveBy(-static_cast<long long>(target()));
      break;
    case ReplayKey::Camera:
      freeCamera_ = !freeCamera_;
      break;
    case ReplayKey::TakeControl:
      takeControl_ = true;
      break;
    case ReplayKey::Stop:
      stop_ = true;
      break;
  }
}

void ReplayControls::moveToShare(float share) {
  moveTo(std::clamp(share, 0.0f, 1.0f) * timeline_.length());
}

void ReplayControls::moveTo(double seconds) {
  moveBy(static_cast<long long>(timeline_.framesTo(seconds)) - static_cast<long long>(target()));
}

void ReplayControls::moveBy(long long frames) {
  // The farthest target is one short of the frame count: 99 for 100 frames, and 0 for an empty
  // time line.
  const long long last = std::max<long long>(static_cast<long long>(timeline_.frames()) - 1, 0);
  move_ =
      static_cast<std::size_t>(std::clamp(static_cast<long long>(target()) + frames, 0LL, last));
  banked_ = 0.0;
}

int ReplayControls::framesToPlay() {
  if (paused_) return 0;
  // At 0.25x the bank reaches 1.0 on the fourth call, which returns 1 and leaves 0. The speeds are
  // powers of two, so the sums stay exact.
  banked_ += speed();
  const int frames = static_cast<int>(banked_);
  banked_ -= frames;
  return frames;
}

float ReplayControls::share() const {
  const double length = timeline_.length();
  // An empty replay has no length to divide by, so its share is 0.
  return length > 0.0 ? static_cast<float>(timeline_.secondsAt(played_) / length) : 0.0f;
}

std::string ReplayControls::caption(bool narrow) const {
  const std::string shown = paused_ ? "PAUSED" : fmt::format("{:g}x", speed());
  const char* camera = freeCamera_ ? ", FREE CAMERA" : "";
  const char* dot = "   \u00b7   ";
  if (narrow)
    return fmt::format(
        "REPLAY {}{}{}Space pause\nLeft Right 5 s{}, . one frame{}Home start\n- + speed{}C "
        "camera\nEnter take control{}Esc back",
        shown, camera, dot, dot, dot, dot, dot);
  return fmt::format(
      "REPLAY {}{}{}Space pause{}Left Right 5 s{}, . one frame{}Home start\n- + speed{}C "
      "camera{}Enter take control{}Esc back",
      shown, camera, dot, dot, dot, dot, dot, dot, dot);
}

}  // namespace aloft
