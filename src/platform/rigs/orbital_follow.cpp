/*
 * Wraps the orbit angle, then places the object around the target held by the `CameraRig` beside
 * it.
 */
#include "platform/rigs/orbital_follow.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/rigs/camera_rig.h"

namespace aloft {

void OrbitalFollow::describe(TypeBuilder<OrbitalFollow>& type) {
  type.field("axisValue", &OrbitalFollow::axisValue);
  type.field("distance", &OrbitalFollow::distance);
  type.field("height", &OrbitalFollow::height);
}

void OrbitalFollow::lateFrame() {
  // NaN or infinity would pass through `fmod` as NaN and spoil the position.
  if (!std::isfinite(axisValue)) axisValue = 0.0f;
  // The inner sum makes negative remainders positive: 190 becomes -170, and -200 goes through -20
  // and 340 to 160.
  axisValue = std::fmod(std::fmod(axisValue + 180.0f, 360.0f) + 360.0f, 360.0f) - 180.0f;
  const CameraRig* rig = object().component<CameraRig>();
  const SceneObject* target = rig ? rig->target.get() : nullptr;
  if (!target) return;
  const glm::quat turn = glm::angleAxis(glm::radians(axisValue), glm::vec3(0, 1, 0));
  const glm::vec3 focus = target->transform().position();
  transform().setPosition(focus + turn * glm::vec3(0.0f, height, -distance));
  transform().lookAt(focus);
}

}  // namespace aloft
