#include "app/key_axis_ramp.h"

#include <algorithm>
#include <cmath>

namespace aloft {

namespace {

float moveTowards(float from, float to, float step) {
  return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

}  // namespace

float KeyAxisRamp::update(float target, float seconds) {
  target = std::clamp(target, -1.0f, 1.0f);
  seconds = std::max(0.0f, seconds);
  const bool reversing = target * travel_ < 0.0f;
  if (reversing || std::abs(target) < std::abs(travel_)) {
    // Spring back; a reversal stops at the centre and builds up from there in the next frame.
    travel_ = moveTowards(travel_, reversing ? 0.0f : target, seconds / kReleaseSeconds);
  } else {
    travel_ = moveTowards(travel_, target, seconds / kRiseSeconds);
  }
  return value();
}

float KeyAxisRamp::value() const {
  const float t = std::abs(travel_);
  return std::copysign(0.3f * t + 0.7f * t * t, travel_);
}

}  // namespace aloft
