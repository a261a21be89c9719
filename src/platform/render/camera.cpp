#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"

namespace aloft {

void Camera::describe(TypeBuilder<Camera>& type) {
  type.field("priority", &Camera::priority);
  type.field("fieldOfView", &Camera::fieldOfView);
  type.field("nearClip", &Camera::nearClip);
  type.field("farClip", &Camera::farClip);
}

void Camera::activated() {
  // Frame count plus a running number: a later activation in the same frame still wins.
  std::uint64_t latest = 0;
  for (Behaviour* b : world().behaviours())
    if (auto* c = dynamic_cast<Camera*>(b); c && c != this)
      latest = std::max(latest, c->activationOrder_);
  activationOrder_ = latest + 1;
}

glm::mat4 Camera::projection(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::mat4 Camera::view() const {
  const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return mirrorZ * transform().worldToLocal();
}

Camera* activeCamera(const World& world) {
  Camera* best = nullptr;
  for (Behaviour* b : world.behaviours()) {
    auto* camera = dynamic_cast<Camera*>(b);
    if (!camera || !camera->isActiveAndEnabled()) continue;
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->activationOrder() > best->activationOrder()))
      best = camera;
  }
  return best;
}

}  // namespace aloft
