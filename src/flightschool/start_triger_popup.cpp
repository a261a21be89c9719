/*
 * Switches two of the manager's hints as a pair.
 */
#include "flightschool/start_triger_popup.h"

#include "platform/core/world.h"

namespace aloft {

// showHint does nothing without a manager, so GameManager1::Instance must be set before this runs
// for the hints to appear.
void StartTrigerPopup::initialise() {
  flight_school::showHint(&GameManager1::tiltbackimgtxt, true);
  flight_school::showHint(&GameManager1::trottlehandupsimg, true);
}

void StartTrigerPopup::triggerEnter(Collider& other) {
  if (!flight_school::isPlayer(other)) return;
  flight_school::showHint(&GameManager1::tiltbackimgtxt, false);
  flight_school::showHint(&GameManager1::trottlehandupsimg, false);
  world().log().write("triger popup is enter");
}

}  // namespace aloft
