#pragma once
// How large the user interface is drawn. A canvas's layout is scaled to fit the window (see
// Canvas), times the player's UI scale, but never below a floor: half a window pixel per canvas
// unit for each device-independent pixel, so a 96-unit button is always 48 device-independent
// pixels (about 9 mm under a finger) and 24-unit text 12, however small or narrow the window.
// The front-end says how many window pixels make a device-independent pixel (2 on a high-DPI
// screen); the player's settings set the UI scale.

#include <glm/glm.hpp>

#include "platform/core/service.h"

namespace aloft {

inline constexpr float kMinUnitPixels =
    0.5f;  // device-independent pixels per canvas unit, at least
inline constexpr float kMinUiScale = 0.5f;
inline constexpr float kMaxUiScale = 1.0f;

class UiScaling : public Service {
 public:
  float pixelsPerPoint = 1.0f;  // window pixels per device-independent pixel
  float playerScale = 1.0f;     // kMinUiScale..kMaxUiScale of the size that fits the window

  // Window pixels per canvas unit for a layout of `reference` units in a window of `window` pixels.
  float scaleFor(glm::vec2 reference, glm::vec2 window) const;
};

}  // namespace aloft
