#pragma once
// The root of a user interface. Layout is in canvas units: the reference resolution (1280 x 720,
// landscape) is scaled uniformly to fit the window (times the player's UI scale, and never below
// the floor that keeps buttons finger-sized: UiScaling), and the canvas then spans the whole
// window, so a wider window shows more width and a taller one more height. Canvas units have +Y up,
// origin at the bottom-left. Canvases draw in `sortOrder`, higher on top.

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_scaling.h"

namespace aloft {

class Canvas : public Behaviour {
 public:
  static void describe(TypeBuilder<Canvas>& type);

  glm::vec2 referenceResolution{1280.0f, 720.0f};
  int sortOrder = 0;
  ClipName clickSound;  // played when a button under this canvas is clicked; "" for none

  // Window pixels per canvas unit.
  float scaleFor(glm::vec2 windowPixels, const UiScaling& scaling = {}) const {
    return scaling.scaleFor(referenceResolution, windowPixels);
  }
  // The canvas's size in canvas units for this window.
  glm::vec2 sizeFor(glm::vec2 windowPixels, const UiScaling& scaling = {}) const {
    return windowPixels / scaleFor(windowPixels, scaling);
  }
};

}  // namespace aloft
