/*
 * Starts one endless routine at initialisation that walks a shared ten-entry table, setting the
 * light's colour and holding it for that entry's time.
 */
#include "missions/color_change.h"

#include "platform/core/scene_object.h"

namespace aloft {

const std::array<ColorChange::Step, 10>& ColorChange::cycle() {
  static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  static const std::array<Step, 10> steps = {{
      {{0.0f, 0x8C / 255.0f, 0x12 / 255.0f, 1.0f}, 1.0},  // "#008C12"
      {kWhite, 0.5},
      {{0.0f, 0.0f, 1.0f, 1.0f}, 1.0},
      {kWhite, 0.5},
      {{0.5f, 0.5f, 0.5f, 1.0f}, 1.0},
      {kWhite, 0.5},
      {{1.0f, 0.0f, 0.0f, 1.0f}, 1.0},
      {kWhite, 0.5},
      {{1.0f, 0.92156863f, 0.015686275f, 1.0f}, 1.0},
      {kWhite, 0.5},
  }};
  return steps;
}

void ColorChange::initialise() {
  lightObject = object().component<Light>();
  startRoutine(ChangeColors());
}

Routine ColorChange::ChangeColors() {
  for (;;) {
    for (const Step& step : cycle()) {
      // The light is checked at every step, so a missing one skips the colour but not the wait.
      if (Light* light = lightObject.get()) light->color = step.color;
      // This wait is what lets the endless loop give control back between steps.
      co_await waitRealSeconds(step.seconds);
    }
  }
}

}  // namespace aloft
