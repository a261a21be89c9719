/*
 * Turns the window size, pixel density and player's setting into drawing scales, each held above a
 * floor.
 */
#include "platform/ui/ui_scaling.h"

#include <algorithm>

namespace aloft {

float UiScaling::scaleFor(glm::vec2 reference, glm::vec2 window) const {
  const float floor = kMinUnitPixels * std::max(pixelsPerPoint, 0.0f);
  if (reference.x <= 0.0f || reference.y <= 0.0f) return std::max(1.0f, floor);
  const float fit = std::min(window.x / reference.x, window.y / reference.y);
  const float player = std::clamp(playerScale, kMinUiScale, kMaxUiScale);
  // The floor comes last and overrides the player: fit 0.5 times player 0.5 is 0.25, raised to 0.5
  // at one pixel per point.
  const float scale = std::max(fit * player, floor);
  return scale > 0.0f ? scale : 1.0f;
}

float UiScaling::textPixels(float fontSize, float unitPixels) const {
  const float floor = kMinLetterPixels / kLettersOfLine * std::max(pixelsPerPoint, 0.0f);
  return std::max(fontSize * unitPixels, fontSize > 0.0f ? floor : 0.0f);
}

}  // namespace aloft
