/*
 * Destroys its object's parent when a collider tagged Player enters; without a parent, nothing is
 * removed.
 */
#include "missions/arrow_destroy.h"

#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace aloft {

void ArrowDestroy::triggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (SceneObject* parent = object().parent()) parent->destroy();
}

}  // namespace aloft
