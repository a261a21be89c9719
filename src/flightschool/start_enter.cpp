/*
 * Puts the marker into its red state at initialisation and afterwards only logs the player's
 * passage.
 */
#include "flightschool/start_enter.h"

#include "platform/core/world.h"

namespace aloft {

void StartEnter::describe(TypeBuilder<StartEnter>& type) {
  type.field("Redobject", &StartEnter::Redobject);
  type.field("greenobject", &StartEnter::greenobject);
}

// Both objects are set, so the starting look does not depend on how the scene left them.
void StartEnter::initialise() {
  setActive(Redobject, true);
  setActive(greenobject, false);
}

void StartEnter::triggerEnter(Collider& other) {
  if (flight_school::isPlayer(other)) world().log().write("Player enter in trigger");
}

void StartEnter::triggerLeave(Collider& other) {
  if (flight_school::isPlayer(other)) world().log().write("Player exit");
}

}  // namespace aloft
