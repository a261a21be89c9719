/*
 * Lists cameras with the world's Drawables while they are active, picks the one to render and
 * builds its view and projection matrices.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace aloft {

void Camera::describe(TypeBuilder<Camera>& type) {
  type.field("priority", &Camera::priority);
  type.field("fieldOfView", &Camera::fieldOfView);
  type.field("nearClip", &Camera::nearClip);
  type.field("farClip", &Camera::farClip);
}

void Camera::activated() {
  Drawables& all = drawables(world());
  // A new number is taken on each activation, so switching a camera off and on puts it ahead of
  // its equals.
  activationOrder_ = all.nextCameraOrder();
  all.add(*this, drawSlot_);
}

void Camera::deactivated() {
  drawables(world()).remove(*this, drawSlot_);
}

glm::mat4 Camera::projection(float aspect) const {
  return glm::perspective(glm::radians(fittedFieldOfView(fieldOfView, aspect)), aspect, nearClip,
                          farClip);
}

glm::mat4 Camera::view() const {
  // The flip comes after the move into the camera's frame: a point 5 ahead, at z = 5, ends at z =
  // -5.
  const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return mirrorZ * transform().worldToLocal();
}

float fittedFieldOfView(float verticalDegrees, float aspect) {
  constexpr float kWidest = 150.0f;  // degrees; a view nearer 180 stretches everything at its edges
  // Written as a negation so that a NaN aspect also returns the angle as set.
  if (!(aspect > 0.0f) || aspect >= 1.0f) return verticalDegrees;
  // At 60 degrees and aspect 0.5, tan 30 / 0.5 is about 1.155, giving roughly 98 degrees.
  const float halfTan = std::tan(glm::radians(verticalDegrees) * 0.5f) / aspect;
  // A camera set wider than the cap keeps its own angle.
  return std::min(glm::degrees(2.0f * std::atan(halfTan)), std::max(verticalDegrees, kWidest));
}

Camera* activeCamera(World& world) {
  Camera* best = nullptr;
  for (Camera* camera : drawables(world).cameras()) {
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->activationOrder() > best->activationOrder()))
      best = camera;
  }
  return best;
}

}  // namespace aloft
