/*
 * Eases its object towards a place offset from the target, then turns it to look ahead of the
 * target. Both entry points go through follow(), which does nothing while the target is unset.
 */
#include "platform/render/follow_camera.h"

#include <cmath>

#include "platform/core/world.h"

namespace aloft {

void FollowCamera::describe(TypeBuilder<FollowCamera>& type) {
  type.field("target", &FollowCamera::target);
  type.field("offset", &FollowCamera::offset);
  type.field("lookAhead", &FollowCamera::lookAhead);
  type.field("smoothing", &FollowCamera::smoothing);
}

void FollowCamera::initialise() {
  // So long a step brings the blend to 1 at ordinary smoothing, so the first view starts in place;
  // with smoothing 0 the blend stays 0.
  follow(1e6f);
}

void FollowCamera::lateFrame() {
  follow(static_cast<float>(world().time().unscaledDeltaTime()));
}

void FollowCamera::follow(float seconds) {
  SceneObject* t = target.get();
  if (!t) return;
  const Transform& goal = t->transform();
  // Follow the heading but not the roll, so the horizon stays level on screen.
  glm::vec3 flatForward = goal.forward();
  // Halving the climb softens pitch: a target climbing at 45 degrees swings the offset by only
  // about 27.
  flatForward.y *= 0.5f;
  if (glm::length(flatForward) < 1e-4f) flatForward = {0, 0, 1};
  const glm::quat heading = lookRotation(glm::normalize(flatForward));
  const glm::vec3 place = goal.position() + heading * offset;
  // Exponential decay makes the easing independent of frame rate: at smoothing 4, one step of 0.1
  // s covers 33% of the gap, as do two of 0.05 s towards a still goal.
  const float blend = 1.0f - std::exp(-smoothing * seconds);
  const glm::vec3 position = glm::mix(transform().position(), place, blend);
  transform().setPosition(position);
  const glm::vec3 lookAt = goal.position() + goal.forward() * lookAhead;
  if (glm::length(lookAt - position) > 1e-3f)
    transform().setRotation(lookRotation(lookAt - position));
}

}  // namespace aloft
