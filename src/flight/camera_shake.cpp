/*
 * Each call starts an independent routine that keeps its own elapsed time and resting position.
 */
#include "flight/camera_shake.h"

#include "platform/core/live_behaviours.h"
#include "platform/core/world.h"

namespace aloft {

void CameraShake::describe(TypeBuilder<CameraShake>&) {}

void CameraShake::ShakeCallFunc(float duration, float magnitude) {
  startRoutine(Shake(duration, magnitude));
}

Routine CameraShake::Shake(float duration, float magnitude) {
  const glm::vec3 rest = transform().localPosition();
  float elapsed = 0.0f;
  while (elapsed < duration) {
    const float x = world().random().range(-1.0f, 1.0f) * magnitude;
    const float y = world().random().range(-1.0f, 1.0f) * magnitude;
    transform().setLocalPosition({x, y, rest.z});
    // Time is added after the offset is applied, so a positive duration shakes at least one frame;
    // zero or less skips the loop.
    elapsed += static_cast<float>(world().time().deltaTime());
    co_await nextFrame();
  }
  transform().setLocalPosition(rest);
}

}  // namespace aloft
