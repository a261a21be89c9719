/*
 * Turns the sensed direction of down into steering relative to a neutral tilt, and gives notice
 * when a chosen sensor is missing. `sense` supplies the tilts, `update` recalibrates at the first
 * flight after a level load, and `axes` answers while `steering` holds.
 */
#include "platform/input/tilt_control.h"

#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

namespace aloft {

void TiltControl::setSensor(TiltSensor sensor) {
  sensor_ = sensor;
  // Dropping the last tilt stops a lost sensor from steering on an old reading.
  if (sensor != TiltSensor::Present) now_.reset();
}

void TiltControl::sense(glm::vec3 down, int screenAngle) {
  sensor_ = TiltSensor::Present;
  now_ = screenTilt(down, screenAngle);
  if (neutralDue_ || !neutral_) {
    neutral_ = now_;
    neutralDue_ = false;
    ++calibrations_;
  }
}

void TiltControl::update(World& world, bool flying) {
  const double now = world.time().realTime();
  if (const std::uint64_t loads = world.scenes().loadsCompleted(); loads != seenLoads_) {
    seenLoads_ = loads;
    flightAwaited_ = true;
  }
  if (flightAwaited_ && flying) {
    flightAwaited_ = false;
    calibrate();
    if (chosen_) showNoticeIfMissing(now);
  }
  // A sensor lost in flight (a pad unplugged) is said as soon as it is known.
  if (chosen_ && flying) showNoticeIfMissing(now);
  // A working sensor resets the memory of what was announced, so losing it again is announced
  // again; otherwise the same state is told once.
  if (sensor_ == TiltSensor::Present) noticedFor_ = TiltSensor::Present;
  // The tiny margin absorbs rounding in the summed time.
  if (!notice_.empty() && now >= hideNoticeAt_ - 1e-9) notice_.clear();
}

void TiltControl::showNoticeIfMissing(double now) {
  if (sensor_ != TiltSensor::Absent && sensor_ != TiltSensor::Refused) return;
  if (noticedFor_ == sensor_) return;
  noticedFor_ = sensor_;
  notice_ = sensor_ == TiltSensor::Refused ? kRefused : kNotAvailable;
  hideNoticeAt_ = now + kNoticeSeconds;
}

bool TiltControl::steering() const {
  return chosen_ && sensor_ == TiltSensor::Present && now_ && neutral_;
}

std::optional<glm::vec2> TiltControl::axes(const TiltShape& shape) const {
  if (!steering()) return std::nullopt;
  return tiltAxes(*now_, *neutral_, shape);
}

}  // namespace aloft
