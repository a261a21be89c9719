/*
 * Registers the wheel with the physics service while it is active and finds the body it belongs
 * to. The suspension itself is worked out by the service, which hands back the ground state.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace aloft {

void WheelCollider::describe(TypeBuilder<WheelCollider>& type) {
  type.field("radius", &WheelCollider::radius);
  type.field("suspensionDistance", &WheelCollider::suspensionDistance);
  type.field("spring", &WheelCollider::spring);
  type.field("damper", &WheelCollider::damper);
  type.field("motorTorque", &WheelCollider::motorTorque);
  type.field("brakeTorque", &WheelCollider::brakeTorque);
  type.field("rollingResistance", &WheelCollider::rollingResistance);
  type.field("grip", &WheelCollider::grip);
  type.field("center", &WheelCollider::center);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  // The search starts at the wheel's own object and passes over inactive bodies, so the nearest
  // active one wins.
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (Rigidbody* body = o->component<Rigidbody>(); body && body->isActiveAndEnabled())
      return body;
  return nullptr;
}

void WheelCollider::activated() {
  world().physics().addWheel(*this);
}

void WheelCollider::deactivated() {
  if (Physics* physics = world().findService<Physics>()) physics->removeWheel(*this);
  // Clears the last step's contact, so a switched-off wheel does not go on reporting ground.
  setGroundState(false, 0.0f);
}

}  // namespace aloft
