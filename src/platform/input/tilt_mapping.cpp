#include "platform/input/tilt_mapping.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace aloft {

namespace {

// The angle between -pi and pi that is `a` less whole turns.
float wrapped(float a) {
  const float turn = glm::two_pi<float>();
  a = std::fmod(a + glm::pi<float>(), turn);
  if (a < 0.0f) a += turn;
  return a - glm::pi<float>();
}

float axisFor(float offNeutral, float sensitivity) {
  const float beyond = std::max(0.0f, std::abs(offNeutral) - kTiltDeadZone);
  const float value = beyond / (kFullTilt - kTiltDeadZone) * sensitivity;
  return std::copysign(std::min(value, 1.0f), offNeutral);
}

}  // namespace

glm::vec3 downFromOrientation(float betaDegrees, float gammaDegrees) {
  const float beta = glm::radians(betaDegrees);
  const float gamma = glm::radians(gammaDegrees);
  // The earth's down carried into the device's axes: turned back through gamma, then beta.
  return {std::sin(gamma) * std::cos(beta), -std::sin(beta), -std::cos(gamma) * std::cos(beta)};
}

TiltAngles screenTilt(glm::vec3 down, int screenAngle) {
  const float length = glm::length(down);
  if (!(length > 0.0f) || !std::isfinite(length)) return {};
  down /= length;
  const int quarter = ((static_cast<int>(std::lround(screenAngle / 90.0)) % 4) + 4) % 4;
  // The screen turned a quarter counter-clockwise with the device: its x is the device's -y.
  glm::vec2 s(down.x, down.y);
  for (int i = 0; i < quarter; ++i)
    s = {-s.y, s.x};
  return {std::asin(std::clamp(s.x, -1.0f, 1.0f)), std::atan2(s.y, -down.z)};
}

glm::vec2 tiltAxes(TiltAngles now, TiltAngles neutral, const TiltShape& shape) {
  const float sensitivity = std::clamp(shape.sensitivity, 0.5f, 2.0f);
  const float roll = axisFor(now.roll - neutral.roll, sensitivity);
  const float pitch = axisFor(wrapped(now.pitch - neutral.pitch), sensitivity);
  return {roll, shape.invertPitch ? -pitch : pitch};
}

}  // namespace aloft
