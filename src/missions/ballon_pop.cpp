/*
 * When a collider tagged "Player" enters, switches on the aircraft's confetti, lets its controller
 * collect the coins, starts the career manager's praise image and destroys its own object.
 */
#include "missions/ballon_pop.h"

#include "flight/aeroplane_controller.h"
#include "missions/game_manager_2nd.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace aloft {

void BallonPop::triggerEnter(Collider& other) {
  SceneObject& aircraft = other.object();
  if (!aircraft.compareTag("Player")) return;
  if (AeroplaneController* plane = aircraft.component<AeroplaneController>()) {
    if (SceneObject* confetti = plane->popConfetti.get()) confetti->setActive(true);
    plane->CoinsCollectionFunc();
  } else {
    world().log().writef("\"{}\" popped a balloon but has no AeroplaneController to pay",
                         aircraft.name());
  }
  // The routine is started on the manager, so it doesn't depend on this object, which is destroyed
  // next.
  if (GameManager2nd* career = GameManager2nd::instance.get())
    career->startRoutine(career->ImageOnOff());
  object().destroy();
}

}  // namespace aloft
