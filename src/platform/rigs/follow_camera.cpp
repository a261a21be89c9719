/*
 * Trails a target once per late frame. lateFrame() takes a place behind the target from
 * direction(), eases towards it, and has keptAboveGround() lift the eased place if a surface is
 * too close. The lift comes after the easing, so it takes effect at once, and lookAt() comes last
 * because it needs the final position.
 */
#include "platform/rigs/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace aloft {

void FollowCamera::describe(TypeBuilder<FollowCamera>& type) {
  type.field("target", &FollowCamera::target);
  type.field("distance", &FollowCamera::distance);
  type.field("height", &FollowCamera::height);
  type.field("followSpeed", &FollowCamera::followSpeed);
  type.field("minimumSpeed", &FollowCamera::minimumSpeed);
  type.field("followVelocity", &FollowCamera::followVelocity);
  type.field("groundClearance", &FollowCamera::groundClearance);
  type.operation("setFollowVelocity", &FollowCamera::setFollowVelocity);
}

glm::vec3 FollowCamera::direction() {
  const SceneObject& followed = *target;
  if (!followVelocity) return followed.transform().forward();
  if (const Rigidbody* body = followed.component<Rigidbody>()) {
    const glm::vec3 v = body->velocity();
    // Slower motion leaves lastTravel_ alone, so the camera does not swing about on a nearly still
    // target.
    if (glm::length(v) >= minimumSpeed) lastTravel_ = glm::normalize(v);
  }
  return lastTravel_;
}

// The surface is looked for from the target's height down, so the ray starts in the open air the
// target flies in, passes through the target's own body and trigger volumes, and finds what the
// camera would be inside of.
glm::vec3 FollowCamera::keptAboveGround(glm::vec3 place, glm::vec3 focus) const {
  constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
  constexpr int kMostHops = 4;
  const Rigidbody* own = target->component<Rigidbody>();
  glm::vec3 origin{place.x, std::max(place.y, focus.y) + groundClearance, place.z};
  for (int hop = 0; hop < kMostHops; ++hop) {
    // The ray ends groundClearance below the place. With place 2, focus 5 and clearance 1.5 it
    // starts at 6.5 and reaches 6, down to 0.5; a surface at 1 lifts the camera to 2.5.
    const float reach = origin.y - place.y + groundClearance;
    const auto hit = world().physics().raycast(origin, kDown, reach);
    if (!hit) return place;
    const bool passThrough =
        (own && hit->rigidbody == own) || (hit->collider && hit->collider->isTrigger);
    if (!passThrough) {
      place.y = std::max(place.y, hit->point.y + groundClearance);
      return place;
    }
    // Restarts just under the surface passed through, so the next ray does not meet it again.
    origin = hit->point + 0.05f * kDown;
  }
  return place;
}

void FollowCamera::lateFrame() {
  if (!target) return;
  const glm::vec3 focus = target->transform().position();
  const glm::vec3 wanted = focus - direction() * distance + glm::vec3(0.0f, height, 0.0f);
  const float dt = static_cast<float>(world().time().deltaTime());
  // The exponential makes the easing independent of frame rate: at 3 per second, a 1/60 s frame
  // covers about 4.9% of the remaining way.
  const float ease = followSpeed > 0.0f ? 1.0f - std::exp(-followSpeed * dt) : 1.0f;
  transform().setPosition(keptAboveGround(glm::mix(transform().position(), wanted, ease), focus));
  transform().lookAt(focus);
}

}  // namespace aloft
