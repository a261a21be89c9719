#pragma once
// How large the user interface is drawn. A canvas's layout is scaled to fit the window (see
// Canvas), times the player's UI scale, but never below a floor: half a window pixel per canvas
// unit for each device-independent pixel, so a 96-unit button is always 48 device-independent
// pixels (about 9 mm under a finger), however small or narrow the window; text has a floor of its
// own (kMinLetterPixels).
// The front-end says how many window pixels make a device-independent pixel (2 on a high-DPI
// screen); the player's settings set the UI scale.

#include <glm/glm.hpp>

#include "platform/core/service.h"

namespace aloft {

inline constexpr float kMinUnitPixels =
    0.5f;  // device-independent pixels per canvas unit, at least
inline constexpr float kMinUiScale = 0.5f;
// Letters are never drawn under 12 device-independent pixels from the top of a capital to the
// bottom of a descender, the size a phone's text is read at. In the game's typeface (DejaVu Sans:
// capital 1493 and descender 426 of the 2384 units a line is drawn with) they fill 0.8 of a line,
// but at small sizes the faint edge rows hardly show: 15-pixel lines measured 11 rows of ink on
// screen. Counting 0.75 keeps lines at 16 or more.
inline constexpr float kMinLetterPixels = 12.0f;
inline constexpr float kLettersOfLine = 0.75f;
inline constexpr float kMaxUiScale = 1.0f;

class UiScaling : public Service {
 public:
  float pixelsPerPoint = 1.0f;  // window pixels per device-independent pixel
  float playerScale = 1.0f;     // kMinUiScale..kMaxUiScale of the size that fits the window

  // Window pixels per canvas unit for a layout of `reference` units in a window of `window` pixels.
  float scaleFor(glm::vec2 reference, glm::vec2 window) const;
  // Window pixels of a line of text `fontSize` canvas units high at `unitPixels` window pixels a
  // unit: as laid out, or the line whose letters are kMinLetterPixels when that is larger.
  float textPixels(float fontSize, float unitPixels) const;
};

}  // namespace aloft
