#pragma once
// Down, as a hand-held pad senses it: its accelerometer knows down but shakes with every jolt of
// the hands, its gyro turns smoothly but drifts. Each sample turns the last estimate by the gyro's
// rate and then leans it a little towards the accelerometer, so it follows quick turns at once
// and settles on the true down within about a second. Axes as tilt_mapping.h's device frame
// (a pad held in front of you: x right, y up, z towards the player).
//
//   filter.update(gyro, accel, seconds);   // rad/s, m/s² (at rest: +9.8 upwards), s
//   screenTilt(filter.down(), 0);

#include <optional>

#include <glm/glm.hpp>

namespace aloft {

class GravityFilter {
 public:
  static constexpr float kSettleSeconds = 0.5f;  // time constant of the lean to the accelerometer
  static constexpr float kSmoothSeconds = 0.1f;  // the same without a gyro: only the jitter goes

  // `gyro` nullopt: a pad without one; the accelerometer alone, smoothed.
  void update(std::optional<glm::vec3> gyro, glm::vec3 accel, float seconds);
  // Unit vector; nullopt before the first usable sample.
  const std::optional<glm::vec3>& down() const { return down_; }
  void reset() { down_.reset(); }

 private:
  std::optional<glm::vec3> down_;
};

}  // namespace aloft
