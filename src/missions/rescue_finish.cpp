/*
 * Turns the entry of a collider tagged Player into a Rescue win; with no live RescueManager the
 * entering object stays active.
 */
#include "missions/rescue_finish.h"

#include "missions/rescue_manager.h"
#include "platform/core/live_behaviours.h"
#include "platform/physics/collider.h"

namespace aloft {

void RescueFinish::triggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  RescueManager* rescue = live<RescueManager>(world());
  if (!rescue) return;
  rescue->WinGame();
  other.object().setActive(false);
}

}  // namespace aloft
