/*
 * Moves its object along a keyframe track. `Play()` builds the track from `keys` and rewinds,
 * `advance()` moves the clock, and both finish in `pose()`, which samples the track and writes the
 * transform.
 */
#include "platform/render/path_animation.h"

#include <glm/gtx/norm.hpp>

#include <cmath>

#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace aloft {

void PathAnimation::describe(TypeBuilder<PathAnimation>& type) {
  type.field("keys", &PathAnimation::keys);
  type.field("loop", &PathAnimation::loop);
  type.field("playOnAwake", &PathAnimation::playOnAwake);
  type.field("faceAlongPath", &PathAnimation::faceAlongPath);
  type.field("speed", &PathAnimation::speed);
  type.operation("Play", &PathAnimation::Play);
  type.operation("Stop", &PathAnimation::Stop);
}

void PathAnimation::activated() {
  if (playOnAwake) Play();
}

void PathAnimation::Play() {
  track_ = KeyframeTrack(keys);
  time_ = 0.0f;
  playing_ = true;
  pose();
}

void PathAnimation::frame() {
  advance(static_cast<float>(world().time().deltaTime()) * speed);
}

void PathAnimation::advance(float seconds) {
  if (!playing_) return;
  time_ += seconds;
  const float length = track_.duration();
  if (time_ >= length) {
    if (loop && length > 0.0f) {
      // Keeps the overshoot: 4.3 s on a 4 s track becomes 0.3 s. A track of zero length takes the
      // other branch, since `fmod` by zero gives NaN.
      time_ = std::fmod(time_, length);
    } else {
      time_ = length;
      playing_ = false;
    }
  }
  pose();
}

void PathAnimation::pose() {
  Pose p = track_.sample(time_);
  if (faceAlongPath && !p.rotation && p.position) {
    const float ahead = std::min(time_ + 0.05f, track_.duration());
    // Measured back from `ahead`, so the window stays behind the end of the track and still gives
    // a heading on the last pose.
    const float behind = std::max(ahead - 0.1f, 0.0f);
    const auto a = track_.sample(behind).position;
    const auto b = track_.sample(ahead).position;
    // Points closer than 0.0001 units give no usable heading, so the rotation stays unset.
    if (a && b && glm::length2(*b - *a) > 1e-8f) p.rotation = lookRotation(*b - *a);
  }
  p.applyTo(transform());
}

}  // namespace aloft
