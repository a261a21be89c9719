/*
 * Drives the manager's hitwaypointstxt hint from the volume's enter and leave reports.
 */
#include "flightschool/starttrigerhit.h"

#include "platform/core/world.h"

namespace aloft {

void Starttrigerhit::triggerEnter(Collider& /*other*/) {
  flight_school::showHint(&GameManager1::hitwaypointstxt, true);
}

void Starttrigerhit::triggerLeave(Collider& other) {
  // Another body leaving does not take the hint away.
  if (!flight_school::isPlayer(other)) return;
  flight_school::showHint(&GameManager1::hitwaypointstxt, false);
  world().log().write("hit hit");
}

}  // namespace aloft
