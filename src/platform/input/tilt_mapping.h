#pragma once
// Tilt steering's arithmetic: which way is down, as the device senses it, to the roll and pitch
// axes the aircraft reads. One mapping for every device that senses down: a phone's orientation
// sensor in the browser, a gamepad's accelerometer and gyro on the desktop.
//
// Frames. A device reports down in its own axes: x towards the right of its screen (as the screen
// stands in the device's natural orientation: upright for a phone, held in front of you for a
// pad), y towards its top, z out of its face towards the player. The screen's frame is the same
// but turned with what the player sees: a phone turned a quarter counter-clockwise (its top to
// the left, landscape) shows its picture turned with it, so the screen's x is the device's -y.
//
// Angles, in the screen's frame (radians):
//   roll   how far the screen's right edge has dipped (positive: right edge down)
//   pitch  how far its top edge has tipped away from the player, about the screen's x axis
//          (zero with the face up, -pi/2 upright facing the player)
// The axes are those angles less a calibrated neutral (how the player holds the device when
// flying straight), through a dead zone, scaled so full deflection is kFullTilt / sensitivity.
// Right edge down banks right; top away from you (like a stick pushed forward) lowers the nose.
// Keeping the neutral in the screen's frame is what lets it follow a turn of the screen from one
// landscape to the other: the player holds the device the same way, only the other way up.

#include <glm/glm.hpp>

namespace aloft {

inline constexpr float kTiltDeadZone = glm::radians(3.0f);  // at the neutral's angles, either way
inline constexpr float kFullTilt = glm::radians(30.0f);     // full deflection at sensitivity 1

struct TiltAngles {
  float roll = 0.0f;   // radians, positive with the screen's right edge down
  float pitch = 0.0f;  // radians, positive with the top tipped away from the player

  bool operator==(const TiltAngles&) const = default;
};

struct TiltShape {
  float sensitivity = 1.0f;  // 0.5..2, the player's stick sensitivity
  bool invertPitch = false;  // the player's inverted pitch
};

// Down in the device's axes from the browser's orientation angles (degrees): beta about the
// device's x axis (positive top up from face-up), gamma about its y axis (positive right edge
// down). The heading (alpha) changes nothing about down.
glm::vec3 downFromOrientation(float betaDegrees, float gammaDegrees);

// A device's down, seen on a screen turned `screenAngle` degrees counter-clockwise from the
// device's natural orientation (0, 90, 180 or 270; others are taken to the nearest quarter).
// `down` may have any length but zero.
TiltAngles screenTilt(glm::vec3 down, int screenAngle);

// Roll ("Mouse X") and pitch ("Mouse Y") axes, -1..1, for the device at `now` when `neutral` is
// straight and level.
glm::vec2 tiltAxes(TiltAngles now, TiltAngles neutral, const TiltShape& shape);

}  // namespace aloft
