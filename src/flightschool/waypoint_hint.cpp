/*
 * Switches the manager's waypoint hint on for whatever enters, but off only when the player's
 * aircraft leaves.
 */
#include "flightschool/waypoint_hint.h"

#include "platform/core/world.h"

namespace aloft {

void WaypointHint::triggerEnter(Collider& /*other*/) {
  flight_school::showHint(world(), &FlightSchoolManager::hitwaypointstxt, true);
}

void WaypointHint::triggerLeave(Collider& other) {
  if (!flight_school::isPlayer(other)) return;
  flight_school::showHint(world(), &FlightSchoolManager::hitwaypointstxt, false);
  world().log().write("hit hit");
}

}  // namespace aloft
