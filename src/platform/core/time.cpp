/*
 * Advances both clocks by one frame: 0.5 s real at scale 2 adds 0.667 s of game time.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace aloft {

void Time::beginFrame(double realFrameTime) {
  unscaledDeltaTime_ = std::max(0.0, realFrameTime);
  deltaTime_ = std::min(unscaledDeltaTime_, kMaxFrameTime) * timeScale_;
  time_ += deltaTime_;
  realTime_ += unscaledDeltaTime_;
  ++frameCount_;
}

}  // namespace aloft
