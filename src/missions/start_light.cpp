/*
 * Adds up game time in timerlight each frame and sets the lights from it, starting dim.
 */
#include "missions/start_light.h"

#include "platform/core/world.h"

namespace aloft {

void StartLight::describe(TypeBuilder<StartLight>& type) {
  type.field("lights", &StartLight::lights).minimum(4);
  type.field("timerlight", &StartLight::timerlight);
}

void StartLight::setIntensity(float intensity) {
  for (std::size_t i = 0; i < 4 && i < lights.size(); ++i)
    if (Light* light = lights[i].get()) light->intensity = intensity;
}

void StartLight::initialise() {
  setIntensity(kDim);
}

void StartLight::frame() {
  timerlight += static_cast<float>(world().time().deltaTime());
  // Past 2 s this sets bright first, and the next test puts dim back within the same frame.
  if (timerlight > 1.0f) setIntensity(kBright);
  if (timerlight > 2.0f) {
    setIntensity(kDim);
    timerlight = 0.0f;
  }
}

}  // namespace aloft
