/*
 * When a collider tagged "Player" enters, switches on the aircraft's confetti, lets its controller
 * collect the coins, asks the running mode for praise and destroys its own object.
 */
#include "missions/balloon_pop.h"

#include "flight/aeroplane_controller.h"
#include "missions/mode_manager.h"
#include "missions/running_mode.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace aloft {

void BalloonPop::triggerEnter(Collider& other) {
  SceneObject& aircraft = other.object();
  if (!aircraft.compareTag("Player")) return;
  if (AeroplaneController* plane = aircraft.component<AeroplaneController>()) {
    if (SceneObject* confetti = plane->popConfetti.get()) confetti->setActive(true);
    plane->CoinsCollectionFunc();
  } else {
    world().log().writef("\"{}\" popped a balloon but has no AeroplaneController to pay",
                         aircraft.name());
  }
  // Praise goes through ModeManager, so the balloon needn't know which mode runs; with no mode it
  // still pops.
  if (ModeManager* mode = runningMode(world())) mode->startPraise();
  object().destroy();
}

}  // namespace aloft
