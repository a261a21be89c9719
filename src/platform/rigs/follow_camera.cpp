/*
 * Eases the camera towards a place behind and above its target, then turns it to look there.
 * `lateFrame()` does the work and asks `direction()` which way counts as forward.
 */
#include "platform/rigs/follow_camera.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace aloft {

void FollowCamera::describe(TypeBuilder<FollowCamera>& type) {
  type.field("target", &FollowCamera::target);
  type.field("distance", &FollowCamera::distance);
  type.field("height", &FollowCamera::height);
  type.field("followSpeed", &FollowCamera::followSpeed);
  type.field("minimumSpeed", &FollowCamera::minimumSpeed);
  type.field("followVelocity", &FollowCamera::followVelocity);
  type.operation("setFollowVelocity", &FollowCamera::setFollowVelocity);
}

glm::vec3 FollowCamera::direction() {
  const SceneObject& followed = *target;
  if (!followVelocity) return followed.transform().forward();
  if (const Rigidbody* body = followed.component<Rigidbody>()) {
    const glm::vec3 v = body->velocity();
    // Near standstill the velocity's direction is mostly noise and at zero it has none, so the
    // last good one is kept.
    if (glm::length(v) >= minimumSpeed) lastTravel_ = glm::normalize(v);
  }
  return lastTravel_;
}

void FollowCamera::lateFrame() {
  if (!target) return;
  const glm::vec3 focus = target->transform().position();
  const glm::vec3 wanted = focus - direction() * distance + glm::vec3(0.0f, height, 0.0f);
  const float dt = static_cast<float>(world().time().deltaTime());
  // Exponential easing makes the motion independent of frame rate: two steps of `dt` cover as much
  // as one of twice the length. At speed 3 and 1/60 s it closes about 4.9% of the gap.
  const float ease = followSpeed > 0.0f ? 1.0f - std::exp(-followSpeed * dt) : 1.0f;
  transform().setPosition(glm::mix(transform().position(), wanted, ease));
  transform().lookAt(focus);
}

}  // namespace aloft
