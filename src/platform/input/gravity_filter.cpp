#include "platform/input/gravity_filter.h"

#include <algorithm>
#include <cmath>

namespace aloft {

void GravityFilter::update(std::optional<glm::vec3> gyro, glm::vec3 accel, float seconds) {
  const float length = glm::length(accel);
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  // The accelerometer feels the push that holds the pad up, so down is the other way.
  const glm::vec3 measured = -accel / length;
  if (!down_) {
    down_ = measured;
    return;
  }
  glm::vec3 d = *down_;
  // A direction fixed in the room turns the opposite way to the pad: d' = -omega x d.
  if (gyro && std::isfinite(gyro->x + gyro->y + gyro->z)) d -= glm::cross(*gyro, d) * seconds;
  const float settle = gyro ? kSettleSeconds : kSmoothSeconds;
  const float lean = std::clamp(seconds / (settle + seconds), 0.0f, 1.0f);
  d = glm::mix(d, measured, lean);
  const float dl = glm::length(d);
  if (dl > 0.0f) down_ = d / dl;
}

}  // namespace aloft
