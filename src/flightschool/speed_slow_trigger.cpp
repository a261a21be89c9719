/*
 * Shows the manager's slow-down hint between the player's entry and exit; the hint lives on the
 * manager, so this volume holds no state of its own.
 */
#include "flightschool/speed_slow_trigger.h"

#include "platform/core/world.h"

namespace aloft {

void SpeedSlowTrigger::describe(TypeBuilder<SpeedSlowTrigger>& type) {
  type.field("planeairportnear", &SpeedSlowTrigger::planeairportnear);
  type.field("planesource", &SpeedSlowTrigger::planesource);
}

void SpeedSlowTrigger::initialise() {
  // Hides the hint at the start, whatever state the scene gave it.
  flight_school::showHint(world(), &FlightSchoolManager::speedslowimgtxt, false);
}

void SpeedSlowTrigger::triggerEnter(Collider& other) {
  // Other bodies stop here and cause neither sound nor hint.
  if (!flight_school::isPlayer(other)) return;
  flight_school::playSound(planesource, planeairportnear);
  flight_school::showHint(world(), &FlightSchoolManager::speedslowimgtxt, true);
  world().log().write("speed slow kero");
}

void SpeedSlowTrigger::triggerLeave(Collider& other) {
  if (flight_school::isPlayer(other))
    flight_school::showHint(world(), &FlightSchoolManager::speedslowimgtxt, false);
}

}  // namespace aloft
