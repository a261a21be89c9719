/*
 * Registers colliders with the physics service while they are active, and finds the nearest active
 * body from the collider's object upwards.
 */
#include "platform/physics/collider.h"

#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace aloft {

Rigidbody* Collider::attachedRigidbody() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (Rigidbody* body = o->component<Rigidbody>(); body && body->isActiveAndEnabled())
      return body;
  return nullptr;
}

void Collider::activated() {
  world().physics().addCollider(*this);
}

void Collider::deactivated() {
  // Unlike world().physics(), this lookup does not create a missing service.
  if (Physics* physics = world().findService<Physics>()) physics->removeCollider(*this);
}

}  // namespace aloft
