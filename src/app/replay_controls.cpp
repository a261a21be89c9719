#include "app/replay_controls.h"

#include <fmt/format.h>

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
    case ReplayKey::TakeControl:
      takeControl_ = true;
      break;
    case ReplayKey::Stop:
      stop_ = true;
      break;
  }
}

int ReplayControls::framesToPlay() {
  if (paused_) return 0;
  banked_ += speed();
  const int frames = static_cast<int>(banked_);
  banked_ -= frames;
  return frames;
}

std::string ReplayControls::caption() const {
  const std::string shown = paused_ ? "PAUSED" : fmt::format("{:g}x", speed());
  return fmt::format(
      "REPLAY {}   \u00b7   Space pause   \u00b7   - + speed   \u00b7   Enter take control   "
      "\u00b7   Esc back",
      shown);
}

}  // namespace aloft
