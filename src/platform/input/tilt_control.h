#pragma once
// Tilt steering as a control scheme beside the sticks: where the front-end's motion sensor, the
// player's choice and the game's Calibrate button meet. The front-end says whether this device
// can sense tilt and hands in every reading; the settings apply the player's choice; each frame
// the front-end asks for the roll and pitch the tilt gives (tilt_mapping.h) and adds them to the
// sticks', so the flight assists treat both alike.
//
//   tilt.choose(settings.tiltSteering);
//   tilt.setSensor(TiltSensor::Present);  tilt.sense(down, screenAngle);
//   tilt.update(world, flying);            // once a frame: level starts, the notice
//   if (auto axes = tilt.axes(shape)) ...  // nullopt: the stick steers
//
// The neutral (how the player holds the device to fly straight) is taken from the first reading
// after each level's flight begins, after the Calibrate button, and at the very first reading.
// Chosen but not there (no sensor, permission refused): the stick steers, and the notice says so
// once for each time it turns out so.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/service.h"
#include "platform/input/tilt_mapping.h"

namespace aloft {

enum class TiltSensor {
  Unknown,  // not heard from yet (the browser waits for its first event or the player's answer)
  Present,
  Absent,   // this device senses no tilt
  Refused,  // the player did not allow motion sensors
};

class TiltControl : public Service {
 public:
  static constexpr double kNoticeSeconds = 6.0;  // real seconds the notice shows

  void choose(bool tilt) { chosen_ = tilt; }
  bool chosen() const { return chosen_; }

  void setSensor(TiltSensor sensor);
  TiltSensor sensor() const { return sensor_; }
  // A reading: down in the device's axes, the screen turned `screenAngle` degrees
  // counter-clockwise. Also says the sensor is present.
  void sense(glm::vec3 down, int screenAngle);

  // The next reading becomes the neutral.
  void calibrate() { neutralDue_ = true; }
  bool calibrationDue() const { return neutralDue_; }
  // Counts neutrals taken, so a screen can tell that its request was met.
  int calibrations() const { return calibrations_; }
  const std::optional<TiltAngles>& neutral() const { return neutral_; }

  // Once a frame, with whether an aircraft is being flown now.
  void update(World& world, bool flying);

  // True while the tilt steers: chosen, sensed and calibrated (the on-screen stick can hide).
  bool steering() const;
  // Roll and pitch axes from the tilt, or nullopt when the tilt is not steering.
  std::optional<glm::vec2> axes(const TiltShape& shape) const;

  // The line to show over the game now, or empty.
  const std::string& notice() const { return notice_; }
  static constexpr const char* kNotAvailable =
      "Tilt steering isn't available on this device\nSteer with the on-screen stick";
  static constexpr const char* kRefused =
      "Motion sensors were not allowed, so tilt can't steer\nSteer with the on-screen stick";

 private:
  void showNoticeIfMissing(double now);

  bool chosen_ = false;
  TiltSensor sensor_ = TiltSensor::Unknown;
  std::optional<TiltAngles> now_;
  std::optional<TiltAngles> neutral_;
  bool neutralDue_ = false;
  int calibrations_ = 0;
  std::uint64_t seenLoads_ = ~std::uint64_t{0};
  bool flightAwaited_ = false;  // a level loaded; its flight has not begun
  TiltSensor noticedFor_ = TiltSensor::Present;
  std::string notice_;
  double hideNoticeAt_ = 0.0;
};

}  // namespace aloft
