/*
 * Shows the manager's speedslowimgtxt hint from the player's entry until the player leaves, with a
 * clip on each entry.
 */
#include "flightschool/trigerforspeedslow.h"

#include "platform/core/world.h"

namespace aloft {

void trigerforspeedslow::describe(TypeBuilder<trigerforspeedslow>& type) {
  type.field("planeairportnear", &trigerforspeedslow::planeairportnear);
  type.field("planesource", &trigerforspeedslow::planesource);
}

// The hint starts hidden even if the scene had it active.
void trigerforspeedslow::initialise() {
  flight_school::showHint(&GameManager1::speedslowimgtxt, false);
}

void trigerforspeedslow::triggerEnter(Collider& other) {
  if (!flight_school::isPlayer(other)) return;
  flight_school::playSound(planesource, planeairportnear);
  flight_school::showHint(&GameManager1::speedslowimgtxt, true);
  world().log().write("speed slow kero");
}

void trigerforspeedslow::triggerLeave(Collider& other) {
  // Another body leaving does not take the hint from a player who is still inside.
  if (flight_school::isPlayer(other))
    flight_school::showHint(&GameManager1::speedslowimgtxt, false);
}

}  // namespace aloft
