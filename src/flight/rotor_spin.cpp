/*
 * Reads the aircraft's throttle, turns it into a rate and applies that rate as a small rotation
 * every frame.
 */
#include "flight/rotor_spin.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "flight/aeroplane_controller.h"
#include "platform/core/world.h"

namespace aloft {

void RotorSpin::describe(TypeBuilder<RotorSpin>& type) {
  type.field("axis", &RotorSpin::axis);
  type.field("idleTurns", &RotorSpin::idleTurns);
  type.field("fullTurns", &RotorSpin::fullTurns);
}

void RotorSpin::initialise() {
  aircraft_ = object().componentInParent<AeroplaneController>();
}

float RotorSpin::turnsPerSecond() const {
  const AeroplaneController* aircraft = aircraft_.get();
  // Without an aircraft the rotor idles. Half throttle gives 3.75 turns per second with the
  // defaults.
  const float throttle = aircraft ? std::clamp(aircraft->Throttle(), 0.0f, 1.0f) : 0.0f;
  return idleTurns + (fullTurns - idleTurns) * throttle;
}

void RotorSpin::frame() {
  const float length = glm::length(axis);
  // A zero axis has no direction and would divide by zero below.
  if (length <= 0.0f) return;
  const auto dt = static_cast<float>(world().time().deltaTime());
  // Composed frame by frame, so no stored angle grows without bound.
  const float angle = turnsPerSecond() * 2.0f * 3.14159265f * dt;
  Transform& t = object().transform();
  // Multiplying on the right turns about the object's own axis, even when it is tilted.
  t.setLocalRotation(t.localRotation() * glm::angleAxis(angle, axis / length));
}

}  // namespace aloft
