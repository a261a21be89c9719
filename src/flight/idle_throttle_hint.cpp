/*
 * Works by polling: each frame judges whether the aircraft on this object stands idle, adds up the
 * time for which that holds without a break, and switches the hint at the threshold. One failed
 * check returns the count to zero, so the full wait starts again.
 */
#include "flight/idle_throttle_hint.h"

#include <vector>

#include "flight/aeroplane_controller.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace aloft {

namespace {

constexpr const char* kDefaultHint = "/Canvas/Flight Controls/Throttle Hint";
constexpr float kShut = 0.05f;          // throttle below this counts as shut
constexpr float kStandingSpeed = 8.0f;  // units per second: creeping, not flying

}  // namespace

void IdleThrottleHint::describe(TypeBuilder<IdleThrottleHint>& type) {
  type.field("hint", &IdleThrottleHint::hint);
  type.field("seconds", &IdleThrottleHint::seconds);
}

bool IdleThrottleHint::standingIdle() const {
  const AeroplaneController* plane = object().component<AeroplaneController>();
  const Rigidbody* body = object().component<Rigidbody>();
  if (!plane || !plane->isActiveAndEnabled() || !body || !body->isActiveAndEnabled()) return false;
  if (plane->Throttle() >= kShut || glm::length(body->velocity()) > kStandingSpeed) return false;
  std::vector<WheelCollider*> wheels;
  object().componentsInChildren(wheels);
  if (wheels.empty()) return true;  // a helicopter stands on its skids
  for (const WheelCollider* wheel : wheels)
    if (wheel->isGrounded()) return true;
  return false;
}

void IdleThrottleHint::frame() {
  // The path is searched at most once, on the first frame; a failed search is not repeated.
  if (!hint && !searched_) hint = Ref<SceneObject>(world().findPath(kDefaultHint));
  searched_ = true;
  SceneObject* shown = hint.get();
  if (!shown) return;
  // The parent is asked because the hint's own active state is switched below and says nothing
  // about the controls.
  const SceneObject* controls = shown->parent();
  const bool flying = controls && controls->activeInHierarchy();
  idle_ = flying && standingIdle() ? idle_ + static_cast<float>(world().time().deltaTime()) : 0.0f;
  // `seconds` has to be above zero, or the reset count of 0 would already show the hint.
  const bool show = idle_ >= seconds;
  if (shown->activeSelf() != show) shown->setActive(show);
}

}  // namespace aloft
